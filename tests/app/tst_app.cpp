// The application frame: settings, start-up, the shared procedures and the frame's commands.
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "common/BookFixture.h"
#include "common/ProgramRun.h"
#include "common/TestFiles.h"
#include "common/Unprivileged.h"
#include "common/WhenModal.h"
#include "data/NewBook.h"
#include "main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

using namespace zuk;

namespace {

// Compared word for word in firstStartAsksForTheName, so a new wording in the program needs the
// same change here.
const QString FirstStartPrompt = QStringLiteral("Enter a name for your ZUK Application:");
const QString FirstStartTitle = QStringLiteral("Your Application Name");

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. The start-up tests share one path: a BookFixture
// supplies a directory, settings, a prompter and a help opener, a frame is built on them, and
// frmMain::Load starts the program. The prompter plays back queued replies and records what was
// asked, and the help opener records topics, so no test waits for a user. Replies must be queued
// before the call that asks for them.
class TestApp : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void settingsNamesRoundTrip_data();
    void settingsNamesRoundTrip();
    void settingsKeepTheirStructure();

    void firstStartAsksForTheName_data();
    void firstStartAsksForTheName();
    void secondDirectoryIsItsOwnBook();
    void missingDatabaseEndsTheProgram_data();
    void missingDatabaseEndsTheProgram();
    void notYetABookKeepsItsFirstStart();
    void applicationIdentityAddsNothingToTitles();
    void unusableDatabaseEndsTheProgram();
    void readOnlyBookIsRefusedAsAnOrdinaryUser_data();
    void readOnlyBookIsRefusedAsAnOrdinaryUser();
    void americanFormatIsRead_data();
    void americanFormatIsRead();
    void startupFillsTheScreen();

    void changeApplicationName_data();
    void changeApplicationName();
    void helpCommands();
    void showErrorComposesItsText();
    void cursorsAndCentring();
    void aboutBox();
    void splashScreen();
    void exitEndsTheProgram();

    void newBookCommand();
};

// Qt Test calls this after each test and each row, also after a failed check has returned early.
// Override cursors are a stack in Qt, hence the loop; without it a wait cursor left by one test
// would upset the cursor checks of the next.
void TestApp::cleanup() {
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// Each row puts characters with a meaning in settings files, paths or escapes into all or some of
// the four strings. The same test then expects them back unchanged.
void TestApp::settingsNamesRoundTrip_data() {
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "Family Book"
                           << "Defaults"
                           << "AmericanFormat"
                           << "True";
    // The form the Databases section really uses: the book's directory is the key and its name the
    // value. The slashes must not split the key into groups.
    QTest::newRow("directory path as key") << GlobalSettingsApp << "Databases"
                                           << "/home/ann/My Books/family"
                                           << "Family";
    QTest::newRow("separators") << "a/b\\c"
                                << "x/y"
                                << "k\\/"
                                << "v/\\";
    // Written unescaped, this value would start a group [c] with a key d of its own.
    QTest::newRow("ini syntax") << "[Name]=1"
                                << "[Sec]"
                                << "k=v; #c"
                                << "a=b\n[c]\nd=e";
    QTest::newRow("quotes and newlines") << "Ann's \"Book\"\r\nx"
                                         << "S\n"
                                         << "\"k\""
                                         << "\"'\"";
    // QSettings reads a comma as a list separator and a leading @Variant( as a serialized value;
    // here both are plain text.
    QTest::newRow("commas and at") << "Smith, John"
                                   << "a,b"
                                   << "@Variant(x)"
                                   << "@Variant(1), 2";
    // Catches escapes that are decoded once too often: a key "%41" must not come back as "A".
    QTest::newRow("percent and underscore") << "100%_done"
                                            << "_"
                                            << "%41"
                                            << "_41";
    QTest::newRow("unicode") << "Adressbuch Müller 東京"
                             << "Grüße"
                             << "Ключ"
                             << "Ωmega ☎";
    // Names that would leave the directory if they were ever used as file paths; the listing at
    // the end of the test would show a stray file beside settings.ini.
    QTest::newRow("path escape") << "../../../etc/passwd"
                                 << ".."
                                 << "../x"
                                 << "..";
    // An empty value is still a stored value: reading it must give "" and not the default
    // "absent".
    QTest::newRow("empty names") << ""
                                 << ""
                                 << ""
                                 << "";
}

void TestApp::settingsNamesRoundTrip() {
    QFETCH(QString, app);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        SettingsStore store(path);
        // A neighbour entry is written first, so that the later checks show whether saving the
        // row's entry disturbed it.
        QVERIFY(store.SaveSetting(QStringLiteral("Other"), QStringLiteral("Defaults"),
                                  QStringLiteral("AmericanFormat"), QStringLiteral("False")));
        QVERIFY(store.SaveSetting(app, section, key, value));
        QCOMPARE(store.GetSetting(app, section, key, QStringLiteral("absent")), value);
    }
    // A fresh store on the same file (the next start) reads the same.
    SettingsStore again(path);
    QCOMPARE(again.GetSetting(app, section, key, QStringLiteral("absent")), value);
    QCOMPARE(again.GetSetting(QStringLiteral("Other"), QStringLiteral("Defaults"),
                              QStringLiteral("AmericanFormat")),
             QStringLiteral("False"));
    // A key that is longer by one letter must not match, so the default comes back.
    QCOMPARE(again.GetSetting(app, section, key + QStringLiteral("x"), QStringLiteral("absent")),
             QStringLiteral("absent"));
    // Nothing but the one file was made.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("settings.ini")});
}

// Names of every kind stay within their own lines of the file.
void TestApp::settingsKeepTheirStructure() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    SettingsStore store(path);
    // If this were written raw, its second line would open the group [Other] and its third would
    // set AmericanFormat there to True, against the False saved below.
    const QString nasty = QStringLiteral("x]\n[Other]\nAmericanFormat=True\n");
    QVERIFY(store.SaveSetting(nasty, nasty, nasty, nasty));
    QVERIFY(store.SaveSetting(QStringLiteral("Other"), QStringLiteral("Defaults"),
                              QStringLiteral("AmericanFormat"), QStringLiteral("False")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Counts lines that open a group. Any other line with text must be a key=value line, so a name
    // broken over two lines fails here or in the count.
    int groups = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            ++groups;
        } else if (!line.isEmpty()) {
            QVERIFY2(line.contains(QLatin1Char('=')), qPrintable(line));
        }
    }
    // Two applications with one section each make two groups; a third would have come out of the
    // names themselves.
    QCOMPARE(groups, 2);
    SettingsStore again(path);
    QCOMPARE(again.GetSetting(nasty, nasty, nasty), nasty);
    QCOMPARE(again.GetSetting(QStringLiteral("Other"), QStringLiteral("Defaults"),
                              QStringLiteral("AmericanFormat")),
             QStringLiteral("False"));
}

// Cancel and an empty answer both lead to the default name; only typed text becomes the book's
// name.
void TestApp::firstStartAsksForTheName_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("cancel") << true << "" << DefaultAppName;
    QTest::newRow("empty") << false << "" << DefaultAppName;
    QTest::newRow("named") << false << "Family Book"
                           << "Family Book";
}

void TestApp::firstStartAsksForTheName() {
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    BookFixture book;
    {
        auto frame = book.MakeFrame();
        frmMain window(*frame);
        // A cancelled input is nullopt, which the prompter keeps apart from an empty string.
        book.prompter.QueueInput(cancel ? std::nullopt : std::optional<QString>(typed));
        QVERIFY(window.Load());
        // A first start opens help topic 7 from the book's own directory and asks one question,
        // the name.
        QCOMPARE(book.help.Contexts(), QList<int>{7});
        QCOMPARE(book.help.calls.first().file, book.Dir() + QStringLiteral("/ZUKHelp.html"));
        QCOMPARE(book.prompter.calls.size(), 1);
        QCOMPARE(book.prompter.calls.first().text, FirstStartPrompt);
        QCOMPARE(book.prompter.calls.first().title, FirstStartTitle);
        QCOMPARE(frame->AppName, name);
        QCOMPARE(window.windowTitle(), name);
        QVERIFY(frame->Db.IsOpen());
        // Load must take back the wait cursor before it returns.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    // The next start asks nothing.
    book.prompter.Reset();
    book.help.calls.clear();
    // A second frame on the same fixture stands for the next start. It finds the name in the
    // settings, also when that is the default name after a cancel.
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    QVERIFY(book.prompter.calls.isEmpty());
    QVERIFY(book.help.calls.isEmpty());
    QCOMPARE(window.windowTitle(), name);
}

// Books are told apart by the canonical path of their directory, so a settings file that knows one
// book must still treat another directory as a first start.
void TestApp::secondDirectoryIsItsOwnBook() {
    BookFixture first;
    BookFixture second;
    first.Name(QStringLiteral("First Book"));
    // The second directory, with the first one's settings file.
    AppFrame frame(QDir(second.Dir()).canonicalPath(), first.Settings(), first.prompter,
                   first.help);
    frame.EndHook = [] {};
    frmMain window(frame);
    first.prompter.QueueInput(QStringLiteral("Second Book"));
    QVERIFY(window.Load());
    // Topic 7 shows that the name of the first book was not taken over.
    QCOMPARE(first.help.Contexts(), QList<int>{7});
    QCOMPARE(frame.AppName, QStringLiteral("Second Book"));
    QCOMPARE(frame.Db.Path(), QFileInfo(second.DbPath()).canonicalFilePath());
    // Naming the second book must leave the first one's entry alone.
    QCOMPARE(first.Settings().GetSetting(GlobalSettingsApp, QStringLiteral("Databases"),
                                         QDir(first.Dir()).canonicalPath()),
             QStringLiteral("First Book"));
}

// The help column holds the topics expected after the answer: Yes opens topic 11, No opens none.
void TestApp::missingDatabaseEndsTheProgram_data() {
    QTest::addColumn<bool>("noDirectory");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("help");
    QTest::newRow("Yes reads the help") << false << int(Answer::Yes) << QList<int>{11};
    QTest::newRow("No") << false << int(Answer::No) << QList<int>{};
    QTest::newRow("no such directory") << true << int(Answer::No) << QList<int>{};
}

void TestApp::missingDatabaseEndsTheProgram() {
    QFETCH(bool, noDirectory);
    QFETCH(int, answer);
    QFETCH(QList<int>, help);
    BookFixture book(BookFixture::Contents::EmptyDirectory);
    const QString dir = noDirectory ? book.Dir() + QStringLiteral("/gone") : book.Dir();
    AppFrame frame(dir, book.Settings(), book.prompter, book.help);
    bool ended = false;
    // The hook is called when the program ends. Here it just sets a flag, so the test can go on
    // and check it.
    frame.EndHook = [&] { ended = true; };
    // The directory already has a name, so no name is asked and the one prompt below is the
    // question about the database.
    book.Settings().SaveSetting(GlobalSettingsApp, QStringLiteral("Databases"), dir,
                                QStringLiteral("Book"));
    frmMain window(frame);
    book.prompter.QueueAnswer(Answer(answer));
    QVERIFY(!window.Load());
    QVERIFY(ended);
    QVERIFY(!window.isVisible());
    QCOMPARE(book.prompter.calls.size(), 1);
    const PromptCall& call = book.prompter.calls.first();
    QCOMPARE(call.text, QStringLiteral("The ZUK database file (") + dir +
                            QStringLiteral("/ZUK.mdb) was not found.  Do you want to read the "
                                           "help topic to learn how to resolve this problem?"));
    QCOMPARE(call.title, QStringLiteral("Database File is needed"));
    QCOMPARE(call.buttons, Buttons::YesNo);
    QCOMPARE(call.icon, Icon::Question);
    QCOMPARE(book.help.Contexts(), help);
    // Opening must not create the database it misses, nor, in the last row, the directory: the
    // fixture's directory stays empty.
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/ZUK.mdb")));
    QCOMPARE(QDir(book.Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// A name given in a directory that holds no book must not be kept, or the real first start later
// would be skipped.
void TestApp::notYetABookKeepsItsFirstStart() {
    BookFixture book(BookFixture::Contents::EmptyDirectory);
    const QString dir = QDir(book.Dir()).canonicalPath();
    {
        AppFrame frame(dir, book.Settings(), book.prompter, book.help);
        frame.EndHook = [] {};
        frmMain window(frame);
        // Queued in the order of asking: first the name, then the question about the missing file.
        book.prompter.QueueInput(QStringLiteral("Too Early"));
        book.prompter.QueueAnswer(Answer::Yes);
        QVERIFY(!window.Load());
        // Both topics open from the program's own copy: the directory has none.
        QCOMPARE(book.help.Contexts(), (QList<int>{7, 11}));
        for (const RecordingHelpOpener::Call& call : book.help.calls) {
            QVERIFY2(QFileInfo(call.file).isFile(), qPrintable(call.file));
            QCOMPARE(QFileInfo(call.file).fileName(), QStringLiteral("ZUKHelp.html"));
        }
        QCOMPARE(book.prompter.Boxes().size(), 2); // the name and the question, no error box
        // GetSetting without a default gives an empty string for an absent entry, so "Too Early"
        // was not saved.
        QCOMPARE(book.Settings().GetSetting(GlobalSettingsApp, QStringLiteral("Databases"), dir),
                 QString());
    }
    // Made a book later, its first start is a first start, with the book's own help.
    QString message;
    // The book is now made in the same directory, with the same settings, so anything left from
    // the failed start would show below.
    QVERIFY2(zuk::CreateNewBook(dir, &message), qPrintable(message));
    book.prompter.Reset();
    book.help.calls.clear();
    AppFrame frame(dir, book.Settings(), book.prompter, book.help);
    frame.EndHook = [] {};
    frmMain window(frame);
    book.prompter.QueueInput(QStringLiteral("Ångström Family"));
    QVERIFY(window.Load());
    QCOMPARE(book.help.Contexts(), QList<int>{7});
    // The new book brought its own help file, which is now used in place of the program's copy.
    QCOMPARE(book.help.calls.first().file, dir + QStringLiteral("/ZUKHelp.html"));
    QCOMPARE(book.prompter.calls.size(), 1);
    QCOMPARE(book.Settings().GetSetting(GlobalSettingsApp, QStringLiteral("Databases"), dir),
             QStringLiteral("Ångström Family"));
}

void TestApp::applicationIdentityAddsNothingToTitles() {
    zuk::SetApplicationIdentity();
    // A display name of its own would be appended to every window and message title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("quorvane"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.quorvane"));
}

void TestApp::unusableDatabaseEndsTheProgram() {
    BookFixture book(BookFixture::Contents::EmptyDirectory);
    QFile file(book.DbPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text must not be empty: SQLite takes a file of zero bytes for a new database, while 3900
    // bytes of text have no valid header and are refused.
    file.write(QByteArray("This is a letter, not an address book.\n").repeated(100));
    file.close();
    const QByteArray before = FileHash(book.DbPath());
    // Named beforehand, so the error box is the only box that can be expected.
    book.Name(QStringLiteral("Book"));
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(!window.Load());
    QVERIFY(frame->Ended);
    // The error beeps once; Boxes leaves the beep out, so one box remains to be checked.
    QCOMPARE(book.prompter.beeps, 1);
    const QList<PromptCall> boxes = book.prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("ZUK"));
    QCOMPARE(boxes.first().icon, Icon::Critical);
    QCOMPARE(boxes.first().text,
             QStringLiteral("Error 3343: The file '%1' is not an address book database, or it "
                            "is damaged.")
                 .arg(frame->DatabaseFile()));
    // A file that is refused must be left byte for byte as it was, with no write-ahead log beside
    // it.
    QCOMPARE(FileHash(book.DbPath()), before);
    QVERIFY(!QFileInfo::exists(book.DbPath() + QStringLiteral("-wal")));
}

// Each way to lock a book has its own cause in the message, so the user can see what to put right.
void TestApp::readOnlyBookIsRefusedAsAnOrdinaryUser_data() {
    using Kind = Unprivileged::Restriction::Kind;
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only file")
        << Kind::ReadOnlyFile << "cannot be opened for changes: the file can only be read";
    QTest::newRow("unreadable file") << Kind::UnreadableFile << "cannot be read: permission denied";
    QTest::newRow("read-only directory") << Kind::ReadOnlyDirectory << "cannot be written to";
}

void TestApp::readOnlyBookIsRefusedAsAnOrdinaryUser() {
    QFETCH(Unprivileged::Restriction::Kind, kind);
    QFETCH(QString, cause);
    BookFixture book;
    book.Name(QStringLiteral("Book"));
    const QByteArray before = FileHash(book.DbPath());
    // Held by pointer so that the restriction can be ended before the file is hashed again.
    auto restriction = std::make_unique<Unprivileged::Restriction>(book.Dir(), book.DbPath(), kind);
    QVERIFY(restriction->IsValid());
    // The checks run with ordinary rights, as file permissions do not hold back a privileged user.
    // QVERIFY returns without a value and cannot be used in this lambda, so failures come back as
    // numbers: 1 if the book opened or the program did not end, 2 if the box is wrong.
    const int result = Unprivileged::Run([&] {
        auto frame = book.MakeFrame();
        if (frame->OpenAppDatabase() || !frame->Ended) {
            return 1;
        }
        const QList<PromptCall> boxes = book.prompter.Boxes();
        if (boxes.size() != 1 || boxes.first().title != QLatin1String("ZUK") ||
            !boxes.first().text.contains(cause) ||
            !boxes.first().text.contains(frame->DatabaseFile())) {
            // The number alone does not tell what was shown, so the text goes to the test log.
            qWarning("%s", boxes.isEmpty() ? "no box" : qPrintable(boxes.first().text));
            return 2;
        }
        return 0;
    });
    // Ended before hashing, because in the unreadable-file row FileHash could not read the book
    // otherwise.
    restriction.reset();
    QCOMPARE(result, 0);
    QCOMPARE(FileHash(book.DbPath()), before);
}

// American is the default. A value that is no boolean keeps that default and adds an error box,
// but the start goes on.
void TestApp::americanFormatIsRead_data() {
    QTest::addColumn<QString>("stored"); // "-" for none
    QTest::addColumn<bool>("american");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("absent") << "-" << true << false;
    QTest::newRow("False") << "False" << false << false;
    QTest::newRow("True") << "True" << true << false;
    QTest::newRow("not a boolean") << "maybe" << true << true;
}

void TestApp::americanFormatIsRead() {
    QFETCH(QString, stored);
    QFETCH(bool, american);
    QFETCH(bool, errorBox);
    BookFixture book;
    book.Name(QStringLiteral("Book"));
    // For "-" nothing is saved, which makes the entry absent and not merely empty.
    if (stored != QLatin1String("-")) {
        book.Settings().SaveSetting(QStringLiteral("Book"), QStringLiteral("Defaults"),
                                    QStringLiteral("AmericanFormat"), stored);
    }
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    QCOMPARE(frame->AmericanFormat, american);
    QCOMPARE(book.prompter.Boxes().size(), errorBox ? 1 : 0);
    if (errorBox) {
        QVERIFY(book.prompter.Boxes().first().text.startsWith(QStringLiteral("Error Type "
                                                                             "mismatch: ")));
    }
}

void TestApp::startupFillsTheScreen() {
    BookFixture book;
    book.Name(QStringLiteral("Book"));
    // Set before the frame is made and unset after Load, so the check of SystemDir below reads
    // what the frame stored. The slash at the end must be dropped.
    qputenv("ZUK_SYSTEM_DIR", "/opt/zuk/templates/");
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    qunsetenv("ZUK_SYSTEM_DIR");
    QCOMPARE(frame->SystemDir, QStringLiteral("/opt/zuk/templates"));
    QCOMPARE(frame->CrLf, QStringLiteral("\r\n"));
    QCOMPARE(frame->CurrentTable, QStringLiteral("Person"));
    QCOMPARE(window.pnlMainTitle->text(), QStringLiteral("Personal Records"));
    // The blank entry at the end lets a phone have no type. The order counts, as the lists are
    // compared item by item.
    const QStringList types{"Home", "Work", "Fax", "Pager", "Modem", "Cellular", ""};
    for (QComboBox* box : window.cboPhoneType) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items.append(box->itemText(i));
        }
        QCOMPARE(items, types);
    }
    // The splash screen is gone and the pointer is normal.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QVERIFY(!w->isVisible() || w == &window);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Unlike at a first start, cancel and an empty answer keep the present name and do not fall back
// to the default.
void TestApp::changeApplicationName_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("cancel") << true << ""
                            << "Old Name";
    QTest::newRow("empty") << false << ""
                           << "Old Name";
    QTest::newRow("new name") << false << "New Name"
                              << "New Name";
}

void TestApp::changeApplicationName() {
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    BookFixture book;
    book.Name(QStringLiteral("Old Name"));
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    // No AmericanFormat is stored, so reading the settings again would set it back to true. The
    // false must still be there at the end.
    frame->AmericanFormat = false;
    book.prompter.QueueInput(cancel ? std::nullopt : std::optional<QString>(typed));
    window.mnuChangeName->trigger();
    // The command's own prompt is the latest call.
    const PromptCall& call = book.prompter.calls.last();
    QCOMPARE(call.text, QStringLiteral("Enter the New Name for your ZUK Application:"));
    QCOMPARE(call.title, QStringLiteral("New Application Name"));
    QCOMPARE(frame->AppName, name);
    QCOMPARE(window.windowTitle(), name);
    // The settings must follow the window title: the stored name is what the next start shows.
    QCOMPARE(book.Settings().GetSetting(GlobalSettingsApp, QStringLiteral("Databases"),
                                        frame->ProgramDir),
             name);
    QCOMPARE(frame->AmericanFormat, false); // not read again
}

void TestApp::helpCommands() {
    BookFixture book;
    book.Name(QStringLiteral("Book"));
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    window.mnuCreateNewApp->trigger();
    window.mnuMainScreen->trigger();
    window.mnuHelpIndex->trigger();
    window.HelpButton->trigger();
    // One topic per command, in the order triggered: 8 for a new application, 1 for the main
    // screen, and 0, the contents, for both the index and the button.
    QCOMPARE(book.help.Contexts(), (QList<int>{8, 1, 0, 0}));
    QCOMPARE(window.mnuHelpIndex->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(book.prompter.calls.isEmpty());

    // A help that cannot be opened shows the error box and returns 0.
    book.help.Result = false;
    // The result counts as well as the box: 0 for a help that did not open, 1 below once it does.
    QCOMPARE(frame->ShowHelpTopic(3), 0);
    QCOMPARE(book.prompter.Boxes().size(), 1);
    QCOMPARE(book.prompter.Boxes().first().text,
             QStringLiteral("Error 32001: The help could not be opened: no web browser could be "
                            "started"));
    QCOMPARE(frame->ShowHelpIndex(), 0);
    book.help.Result = true;
    QCOMPARE(frame->ShowHelpTopic(3), 1);

    // The real opener refuses a missing help file with a reason.
    BrowserHelpOpener real;
    QString why;
    QVERIFY(!real.Open(book.Dir() + QStringLiteral("/none.html"), 1, &why));
    QVERIFY(why.contains(QStringLiteral("none.html")));
    QCOMPARE(HelpAnchor(11), QStringLiteral("topic11"));
    QCOMPARE(HelpAnchor(0), QStringLiteral("contents"));
    QFile helpFile(book.Dir() + QStringLiteral("/ZUKHelp.html"));
    QVERIFY(helpFile.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(helpFile.readAll());
    // Each of these topics needs exactly one anchor in the book's help file. The closing quote is
    // part of the search, so topic1 does not also count topic11.
    for (int context : {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 13, 14, 15}) {
        QCOMPARE(html.count(QStringLiteral("id=\"%1\"").arg(HelpAnchor(context))), 1);
    }
}

void TestApp::showErrorComposesItsText() {
    BookFixture book;
    auto frame = book.MakeFrame();
    // Set so the test can see that ShowError takes the wait cursor away before the user has to
    // answer the box.
    frame->BusyCursor();
    frame->ShowError(Error(ErrorNumber::FileNotFound, QStringLiteral("Could not find file 'x'.")));
    QVERIFY(!QGuiApplication::overrideCursor());
    // The beep and the box are recorded as two calls, the beep first.
    QCOMPARE(book.prompter.calls.size(), 2);
    QCOMPARE(book.prompter.calls.at(0).kind, PromptCall::Kind::Beep);
    const PromptCall& box = book.prompter.calls.at(1);
    // The text is put together from "Error", the number of the error and its message.
    QCOMPARE(box.text, QStringLiteral("Error 3024: Could not find file 'x'."));
    QCOMPARE(box.title, QStringLiteral("ZUK"));
    QCOMPARE(box.buttons, Buttons::Ok);
    QCOMPARE(box.icon, Icon::Critical);
}

void TestApp::cursorsAndCentring() {
    BookFixture book;
    auto frame = book.MakeFrame();
    // Two calls and one NormalCursor: if each call pushed a cursor of its own, one would still be
    // left.
    frame->BusyCursor();
    frame->BusyCursor();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    frame->NormalCursor();
    QVERIFY(!QGuiApplication::overrideCursor()); // not a stack

    // Centred in the free area, the window manager's frame counted; one larger than the screen
    // starts at the free area's top left, its title bar reachable.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget form;
    form.resize(300, 200);
    AppFrame::CenterForm(&form);
    // 150 and 100 are half the form's size. x() and y() include the window frame, so a title bar
    // of 30 would move the middle by 15; the tolerances leave room for that.
    QVERIFY(qAbs(form.x() + 150 - free.center().x()) <= 8);
    QVERIFY(qAbs(form.y() + 100 - free.center().y()) <= 32);
    QWidget large;
    large.resize(free.size() + QSize(200, 200));
    AppFrame::CenterForm(&large);
    // Plain centring would put a window 200 larger than the free area 100 above and to the left of
    // it.
    QCOMPARE(large.pos(), free.topLeft());
}

void TestApp::aboutBox() {
    BookFixture book;
    book.Name(QStringLiteral("Family"));
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    QString caption;
    QString version;
    bool isDefault = false;
    // Starts as true, so the test fails if the callback never ran.
    bool cursorWhileShown = true;
    // Arranged before the command, since a modal box holds up trigger() until it closes. The
    // callback copies what it sees, and the checks follow after the box has gone.
    WhenModal<frmAbout>(this, [&](frmAbout* about) {
        caption = about->windowTitle();
        version = about->lblVersion->text();
        isDefault = about->cmdOK->isDefault();
        cursorWhileShown = QGuiApplication::overrideCursor() != nullptr;
        // Closes the box; without the click trigger() would not return.
        about->cmdOK->click();
    });
    window.mnuAbout->trigger();
    QCOMPARE(caption, QStringLiteral("About Quorvane Address Manager"));
    QCOMPARE(version, QStringLiteral("2.4"));
    QVERIFY(isDefault);
    QVERIFY(!cursorWhileShown);
    // The box leaves the hourglass for the main window to restore.
    QVERIFY(QGuiApplication::overrideCursor());
}

void TestApp::splashScreen() {
    BookFixture book;
    auto frame = book.MakeFrame();
    // Load is not called here, so the name and the icon it would have set are given by hand.
    frame->AppName = QStringLiteral("Family");
    frame->MainIcon = QIcon(QStringLiteral(":/icons/app.svg"));
    frmSplash splash(*frame);
    QCOMPARE(splash.windowTitle(), QStringLiteral("Loading Family..."));
    QVERIFY(splash.windowFlags().testFlag(Qt::Tool)); // not in the task bar
    QVERIFY(!splash.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!splash.picZUK->pixmap().isNull());
    // Copies of a QIcon share one cache key, so equal keys mean the very icon of the frame.
    QCOMPARE(splash.windowIcon().cacheKey(), frame->MainIcon.cacheKey());
}

void TestApp::exitEndsTheProgram() {
    BookFixture book;
    book.Name(QStringLiteral("Book"));
    auto frame = book.MakeFrame();
    frmMain window(*frame);
    QVERIFY(window.Load());
    // Shown first, so that the check for a hidden window below proves something.
    window.show();
    window.ExitButton->trigger();
    QVERIFY(frame->Ended);
    QVERIFY(!window.isVisible());
}

// Runs the built program as a process of its own, since its options and exit codes cannot be seen
// from inside the test. One QProcess serves all runs, and each must have finished before the next
// start.
void TestApp::newBookCommand() {
    QTemporaryDir root;
    // The directory does not exist yet, so the program has to create it, and the blank in its name
    // must not split the argument.
    const QString dir = root.filePath(QStringLiteral("new book"));
    QProcess p;
    p.start(ProgramPath(), {QStringLiteral("--new-book"), dir});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QFileInfo(dir + QStringLiteral("/ZUK.mdb")).isFile());
    QVERIFY(QFileInfo(dir + QStringLiteral("/ZUKHelp.html")).isFile());
    const QByteArray before = FileHash(dir + QStringLiteral("/ZUK.mdb"));

    // The directory now holds a book. Making another there must fail with exit code 1 and a
    // reason, and the hash shows that the first was not overwritten.
    p.start(ProgramPath(), {QStringLiteral("--demo-book"), dir});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().contains("already exists"));
    QCOMPARE(FileHash(dir + QStringLiteral("/ZUK.mdb")), before);

    const QString demo = root.filePath(QStringLiteral("demo"));
    p.start(ProgramPath(), {QStringLiteral("--demo-book"), demo});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    Database db;
    Error e;
    QVERIFY(db.Open(demo + QStringLiteral("/ZUK.mdb"), &e));
    // Lower bounds, so the demo data may grow without a change here. Opening the book also shows
    // that the program accepts what it made.
    QVERIFY(db.Scalar(QStringLiteral("SELECT count(*) FROM Person"), {}, &e).toInt() >= 3);
    QVERIFY(db.Scalar(QStringLiteral("SELECT count(*) FROM Business"), {}, &e).toInt() >= 3);
    QVERIFY(db.Scalar(QStringLiteral("SELECT count(*) FROM Dependent"), {}, &e).toInt() >= 1);

    p.start(ProgramPath(), {QStringLiteral("--version")});
    QVERIFY(p.waitForFinished(30000));
    // The output ends in a line break, which trimmed() removes.
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("quorvane 2.4"));
}

// Builds the QApplication the windows need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
