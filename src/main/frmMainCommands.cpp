// Navigation, the switch of record kinds, and the commands that open other screens.
#include "app/AppFrame.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "main/frmMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

using namespace zuk;

// Moves between records, switches between the personal and business tabs, and opens the dependents
// and memo screens. Each of these first settles unsaved edits, through PromptToSaveAndGo or, for
// the tabs, LeaveKind, and goes no further when the user stays. The shown place is kept as a
// position in the kind's ID list, which navigation changes through a reference before ShowRecord
// fills the boxes. On a tab switch the old kind must be left before app_.CurrentTable changes,
// because SaveRecord picks its table from it.
void frmMain::cmdNavigation_Click(int index) {
    if (!PromptToSaveAndGo()) {
        return;
    }
    AppFrame::DoEvents();
    app_.BusyCursor();
    const KindFields kind = CurrentKind();
    qint32& position = *kind.index;
    switch (index) {
    case 0:
        position = 0;
        break;
    case 1:
        --position;
        break;
    case 2:
        ++position;
        break;
    default:
        // The last place is *kind.max, a position and not a count: with IDs 1, 2 and 5 it is 2.
        position = *kind.max;
        break;
    }
    // The buttons that would leave the list are disabled; a stale call stays inside it.
    position = qBound(0, position, qMin(*kind.max, qint32(kind.ids->size()) - 1));
    if (!kind.ids->empty()) {
        ShowRecord(kind, (*kind.ids)[size_t(position)]);
    }
    app_.NormalCursor();
}

void frmMain::KelvoTab_Click(int index) {
    // LeaveKind sets the flag before it puts the tab back, so this nested call ends here and
    // restores the pointer for the outer call too.
    if (SaveCancelled) {
        // The tab strip's answer to the re-selection after a Cancel.
        SaveCancelled = false;
        app_.NormalCursor();
        return;
    }
    app_.BusyCursor();
    const bool toPerson = index == 0;
    const bool shownPerson = app_.CurrentTable == QLatin1String("Person");
    if (toPerson != shownPerson) {
        if (!LeaveKind(Kind(shownPerson), shownPerson ? 0 : 1)) {
            return;
        }
        const KindFields kind = Kind(toPerson);
        pnlMainTitle->setText(toPerson ? tr("Personal Records") : tr("Business Records"));
        app_.CurrentTable = kind.table;
        ShowKindFrames(toPerson);
        // A kind with no records has no valid position; its frame then appears without a row being
        // read.
        if (*kind.index >= 0 && size_t(*kind.index) < kind.ids->size()) {
            ShowRecord(kind, (*kind.ids)[size_t(*kind.index)]);
        }
        FocusAndSelect(kind.own[0].first);
    }
    app_.NormalCursor();
}

bool frmMain::LeaveKind(const KindFields& kind, int tabToKeep) {
    bool stay = false;
    if (*kind.changed) {
        const Answer answer =
            app_.Prompts.Ask(tr("Do you want to save your changes?"), tr("Information has changed"),
                             Buttons::YesNoCancel, Icon::Question);
        // A save that did not reach the file keeps the user here, as Cancel does.
        stay = answer == Answer::Cancel || (answer == Answer::Yes && !SaveRecord());
        // After No the edits are only unmarked; ShowRecord reads the row again when the user comes
        // back to this tab.
        if (!stay) {
            *kind.changed = false;
            ShowSavePicture(SavedPicture);
        }
    }
    if (stay) {
        // This must be set before setCurrentIndex, whose signal arrives inside that call.
        SaveCancelled = true;
        KelvoTab->setCurrentIndex(tabToKeep);
        return false;
    }
    return true;
}

void frmMain::ShowKindFrames(bool person) {
    QGroupBox* leaving = person ? fraBusinessInfo : fraPersonalInfo;
    QGroupBox* coming = person ? fraPersonalInfo : fraBusinessInfo;
    leaving->hide();
    fraAddress->hide();
    fraPhoneNumbers->hide();
    // The business frame shares the personal frame's place in the layout.
    coming->show();
    fraAddress->show();
    fraPhoneNumbers->show();
}

bool frmMain::BeginOpeningScreen() {
    if (!PromptToSaveAndGo()) {
        return false;
    }
    AppFrame::DoEvents();
    app_.BusyCursor();
    return true;
}

void frmMain::cmdDependents_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    // The boxes hold stored values here: Yes saved them and No loaded the row again.
    frmDependent screen(app_, txtID->text(), txtFirstName->text(), txtLastName->text(), this);
    screen.Load();
    screen.exec();
    app_.NormalCursor();
}

void frmMain::cmdAdditionalPInfo_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    frmPMemo screen(app_, txtID->text(), this);
    screen.Load();
    screen.exec();
    app_.NormalCursor();
}

void frmMain::cmdAdditionalBInfo_Click() {
    if (!BeginOpeningScreen()) {
        return;
    }
    frmBMemo screen(app_, txtBusinessID->text(), this);
    screen.Load();
    screen.exec();
    app_.NormalCursor();
}
