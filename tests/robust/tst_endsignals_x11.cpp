// The real program ended by a signal with edits on screen (a logout, a closed terminal, a
// shutdown), on an X display of its own with a window manager, typed into with real keys:
// the edits are kept beside the book and the next start offers them back. The book is read
// with the sqlite3 shell.
#include "common/BookFixture.h"
#include "common/ProgramRun.h"
#include "common/Reliability.h"
#include "common/XSession.h"
#include "data/Recovery.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

// The fixture names the book with this text and the test waits for a main window titled exactly
// so; both uses must keep sharing the one constant.
const QString BookName = QStringLiteral("Kept Book");

// Runs the shell to its end and hands back only its trimmed standard output. Error text and exit
// code are dropped, so a failed statement or an absent shell shows up as a result that differs
// from the one the caller compares with.
QString Sqlite(const QString& db, const QString& sql) {
    QProcess shell;
    shell.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")),
                {QStringLiteral("-bail"), db, sql});
    shell.waitForFinished(15000);
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

// Anchors a title at both ends, so "Kept Book" becomes "^Kept Book$" and a longer title holding
// those words does not match. The title goes in unescaped and must therefore contain no pattern
// characters.
QString Exact(const QString& title) {
    return QLatin1Char('^') + title + QLatin1Char('$');
}

} // namespace

// One X session, started in initTestCase, serves both signal rows. For each row the test makes its
// own book and starts the program on it twice through Run: once to be ended by the signal, once to
// be offered the edits and quit normally. A row that passes its book checks adds a result to
// rows_, which cleanupTestCase writes out at the end.
class tst_EndSignalsX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void editsSurviveTheSignal_data();
    void editsSurviveTheSignal();

private:
    // Needs the session in x to be running. The caller owns the process; null means it did not
    // start within 15 seconds. Both starts of a row get the same settings path and book directory,
    // so the second finds what the first left.
    std::unique_ptr<QProcess> Run(const BookFixture& book) const {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment env = x->ProgramEnvironment();
        env.insert(QStringLiteral("QUORVANE_SETTINGS"), book.SettingsPath());
        program->setProcessEnvironment(env);
        // The program's own messages go straight to the test's output, so they can be read beside
        // a failure.
        program->setProcessChannelMode(QProcess::ForwardedChannels);
        program->start(ProgramPath(), {book.Dir()});
        return program->waitForStarted(15000) ? std::move(program) : nullptr;
    }

    std::unique_ptr<XSession> x;
    QList<ReliabilityRow> rows_;
};

// When this fails, Qt Test runs none of the test functions, so Run does not meet a session that
// never started.
void tst_EndSignalsX11::initTestCase() {
    x = std::make_unique<XSession>();
    QString error;
    QVERIFY2(x->Start(&error), qPrintable(error));
}

void tst_EndSignalsX11::cleanupTestCase() {
    QVERIFY(WriteReliability(QStringLiteral("tst_endsignals_x11.reliability"), rows_));
}

void tst_EndSignalsX11::editsSurviveTheSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_EndSignalsX11::editsSurviveTheSignal() {
    QFETCH(int, signal);
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(BookName);
    // Insert and count go through one shell call: the answer "1" proves the insert worked, since a
    // failing insert stops the shell before the count.
    QCOMPARE(Sqlite(book.DbPath(), QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, "
                                                  "City) VALUES (1, 'Émile', 'Zola', 'Paris'); "
                                                  "SELECT count(*) FROM Person;")),
             QStringLiteral("1"));
    // Filled in here but added to rows_ only after the book checks below; a check that fails
    // earlier returns from the function and leaves the row out.
    ReliabilityRow row{QString::fromLatin1(QTest::currentDataTag()),
                       QStringLiteral("the window with a record's edits unsaved and the save "
                                      "question open; then a restart, answered Yes"),
                       1,
                       0,
                       0,
                       QStringLiteral("tst_endsignals_x11")};

    // C&ity/Region: takes the focus with its text selected, so the typing replaces it. The
    // save question the Other Info button asks shows the typing has reached the program.
    auto program = Run(book);
    QVERIFY(program);
    QVERIFY2(x->WaitForWindow(Exact(BookName), 30000), "the main window did not open");
    QVERIFY(x->Key(QStringLiteral("alt+i")));
    QVERIFY(x->Type(QStringLiteral("Lyon")));
    QVERIFY(x->Key(QStringLiteral("alt+o")));
    QVERIFY2(x->WaitForWindow(Exact(QStringLiteral("Information has changed"))),
             "no save question");
    // The question is still unanswered at this point, so the user has chosen neither to save nor
    // to discard when the signal arrives.
    QCOMPARE(::kill(pid_t(program->processId()), signal), 0);
    QVERIFY(program->waitForFinished(15000));
    // On Unix, QProcess reports CrashExit for a process that a signal ended. A program that caught
    // the signal and then returned an ordinary exit code would fail here.
    QCOMPARE(program->exitStatus(), QProcess::CrashExit);
    const QString kept = zuk::Recovery::FilePath(book.DbPath());
    QVERIFY(QFileInfo::exists(kept));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &st), 0);
    // The mask drops the file type bits. 0600 lets only the owner read and write the kept edits.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // The signal must not push the edit into the book: Lyon waits in the kept file while the
    // record still says Paris.
    QCOMPARE(Sqlite(book.DbPath(), QStringLiteral("SELECT City FROM Person")),
             QStringLiteral("Paris"));

    program = Run(book);
    QVERIFY(program);
    const quint64 question = x->WaitForWindow(Exact(QStringLiteral("Unsaved changes")), 30000);
    QVERIFY2(question, "the restart offered nothing back");
    QCOMPARE(Sqlite(book.DbPath(), QStringLiteral("SELECT City FROM Person")),
             QStringLiteral("Paris")); // nothing before the answer
    QVERIFY(x->Key(QStringLiteral("alt+y")));
    QVERIFY2(x->WaitForWindow(Exact(BookName), 30000), "the main window did not open");
    QString city;
    // The write may land after the window appears, so the book is polled. The lambda leaves its
    // last reading in city, and the comparison below can then show what was found if the wait runs
    // out.
    XSession::WaitFor([&] {
        return (city = Sqlite(book.DbPath(), QStringLiteral("SELECT City FROM Person"))) ==
               QLatin1String("Lyon");
    });
    QCOMPARE(city, QStringLiteral("Lyon"));
    // Once the edits are in the book, the kept file has to be gone.
    QVERIFY(!QFileInfo::exists(kept));
    QCOMPARE(Sqlite(book.DbPath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    rows_ << row;

    QVERIFY(x->Key(QStringLiteral("ctrl+q")));
    QVERIFY(program->waitForFinished(30000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
}

int main(int argc, char** argv) {
    // The test opens no window itself and only drives another process, so a core application is
    // enough.
    QCoreApplication app(argc, argv);
    const QStringList missing = XSession::Missing();
    if (!missing.isEmpty()) {
        std::printf("SKIP: this test needs an X server of its own with a window manager; not "
                    "installed: %s (tools/install-deps.sh installs them)\n",
                    qPrintable(missing.join(QStringLiteral(", "))));
        // Automake-style test runners take exit code 77 as skipped; returning 0 would count as a
        // pass.
        return 77;
    }
    tst_EndSignalsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endsignals_x11.moc"
