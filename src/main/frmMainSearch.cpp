// The Search command of the main screen.
#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/frmBusinessSearch.h"
#include "search/frmPersonSearch.h"

using namespace zuk;

void frmMain::mnuFind_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    // Each search screen is made once and only hidden afterwards.
    if (app_.CurrentTable == QLatin1String("Person")) {
        auto* search = findChild<frmPersonSearch*>();
        if (!search) {
            search = new frmPersonSearch(*this, this);
        }
        search->Run();
    } else {
        auto* search = findChild<frmBusinessSearch*>();
        if (!search) {
            search = new frmBusinessSearch(*this, this);
        }
        search->Run();
    }
}
