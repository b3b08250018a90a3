// The Search command of the main screen.
#include "app/AppFrame.h"
#include "main/frmMain.h"

using namespace zuk;

void frmMain::mnuFind_Click() {
    OpenScreen(app_.CurrentTable == QLatin1String("Person") ? QStringLiteral("Person Search")
                                                            : QStringLiteral("Business Search"));
}
