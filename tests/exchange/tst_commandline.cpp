// The commands without the screens: import, export and print, run as the program itself.
#include "common/BookFixture.h"
#include "common/Pdf.h"
#include "common/ProgramRun.h"
#include "data/NewBook.h"
#include "engine/PrintEngine.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zuk;

namespace {

// Runs the built program once in a process of its own and hands back its exit code, standard
// output and standard error, which is all that the tests judge it by. The child starts from this
// process's environment with its settings path pointed at the caller's file, so a test reads and
// writes only the settings it names.
ProgramRun Quorvane(const QStringList& args, const QString& settingsPath) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), settingsPath);
    env.insert(QStringLiteral("ZUK_SYSTEM_DIR"), qEnvironmentVariable("ZUK_TEMPLATE_DIR"));
    // Where the pages go must be decided by --output alone. printMatchesScreen uses this variable
    // for its screen half, and a value set in the shell that started the tests would otherwise be
    // inherited too.
    env.remove(QStringLiteral("QUORVANE_PRINT_TO_PDF"));
    return RunProcess(ProgramPath(), args, env);
}

// Full paths sorted by name. The order matters: printMatchesScreen pairs the two folders' files by
// index and compares this list with the lines the command prints. A folder without PDFs gives an
// empty list, so callers check for that themselves.
QStringList PdfFiles(const QString& dir) {
    QStringList files;
    for (const QString& name :
         QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
        files << QDir(dir).filePath(name);
    }
    return files;
}

// The answers a user gives who wants what the command prints: no trim lines, all records.
class PlainAnswers : public Prompter {
public:
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override {
        asked << title;
        // An unexpected box is only logged, with its text, and then answered like the others; it
        // doesn't fail the test by itself.
        if (icon == Icon::Critical || icon == Icon::Exclamation) {
            qWarning("unexpected box: %s", qPrintable(text));
        }
        // These titles are matched exactly. If the wording of either box changes, the question
        // falls through to the last line and is answered Yes, and the screen's pages would no
        // longer be made with the choices the command makes.
        if (title == QLatin1String("Print trim lines?") ||
            title == QLatin1String("Select Specific Records?")) {
            return Answer::No;
        }
        // A box with only OK, or OK and Cancel, gets Ok; every other set of buttons gets Yes.
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    }
    std::optional<QString> Input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void Beep() override {}
    QStringList asked;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data isn't a test:
// it fills the table for the slot of the same name without the ending, which then runs once per
// row. The tests share no state, as each makes its own temporary folder or book.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void importExportRoundTrip();
    void importNeedsABook();
    void printBadArguments_data();
    void printBadArguments();
    void printMatchesScreen_data();
    void printMatchesScreen();
    void helpListsEveryCommand();
    void printHelpExitsZero();
    void printTakesTheRecordsPerPage_data();
    void printTakesTheRecordsPerPage();
};

void TestCommandLine::importExportRoundTrip() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("s.ini"));
    const QString demo = dir.filePath(QStringLiteral("demo"));
    QCOMPARE(Quorvane({QStringLiteral("--demo-book"), demo}, settings).code, 0);
    // Both passes work in the same temporary folder, so every path is built from the file name to
    // keep them apart. A name such as fresh-out.vcf is therefore a book, in spite of its ending.
    for (const QString& name : {QStringLiteral("out.vcf"), QStringLiteral("out.csv")}) {
        const QString file = dir.filePath(name);
        const ProgramRun exported = Quorvane({QStringLiteral("export"), file, demo}, settings);
        QCOMPARE(exported.code, 0);
        QVERIFY2(exported.out.startsWith(QStringLiteral("Exported to ") + name),
                 qPrintable(exported.out));
        const QString fresh = dir.filePath(QStringLiteral("fresh-") + name);
        QCOMPARE(Quorvane({QStringLiteral("--new-book"), fresh}, settings).code, 0);
        const ProgramRun imported = Quorvane({QStringLiteral("import"), file, fresh}, settings);
        QCOMPARE(imported.code, 0);
        // Section 1 is the second line of the output, the one with the counts. Its last character
        // is cut off and " added." put in its place, so an export that ends its line "2
        // dependents." calls for an import that says "2 dependents added."
        const QString counts = exported.out.section(QLatin1Char('\n'), 1, 1);
        QCOMPARE(imported.out.section(QLatin1Char('\n'), 1, 1),
                 counts.chopped(1) + QStringLiteral(" added."));
        const QString again = dir.filePath(QStringLiteral("again-") + name);
        QCOMPARE(Quorvane({QStringLiteral("export"), again, fresh}, settings).code, 0);
        QFile a(file), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The second export comes from a book that held nothing but the import, so a field lost or
        // altered on the way in or out shows up as a difference here.
        QCOMPARE(b.readAll(), a.readAll());

        // A file written out by hand, with every field: imported into a new book and exported
        // again, it comes back byte for byte.
        const QString fixture = QFINDTESTDATA(QStringLiteral("data/every-field.") + name.right(3));
        QVERIFY(!fixture.isEmpty());
        const QString book = dir.filePath(QStringLiteral("every-") + name);
        QCOMPARE(Quorvane({QStringLiteral("--new-book"), book}, settings).code, 0);
        const ProgramRun in = Quorvane({QStringLiteral("import"), fixture, book}, settings);
        QCOMPARE(in.code, 0);
        QCOMPARE(in.out.section(QLatin1Char('\n'), 1, 1),
                 QStringLiteral("2 persons, 2 businesses and 2 dependents added."));
        const QString out = dir.filePath(QStringLiteral("every-out-") + name);
        QCOMPARE(Quorvane({QStringLiteral("export"), out, book}, settings).code, 0);
        QFile expected(fixture), written(out);
        QVERIFY(expected.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), QString::fromUtf8(expected.readAll()));
    }
}

void TestCommandLine::importNeedsABook() {
    QTemporaryDir dir;
    // The folder given as the book exists but holds no database. The file to import doesn't exist
    // either, so the message expected below also shows that the missing book is what gets
    // reported.
    const ProgramRun run =
        Quorvane({QStringLiteral("import"), dir.filePath(QStringLiteral("x.vcf")), dir.path()},
                 dir.filePath(QStringLiteral("s.ini")));
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("no address book (ZUK.mdb) here")),
             qPrintable(run.err));
    // A failed import must not leave a new, empty database behind in the folder it was pointed at.
    QVERIFY(!QFile::exists(dir.filePath(DatabaseFileName)));
}

void TestCommandLine::printBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown report") << QStringList{"--report", "poems"}
                                    << "--report: \"poems\" is not one of addresses|birthdays|"
                                       "planner|lined|notes|labels";
    // The option stands last, so nothing follows it that could be taken as its value.
    QTest::newRow("missing value") << QStringList{"--size"} << "--size needs a value";
    QTest::newRow("unknown option") << QStringList{"--colour"} << "unknown argument --colour";
}

void TestCommandLine::printBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const ProgramRun run = Quorvane(QStringList{QStringLiteral("print")} + args,
                                    dir.filePath(QStringLiteral("s.ini")));
    // Wrong arguments end with 2, while a command that was understood but couldn't be carried out,
    // as in importNeedsABook, ends with 1. Only the start of the error text is compared, so more
    // may follow the message.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("quorvane: ") + message), qPrintable(run.err));
}

void TestCommandLine::printMatchesScreen_data() {
    // Each row states one print job twice: as positions of the buttons on the form, and as
    // arguments for the command. The two must agree. For kind, 0 is persons and 1 businesses; for
    // size, 0 is large, 1 classic, 2 compact and 3 mini; side 1 is right. What a row leaves out of
    // its arguments tests the command's default: the first row names no kind, size or side and
    // expects 0, 1 and 0.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("both");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("addresses A/B classic")
        << 0 << int(Addresses) << 1 << 0 << false << false << "A/B"
        << QStringList{"--report", "addresses", "--group", "A/B"};
    QTest::newRow("business addresses both lines right mini")
        << 1 << int(Addresses) << 3 << 1 << true << false << ""
        << QStringList{"--kind", "business", "--report", "addresses",   "--size",
                       "mini",   "--side",   "right",    "--both-lines"};
    QTest::newRow("birthdays March compact")
        << 0 << int(Birthdays) << 2 << 0 << false << false << "March"
        << QStringList{"--report", "birthdays", "--month", "March", "--size", "compact"};
    QTest::newRow("labels of businesses")
        << 1 << int(Labels) << 1 << 0 << false << false << ""
        << QStringList{"--kind", "business", "--report", "labels"};
    QTest::newRow("all address pages large")
        << 0 << int(Addresses) << 0 << 0 << false << true << ""
        << QStringList{"--report", "addresses", "--size", "large", "--all-pages"};
}

void TestCommandLine::printMatchesScreen() {
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, side);
    QFETCH(bool, both);
    QFETCH(bool, all);
    QFETCH(QString, group);
    QFETCH(QStringList, args);

    BookFixture book(BookFixture::Contents::EmptyDirectory);
    QString message;
    QVERIFY(CreateNewBook(book.Dir(), &message));
    QVERIFY(AddSampleRecords(book.Dir(), &message));
    // The same name is given to AppName below, so the form and the command work under one book
    // name.
    book.Name(QStringLiteral("Command Book"));

    // the screen, with the answers the command gives: no trim lines, all records
    QTemporaryDir screenPdf;
    // The form runs inside this process, so the variable is set here and not in a child's
    // environment. It has to stay set until cmdPrint_Click is done.
    qputenv("QUORVANE_PRINT_TO_PDF", screenPdf.path().toLocal8Bit());
    {
        // Declared first so that it outlives the frame that refers to it. At the end of the block
        // the form goes first, then the frame, then the answers, and all are gone before the
        // command starts on the same book.
        PlainAnswers answers;
        auto app = std::make_unique<AppFrame>(QDir(book.Dir()).canonicalPath(), book.Settings(),
                                              answers, book.help);
        app->EndHook = [] {};
        app->AppName = QStringLiteral("Command Book");
        app->SystemDir = qEnvironmentVariable("ZUK_TEMPLATE_DIR");
        app->CurrentTable = kind == 1 ? QStringLiteral("Business") : QStringLiteral("Person");
        QVERIFY(app->OpenAppDatabase());
        frmPrint form(*app);
        form.Load();
        form.optRecords[size_t(kind)]->setChecked(true);
        form.optPlannerType[size_t(size)]->setChecked(true);
        form.optReportType[size_t(type)]->setChecked(true);
        form.chkBatchReport->setChecked(all);
        form.chkPrintBothAddressFields->setChecked(both);
        form.optSideOfPage[size_t(side)]->setChecked(true);
        // The text is looked up after the report type is chosen, since this one box is searched
        // for "A/B" with addresses and for "March" with birthdays. Rows with an empty group leave
        // the box as the form set it.
        if (!group.isEmpty()) {
            form.cboPrint->setCurrentIndex(form.cboPrint->findText(group));
        }
        form.cmdPrint_Click();
        form.cmdClose_Click();
    }
    qunsetenv("QUORVANE_PRINT_TO_PDF");

    QTemporaryDir commandPdf;
    const ProgramRun run =
        Quorvane(QStringList{QStringLiteral("print")} + args +
                     QStringList{QStringLiteral("--output"), commandPdf.path(), book.Dir()},
                 book.SettingsPath());
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QStringList fromScreen = PdfFiles(screenPdf.path());
    const QStringList fromCommand = PdfFiles(commandPdf.path());
    // Without this check, two empty folders would count as a match.
    QVERIFY(!fromScreen.isEmpty());
    QCOMPARE(fromCommand.size(), fromScreen.size());
    // Standard output must hold the paths of the written files, one to a line in name order, and
    // nothing else. Trimming drops the final line break, which would otherwise add an empty entry.
    QCOMPARE(run.out.trimmed().split(QLatin1Char('\n')), fromCommand);
    for (int i = 0; i < fromScreen.size(); ++i) {
        const QString text = PdfText(fromScreen.at(i), PdfBlanks::AsLaidOut);
        // Address pages must have text on them, so that two blank files can't pass as equal.
        // Birthdays and labels may come out blank, provided both sides do.
        QVERIFY(!text.trimmed().isEmpty() || type != Addresses);
        QCOMPARE(PdfText(fromCommand.at(i), PdfBlanks::AsLaidOut), text);
    }
}

void TestCommandLine::helpListsEveryCommand() {
    QTemporaryDir dir;
    const ProgramRun run =
        Quorvane({QStringLiteral("--help")}, dir.filePath(QStringLiteral("s.ini")));
    QCOMPARE(run.code, 0);
    for (const char* word : {"import FILE [BOOK]", "export FILE [BOOK]", "print [OPTIONS] [BOOK]",
                             "--kind", "--report", "--size", "--group", "--month", "--side",
                             "--both-lines", "--all-pages", "--trim-lines", "--output"}) {
        // The word itself is the failure message, so a failed run names the entry that the help
        // lacks.
        QVERIFY2(run.out.contains(QLatin1String(word)), word);
    }
}

void TestCommandLine::printHelpExitsZero() {
    QTemporaryDir dir;
    const ProgramRun run = Quorvane({QStringLiteral("print"), QStringLiteral("--help")},
                                    dir.filePath(QStringLiteral("s.ini")));
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QLatin1String("--records-per-page")), qPrintable(run.out));
    // Help that was asked for is a result and not an error: it goes to standard output and leaves
    // standard error empty.
    QCOMPARE(run.err, QString());
}

void TestCommandLine::printTakesTheRecordsPerPage_data() {
    QTest::addColumn<int>("size");
    // The number as it is saved for the planner size, before the option or the page limit has its
    // say; perPage is what must come out. An empty says means that no notice about the limit may
    // appear.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QString>("says");
    QTest::newRow("stored 5") << 1 << "5" << QStringList() << 5 << QString();
    QTest::newRow("--records-per-page over the stored")
        << 1 << "5" << QStringList{"--records-per-page", "3"} << 3 << QString();
    // 13 is stored and a compact page holds 11, so 11 are printed and the notice says so.
    QTest::newRow("stored more than a Compact page holds")
        << 2 << "13" << QStringList{"--size", "compact"} << 11
        << "quorvane: A Compact page holds 11 addresses: 11 are printed to a page.";
}

// A batch of all pages puts as many records on a page as the screen would: the number stored
// for the planner size, the option's instead, never more than the page holds.
void TestCommandLine::printTakesTheRecordsPerPage() {
    QFETCH(int, size);
    QFETCH(QString, stored);
    QFETCH(QStringList, args);
    QFETCH(int, perPage);
    QFETCH(QString, says);
    BookFixture book;
    QStringList people;
    // Thirteen persons, Abbot01 to Abbot13, are more than the largest expected count of 11. The
    // first page is thus always full, and the number of names on it shows the limit that was
    // applied. All share a first letter, so they fall together in the alphabet.
    for (int i = 1; i <= 13; ++i) {
        people
            << QStringLiteral("(%1, 'Ann', 'Abbot%2', 1)").arg(i).arg(i, 2, 10, QLatin1Char('0'));
    }
    zuk::Database db;
    zuk::Error error;
    QVERIFY(db.Open(book.DbPath(), &error));
    QVERIFY2(db.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) "
                                       "VALUES ") +
                            people.join(QStringLiteral(", ")),
                        &error),
             qPrintable(error.Description));
    // Closed before the command opens the same database from its own process.
    db.Close();
    book.Name(QStringLiteral("Pages Book"));
    // Stored under the name just given to the book and under a key made for this size, so the
    // row's size must be the one its arguments lead to: 1 when they name none, 2 for compact.
    book.Settings().SaveSetting(QStringLiteral("Pages Book"), PrintSettingsSection,
                                RecordsPerPageKey(QStringLiteral("Address"), size), stored);
    QTemporaryDir pdf;
    const ProgramRun run =
        Quorvane(QStringList{QStringLiteral("print"), QStringLiteral("--all-pages")} + args +
                     QStringList{QStringLiteral("--output"), pdf.path(), book.Dir()},
                 book.SettingsPath());
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QVERIFY2(says.isEmpty() ? !run.err.contains(QLatin1String("holds")) : run.err.contains(says),
             qPrintable(run.err));
    const QStringList files = PdfFiles(pdf.path());
    QVERIFY(!files.isEmpty());
    const QString firstPage = PdfText(files.first(), 1);
    // "Abbot" occurs only in the last names, so its count on page one is the number of records
    // there.
    QCOMPARE(int(firstPage.count(QLatin1String("Abbot"))), perPage);
    // The saved choices are as they were.
    QCOMPARE(book.Settings().GetSetting(QStringLiteral("Pages Book"), PrintSettingsSection,
                                        RecordsPerPageKey(QStringLiteral("Address"), size)),
             stored);
}

// The main function made here sets up the application object that the form's widgets need in
// printMatchesScreen. The moc file is included below because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
