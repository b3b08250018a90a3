// Start, activation and end of the main screen, and the menu commands of the application frame.
#include "app/AppFrame.h"
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "main/frmMain.h"

#include <QCloseEvent>
#include <QLabel>
#include <memory>

using namespace zuk;

namespace {

// Takes the main screen from start to end. Load settles the application's name and date format
// setting, opens the database, loads the id lists, shows the first person and last of all offers
// kept edits; it returns false when the database does not open. Closing runs through closeEvent,
// which asks PromptToSaveAndGo before it ends the program, and mnuExit_Click leads there too. The
// name in app_.AppName is stored by program directory and is also the key under which further
// settings are read.
const QString DatabasesSection = QStringLiteral("Databases");

// The text form of a boolean setting; nullopt when it is neither.
std::optional<bool> ParseBoolean(const QString& text) {
    // Words are tried first, then numbers, where anything but zero is true: " TRUE " and "-1" give
    // true, "0" gives false, and "yes" or an empty text gives nullopt.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok) {
        return n != 0;
    }
    return std::nullopt;
}

} // namespace

bool frmMain::Load() {
    app_.BusyCursor();
    // A settings file that is no settings file is left as it is, and the user told once.
    if (const QString problem = app_.Settings.Problem(); !problem.isEmpty()) {
        app_.ShowError(Error(ErrorNumber::SettingsUnreadable, problem));
        // The start goes on after the message, so the busy cursor is set again.
        app_.BusyCursor();
    }

    // The program's directory is the key, so copies in two directories can each have a name of
    // their own.
    app_.AppName = app_.Settings.GetSetting(GlobalSettingsApp, DatabasesSection, app_.ProgramDir);
    // A first start's name is stored once the book has opened: a directory that is not (yet) a
    // book keeps its first start for when it is one.
    const bool firstStart = app_.AppName.isEmpty();
    if (firstStart) {
        app_.ShowHelpTopic(7);
        QString name =
            app_.Prompts
                .Input(tr("Enter a name for your ZUK Application:"), tr("Your Application Name"))
                .value_or(QString());
        // Cancel and an empty answer both end here, and the default name is taken.
        if (name.isEmpty()) {
            name = DefaultAppName;
        }
        app_.AppName = name;
    }

    setWindowTitle(app_.ShownAppName());
    app_.LoadSystemDirectory();

    const QString american =
        app_.Settings.GetSetting(app_.AppName, QStringLiteral("Defaults"),
                                 QStringLiteral("AmericanFormat"), QStringLiteral("True"));
    // An unreadable value is reported but does not stop the start; AmericanFormat then keeps the
    // value it had, and the menu's check mark shows that one.
    if (const auto value = ParseBoolean(american)) {
        app_.AmericanFormat = *value;
    } else {
        app_.ShowError(Error(ErrorNumber::TypeMismatch,
                             tr("The setting AmericanFormat holds '%1', which is "
                                "neither True nor False.")
                                 .arg(american),
                             tr("Type mismatch")));
    }
    mnuAmericanFormat->setChecked(app_.AmericanFormat);
    app_.CrLf = QStringLiteral("\r\n");

    app_.BusyCursor();
    // Held by a unique_ptr, so the splash screen also goes away on the early return when the
    // database does not open.
    auto splash = std::make_unique<frmSplash>(app_, this);
    splash->ShowPainted();

    AppFrame::CenterForm(this);

    if (!app_.OpenAppDatabase()) {
        return false;
    }
    if (firstStart && !app_.Settings.SaveSetting(GlobalSettingsApp, DatabasesSection,
                                                 app_.ProgramDir, app_.AppName)) {
        app_.ShowError(Error(ErrorNumber::SettingsNotSaved,
                             tr("The settings file '%1' could not be written; the "
                                "name will be asked for again next time. %2")
                                 .arg(app_.Settings.Path(), app_.Settings.LastError())));
    }

    FillPhoneTypeLists();

    app_.CurrentTable = QStringLiteral("Person");
    pnlMainTitle->setText(tr("Personal Records"));

    // The first person, shown before the window opens
    PersonIndex = 0;
    // PersonIds[0] is read on the strength of this result alone, so LoadIdList may return true
    // only when the list has at least one id.
    if (app_.LoadIdList(QStringLiteral("Person"))) {
        ShowPerson(app_.PersonIds[0]);
    }
    BusinessIndex = 0;
    app_.LoadIdList(QStringLiteral("Business"));
    app_.TellForeignIds();
    // Cleared after the first person has been put on the screen, so that the start leaves no
    // record marked as changed.
    PersonChanged = false;
    BusinessChanged = false;
    RetrieveRecord = false;

    splash.reset();
    app_.NormalCursor();
    // Comes last because a restore shows the book again, which needs the open database and the
    // loaded lists; the splash screen is gone by then and cannot cover the question.
    OfferKeptEdits();
    return true;
}

bool frmMain::event(QEvent* e) {
    // Ends a busy cursor left by a command such as mnuAbout_Click as soon as this window is active
    // again. The event still goes on to QMainWindow.
    if (e->type() == QEvent::WindowActivate) {
        app_.NormalCursor();
    }
    return QMainWindow::event(e);
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Once the end has begun, a further close event is accepted without asking the user again.
    if (app_.Ended || unloading_) {
        e->accept();
        return;
    }
    if (!PromptToSaveAndGo()) {
        e->ignore();
        AppFrame::DoEvents();
        return;
    }
    // Set before DoEvents, which can deliver another close event while this one is still being
    // handled.
    unloading_ = true;
    // The user has settled the open edits by now, so a copy kept earlier in this run must not be
    // offered at the next start.
    ForgetKeptEdits();
    AppFrame::DoEvents();
    app_.BusyCursor();
    e->accept();
    app_.EndProgram();
}

void frmMain::mnuExit_Click() {
    if (!PromptToSaveAndGo()) {
        return;
    }
    AppFrame::DoEvents();
    app_.BusyCursor();
    // close() sends the close event, and the work of ending the program is done in closeEvent.
    close();
}

void frmMain::mnuChangeName_Click() {
    const QString name =
        app_.Prompts
            .Input(tr("Enter the New Name for your ZUK Application:"), tr("New Application Name"))
            .value_or(QString());
    if (name.isEmpty()) {
        return;
    }
    // Stored first: the name in memory and the window title change only when the settings file has
    // taken the new name.
    if (!app_.Settings.SaveSetting(GlobalSettingsApp, DatabasesSection, app_.ProgramDir, name)) {
        app_.ShowError(Error(ErrorNumber::SettingsNotSaved,
                             tr("The settings file '%1' could not be written; the "
                                "name was not changed. %2")
                                 .arg(app_.Settings.Path(), app_.Settings.LastError())));
        return;
    }
    app_.AppName = name;
    setWindowTitle(app_.ShownAppName());
}

void frmMain::mnuCreateNewApp_Click() {
    app_.ShowHelpTopic(8);
}

void frmMain::mnuHelpIndex_Click() {
    app_.ShowHelpIndex();
}

void frmMain::mnuMainScreen_Click() {
    app_.ShowHelpTopic(1);
}

void frmMain::mnuAbout_Click() {
    app_.BusyCursor();
    frmAbout about(app_, this);
    about.exec();
}
