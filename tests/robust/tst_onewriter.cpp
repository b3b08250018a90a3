// One writer per book, with real processes: the program's window holding a book, a second
// window and the commands beside it, the lock after a kill, and two batch prints at once.
#include "common/BookFixture.h"
#include "common/Pdf.h"
#include "common/ProgramRun.h"
#include "common/Reliability.h"
#include "common/Seed.h"
#include "common/TestFiles.h"
#include "data/BookLock.h"
#include "main/frmMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace zuk;

namespace {

// Both tests give their book this name.
const QString BookName = QStringLiteral("Shared Book");

// Builds the environment for child processes. They run offscreen and need no display, use the
// fixture's settings, and take their system directory from the test's ZUK_TEMPLATE_DIR.
// QUORVANE_PRINT_TO_PDF is removed so that a value set around the test run does not reach them.
QProcessEnvironment Environment(const QString& settings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), settings);
    env.insert(QStringLiteral("ZUK_SYSTEM_DIR"), qEnvironmentVariable("ZUK_TEMPLATE_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUORVANE_PRINT_TO_PDF"));
    return env;
}

// A code of -1 means the process crashed or ran out of time. Callers can thus tell a refusal
// (above 0) from a run that never ended properly.
struct Finished {
    int code = -1;
    QString out;
    QString err;
};

// Allows two minutes. Output is collected even after a crash or timeout, so a failing check can
// show what the process said.
Finished Wait(QProcess& p) {
    Finished f;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit) {
        f.code = p.exitCode();
    }
    f.out = QString::fromUtf8(p.readAllStandardOutput());
    f.err = QString::fromUtf8(p.readAllStandardError());
    return f;
}

// Blocks until the command has ended, so it cannot run two at once; the batch test starts its
// processes itself and calls Wait on them afterwards.
Finished Command(const QStringList& args, const QString& settings) {
    QProcess p;
    p.setProcessEnvironment(Environment(settings));
    p.start(ProgramPath(), args);
    return Wait(p);
}

// Waits until the book's lock names the process; false when it never does.
bool LockedBy(const QString& dbPath, qint64 pid) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        QFile lock(BookLock::LockFilePath(dbPath));
        // The process ID is read from the first line of the lock file. A missing file or an empty
        // line, which converts to 0, counts as not yet locked, and the file is opened afresh on
        // the next turn.
        if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == pid) {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

// How often each word occurs in the text, as a whole word.
int Occurrences(const QString& text, const QString& word) {
    // The word boundaries keep First4 from being counted inside First40: in "First4 First40" it
    // occurs once.
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)));
    return int(text.count(re));
}

} // namespace

// The two tests share only the result rows, which cleanupTestCase writes out. The first keeps one
// window process alive as the holder and tries other users of the book against it in turn, then
// kills it. The second has no fixed holder: two print processes race for the same book, and either
// may win. The child processes get their settings and platform from Environment, and their exit
// codes and messages come back as Finished.
class TestOneWriter : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void secondWindowAndWritingCommandsAreTurnedAway();
    void batchPrintsStartedTogether();

private:
    QList<ReliabilityRow> rows_;
};

void TestOneWriter::cleanupTestCase() {
    QVERIFY(WriteReliability(QStringLiteral("tst_onewriter.reliability"), rows_));
}

// A window holds the book: a second window says so and ends, import and print are refused
// with the holder's name and a non-zero exit, export reads beside it. Killed, the window
// leaves no lock behind.
void TestOneWriter::secondWindowAndWritingCommandsAreTurnedAway() {
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(BookName);
    Seed(book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName) VALUES "
                               "(1, 'Émile', 'Zola'), (2, 'Łukasz', 'Nowak')")});

    QProcess window;
    window.setProcessEnvironment(Environment(book.SettingsPath()));
    window.start(ProgramPath(), {book.Dir()});
    QVERIFY2(window.waitForStarted(), qPrintable(window.errorString()));
    // A started process does not hold the book yet. Without this wait the second window below
    // could take the lock first.
    QVERIFY2(LockedBy(book.DbPath(), window.processId()),
             qPrintable(QString::fromUtf8(window.readAllStandardError())));
    // The process ID in the text ties each refusal to this very window, not merely to some holder.
    const QString holder =
        QStringLiteral("the Quorvane Address Manager window (process %1)").arg(window.processId());

    {
        // The second window lives in the test process, so its message box can be read from the
        // fixture's prompter. The block destroys it before the commands run.
        auto frame = book.MakeFrame();
        frmMain second(*frame);
        QVERIFY(!second.Load());
        // A refused load must also mark the frame as ended and leave no database open.
        QVERIFY(frame->Ended);
        QVERIFY(!frame->Db.IsOpen());
        const QList<PromptCall> boxes = book.prompter.Boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Address Book in Use"));
        QCOMPARE(boxes[0].icon, Icon::Exclamation);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("is in use by ") + holder),
                 qPrintable(boxes[0].text));
    }

    QTemporaryDir files;
    const QString cards = files.filePath(QStringLiteral("new.vcf"));
    QVERIFY(WriteFile(cards, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ångström;Anders;;;\r\n"
                             "FN:Anders Ångström\r\nEND:VCARD\r\n"));
    const Finished import =
        Command({QStringLiteral("import"), cards, book.Dir()}, book.SettingsPath());
    // Above 0, not just different from 0: the -1 of a crash or timeout must not pass as a refusal.
    QVERIFY2(import.code > 0, qPrintable(import.err));
    QVERIFY2(import.err.contains(holder), qPrintable(import.err));
    const Finished print =
        Command({QStringLiteral("print"), QStringLiteral("--all-pages"), QStringLiteral("--output"),
                 files.filePath(QStringLiteral("pdf")), book.Dir()},
                book.SettingsPath());
    QVERIFY2(print.code > 0, qPrintable(print.err));
    QVERIFY2(print.err.contains(holder), qPrintable(print.err));
    // The list is also empty when the directory was never made, so the check holds whether or not
    // print got as far as creating it.
    QVERIFY(QDir(files.filePath(QStringLiteral("pdf"))).entryList(QDir::Files).isEmpty());

    const QString exported = files.filePath(QStringLiteral("all.csv"));
    const Finished exportRun =
        Command({QStringLiteral("export"), exported, book.Dir()}, book.SettingsPath());
    QVERIFY2(exportRun.code == 0, qPrintable(exportRun.err));
    QFile csv(exported);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    QVERIFY(text.contains(QStringLiteral("Émile")) && text.contains(QStringLiteral("Łukasz")));
    // This name exists only in the card file, so its absence shows that the refused import wrote
    // nothing.
    QVERIFY(!text.contains(QStringLiteral("Ångström")));
    // The holder has to be alive still; otherwise the refusals above would say nothing about a
    // held book.
    QCOMPARE(window.state(), QProcess::Running);

    // Killed: the operating system drops its lock, and nothing needs removing by hand.
    ::kill(pid_t(window.processId()), SIGKILL);
    // The next start must not try the lock until the killed process is really gone.
    QVERIFY(window.waitForFinished(10000));
    auto frame = book.MakeFrame();
    book.prompter.Reset();
    frmMain next(*frame);
    // SIGKILL cannot be caught, so the old window had no chance to tidy up. Loading must succeed
    // all the same.
    QVERIFY(next.Load());
    QVERIFY(!frame->Ended);
    QVERIFY(BookLock::HeldHere(book.DbPath()));
    // The lock lasts as long as the open database: held after the load, released by Close, and its
    // file gone with it.
    frame->Db.Close();
    QVERIFY(!BookLock::HeldHere(book.DbPath()));
    QVERIFY(!QFileInfo::exists(BookLock::LockFilePath(book.DbPath())));
    rows_ << ReliabilityRow{QStringLiteral("a second writer on a held book"),
                            QStringLiteral("the window holding the book: a second window, "
                                           "quorvane import and quorvane print refused, "
                                           "quorvane export beside it; then kill -9 of the window "
                                           "and a new start"),
                            4,
                            0,
                            IntegrityFailures(book.DbPath()),
                            QStringLiteral("tst_onewriter")};
}

// Two batches of every address page started at the same moment, a few times over: each
// prints every person exactly once, or is refused with a message and a non-zero exit.
void TestOneWriter::batchPrintsStartedTogether() {
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(BookName);
    constexpr int persons = 40;
    QStringList rows;
    for (int i = 1; i <= persons; ++i) {
        // For i = 1 this gives (1, 'First1', 'Blast1', 1, '1 Main St'). The first name is the word
        // counted in the PDFs and is unique as a whole word. The leading letter of the last name
        // runs from B to Z, then starts again at A when i is 26.
        rows << QStringLiteral("(%1, 'First%1', '%2last%1', 1, '%1 Main St')")
                    .arg(i)
                    .arg(QChar(u'A' + i % 26));
    }
    Seed(book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList, "
                               "AddressOne) VALUES ") +
                rows.join(QStringLiteral(", "))});

    int refused = 0;
    int mixed = 0; // runs that said they printed yet missed a person or printed one twice
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir out;
        std::array<QProcess, 2> runs;
        // Both processes are started before either is waited for; waiting inside this loop would
        // run them one after the other. Each prints into its own subdirectory, "0" or "1", so a
        // page can be traced to its run.
        for (size_t i = 0; i < runs.size(); ++i) {
            runs[i].setProcessEnvironment(Environment(book.SettingsPath()));
            runs[i].start(ProgramPath(), {QStringLiteral("print"), QStringLiteral("--report"),
                                          QStringLiteral("addresses"),
                                          QStringLiteral("--all-pages"), QStringLiteral("--output"),
                                          out.filePath(QString::number(i)), book.Dir()});
        }
        int printed = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            const Finished f = Wait(runs[i]);
            const QString where =
                QStringLiteral("round %1, run %2: %3").arg(round).arg(i).arg(f.err);
            // Success and refusal are both allowed here, a crash or timeout is not.
            QVERIFY2(f.code >= 0, qPrintable(where));
            QString text;
            const QDir dir(out.filePath(QString::number(i)));
            // The text of all the run's PDFs is joined, so a person is counted over the whole
            // batch, not file by file.
            for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                text += PdfText(dir.filePath(name));
            }
            // A refused run must name the other print as the holder and must not have left any
            // printed text.
            if (f.code != 0) {
                QVERIFY2(f.err.contains(QStringLiteral("is in use by quorvane print (process ")),
                         qPrintable(where));
                QVERIFY2(text.isEmpty(), qPrintable(where));
                ++refused;
                continue;
            }
            ++printed;
            for (int p = 1; p <= persons; ++p) {
                // A count of 0 is a person left out, 2 a person printed twice. The break makes a
                // faulty run count once in mixed, however many persons are wrong.
                if (Occurrences(text, QStringLiteral("First%1").arg(p)) != 1) {
                    qWarning("%s: First%d printed %d times", qPrintable(where), p,
                             int(Occurrences(text, QStringLiteral("First%1").arg(p))));
                    ++mixed;
                    break;
                }
            }
        }
        // Both may print if one finishes before the other asks for the lock, but they must not
        // turn each other away.
        QVERIFY(printed >= 1);
    }
    // Three rounds of two runs make the 6. The row is added before the final comparisons, so a
    // count of mixed runs reaches the results even though the test then fails.
    rows_ << ReliabilityRow{QStringLiteral("two batch prints at once"),
                            QStringLiteral("quorvane print --all-pages of 40 persons, twice on "
                                           "one book started together, 3 rounds"),
                            6,
                            mixed,
                            IntegrityFailures(book.DbPath()),
                            QStringLiteral("tst_onewriter")};
    QCOMPARE(mixed, 0);
    // Started together, the two met the lock at least once.
    QVERIFY(refused >= 1);
}

QTEST_MAIN(TestOneWriter)
#include "tst_onewriter.moc"
