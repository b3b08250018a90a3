#pragma once

#include "app/HelpOpener.h"
#include "app/Prompter.h"
#include "app/SettingsStore.h"
#include "data/Database.h"
#include "data/Error.h"
#include "data/Progress.h"
#include "data/Recordset.h"

#include <QCoreApplication>
#include <QDate>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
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
    Q_DECLARE_TR_FUNCTIONS(AppFrame)

public:
    AppFrame(QString programDir, SettingsStore& settings, Prompter& prompter, HelpOpener& help);
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;
    ~AppFrame();

    // Program-wide values
    Database Db;
    QString AppName;
    // AppName as a caption or title shows it, cut short (a stored name may be of any length).
    QString ShownAppName() const;
    QString CurrentTable = QStringLiteral("Person");
    QString SystemDir;
    bool AmericanFormat = true;
    QString CrLf = QStringLiteral("\r\n");
    const QString ProgramDir; // the address-book directory, without a trailing separator
    QIcon MainIcon;           // frmMain's icon, which every other screen takes
    // The user's languages, as the catalogues are chosen by them (QLocale::uiLanguages); the
    // help opens in the first one it is written in.
    QStringList Languages;

    // The record index: every ID of a kind, ascending, and the highest position in use.
    std::vector<qint32> PersonIds;
    qint32 PersonIdMax = 0;
    std::vector<qint32> BusinessIds;
    qint32 BusinessIdMax = 0;
    std::vector<qint32> DependentIds; // of the person the dependents screen edits
    qint32 DependentIdMax = 0;
    // The dependents screen's list, while that screen exists; LoadIdList("Dependent") fills it.
    QPointer<QListWidget> DependentList;

    // Seams
    SettingsStore& Settings;
    Prompter& Prompts;
    HelpOpener& Help;
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    std::function<void()> EndHook; // replaces the real end in tests
    // The progress of long work started from a window (printing, import, export): the
    // progress dialog; the command line and tests put in their own.
    std::function<std::unique_ptr<Progress>(QWidget* parent)> MakeProgress;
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

    // Opens a query: mode "Snapshot" read-only, anything else updatable. For the kinds "Person"
    // and "Business" an empty table first gets its placeholder row. Failures show the error box.
    bool OpenRecordSet(Recordset& rs, const QString& sql, const QVariantList& params,
                       const QString& mode, const QString& kind);
    bool OpenRecordSet(Recordset& rs, const QString& sql, const QString& mode,
                       const QString& kind) {
        return OpenRecordSet(rs, sql, {}, mode, kind);
    }
    // Rebuilds one list of the record index; "Dependent" takes the person's ID.
    bool LoadIdList(const QString& table, const QVariant& personId = {});
    // The position of the ID in the table's list; highest position + 1 when absent.
    qint32 IndexOfId(const QString& table, qint32 id);
    void DeleteAllRecords(Recordset& rs);
    // Tells the user, once for each set of them, of the records whose IDs another program gave
    // (see FindForeignIds): they are kept, and named by kind, ID and name.
    void TellForeignIds();

    QString ProgramFile(const QString& name) const;
    // The help in the first of Languages it is written in: the book's own copy, else the
    // installed or built copy of the program's help; English, the book's own copy first, where
    // neither has it in one of those languages.
    QString HelpFile() const;
    QString DatabaseFile() const { return ProgramFile(DatabaseFileName); }

    // Lets pending window events run, without user input, so nothing re-enters a handler.
    static void DoEvents();

private:
    int OpenHelp(int context);
};

// A page filling the window inside a scroll area, for the window's controls: where the window
// is larger than the screen, the user scrolls to every control. The window's layout holds only
// the scroll area; a main window gets it inside its central widget.
QWidget* ScrollingPage(QWidget* window);
// Sizes a window to its contents, or, where they do not fit the screen's free area, to that
// area (its scrolling page shows the rest). `fixed`: a window that fits keeps its size.
void FitToScreen(QWidget* window, bool fixed);

// Every single-line box of the screen shows its text from the first character, as a record
// has just been shown; a focused box keeps its whole text selected.
void ShowBoxesFromStart(QWidget* screen);

// Selects the whole text of a box with the caret at its start, so a text wider than the box
// still shows its first character.
void SelectWholeText(QLineEdit* box);

// Names the program to the desktop: the window class "quorvane" and its desktop entry. No
// display name is set, since the platform would append it to every window's title.
void SetApplicationIdentity();

// The help's file name in a language ("de": ZUKHelp_de.html); ZUKHelp.html for English, the
// empty language.
QString HelpFileNameIn(const QString& language);

// The program's own copy of the help in a language (empty: English): installed beside the
// templates, else the build tree's, else the built-in text written to the user's cache. Empty
// when none can be had.
QString FindProgramHelpFile(const QString& language = {});

// The text cut to at most maxLength characters, ending in an ellipsis when it was longer; a
// character made of two UTF-16 units is never split.
QString ElideName(const QString& text, qsizetype maxLength = 100);

// The directory of the report templates: $ZUK_SYSTEM_DIR, else the installed data folder
// beside the executable, else the build tree's template folder.
QString FindSystemDirectory();

} // namespace zuk
