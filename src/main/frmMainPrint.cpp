// The Print command of the main screen.
#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "print/frmPrint.h"

using namespace zuk;

void frmMain::mnuPrint_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    frmPrint form(app_, this);
    form.Load();
    form.exec();
}
