// Where the book lives when no directory is named: beside the program when a book is there,
// else per user.
#include "app/BookLocation.h"
#include "common/ProgramRun.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Checks the choice of a book directory at three levels: the bare lookup against a table of rows,
// the making of the per-user book inside this process, and the built program run as a child. The
// first two steer the lookup by changing XDG_DATA_HOME here for one scope; the third sets it in
// the child's environment. Books and cards are written below temporary directories, and the rows
// that name the real home directory compare paths only.
class tst_BookLocation : public QObject {
    Q_OBJECT
private slots:
    void defaultBook_data();
    void defaultBook();
    void userBookIsMadeOnceOnFirstUse();
    void programWithoutBookUsesTheUserBook();
};

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    ScopedEnv(const char* name, const QString& value) : name_(name), saved_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    // Runs at the end of the scope, also when a failing QVERIFY or QCOMPARE returns early, so one
    // row's value does not reach the next.
    ~ScopedEnv() { qputenv(name_, saved_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    QByteArray saved_;
};

} // namespace

void tst_BookLocation::defaultBook_data() {
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<bool>("holdsBook");
    QTest::addColumn<QString>("expected"); // "program" for the program's directory
    // The book wins over XDG_DATA_HOME: the next row differs only in having no book and gets
    // /data/quorvane.
    QTest::newRow("copy with its book") << "/data" << true << "program";
    QTest::newRow("directory without a book") << "/data" << false << "/data/quorvane";
    QTest::newRow("no XDG_DATA_HOME") << "" << false << QDir::homePath() + "/.local/share/quorvane";
    QTest::newRow("relative XDG_DATA_HOME ignored")
        << "rel/dir" << false << QDir::homePath() + "/.local/share/quorvane";
}

void tst_BookLocation::defaultBook() {
    QFETCH(QString, xdgDataHome);
    QFETCH(bool, holdsBook);
    QFETCH(QString, expected);
    QTemporaryDir program; // writable: that alone does not make it a book
    if (holdsBook) {
        // An empty file is enough, as the lookup has to go by the presence of ZUK.mdb and not by
        // its contents.
        QVERIFY(WriteFile(program.filePath(QStringLiteral("ZUK.mdb")), QByteArray()));
    }
    const ScopedEnv env("XDG_DATA_HOME", xdgDataHome);
    QCOMPARE(zuk::DefaultBookDirectory(program.path()),
             expected == QLatin1String("program") ? program.path() : expected);
}

void tst_BookLocation::userBookIsMadeOnceOnFirstUse() {
    QTemporaryDir home;
    const ScopedEnv env("XDG_DATA_HOME", home.path());
    const QString dir = zuk::UserBookDirectory();
    QCOMPARE(dir, home.path() + QStringLiteral("/quorvane"));
    QString message;
    QVERIFY2(zuk::EnsureBook(dir, &message), qPrintable(message));
    QVERIFY(message.startsWith(QStringLiteral("A new, empty address book was made")));
    QVERIFY(QFile::exists(dir + QStringLiteral("/ZUK.mdb")));
    QVERIFY(QFile::exists(dir + QStringLiteral("/ZUKHelp.html")));
    const QByteArray before = FileHash(dir + QStringLiteral("/ZUK.mdb"));
    // The message still holds the first call's text, so the empty string expected below also
    // proves that this call clears it.
    QVERIFY(zuk::EnsureBook(dir, &message));
    QCOMPARE(message, QString());
    QCOMPARE(FileHash(dir + QStringLiteral("/ZUK.mdb")), before);
}

// The program itself, placed in a writable directory of its own: without a book there, an
// import goes into the per-user book; once the directory holds a book, that one is used.
void tst_BookLocation::programWithoutBookUsesTheUserBook() {
    QTemporaryDir root(QDir::currentPath() + QStringLiteral("/booklocation-XXXXXX"));
    const QString bin = root.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString program = bin + QStringLiteral("/quorvane");
    const QString built = ProgramPath();
    // A hard link puts the program itself into bin, so the directory it finds beside itself is bin
    // and not the build's. It needs both names on one file system.
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(program).constData()) != 0) {
        QVERIFY(QFile::copy(built, program)); // another file system
    }
    const QString card = root.filePath(QStringLiteral("card.vcf"));
    QVERIFY(WriteFile(card,
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xC3\x85ngstr\xC3\xB6m;\xC3\x89mile;;;\r\n"
                      "FN:\xC3\x89mile \xC3\x85ngstr\xC3\xB6m\r\nEND:VCARD\r\n"));

    // Gives the exit code, or -1 after a crash, which cannot pass for the expected 0.
    const auto run = [&](const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QUORVANE_SETTINGS"), root.filePath(QStringLiteral("s.ini")));
        process.setProcessEnvironment(env);
        process.start(program, args);
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QCOMPARE(run({QStringLiteral("import"), card}), 0);
    const QString userBook = root.filePath(QStringLiteral("data/quorvane/ZUK.mdb"));
    QVERIFY(QFile::exists(userBook));
    QVERIFY(!QFile::exists(bin + QStringLiteral("/ZUK.mdb")));

    // From here bin holds a book too, so the same kind of command as before must now choose it.
    // The imported card is in the per-user book alone, so its absence from the export tells which
    // book was read.
    QCOMPARE(run({QStringLiteral("--demo-book"), bin}), 0);
    const QByteArray userBookBefore = FileHash(userBook);
    const QString exported = root.filePath(QStringLiteral("out.vcf"));
    QCOMPARE(run({QStringLiteral("export"), exported}), 0);
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("BEGIN:VCARD"));
    QVERIFY2(!text.contains("\xC3\x85ngstr\xC3\xB6m"), text.constData()); // the demo book's cards
    QCOMPARE(FileHash(userBook), userBookBefore);
}

QTEST_GUILESS_MAIN(tst_BookLocation)
#include "tst_booklocation.moc"
