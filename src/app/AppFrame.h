#pragma once

#include "app/HelpOpener.h"
#include "app/Prompter.h"
#include "app/SettingsStore.h"
#include "data/Database.h"
#include "data/Error.h"

#include <QDate>
#include <QIcon>
#include <QString>
#include <functional>

class QWidget;

namespace zuk {

inline const QString GlobalSettingsApp = QStringLiteral("Quorvane Address Manager Global Settings");
inline const QString DefaultAppName = QStringLiteral("Quorvane Address Manager");
inline const QString ProductTitle = QStringLiteral("Quorvane Address Manager");
inline const QString ProductVersion = QStringLiteral("2.4");
inline const QString DatabaseFileName = QStringLiteral("ZUK.mdb");
inline const QString HelpFileName = QStringLiteral("ZUKHelp.html");

// The application frame: the program-wide values and the shared procedures. One per run;
// tests build a fresh one with their own seams.
class AppFrame {
public:
    AppFrame(QString programDir, SettingsStore& settings, Prompter& prompter, HelpOpener& help);
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;

    // Program-wide values
    Database Db;
    QString AppName;
    QString CurrentTable = QStringLiteral("Person");
    QString SystemDir;
    bool AmericanFormat = true;
    QString CrLf;
    const QString ProgramDir; // the address-book directory, without a trailing separator
    QIcon MainIcon;           // frmMain's icon, which every other screen takes

    // Seams
    SettingsStore& Settings;
    Prompter& Prompts;
    HelpOpener& Help;
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    std::function<void()> EndHook; // replaces the real end in tests
    bool Ended = false;

    // Shared procedures
    void NormalCursor();
    void BusyCursor();
    static void CenterForm(QWidget* form);
    void ShowError(const Error& error);
    int ShowHelpTopic(int context);
    int ShowHelpIndex();
    void LoadSystemDirectory();
    bool OpenAppDatabase();
    // Ends the whole program at once: every window closes, the event loop stops.
    void EndProgram();

    QString ProgramFile(const QString& name) const;
    QString HelpFile() const { return ProgramFile(HelpFileName); }
    QString DatabaseFile() const { return ProgramFile(DatabaseFileName); }

    // Lets pending window events run, without user input, so nothing re-enters a handler.
    static void DoEvents();

private:
    int OpenHelp(int context);
};

// The directory of the report templates: $ZUK_SYSTEM_DIR, else the installed data folder
// beside the executable, else the build tree's template folder.
QString FindSystemDirectory();

} // namespace zuk
