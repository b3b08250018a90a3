// The Print command of the main screen.
#include "app/AppFrame.h"
#include "main/frmMain.h"

using namespace zuk;

void frmMain::mnuPrint_Click() {
    OpenScreen(QStringLiteral("Print"));
}
