// Files the program writes besides the book, written whole or not at all: the settings file and
// the export file through links, over files that are no settings or no files, on a full disk
// (a small tmpfs of its own) and under a file-size limit (the real program, setrlimit).
#include "app/SettingsStore.h"
#include "common/BookFixture.h"
#include "common/ProgramRun.h"
#include "common/Reliability.h"
#include "common/ScriptedPrompter.h"
#include "common/Seed.h"
#include "common/TestFiles.h"
#include "exchange/BookExchange.h"
#include "main/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zuk;

namespace {

// Travels from the child to the parent as an exit status, so it must fit in 0 to 255 and differ
// from the values the disk tests return themselves, which run from 0 to 5.
constexpr int NoSmallDisk = 77;

// Opens without O_CREAT, so a path that does not exist fails instead of being made. The text goes
// out in one write and a short write counts as failure, because the kernel takes a uid_map or
// gid_map in a single write.
bool WriteText(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Runs fn in a child process that sees a tmpfs of the given size mounted on dir, in a mount
// namespace of its own (as root, or as the user in a user namespace). Returns fn's result, or
// NoSmallDisk when no such disk could be had here.
int OnSmallDisk(const QString& dir, int kilobytes, const std::function<int()>& fn) {
    // The child works on a copy of the test's memory, so whatever fn sets in captured variables is
    // lost and only the exit status comes back. The mount goes away with the child's namespace, so
    // fn must inspect the small disk itself before it returns.
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    // The child leaves through _exit on each path here, which skips the exit handlers and static
    // destructors that belong to the parent's test run. Only the low eight bits of fn's result
    // survive.
    if (pid == 0) {
        // A mount namespace alone needs privilege. Without it, a user namespace made in the same
        // step gives the process the right to mount inside it. The ids are read first, since after
        // unshare getuid and getgid give the overflow id until the maps are written.
        if (::unshare(CLONE_NEWNS) != 0) {
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            // The order matters: the kernel refuses an unprivileged gid_map until setgroups says
            // deny. Each map line reads inside id, outside id, count, so user 1000 writes "0 1000
            // 1" and is root in the namespace and still user 1000 outside.
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                !WriteText("/proc/self/setgroups", "deny") ||
                !WriteText("/proc/self/uid_map",
                           QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
                !WriteText("/proc/self/gid_map",
                           QByteArray("0 ") + QByteArray::number(gid) + " 1")) {
                ::_exit(NoSmallDisk);
            }
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        // Mounts are made private all the way down first. Where the root mount is shared, the
        // tmpfs would otherwise propagate to the parent's namespace and cover dir for the whole
        // system.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) !=
                0) {
            ::_exit(NoSmallDisk);
        }
        ::_exit(fn() & 0xff);
    }
    int status = 0;
    // A child ended by a signal has no exit status and gives -1, as a failed fork does.
    // WEXITSTATUS yields 0 to 255, so -1 can't be mistaken for a result of fn.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Fills the disk that holds dir, leaving nothing free.
void FillDisk(const QString& dir) {
    QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) {
        return;
    }
    const QByteArray block(4096, 'x');
    // QFile buffers what it is given, so each block is flushed to make the disk answer at once.
    // The loop ends at the first write or flush that fails; a 64 KB disk holds at most sixteen
    // blocks of 4096 bytes.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

// Stands in for QVERIFY inside the functions given to OnSmallDisk: a failure recorded by QtTest in
// the child would stay in the child's memory. The reason goes out as a warning, and the caller
// turns false into a step number of its own.
bool Check(bool ok, const QString& what) {
    if (!ok) {
        qWarning("%s", qPrintable(what));
    }
    return ok;
}

// A book of n persons with long addresses, named Person1 Last1 and so on.
void SeedPersons(BookFixture& book, int n) {
    QStringList rows;
    for (int i = 1; i <= n; ++i) {
        // One arg call replaces each %1 in the row, so i = 3 gives (3, 'Person3', 'Last3', '3 Long
        // Orchard Lane', and so on.
        rows << QStringLiteral("(%1, 'Person%1', 'Last%1', '%1 Long Orchard Lane', 'Springfield', "
                               "'IL', '62704')")
                    .arg(i);
    }
    // All rows go into one INSERT, so n must be at least 1: with no rows the statement would end
    // after VALUES and be invalid SQL.
    Seed(book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressOne, City, "
                               "State, ZipCode) VALUES ") +
                rows.join(QStringLiteral(", "))});
}

const QString App = QStringLiteral("Outputs Book");
const QString Section = QStringLiteral("Print Settings");

// QDir::System is needed to list FIFOs and device nodes, and QDir::Hidden to catch temporary files
// whose names start with a dot. The names come back sorted, which the comparisons with fixed lists
// rely on.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

} // namespace

// The tests reach the code in three ways: directly in this process, in a forked child that sees a
// small disk, and as the real program started with its own environment. Each test ends with a call
// to Ran, and the rows gathered that way are written out after the last test.
class TestOutputs : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void settingsFileAsFound_data();
    void settingsFileAsFound();
    void unreadableSettingsAreToldOnceAtStart();
    void settingsOnAFullDisk();
    void exportTargets_data();
    void exportTargets();
    void exportOnAFullDisk();
    void printOnAFullDisk();
    void fileSizeLimit_data();
    void fileSizeLimit();

private:
    // One run of the fault at the place, that lost nothing (a test that fails writes no rows).
    void Ran(const QString& fault, const QString& where, int integrity = 0) {
        rows_ << ReliabilityRow{fault, where, 1, 0, integrity, QStringLiteral("tst_outputs")};
    }
    // QtTest uses one object for all test functions and data rows, so the list grows over the
    // whole run.
    QList<ReliabilityRow> rows_;
};

void TestOutputs::cleanupTestCase() {
    QVERIFY(WriteReliability(QStringLiteral("tst_outputs.reliability"), rows_));
}

// What the settings path names: a settings file (through a link or new) is written in its
// place; anything else is left as it is, the values read as defaults and are kept for the run.
void TestOutputs::settingsFileAsFound_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("a new file") << "new" << true;
    QTest::newRow("a link to a settings file") << "link to settings" << true;
    QTest::newRow("a link to another program's file") << "link to other" << false;
    QTest::newRow("garbage") << "garbage" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("a FIFO") << "fifo" << false;
}

void TestOutputs::settingsFileAsFound() {
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString other = dir.filePath(QStringLiteral("elsewhere/file"));
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    if (kind == QLatin1String("link to settings")) {
        // The group and the key are App and Section with each space written as _20, and the
        // backslash parts the section from the setting's name. They must match those constants, or
        // the later read of Paper would not find A4.
        QVERIFY(WriteFile(other, "[Outputs_20Book]\nPrint_20Settings\\Paper=A4\n"));
        // A relative target is resolved from the link's own folder, not from the working
        // directory. The next case uses an absolute target, so both forms of link are followed.
        QVERIFY(QFile::link(QStringLiteral("elsewhere/file"), path));
    } else if (kind == QLatin1String("link to other")) {
        QVERIFY(WriteFile(other, "export PATH=$HOME/bin:$PATH\nalias ll='ls -l'\n"));
        QVERIFY(QFile::link(other, path));
    } else if (kind == QLatin1String("garbage")) {
        QByteArray junk;
        for (int i = 0; i < 3000; ++i) {
            // The factor is odd, so 256 steps in a row give each byte value once, zero bytes and
            // invalid UTF-8 included: 0, 239, 222 and so on. The content is the same on each run,
            // and the largest product, 2999 * 7919, fits an int.
            junk += char((i * 7919) % 256);
        }
        QVERIFY(WriteFile(path, junk));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QString target = kind.startsWith(QLatin1String("link")) ? other : path;
    // Only a regular file is hashed. Opening a FIFO for reading would wait for a writer that never
    // comes, and a folder has no bytes to compare.
    const bool regular = QFileInfo(target).isFile();
    const QByteArray before = regular ? FileHash(target) : QByteArray();

    SettingsStore store(path);
    QCOMPARE(store.Problem().isEmpty(), written);
    if (!written) {
        QVERIFY2(store.Problem().contains(QDir::toNativeSeparators(path)),
                 qPrintable(store.Problem()));
    }
    // The save must succeed in each case, even where the file is refused, because the store then
    // holds the value in memory. A second store on the same path shows whether the value also
    // reached the disk.
    QVERIFY(store.SaveSetting(App, Section, QStringLiteral("Printer"), QStringLiteral("Émile")));
    QCOMPARE(store.GetSetting(App, Section, QStringLiteral("Printer")), QStringLiteral("Émile"));

    if (written) {
        SettingsStore again(path);
        QCOMPARE(again.GetSetting(App, Section, QStringLiteral("Printer")),
                 QStringLiteral("Émile"));
        if (kind == QLatin1String("link to settings")) {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(again.GetSetting(App, Section, QStringLiteral("Paper")), QStringLiteral("A4"));
        } else {
            // The permission check is for the new file alone, which the store creates itself. The
            // mask drops the file-type bits that stat returns in the same field.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, 0600u);
        }
    } else {
        QCOMPARE(SettingsStore(path).GetSetting(App, Section, QStringLiteral("Printer")),
                 QString());
        if (regular) {
            QCOMPARE(FileHash(target), before);
        }
        // These two comparisons check the path itself and not what it leads to: a folder must
        // still be a folder and a link still a link, not a regular file put in its place.
        QCOMPARE(QFileInfo(path).isDir(), kind == QLatin1String("folder"));
        QCOMPARE(QFileInfo(path).isSymLink(), kind.startsWith(QLatin1String("link")));
    }
    // Nothing of the store's own is left beside the file.
    QStringList left = Entries(dir.path());
    // The lock file may stay or be absent, as removeAll accepts both. A leftover temporary file
    // under another name would make the list differ.
    left.removeAll(QStringLiteral("elsewhere"));
    left.removeAll(QStringLiteral("settings.ini.lock"));
    QCOMPARE(left, QStringList{QStringLiteral("settings.ini")});
    Ran(QStringLiteral("settings path: %1").arg(QString::fromUtf8(QTest::currentDataTag())),
        QStringLiteral("a setting saved and read back"));
}

// The window starts on a settings file that is none: it says so once, goes on with the
// defaults, and leaves the file as it was.
void TestOutputs::unreadableSettingsAreToldOnceAtStart() {
    BookFixture book;
    QVERIFY(book.IsValid());
    QVERIFY(WriteFile(book.SettingsPath(), "just some notes\nnot settings\n"));
    const QByteArray before = FileHash(book.SettingsPath());
    auto frame = book.MakeFrame();
    // The answer must be queued before Load, which asks for the book's name. The window title
    // checked further down shows that this answer holds for the run although the settings file is
    // left alone.
    book.prompter.QueueInput(QStringLiteral("Notes Book"));
    frmMain window(*frame);
    QVERIFY(window.Load());
    const QList<PromptCall> boxes = book.prompter.Boxes();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes[0].title, QStringLiteral("ZUK"));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Error %1: The settings file '%2' does not "
                                                     "hold settings")
                                          .arg(ErrorNumber::SettingsUnreadable)
                                          .arg(book.SettingsPath())),
             qPrintable(boxes[0].text));
    // Other boxes may appear at start, so only those with the critical icon are counted. The error
    // has to be first in the list and the only one of its kind.
    int errors = 0;
    for (const PromptCall& box : boxes) {
        errors += box.icon == Icon::Critical ? 1 : 0;
    }
    QCOMPARE(errors, 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Notes Book"));
    // This action changes a setting. The number of boxes must stay the same, so the failure is not
    // told again, and the hash shows that nothing was written.
    window.mnuAmericanFormat->trigger();
    QCOMPARE(book.prompter.Boxes().size(), boxes.size());
    QCOMPARE(FileHash(book.SettingsPath()), before);
    Ran(QStringLiteral("settings path: not a settings file"),
        QStringLiteral("program start, then a setting changed"));
}

// A settings file on a full disk: the save says the disk is full, names the file, and the
// file keeps what it held.
void TestOutputs::settingsOnAFullDisk() {
    QTemporaryDir dir;
    const int result = OnSmallDisk(dir.path(), 64, [&] {
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        SettingsStore store(path);
        // This first save is made while there is still room, so that the file has content to lose
        // when the next save fails.
        if (!Check(store.SaveSetting(App, Section, QStringLiteral("Paper"), QStringLiteral("A4")),
                   store.LastError())) {
            return 1;
        }
        FillDisk(dir.path());
        // The value alone needs five blocks of 4096 bytes (20000 / 4096 is about 4.9), so it can't
        // slip into space left inside a block already in use.
        const QString big(20000, QLatin1Char('x'));
        if (!Check(!store.SaveSetting(App, Section, QStringLiteral("Printer"), big),
                   QStringLiteral("saved on a full disk"))) {
            return 2;
        }
        const QString said = store.LastError();
        if (!Check(said.startsWith(QStringLiteral("The disk is full: '%1'").arg(path)), said)) {
            return 3;
        }
        // A new store reads the file again. The old one could answer from memory and hide a
        // damaged file.
        SettingsStore fresh(path);
        if (!Check(fresh.GetSetting(App, Section, QStringLiteral("Paper")) == "A4" &&
                       fresh.GetSetting(App, Section, QStringLiteral("Printer")).isEmpty(),
                   QStringLiteral("the file changed"))) {
            return 4;
        }
        QStringList left = Entries(dir.path());
        left.removeAll(QStringLiteral("settings.ini.lock"));
        return Check(left ==
                         QStringList({QStringLiteral("filler"), QStringLiteral("settings.ini")}),
                     left.join(QLatin1Char(' ')))
                   ? 0
                   : 5;
    });
    // The skip returns before Ran, so a machine that can't mount the disk adds no row claiming
    // that the fault was tried.
    if (result == NoSmallDisk) {
        QSKIP("no tmpfs can be mounted here");
    }
    QCOMPARE(result, 0);
    Ran(QStringLiteral("disk full (a 64 KB tmpfs)"), QStringLiteral("a setting saved"));
}

// Export to a path that is no file is refused and leaves it as it was; through a link to a
// file, the file is replaced and the link stays.
void TestOutputs::exportTargets_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("a device") << "device"
                              << "is a device, not a file";
    QTest::newRow("a link to a device") << "link to device"
                                        << "is a device, not a file";
    QTest::newRow("a FIFO") << "fifo"
                            << "is a FIFO";
    QTest::newRow("a folder") << "folder"
                              << "is a folder, not a file";
    QTest::newRow("a link to a file") << "link to file"
                                      << "";
}

void TestOutputs::exportTargets() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    BookFixture book;
    QVERIFY(book.IsValid());
    SeedPersons(book, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const QString device = dir.filePath(QStringLiteral("null"));
    const QString file = dir.filePath(QStringLiteral("real/all.csv"));
    if (kind.contains(QLatin1String("device"))) {
        // A node of our own where the system allows it, else the system's own null device.
        const QString node = kind == QLatin1String("device") ? path : device;
        // Making a device node needs privilege, so a plain user gets a link to the system's null
        // device instead. The stat calls below follow links, so they see a character device either
        // way.
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), node));
        }
        if (kind == QLatin1String("link to device")) {
            QVERIFY(QFile::link(device, path));
        }
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(WriteFile(file, "old export\n"));
        QVERIFY(QFile::link(file, path));
    }
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    // Taken after the setup and before the export, so any file the export adds beside its target
    // and leaves there shows up as a difference.
    const QStringList entries = Entries(dir.path());

    QString message;
    const bool ok = exchange::ExportFile(book.DbPath(), path, &message);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(Entries(dir.path()), entries);
    // An empty text marks the one row whose export must succeed.
    if (says.isEmpty()) {
        QVERIFY2(ok, qPrintable(message));
        QVERIFY(QFileInfo(path).isSymLink());
        // The target is read under its own name, so the export must have gone through the link.
        // Person3 is the last of the three seeded persons.
        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll().contains("Person3"));
        Ran(QStringLiteral("export target: %1").arg(QString::fromUtf8(QTest::currentDataTag())),
            QStringLiteral("export of the book"));
        return;
    }
    QVERIFY(!ok);
    QVERIFY2(message.contains(says) && message.contains(QDir::toNativeSeparators(path)),
             qPrintable(message));
    // The mode includes the file type, so a device or FIFO replaced by a regular file would show
    // here. The device number shows that it is still the same device.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    Ran(QStringLiteral("export target: %1").arg(QString::fromUtf8(QTest::currentDataTag())),
        QStringLiteral("export of the book"));
}

// Export onto a full disk: the disk is full, with the file's name; the earlier export stays.
void TestOutputs::exportOnAFullDisk() {
    BookFixture book;
    QVERIFY(book.IsValid());
    // Far more than the disk holds: 64 KB shared by 2000 persons is about 32 bytes each, and the
    // opening and closing lines of a vCard alone take 24. The book lies outside the small disk, so
    // only the export runs out of room.
    SeedPersons(book, 2000);
    QTemporaryDir dir;
    const int result = OnSmallDisk(dir.path(), 64, [&] {
        const QString path = dir.filePath(QStringLiteral("all.vcf"));
        if (!Check(WriteFile(path, "BEGIN:VCARD\r\nEND:VCARD\r\n"), QStringLiteral("no file"))) {
            return 1;
        }
        const QByteArray before = FileHash(path);
        QString message;
        if (!Check(!exchange::ExportFile(book.DbPath(), path, &message), message)) {
            return 2;
        }
        if (!Check(message.startsWith(QStringLiteral("The disk is full: '%1'").arg(path)),
                   message)) {
            return 3;
        }
        // Besides the unchanged hash, the earlier export must be the only entry, so no partly
        // written file may remain beside it.
        if (!Check(FileHash(path) == before && Entries(dir.path()) == QStringList{"all.vcf"},
                   Entries(dir.path()).join(QLatin1Char(' ')))) {
            return 4;
        }
        return 0;
    });
    if (result == NoSmallDisk) {
        QSKIP("no tmpfs can be mounted here");
    }
    QCOMPARE(result, 0);
    Ran(QStringLiteral("disk full (a 64 KB tmpfs)"),
        QStringLiteral("export of 2000 persons over an earlier export"));
}

// The print command writing a batch of every address page to a folder on a full disk: a
// message that the disk is full, a non-zero exit, no PDF left, not even a part, and the
// batch's rows of the pages not written kept for the next run.
void TestOutputs::printOnAFullDisk() {
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(App);
    SeedPersons(book, 2000);
    Seed(book, {QStringLiteral("UPDATE Person SET AddressList = 1")});
    QTemporaryDir disk;
    // Kept apart from the small disk, because that disk vanishes with the child and is full
    // besides. The program's messages are read from here after the child has ended.
    QTemporaryDir logs;
    const QString errors = logs.filePath(QStringLiteral("stderr"));
    const QString pdf = disk.filePath(QStringLiteral("pdf"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), book.SettingsPath());
    env.insert(QStringLiteral("ZUK_SYSTEM_DIR"), qEnvironmentVariable("ZUK_TEMPLATE_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUORVANE_PRINT_TO_PDF"));
    // The environment and arguments are turned into bytes before the fork. The pointer arrays
    // built in the child point into these lists, so the lists must stay unchanged until the
    // program is started.
    QList<QByteArray> envText;
    for (const QString& entry : env.toStringList()) {
        envText << entry.toLocal8Bit();
    }
    const QByteArray program = QFile::encodeName(ProgramPath());
    QList<QByteArray> argText{program,
                              "print",
                              "--report",
                              "addresses",
                              "--all-pages",
                              "--output",
                              QFile::encodeName(pdf),
                              QFile::encodeName(book.Dir())};

    const int result = OnSmallDisk(disk.path(), 64, [&] {
        // Spawned, not run through Qt: this child of the test is a copy without its threads.
        std::vector<char*> argv;
        for (QByteArray& a : argText) {
            argv.push_back(a.data());
        }
        // posix_spawn finds the end of the arguments, and of the environment below, by a null
        // pointer.
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (QByteArray& e : envText) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, QFile::encodeName(errors).constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        // posix_spawn returns an error number and not -1, so anything but 0 means the program was
        // not started.
        if (::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            return 1;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return 2; // ended by a signal
        }
        if (WEXITSTATUS(status) == 0) {
            return 3;
        }
        // Looked at here in the child, since the parent sees the folder beneath the mount and not
        // the small disk. A folder that was never made lists as empty and passes too.
        const QStringList left = QDir(pdf).entryList(QDir::Files | QDir::Hidden | QDir::System);
        return Check(left.isEmpty(), left.join(QLatin1Char(' '))) ? 0 : 4;
    });
    if (result == NoSmallDisk) {
        QSKIP("no tmpfs can be mounted here");
    }
    QFile said(errors);
    QVERIFY(said.open(QIODevice::ReadOnly));
    const QString err = QString::fromUtf8(said.readAll());
    QVERIFY2(result == 0, qPrintable(QStringLiteral("%1: %2").arg(result).arg(err)));
    // The closing quote is left out of the pattern because the message may name a file inside the
    // folder, whose name then follows the path.
    QVERIFY2(err.contains(QStringLiteral("The disk is full: '%1").arg(pdf)), qPrintable(err));

    Database db;
    Error error;
    QVERIFY2(db.OpenForReading(book.DbPath(), &error), qPrintable(error.Description));
    const int kept =
        db.Scalar(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch"), {}, &error)
            .toInt();
    QVERIFY2(kept > 0, qPrintable(error.Description));
    db.Close();
    Ran(QStringLiteral("disk full (a 64 KB tmpfs)"),
        QStringLiteral("quorvane print --all-pages of 2000 persons to a PDF folder"),
        IntegrityFailures(book.DbPath()));
}

// The program itself under a file-size limit: import, export and print end with a message
// that names the limit and a non-zero exit, never killed by SIGXFSZ.
void TestOutputs::fileSizeLimit_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("import") << "import";
    QTest::newRow("export") << "export";
    QTest::newRow("print") << "print";
}

void TestOutputs::fileSizeLimit() {
    QFETCH(QString, command);
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(App);
    // The import brings its 2000 records in a file and needs only a small book, while export and
    // print must find them in the book.
    SeedPersons(book, command == QLatin1String("import") ? 1 : 2000);
    Seed(book, {QStringLiteral("UPDATE Person SET AddressList = 1")});
    QTemporaryDir dir;
    QStringList args{command};
    const QString out = dir.filePath(QStringLiteral("all.csv"));
    if (command == QLatin1String("import")) {
        // Each card takes at least 124 bytes in UTF-8, so the file is about 248 KB. The test
        // writes it without the limit, and a file-size limit does not hinder reading it; what the
        // import writes has to meet the limit.
        QByteArray cards;
        for (int i = 0; i < 2000; ++i) {
            cards += QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Łukasz%1;Anna;;;\r\nFN:Anna "
                                    "Łukasz%1\r\nADR:;;%1 Long Orchard Lane;Springfield;IL;62704;"
                                    "\r\nEND:VCARD\r\n")
                         .arg(i)
                         .toUtf8();
        }
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("many.vcf")), cards));
        args << dir.filePath(QStringLiteral("many.vcf"));
    } else if (command == QLatin1String("export")) {
        args << out;
    } else {
        args << QStringLiteral("--report") << QStringLiteral("addresses")
             << QStringLiteral("--all-pages") << QStringLiteral("--output")
             << dir.filePath(QStringLiteral("pdf"));
    }
    args << book.Dir();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), book.SettingsPath());
    env.insert(QStringLiteral("ZUK_SYSTEM_DIR"), qEnvironmentVariable("ZUK_TEMPLATE_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUORVANE_PRINT_TO_PDF"));
    p.setProcessEnvironment(env);
    // Above the book's working files (32 KB), below what each command writes.
    p.setChildProcessModifier([] {
        // The modifier runs in the child between fork and exec, so the limit binds the program and
        // not the test. Soft and hard limit are equal, so an ordinary process can't raise its own.
        const struct rlimit limit { 64 * 1024, 64 * 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(ProgramPath(), args);
    QVERIFY(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Death by a signal such as SIGXFSZ shows as a crash exit. This comes before the exit code is
    // checked, because that code means something only after a normal exit.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() != 0, qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("file-size limit")), qPrintable(err));
    // Only the export has a folder that must end up empty; the import's folder holds the card file
    // it reads.
    if (command == QLatin1String("export")) {
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(Entries(dir.path()), QStringList());
    }
    Ran(QStringLiteral("file-size limit (setrlimit, 64 KB)"),
        QStringLiteral("quorvane %1 of 2000 records").arg(command),
        IntegrityFailures(book.DbPath()));
}

QTEST_MAIN(TestOutputs)
#include "tst_outputs.moc"
