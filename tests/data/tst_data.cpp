// The database layer, the schema and the new-book command, on real SQLite files.
#include "common/BookFixture.h"
#include "common/Reliability.h"
#include "common/Seed.h"
#include "common/TestFiles.h"
#include "common/Unprivileged.h"
#include "data/Database.h"
#include "data/NewBook.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace zuk;

namespace {

// Runs the database layer against real files, each test on a book or folder of its own, and often
// confirms the result by a second route: a raw sqlite3 handle, a hash of the file or a separate
// query. Column is that query: it returns the first field of each row as text, and a query that
// cannot be opened gives one entry starting with "error: ", so a failed comparison shows the
// reason. The tests share no state but refused_, which openRefusesWhatIsNoBook fills and
// cleanupTestCase writes out after the last test.
QStringList Column(Database& db, const QString& sql, const QVariantList& params = {}) {
    Recordset rs;
    Error e;
    QStringList out;
    if (!rs.Open(db, sql, params, Recordset::Mode::Snapshot, &e)) {
        out.append(QStringLiteral("error: ") + e.Description);
        return out;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        out.append(rs.Value(rs.FieldNames().first()).toString());
    }
    return out;
}

} // namespace

// Qt Test calls each private slot as a test, once for every row of the slot with the same name and
// _data at its end where there is one. The _data slots and cleanupTestCase are not tests
// themselves.
class TestData : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void openRefusesWhatIsNoBook_data();
    void openRefusesWhatIsNoBook();
    void openRefusesWhatItCannotWrite_data();
    void openRefusesWhatItCannotWrite();
    void openUsesWalAndWaitsForALock();
    void readOnlyBookIsReadAsItLies_data();
    void readOnlyBookIsReadAsItLies();

    void snapshotReadsACopy();
    void dynasetWritesThrough();
    void dynasetDeletesWhileWalking();
    void findFirst_data();
    void findFirst();
    void failedUpdateKeepsTheRow();
    void valuesAreBoundNotPasted();
    void transactionRollsBackUnlessCommitted();

    void newBookHasEveryTableAndField_data();
    void newBookHasEveryTableAndField();
    void textIgnoresCase();
    void newBookIsPrivateAndNeverOverwrites();
    void olderBookIsUpgradedNewerRefused();
    void upgradeGivesEveryRecordAUid();
    void failedUpgradeChangesNothing();

private:
    // One row for each case of openRefusesWhatIsNoBook that got through all its checks. Qt Test
    // runs the slots on one object, so the list lasts from case to case.
    QList<ReliabilityRow> refused_;
};

// Qt Test runs this after the last test, also when some have failed; a failed case is then missing
// from the file, because its slot returned before adding its row.
void TestData::cleanupTestCase() {
    QVERIFY(WriteReliability(QStringLiteral("tst_data.reliability"), refused_));
}

// What the layer says about files it must not open, and that it never creates one.
void TestData::openRefusesWhatIsNoBook_data() {
    // The kind selects how the test prepares the path, number is the error code it expects and
    // says is a piece of the message that must appear.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    // The folder decides between the two codes: FileNotFound when it exists and only the file is
    // missing, InvalidPath when the folder part leads nowhere.
    QTest::newRow("missing file") << "missing" << ErrorNumber::FileNotFound << "Could not find";
    QTest::newRow("missing folder") << "nofolder" << ErrorNumber::InvalidPath << "not a valid";
    QTest::newRow("folder is a file") << "fileparent" << ErrorNumber::InvalidPath << "not a valid";
    QTest::newRow("empty path") << "empty" << ErrorNumber::InvalidPath << "not a valid";
    QTest::newRow("not a database")
        << "text" << ErrorNumber::Corrupt << "not an address book database";
    QTest::newRow("truncated database")
        << "truncated" << ErrorNumber::Corrupt << "not an address book database";
    QTest::newRow("a folder named like the file")
        << "folder" << ErrorNumber::CannotOpen << "is a folder";
    QTest::newRow("empty file") << "zero" << ErrorNumber::NotABook
                                << "is empty, not an address book";
    QTest::newRow("another program's database")
        << "foreign" << ErrorNumber::NotABook << "a database of another program";
    // This one does have a table named Person, so one matching table name must not be enough to
    // pass for a book. In WAL mode, merely reading a file can make SQLite put a log and an index
    // beside it, which the folder comparison at the end of the test would show.
    QTest::newRow("another program's database in WAL mode")
        << "foreignwal" << ErrorNumber::NotABook << "a database of another program";
    QTest::newRow("a newer version's book")
        << "newer" << ErrorNumber::NewerSchema << "made by a newer version";
    QTest::newRow("a FIFO") << "fifo" << ErrorNumber::CannotOpen << "not a regular file";
}

// Prepares the path for the kind, notes the file's hash and the folder's contents, tries both ways
// of opening, then checks that neither has changed.
void TestData::openRefusesWhatIsNoBook() {
    QFETCH(QString, kind);
    QFETCH(int, number);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ZUK.mdb"));
    if (kind == QLatin1String("nofolder")) {
        path = dir.filePath(QStringLiteral("no/such/folder/ZUK.mdb"));
    } else if (kind == QLatin1String("fileparent")) {
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("plain")), "x"));
        path = dir.filePath(QStringLiteral("plain/ZUK.mdb"));
    } else if (kind == QLatin1String("empty")) {
        path.clear();
    } else if (kind == QLatin1String("text")) {
        // The text is 26 bytes repeated 200 times, 5200 bytes in all. That is longer than SQLite's
        // 100-byte header, so the content and not the size has to give it away.
        QVERIFY(WriteFile(path, QByteArray("Name,Phone\nAlice,555-0100\n").repeated(200)));
    } else if (kind == QLatin1String("truncated")) {
        BookFixture book;
        QFile real(book.DbPath());
        QVERIFY(real.open(QIODevice::ReadOnly));
        // Cuts at 5096 bytes. The header at the start stays intact, so a check of the first bytes
        // alone would take this for a sound database.
        QByteArray head = real.read(4096 + 1000);
        QVERIFY(WriteFile(path, head));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("zero")) {
        // SQLite itself accepts a file of no bytes as a new, empty database, so the refusal has to
        // come from the layer.
        QVERIFY(WriteFile(path, QByteArray()));
    } else if (kind == QLatin1String("foreign") || kind == QLatin1String("foreignwal")) {
        // These files are made with the SQLite library directly, so nothing of the layer under
        // test has a part in them.
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        const char* sql = kind == QLatin1String("foreign")
                              ? "CREATE TABLE moz_places (id INTEGER, url TEXT);"
                                "INSERT INTO moz_places VALUES (1, 'https://example.org');"
                              : "PRAGMA journal_mode=WAL; CREATE TABLE Person (ID INTEGER);"
                                "INSERT INTO Person VALUES (1);";
        QCOMPARE(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closing the last connection moves the log into the main file and removes it, but the
        // header goes on saying WAL. The folder therefore holds one file when the test lists it.
        sqlite3_close(raw);
    } else if (kind == QLatin1String("newer")) {
        BookFixture book;
        // Starts from a copy of a real book, so the version number is the one thing that can get
        // it refused.
        QVERIFY(QFile::copy(book.DbPath(), path));
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw, "PRAGMA user_version = 99", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally blocks until someone opens it for writing, so the
        // layer has to look at the file's type before it opens it, or this case would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Hashing the FIFO would wait for a writer in the same way, so it gets no hash here and no
    // comparison below.
    const QByteArray before = kind == QLatin1String("fifo") ? QByteArray() : FileHash(path);
    // QDir::System makes the list include special files such as the FIFO, which QDir::Files alone
    // leaves out.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::System);

    // Opened for changes and opened for reading, the file is refused the same way.
    for (bool reading : {false, true}) {
        Database db;
        Error error;
        QVERIFY(!(reading ? db.OpenForReading(path, &error) : db.Open(path, &error)));
        QCOMPARE(error.Number, number);
        QVERIFY(!db.IsOpen());
        QVERIFY2(error.Description.contains(says), qPrintable(error.Description));
        // An empty path is contained in any message, so the check would prove nothing for it.
        if (!path.isEmpty()) {
            QVERIFY2(error.Description.contains(QDir::toNativeSeparators(path)),
                     qPrintable(error.Description));
        }
    }
    // SQLite's plain open creates a file that is missing, so the layer has to ask for an existing
    // one in both ways of opening.
    if (kind == QLatin1String("missing") || kind == QLatin1String("nofolder")) {
        QVERIFY(!QFileInfo::exists(path));
    }
    if (kind != QLatin1String("fifo")) {
        QCOMPARE(FileHash(path), before);
    }
    // Nothing beside it either: no log, no lock.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), filesBefore);
    // Reached only when every check above has passed, since a failing one returns from the slot.
    // The 2 counts the attempts, one for each way of opening; the zeros are the losses and the
    // damage, in the order tst_crash fills them.
    refused_ << ReliabilityRow{QStringLiteral("a book file that is none: %1")
                                   .arg(QString::fromUtf8(QTest::currentDataTag())),
                               QStringLiteral("the book's open, for changes and for reading; "
                                              "the file and its folder compared after"),
                               2,
                               0,
                               0,
                               QStringLiteral("tst_data openRefusesWhatIsNoBook")};
}

// Read-only and unreadable files and a read-only folder, checked as an ordinary user.
void TestData::openRefusesWhatItCannotWrite_data() {
    using Kind = Unprivileged::Restriction::Kind;
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("number");
    QTest::newRow("read-only file") << Kind::ReadOnlyFile << ErrorNumber::ReadOnly;
    QTest::newRow("unreadable file") << Kind::UnreadableFile << ErrorNumber::CannotOpen;
    // A WAL book needs its log and index files beside it, so a folder that takes no new files
    // makes the book read-only too.
    QTest::newRow("read-only folder") << Kind::ReadOnlyDirectory << ErrorNumber::ReadOnly;
}

// Restricts the file or folder, tries to open the book for changes as an ordinary user, and
// expects the given error, with the path in its message and the file unchanged.
void TestData::openRefusesWhatItCannotWrite() {
    QFETCH(Unprivileged::Restriction::Kind, kind);
    QFETCH(int, number);
    BookFixture book;
    QVERIFY(book.IsValid());
    const QString path = book.DbPath();
    // The hash is taken before the restriction is set up, as the unreadable file could not be
    // relied on to give one afterwards.
    const QByteArray before = FileHash(path);
    auto restriction = std::make_unique<Unprivileged::Restriction>(book.Dir(), path, kind);
    QVERIFY(restriction->IsValid());

    // The checks inside report by return code, 1 for a book that opened and 2 for the wrong error,
    // because QVERIFY returns without a value and would not compile in a lambda that returns int.
    const int result = Unprivileged::Run([&] {
        Database db;
        Error error;
        if (db.Open(path, &error)) {
            qWarning("opened although it should not");
            return 1;
        }
        if (error.Number != number || !error.Description.contains(path)) {
            qWarning("error %d: %s", error.Number, qPrintable(error.Description));
            return 2;
        }
        return 0;
    });
    // Ends the restriction before the file is hashed again and before the fixture, which owns the
    // folder, is destroyed.
    restriction.reset();
    QCOMPARE(result, 0);
    QCOMPARE(FileHash(path), before);
}

void TestData::readOnlyBookIsReadAsItLies_data() {
    using Kind = Unprivileged::Restriction::Kind;
    // There is no row for an unreadable file, because reading is just what this test expects to
    // work.
    QTest::addColumn<Kind>("kind");
    QTest::newRow("read-only file") << Kind::ReadOnlyFile;
    QTest::newRow("read-only folder") << Kind::ReadOnlyDirectory;
}

// A book its user may only read is read, as export and the report engine read it, unchanged.
void TestData::readOnlyBookIsReadAsItLies() {
    QFETCH(Unprivileged::Restriction::Kind, kind);
    BookFixture book;
    QVERIFY(book.IsValid());
    {
        // The inner block destroys this connection before the hash is taken and the restriction
        // set. SQLite moves the log into the main file when the last connection closes, so the row
        // can then be read without a log.
        Database db;
        Error e;
        QVERIFY(db.Open(book.DbPath(), &e));
        QVERIFY(
            db.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'Åsa')"), &e));
    }
    const QString path = book.DbPath();
    const QByteArray before = FileHash(path);
    auto restriction = std::make_unique<Unprivileged::Restriction>(book.Dir(), path, kind);
    QVERIFY(restriction->IsValid());
    const int result = Unprivileged::Run([&] {
        Database db;
        Error error;
        if (!db.OpenForReading(path, &error)) {
            qWarning("error %d: %s", error.Number, qPrintable(error.Description));
            return 1;
        }
        const QString name =
            db.Scalar(QStringLiteral("SELECT FirstName FROM Person WHERE ID = 1"), {}, &error)
                .toString();
        // The name has a letter outside ASCII, so this also checks that text passes through the
        // file and back with its encoding intact.
        if (name != QStringLiteral("Åsa")) {
            qWarning("read '%s': %s", qPrintable(name), qPrintable(error.Description));
            return 2;
        }
        return 0;
    });
    restriction.reset();
    QCOMPARE(result, 0);
    // The reader must not have written to the book, not even to change its journal mode or its
    // version.
    QCOMPARE(FileHash(path), before);
}

void TestData::openUsesWalAndWaitsForALock() {
    BookFixture book;
    Database db;
    Error error;
    QVERIFY2(db.Open(book.DbPath(), &error), qPrintable(error.Description));
    QCOMPARE(db.Scalar(QStringLiteral("PRAGMA journal_mode"), {}, &error).toString(),
             QStringLiteral("wal"));

    // Another process holds the write lock: a write waits, then says the book is busy.
    sqlite3* other = nullptr;
    // SQLite keeps locks apart by connection, so a second handle in this process blocks the first
    // as one in another process would.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(book.DbPath()).constData(), &other,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first write,
    // and the insert below would then go through.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is held for the whole of the wait, so the write has to time out. 200 ms keeps that
    // short.
    db.SetBusyTimeout(200);
    QVERIFY(
        !db.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'A')"), &error));
    QCOMPARE(error.Number, ErrorNumber::Locked);
    // Reading goes on meanwhile.
    QCOMPARE(Column(db, QStringLiteral("SELECT count(*) FROM Person")), QStringList{"0"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same insert with the same ID works once the lock is gone, so the earlier error has not
    // left the connection unusable.
    QVERIFY(
        db.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'A')"), &error));
}

// Checks a read-only set: first empty, then opened again on three rows, and last walked after its
// rows were deleted from the table.
void TestData::snapshotReadsACopy() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    Recordset rs;
    QVERIFY(rs.Open(db, QStringLiteral("Select * from Person"), Recordset::Mode::Snapshot, &e));
    // A set without rows is before its start and past its end at once. This pair is how callers
    // tell an empty set from one that has been walked to an end.
    QVERIFY(rs.IsBOF() && rs.IsEOF());
    QCOMPARE(rs.RecordCount(), 0);
    QVERIFY(!rs.Value(QStringLiteral("ID"), &e).isValid());
    QCOMPARE(e.Number, ErrorNumber::NoCurrentRecord);

    // The IDs go in out of order, so the first row can be 2 and the last 9 only through ORDER BY.
    for (int id : {5, 2, 9}) {
        QVERIFY(db.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (?, ?)"),
                           {id, QStringLiteral("P%1").arg(id)}, &e));
    }
    QVERIFY(rs.Open(db, QStringLiteral("Select ID, FirstName, LastName from Person ORDER BY ID"),
                    Recordset::Mode::Snapshot, &e));
    QVERIFY(!rs.IsBOF() && !rs.IsEOF());
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.Value(QStringLiteral("id")).toInt(), 2); // field names ignore case
    QVERIFY(rs.Value(QStringLiteral("LastName")).isNull());
    QVERIFY(!rs.Value(QStringLiteral("LastName")).toString().isNull() ||
            rs.Text(QStringLiteral("LastName")).isEmpty());
    // An unknown field and a missing current row both give an invalid value; the error number is
    // what tells them apart.
    QVERIFY(!rs.Value(QStringLiteral("NoSuchField"), &e).isValid());
    QCOMPARE(e.Number, ErrorNumber::ItemNotFound);
    QVERIFY(!rs.Edit(&e));
    QCOMPARE(e.Number, ErrorNumber::NotUpdatable);

    // Empties the table behind the set. That the last row still reads 9 afterwards shows that the
    // rows were copied when the set was opened.
    QVERIFY(db.Execute(QStringLiteral("DELETE FROM Person"), &e));
    rs.MoveLast();
    QCOMPARE(rs.Value(QStringLiteral("ID")).toInt(), 9);
    rs.MoveNext();
    QVERIFY(rs.IsEOF());
    rs.MoveFirst();
    // Moving back from the first row ends before the start, just as moving on from the last one
    // ends past the end.
    rs.MovePrevious();
    QVERIFY(rs.IsBOF());
}

// Checks a set that can be changed. Each change goes through AddNew or Edit, then SetValue, then
// Update, and a separate query confirms what reached the table.
void TestData::dynasetWritesThrough() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    Recordset rs;
    QVERIFY(rs.Open(db, QStringLiteral("Select ID, FirstName from Person ORDER BY ID"),
                    Recordset::Mode::Dynaset, &e));
    QVERIFY(rs.IsBOF() && rs.IsEOF());

    // An added row is stored at once and reached by moving, not made current.
    QVERIFY(rs.AddNew(&e));
    QVERIFY(rs.SetValue(QStringLiteral("ID"), 1, &e));
    QVERIFY(rs.SetValue(QStringLiteral("FirstName"), QStringLiteral("NewPerson"), &e));
    QVERIFY2(rs.Update(&e), qPrintable(e.Description));
    QCOMPARE(rs.RecordCount(), 1);
    // The set was empty and so at its end before the row was added, and it stays there although
    // RecordCount is now 1. MoveFirst is needed before the row can be read.
    QVERIFY(rs.IsEOF());
    rs.MoveFirst();
    QCOMPARE(rs.Value(QStringLiteral("FirstName")).toString(), QStringLiteral("NewPerson"));
    // Asks the table itself, as the set could show the new row from memory without having stored
    // it.
    QCOMPARE(Column(db, QStringLiteral("Select FirstName from Person")), QStringList{"NewPerson"});

    QVERIFY(rs.Edit(&e));
    // A null QString still counts as text and must be stored as an empty string, for which the
    // query below gives 0. Only the invalid QVariant further down is stored as NULL.
    QVERIFY(rs.SetValue(QStringLiteral("FirstName"), QString(), &e)); // an emptied box
    QVERIFY(rs.Update(&e));
    QCOMPARE(db.Scalar(QStringLiteral("Select FirstName is NULL from Person"), {}, &e).toInt(), 0);
    QVERIFY(rs.Edit(&e));
    QVERIFY(rs.SetValue(QStringLiteral("FirstName"), QVariant(), &e)); // Null
    QVERIFY(rs.Update(&e));
    QVERIFY(rs.Value(QStringLiteral("FirstName")).isNull());

    // The last Update ended the edit, so a value can be set again only after another Edit or
    // AddNew.
    QVERIFY(!rs.SetValue(QStringLiteral("FirstName"), QStringLiteral("x"), &e));
    QCOMPARE(e.Number, ErrorNumber::UpdateWithoutEdit);
    QVERIFY(rs.Edit(&e));
    // Person does have a City field, but the set selected only ID and FirstName, and a set accepts
    // just the fields it selected.
    QVERIFY(!rs.SetValue(QStringLiteral("City"), QStringLiteral("x"), &e)); // not in the set
    QCOMPARE(e.Number, ErrorNumber::ItemNotFound);
    rs.CancelUpdate();
}

// Deleting the current row moves on to the next, as walking and deleting relies on.
void TestData::dynasetDeletesWhileWalking() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    // Mixed case and shuffled, so that the order seen depends on the collation: without case it is
    // a, B, C, d, e, while by byte value it would be B, C, a, d, e.
    const QStringList names{"d", "B", "a", "C", "e"};
    for (const QString& n : names) {
        QVERIFY(db.Execute(QStringLiteral("INSERT INTO TempDayPlannerBusinessBatch (BusinessName) "
                                          "VALUES (?)"),
                           {n}, &e));
    }
    Recordset rs;
    // The query leaves out BusinessID, and the inserts gave it no value, so a delete has to find
    // its row without that field.
    QVERIFY(rs.Open(db,
                    QStringLiteral("Select BusinessName from TempDayPlannerBusinessBatch ORDER "
                                   "BY BusinessName"),
                    Recordset::Mode::Dynaset, &e));
    QStringList seen;
    // Deletes every row but C. The test fails if a delete makes the walk skip a row or see one
    // twice.
    while (!rs.IsEOF()) {
        const QString n = rs.Text(QStringLiteral("BusinessName"));
        seen.append(n);
        if (n != QLatin1String("C")) {
            QVERIFY(rs.Delete(&e));
            // After Delete the position stays on the removed row, whose values can no longer be
            // read, until MoveNext leaves it. A loop that both deletes and moves on therefore
            // skips nothing.
            QVERIFY(!rs.Value(QStringLiteral("BusinessName"), &e).isValid());
            QCOMPARE(e.Number, ErrorNumber::RecordDeleted);
        }
        rs.MoveNext();
    }
    QCOMPARE(seen, (QStringList{"a", "B", "C", "d", "e"}));
    // The count covers the rows left in the set: five were read and four deleted.
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(Column(db, QStringLiteral("Select BusinessName from TempDayPlannerBusinessBatch")),
             QStringList{"C"});

    // Deleting every row of a set, counted first.
    rs.MoveFirst();
    // The count is read once, before the loop, because RecordCount falls with each delete.
    // Compared afresh on every pass, it would end a longer loop too early.
    for (int n = rs.RecordCount(); n > 0; --n) {
        QVERIFY(rs.Delete(&e));
        rs.MoveNext();
    }
    QVERIFY(rs.IsBOF() && rs.IsEOF());
    QCOMPARE(Column(db, QStringLiteral("Select count(*) from TempDayPlannerBusinessBatch")),
             QStringList{"0"});
}

void TestData::findFirst_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("foundId"); // 0: no match
    // PersonID 7 belongs to dependents 3 and 4, and the first in the set's order wins. In the same
    // way ANN fits 2 and 4 and finds 2.
    QTest::newRow("number") << "PersonID" << QVariant(7) << 3;
    QTest::newRow("number as text") << "PersonID" << QVariant(QStringLiteral("7")) << 3;
    QTest::newRow("text without case") << "FirstName" << QVariant(QStringLiteral("ANN")) << 2;
    // SQLite's NOCASE folds only the letters A to Z, so this row and the next need a comparison
    // that knows the case rules of Unicode.
    QTest::newRow("accented capital") << "FirstName" << QVariant(QStringLiteral("\u00E9mile")) << 5;
    // Full case folding turns the sharp s into ss, so a name of six letters matches a search text
    // of seven.
    QTest::newRow("sharp s as ss") << "LastName" << QVariant(QStringLiteral("STRASSE")) << 5;
    QTest::newRow("accents count") << "FirstName" << QVariant(QStringLiteral("Emile")) << 0;
    QTest::newRow("absent") << "PersonID" << QVariant(99) << 0;
    // Dependents 1 to 4 have no LastName at all, yet searching for a null value must not find
    // them.
    QTest::newRow("Null never matches") << "LastName" << QVariant(QString()) << 0;
}

// Searches a set of five dependents for one value and checks both the NoMatch flag and the row the
// set ends on.
void TestData::findFirst() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, foundId);
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    QVERIFY(db.ExecuteScript(
        QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                       "(1, 4, 'Bo'), (2, 5, 'Ann'), (3, 7, 'Cy'), (4, 7, 'ann');"
                       "INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) VALUES "
                       "(5, 8, '\u00C9mile', 'Stra\u00DFe');"),
        &e));
    Recordset rs;
    QVERIFY(rs.Open(db, QStringLiteral("Select * from Dependent ORDER BY DependentID"),
                    Recordset::Mode::Snapshot, &e));
    // Starting from the last row shows that the search begins at the first row and not at the
    // current one. It also gives a failed search a known place to stay. Where 5 is the row
    // expected, the position alone proves nothing and NoMatch decides.
    rs.MoveLast();
    rs.FindFirst(field, value);
    QCOMPARE(rs.NoMatch(), foundId == 0);
    if (foundId) {
        QCOMPARE(rs.Value(QStringLiteral("DependentID")).toInt(), foundId);
    } else {
        QCOMPARE(rs.Value(QStringLiteral("DependentID")).toInt(), 5); // stays where it was
    }
}

// Checks two updates that must fail: one that breaks the unique ID and one whose row is gone.
void TestData::failedUpdateKeepsTheRow() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    QVERIFY(db.ExecuteScript(
        QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'A'), (2, 'B');"), &e));
    Recordset rs;
    QVERIFY(rs.Open(db, QStringLiteral("Select * from Person ORDER BY ID"),
                    Recordset::Mode::Dynaset, &e));
    QVERIFY(rs.Edit(&e));
    // ID 2 is taken by the other row, so the whole update must be refused, and the new FirstName
    // set with it must not reach the table either.
    QVERIFY(rs.SetValue(QStringLiteral("ID"), 2, &e));
    QVERIFY(rs.SetValue(QStringLiteral("FirstName"), QStringLiteral("Changed"), &e));
    QVERIFY(!rs.Update(&e));
    QCOMPARE(e.Number, ErrorNumber::DuplicateKey);
    QCOMPARE(Column(db, QStringLiteral("Select FirstName from Person ORDER BY ID")),
             (QStringList{"A", "B"}));
    // The failed Update leaves the new values pending. CancelUpdate drops them, and the set shows
    // the stored A again.
    rs.CancelUpdate();
    QCOMPARE(rs.Text(QStringLiteral("FirstName")), QStringLiteral("A"));

    // A row deleted behind the set's back is not reported as saved.
    QVERIFY(db.Execute(QStringLiteral("DELETE FROM Person WHERE ID = 1"), &e));
    // Edit still works, since the set has not noticed that its row is gone. It is Update that
    // finds no row to change and must report this as an error.
    QVERIFY(rs.Edit(&e));
    QVERIFY(rs.SetValue(QStringLiteral("FirstName"), QStringLiteral("Lost"), &e));
    QVERIFY(!rs.Update(&e));
    QCOMPARE(e.Number, ErrorNumber::RecordDeleted);
    QCOMPARE(Column(db, QStringLiteral("Select FirstName from Person ORDER BY ID")),
             QStringList{"B"});
}

void TestData::valuesAreBoundNotPasted() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    // Holds both kinds of quote, a semicolon and a comment mark. Pasted into the statement as it
    // is, its first quote would end the literal early.
    const QString evil = QStringLiteral("O'Brien\"; DROP TABLE Person; --");
    QVERIFY(
        db.Execute(QStringLiteral("INSERT INTO Person (ID, LastName) VALUES (1, ?)"), {evil}, &e));
    // The value is bound in the search as well, so this finds the row only if the very same text
    // was stored.
    QCOMPARE(Column(db, QStringLiteral("Select LastName from Person where LastName = ?"), {evil}),
             QStringList{evil});
}

// A Transaction that goes out of scope without Commit must undo its work; one that was committed
// must keep it.
void TestData::transactionRollsBackUnlessCommitted() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    {
        // Nothing commits this one, so the end of the block has to roll it back. An early return
        // between Begin and Commit relies on the same thing.
        Transaction tx(db);
        QVERIFY(tx.Begin(&e));
        QVERIFY(db.Execute(QStringLiteral("INSERT INTO Person (ID) VALUES (1)"), &e));
    }
    QVERIFY(!db.InTransaction());
    QCOMPARE(Column(db, QStringLiteral("Select count(*) from Person")), QStringList{"0"});
    {
        // Uses ID 1 again, which the unique ID would refuse if the first insert were still there.
        Transaction tx(db);
        QVERIFY(tx.Begin(&e));
        QVERIFY(db.Execute(QStringLiteral("INSERT INTO Person (ID) VALUES (1)"), &e));
        QVERIFY(tx.Commit(&e));
    }
    QCOMPARE(Column(db, QStringLiteral("Select count(*) from Person")), QStringList{"1"});
}

// Each row gives a table and its field names, separated by spaces and in no set order. The
// comparison is exact, so a field added to or dropped from the schema has to be changed here too.
void TestData::newBookHasEveryTableAndField_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fields");
    // The twelve phone fields that the person and business tables and their two planner tables
    // have in common.
    const QString phones = QStringLiteral(
        "PhoneNumber1 PhoneNumber2 PhoneNumber3 PhoneNumber4 PhoneNumber5 PhoneNumber6 "
        "PhoneType1 PhoneType2 PhoneType3 PhoneType4 PhoneType5 PhoneType6");
    QTest::newRow("Person") << "Person"
                            << "ID FirstName MiddleName LastName AddressOne AddressTwo City State "
                               "ZipCode Country AddressList Company BirthMonth BirthDate "
                               "BirthYear SSN Email Internet PlannerNotes Memo Uid " +
                                   phones;
    QTest::newRow("Business") << "Business"
                              << "BusinessID BusinessName ContactPerson AccountNumber AddressOne "
                                 "AddressTwo City State ZipCode Country AddressList Email "
                                 "Internet PlannerNotes Memo Uid " +
                                     phones;
    QTest::newRow("Dependent") << "Dependent"
                               << "DependentID PersonID FirstName MiddleName LastName Spouse "
                                  "BirthMonth BirthDate BirthYear SSN Memo Uid";
    QTest::newRow("TempDayPlannerPerson")
        << "TempDayPlannerPerson"
        << "ID FirstName SpouseName LastName ConcatenatedName Company SSN Internet Email "
           "AddressOne AddressTwo City State ZipCode CityStateZipCountry PlannerNotes LLetters "
           "RLetters BirthMonth BirthDate BirthYear " +
               phones;
    QTest::newRow("TempDayPlannerBusiness")
        << "TempDayPlannerBusiness"
        << "BusinessName AccountNumber ContactPerson Email AddressOne AddressTwo "
           "CityStateZipCountry PlannerNotes LLetters RLetters Memo " +
               phones;
    QTest::newRow("TempDayPlannerNotes") << "TempDayPlannerNotes"
                                         << "Name Memo";
    QTest::newRow("TempDayPlannerPersonBatch")
        << "TempDayPlannerPersonBatch"
        << "ID FirstName LastName Letters BirthMonth BirthDate "
           "BirthYear";
    QTest::newRow("TempDayPlannerBusinessBatch") << "TempDayPlannerBusinessBatch"
                                                 << "BusinessID BusinessName Letters";
}

void TestData::newBookHasEveryTableAndField() {
    QFETCH(QString, table);
    QFETCH(QString, fields);
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    QStringList names =
        Column(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    QStringList wanted = fields.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    names.sort();
    wanted.sort();
    QCOMPARE(names, wanted);
    // Every text field but the UID (an identity, matched exactly) ignores case; flags and day
    // numbers are whole numbers.
    Recordset rs;
    QVERIFY(rs.Open(db,
                    QStringLiteral("SELECT name, type, coalesce(collation, '') AS coll FROM "
                                   "(SELECT p.name, p.type, NULL AS collation FROM "
                                   "pragma_table_info(?) p)"),
                    {table}, Recordset::Mode::Snapshot, &e));
    // The table information gives no collation, so that is looked for in the CREATE statement,
    // which SQLite keeps as text. The checks below therefore depend on how the schema is spaced
    // and broken into lines.
    const QString ddl =
        db.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}, &e)
            .toString();
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString name = rs.Text(QStringLiteral("name"));
        const QString type = rs.Text(QStringLiteral("type"));
        if (name == QLatin1String("Uid")) {
            // The line break right after TEXT means that neither a collation nor a comma follows,
            // so Uid has to be the last item in the table's definition.
            QVERIFY2(ddl.contains(QStringLiteral("Uid TEXT\n")), qPrintable(ddl));
        } else if (type == QLatin1String("TEXT")) {
            QVERIFY2(ddl.contains(name + QStringLiteral(" TEXT COLLATE NOCASE")), qPrintable(name));
        } else {
            // Whatever is not text must have one of these two types. A date or a decimal type
            // added to the schema would fail here.
            QVERIFY2(type == QLatin1String("INTEGER") || type == QLatin1String("SMALLINT"),
                     qPrintable(name + QLatin1Char(' ') + type));
        }
    }
}

// Letter ranges, orders and LIKE ignore case, and the queries of the searches use indexes.
void TestData::textIgnoresCase() {
    BookFixture book;
    Database db;
    Error e;
    QVERIFY(db.Open(book.DbPath(), &e));
    QVERIFY(db.ExecuteScript(QStringLiteral("INSERT INTO Person (ID, LastName) VALUES (1, "
                                            "'baker'), (2, 'Adams'), (3, 'CARTER'), (4, 'able');"),
                             &e));
    // By byte value the capitals would come first: Adams, CARTER, able, baker.
    QCOMPARE(Column(db, QStringLiteral("Select LastName from Person ORDER BY LastName")),
             (QStringList{"able", "Adams", "baker", "CARTER"}));
    // The two bounds differ in case, and the next query swaps them, so both must give the same
    // names. CARTER is left out because, case aside, it sorts after the single letter C.
    QCOMPARE(Column(db,
                    QStringLiteral("Select LastName from Person Where LastName > ? And "
                                   "LastName < ? ORDER BY LastName"),
                    {QStringLiteral("a"), QStringLiteral("C")}),
             (QStringList{"able", "Adams", "baker"}));
    QCOMPARE(Column(db,
                    QStringLiteral("Select LastName from Person Where LastName > ? And "
                                   "LastName < ? ORDER BY LastName"),
                    {QStringLiteral("A"), QStringLiteral("c")}),
             (QStringList{"able", "Adams", "baker"}));
    // The order is by ID here, so Adams with ID 2 comes before able with ID 4.
    QCOMPARE(Column(db,
                    QStringLiteral("Select LastName from Person Where LastName LIKE ? "
                                   "ORDER BY ID"),
                    {QStringLiteral("A%")}),
             (QStringList{"Adams", "able"}));
    // Looks the indexes up by name, so renaming one in the schema has to be followed here.
    for (const QString& index :
         {QStringLiteral("idxPersonLastName"), QStringLiteral("idxPersonFirstName"),
          QStringLiteral("idxBusinessBusinessName"), QStringLiteral("idxDependentPersonID")}) {
        QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                          "'index' AND name = ?"),
                           {index}, &e)
                     .toInt(),
                 1);
    }
    // ID 1 was given to baker above, and the table must refuse it a second time.
    QVERIFY(!db.Execute(QStringLiteral("INSERT INTO Person (ID) VALUES (1)"), &e));
    QCOMPARE(e.Number, ErrorNumber::DuplicateKey);
}

// Makes a book in a new folder, checks the files and their rights, then asks for a second one in
// the same place and for one where no folder can be.
void TestData::newBookIsPrivateAndNeverOverwrites() {
    QTemporaryDir root;
    // Neither of the two folder levels exists yet, so CreateNewBook has to make both.
    const QString dir = root.filePath(QStringLiteral("books/family"));
    QString message;
    QVERIFY2(CreateNewBook(dir, &message), qPrintable(message));
    const QString db = dir + QStringLiteral("/ZUK.mdb");
    const QString help = dir + QStringLiteral("/ZUKHelp.html");
    QVERIFY(QFileInfo(db).isFile());
    // The size shows that the help page was written with its content and not just created.
    QVERIFY(QFileInfo(help).size() > 1000);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(db).constData(), &st), 0);
    // The mask drops the bits for the file's type. What is left must be reading and writing for
    // the owner and nothing for anyone else.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // No log may be left over, so the book's one file holds all of the new book.
    QVERIFY(!QFileInfo::exists(db + QStringLiteral("-wal")));

    Database book;
    Error e;
    QVERIFY(book.Open(db, &e));
    // A new book carries the current version from the start and so needs no upgrade when it is
    // first opened.
    QCOMPARE(book.Scalar(QStringLiteral("PRAGMA user_version"), {}, &e).toInt(), Schema::Version);
    QVERIFY(
        book.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'Kept')"), &e));
    // Closing writes the log back into the file. Were the book still open, the hash could miss the
    // new row or change later for reasons that have nothing to do with CreateNewBook.
    book.Close();

    const QByteArray before = FileHash(db);
    QVERIFY(!CreateNewBook(dir, &message));
    QVERIFY2(message.contains(QStringLiteral("already exists")), qPrintable(message));
    QCOMPARE(FileHash(db), before);

    // A plain file stands where the folder should be, so the call has to fail.
    QVERIFY(WriteFile(root.filePath(QStringLiteral("afile")), "x"));
    QVERIFY(!CreateNewBook(root.filePath(QStringLiteral("afile")), &message));
}

void TestData::olderBookIsUpgradedNewerRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZUK.mdb"));
    {
        // A book with only the permanent tables and no version.
        sqlite3* raw = nullptr;
        // A database made this way has user_version 0, SQLite's default, which stands for a book
        // without a version.
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw,
                              "CREATE TABLE Person (ID INTEGER, FirstName TEXT, LastName TEXT);"
                              "CREATE TABLE Business (BusinessID INTEGER, BusinessName TEXT);"
                              "CREATE TABLE Dependent (DependentID INTEGER, PersonID INTEGER);"
                              "INSERT INTO Person VALUES (3, 'Old', 'Row');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
    }
    Database db;
    Error e;
    QVERIFY(db.Open(path, &e));
    // Open has upgraded the book already, as failedUpgradeChangesNothing shows, so this call also
    // checks that running the upgrade on a current book succeeds.
    QVERIFY2(Schema::CheckAndUpgrade(db, &e), qPrintable(e.Description));
    // The catalogue lists tables and indexes alike, so one query by name serves for both.
    for (const QString& t : Schema::WorkTables() + QStringList{"idxPersonID", "idxBusinessID"}) {
        QCOMPARE(
            db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"), {t}, &e)
                .toInt(),
            1);
    }
    QCOMPARE(Column(db, QStringLiteral("Select FirstName from Person")), QStringList{"Old"});
    // count(Uid) leaves out NULLs, so 1 means that the old row was given a UID.
    QCOMPARE(Column(db, QStringLiteral("Select count(Uid) from Person")), QStringList{"1"});
    // Sets the version above any the program knows while the book is open, to see that the check
    // itself refuses it and not only Open.
    QVERIFY(db.Execute(QStringLiteral("PRAGMA user_version = 99"), &e));
    QVERIFY(!Schema::CheckAndUpgrade(db, &e));
    QCOMPARE(e.Number, ErrorNumber::NewerSchema);
}

// A book of the version before UIDs: after the upgrade every record has its own UID, the rest
// is as it was, and the stock sqlite3 shell still reads the book and gives a row it adds a UID.
void TestData::upgradeGivesEveryRecordAUid() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZUK.mdb"));
    {
        Database db;
        Error e;
        // OpenNew is given a file that exists already and is empty, so the file is made first.
        QVERIFY(WriteFile(path, {}));
        QVERIFY(db.OpenNew(path, &e));
        QVERIFY2(Schema::Create(db, &e), qPrintable(e.Description));
        // back to version 2: no UIDs, no triggers
        QVERIFY2(db.ExecuteScript(
                     BeforeUidsSql() +
                         QStringLiteral(
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 500) INSERT INTO Person (ID, FirstName) SELECT i, 'Émile' "
                             "|| i FROM n;"
                             "INSERT INTO Business (BusinessID, BusinessName) VALUES (4, 'Łukasz');"
                             "INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                             "(1, 2, 'Ångström'), (2, 2, 'Bo');"
                             "PRAGMA user_version = 2;"),
                     &e),
                 qPrintable(e.Description));
    }
    Database db;
    Error e;
    QVERIFY(db.Open(path, &e));
    QVERIFY2(Schema::CheckAndUpgrade(db, &e), qPrintable(e.Description));
    QCOMPARE(Column(db, QStringLiteral("PRAGMA user_version")),
             QStringList{QString::number(Schema::Version)});
    // The form of a random UUID in lower case: the third group starts with 4, its version, and the
    // fourth with 8, 9, a or b, its variant.
    const QString uuid =
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (const QString& table : Schema::PermanentTables()) {
        // Gives 1 only when both halves hold. DISTINCT leaves out NULLs, so a missing or repeated
        // UID makes that count too small, and the sum counts the rows whose UID has 36 characters,
        // 32 digits and 4 hyphens. The table's name is put in as text because SQL cannot bind one.
        QCOMPARE(Column(db, QStringLiteral("Select count(*) = count(DISTINCT Uid) AND count(*) = "
                                           "sum(length(Uid) = 36) from %1")
                                .arg(table)),
                 QStringList{"1"});
    }
    QCOMPARE(Column(db, QStringLiteral("Select FirstName from Person where ID = 500")),
             QStringList{"Émile500"});
    const QString one = Column(db, QStringLiteral("Select Uid from Person where ID = 1")).first();
    QVERIFY2(QRegularExpression(uuid).match(one).hasMatch(), qPrintable(one));
    // Ends the program's own use of the book, so the shell opens it as an outside program would.
    db.Close();

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QVERIFY2(!shell.isEmpty(), "the sqlite3 shell (Debian package sqlite3) is needed");
    QProcess sqlite;
    // The shell knows none of the program's own functions or collations, so the insert works only
    // if the schema and its triggers keep to what SQLite has built in.
    sqlite.start(shell, {path, QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (900, "
                                              "'Shell'); SELECT count(*), count(DISTINCT Uid) "
                                              "FROM Person; SELECT Uid FROM Person WHERE ID = "
                                              "900;")});
    QVERIFY(sqlite.waitForFinished(30000));
    QCOMPARE(sqlite.exitCode(), 0);
    const QStringList out =
        QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The shell separates columns with a bar by default. 500 seeded persons and the one just added
    // make 501, each with a UID of its own.
    QCOMPARE(out.value(0), QStringLiteral("501|501"));
    QVERIFY2(QRegularExpression(uuid).match(out.value(1)).hasMatch(), qPrintable(out.value(1)));
    QVERIFY2(sqlite.readAllStandardError().isEmpty(), "the shell reads the schema");
}

// An upgrade that fails part-way leaves the book as it was: no column, no version.
void TestData::failedUpgradeChangesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZUK.mdb"));
    {
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        // Filling in a UID has to update the rows of Person, and the trigger aborts that. It fires
        // per row, so without the one row inserted here the upgrade would meet no obstacle.
        QCOMPARE(sqlite3_exec(raw,
                              "CREATE TABLE Person (ID INTEGER PRIMARY KEY, FirstName TEXT);"
                              "CREATE TABLE Business (BusinessID INTEGER, BusinessName TEXT);"
                              "CREATE TABLE Dependent (DependentID INTEGER, PersonID INTEGER);"
                              "INSERT INTO Person VALUES (3, 'Old');"
                              "CREATE TRIGGER refuse BEFORE UPDATE ON Person BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END;"
                              "PRAGMA user_version = 2;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
    }
    Database db;
    Error e;
    // Opening for changes upgrades first; an upgrade that fails leaves the book unopened.
    QVERIFY(!db.Open(path, &e));
    // The trigger's own text must reach the caller, so that the user sees why the book did not
    // open.
    QVERIFY2(e.Description.contains(QStringLiteral("refused")), qPrintable(e.Description));
    QVERIFY(!db.IsOpen());
    // Opening for reading does not upgrade, so it still accepts the older book, and the checks
    // below can look at what the failed upgrade left.
    QVERIFY2(db.OpenForReading(path, &e), qPrintable(e.Description));
    QCOMPARE(Column(db, QStringLiteral("PRAGMA user_version")), QStringList{"2"});
    QCOMPARE(Column(db, QStringLiteral("SELECT count(*) FROM pragma_table_info('Person') WHERE "
                                       "name = 'Uid'")),
             QStringList{"0"});
    // SQLite can roll back the creation of tables and views like any other change, so none of
    // those the upgrade makes may remain.
    QCOMPARE(Column(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                       "'TempDayPlanner%' OR type = 'view'")),
             QStringList{"0"});
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"
