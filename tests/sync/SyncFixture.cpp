/*
 * Gives sync tests an address book of their own and ways to run the program on it. TestBook makes
 * a book in a temporary folder and opens it; the Add helpers write rows through Insert, and Value,
 * Count, Uid and PersonNames read back what a sync left. Sync runs the synchronization inside the
 * test process over the open connection, while RunProgram starts the separate program, for which
 * the book has to be closed first and reopened afterwards. Check IsValid before the rest, as the
 * constructor only warns on failure.
 */
#include "sync/SyncFixture.h"

#include "data/NewBook.h"

#include <QDir>
#include <QTest>
#include <sqlite3.h>

TestBook::TestBook() {
    QString message;
    zuk::Error error;
    // The steps stop at the first failure, so the warning below carries the text of the step that
    // failed and leaves the other empty.
    valid_ =
        dir_.isValid() && zuk::CreateNewBook(dir_.path(), &message) && db.Open(DbPath(), &error);
    if (!valid_) {
        qWarning("test book not made: %s %s", qPrintable(message), qPrintable(error.Description));
    }
}

bool TestBook::Reopen() {
    zuk::Error error;
    return db.Open(DbPath(), &error);
}

QString TestBook::DbPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("ZUK.mdb"));
}

// Returns the new row's key, or 0 after a warning when the insert fails. Table and column names
// are pasted into the SQL, as names cannot be bound, so they have to come from test code; the
// values are bound.
qint64 TestBook::Insert(const QString& table, const QString& key, QVariantMap fields) {
    // An empty table gives 1, since max is then null and coalesce makes it 0. A key is used again
    // if the highest row was deleted before.
    const qint64 id =
        Value(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2").arg(key, table))
            .toLongLong();
    fields.insert(key, id);
    QStringList names, marks;
    QVariantList values;
    // One walk fills the three lists, so the positions agree: City and ID give "(City,ID) VALUES
    // (?,?)" with the values in that order.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    zuk::Error e;
    if (!db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    values, &e)) {
        qWarning("insert into %s: %s", qPrintable(table), qPrintable(e.Description));
        return 0;
    }
    return id;
}

// The two names replace entries of the same name in fields, whereas AddressList is only a default
// that a test can override.
qint64 TestBook::AddPerson(const QString& first, const QString& last, const QVariantMap& fields) {
    QVariantMap f = fields;
    f.insert(QStringLiteral("FirstName"), first);
    f.insert(QStringLiteral("LastName"), last);
    if (!f.contains(QStringLiteral("AddressList"))) {
        f.insert(QStringLiteral("AddressList"), 1);
    }
    return Insert(QStringLiteral("Person"), QStringLiteral("ID"), f);
}

// Spouse is 0 unless fields says otherwise. The person has to be added first, as its returned key
// is needed here.
qint64 TestBook::AddDependent(qint64 personId, const QString& first, const QString& last,
                              const QVariantMap& fields) {
    QVariantMap f = fields;
    f.insert(QStringLiteral("PersonID"), personId);
    f.insert(QStringLiteral("FirstName"), first);
    f.insert(QStringLiteral("LastName"), last);
    if (!f.contains(QStringLiteral("Spouse"))) {
        f.insert(QStringLiteral("Spouse"), 0);
    }
    return Insert(QStringLiteral("Dependent"), QStringLiteral("DependentID"), f);
}

qint64 TestBook::AddBusiness(const QString& name, const QVariantMap& fields) {
    QVariantMap f = fields;
    f.insert(QStringLiteral("BusinessName"), name);
    if (!f.contains(QStringLiteral("AddressList"))) {
        f.insert(QStringLiteral("AddressList"), 1);
    }
    return Insert(QStringLiteral("Business"), QStringLiteral("BusinessID"), f);
}

void TestBook::Set(const QString& table, qint64 id, const QString& field, const QVariant& value) {
    // A table other than Person or Business is taken to be Dependent, so another table name would
    // get the wrong key column.
    const QString key = table == QLatin1String("Person")     ? QStringLiteral("ID")
                        : table == QLatin1String("Business") ? QStringLiteral("BusinessID")
                                                             : QStringLiteral("DependentID");
    zuk::Error e;
    if (!db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, field, key),
                    {value, id}, &e)) {
        qWarning("update: %s", qPrintable(e.Description));
    }
}

void TestBook::Delete(const QString& table, qint64 id) {
    zuk::Error e;
    // The person's dependents go first, so that no row is left pointing at a person who is gone.
    if (table == QLatin1String("Person")) {
        db.Execute(QStringLiteral("DELETE FROM Dependent WHERE PersonID = ?"), {id}, &e);
    }
    const QString key = table == QLatin1String("Person")     ? QStringLiteral("ID")
                        : table == QLatin1String("Business") ? QStringLiteral("BusinessID")
                                                             : QStringLiteral("DependentID");
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {id}, &e);
}

QVariant TestBook::Value(const QString& sql, const QVariantList& params) {
    zuk::Error e;
    return db.Scalar(sql, params, &e);
}

// A null or non-numeric result counts as 0 too, so an expected 0 does not by itself show that the
// query ran.
int TestBook::Count(const QString& sql, const QVariantList& params) {
    return Value(sql, params).toInt();
}

QString TestBook::Uid(const QString& table, qint64 id) {
    const QString key = table == QLatin1String("Person")     ? QStringLiteral("ID")
                        : table == QLatin1String("Business") ? QStringLiteral("BusinessID")
                                                             : QStringLiteral("DependentID");
    return Value(QStringLiteral("SELECT Uid FROM %1 WHERE %2 = ?").arg(table, key), {id})
        .toString();
}

QStringList TestBook::PersonNames() {
    QStringList names;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.Handle(), "SELECT FirstName, LastName FROM Person", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        names << zuk::Database::ColumnValue(stmt, 0).toString() + QLatin1Char(' ') +
                     zuk::Database::ColumnValue(stmt, 1).toString();
    }
    sqlite3_finalize(stmt);
    // The query sets no order, so the names are sorted here to compare with a fixed list. Sorting
    // goes by character code: "Émile" comes after "Zoe". Persons of the same name appear once per
    // row.
    names.sort();
    return names;
}

zuk::sync::SyncOptions TestBook::Options(const DavServer& server, const QUrl& book) const {
    zuk::sync::SyncOptions o;
    // This is the address book's own URL rather than the server's root, so a test chooses which of
    // several books to sync with.
    o.server = book;
    o.user = server.User();
    o.password = server.Password();
    o.bookName = QStringLiteral("Test book");
    o.timeoutMs = 120000;
    return o;
}

zuk::sync::SyncSummary TestBook::Sync(const DavServer& server, const QUrl& book, bool* ok) {
    zuk::sync::SyncSummary summary;
    const bool done = zuk::sync::Synchronize(db, Options(server, book), nullptr, &summary);
    // Passing ok means that the caller judges the outcome, so an expected failure gives no
    // warning. The summary comes back in both cases.
    if (ok) {
        *ok = done;
    } else if (!done) {
        qWarning("sync failed: %s", qPrintable(summary.Text()));
    }
    return summary;
}

QProcessEnvironment ProgramEnvironment(const QString& settingsPath) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), settingsPath);
    // Both variables are set to empty rather than left as inherited, which keeps the program away
    // from the desktop's session bus and the keyring of whoever runs the tests.
    if (!qEnvironmentVariableIsSet("ZUK_TEST_KEYRING")) {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
    }
    return env;
}

ProgramRun RunProgram(const QStringList& args, const QString& settingsPath, const QByteArray& input,
                      int timeoutMs) {
    return RunProcess(ProgramPath(), args, ProgramEnvironment(settingsPath), input, timeoutMs);
}
