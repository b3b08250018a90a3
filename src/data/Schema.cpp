/*
 * Sets up the tables of an address book from an SQL script built into the program, both for a new
 * book and for an older one. Create and CheckAndUpgrade both end in ApplyScript, which runs the
 * script and stamps the version inside one transaction. An upgrade first adds missing columns, so
 * that the script's indexes on them can be built. The version kept in the book decides whether
 * anything is done at all.
 */
#include "data/Schema.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <sqlite3.h>

namespace zuk::Schema {

QString Script() {
    QFile file(QStringLiteral(":/data/schema.sql"));
    // An empty result stands for a script that cannot be opened; ApplyScript turns it into an
    // error.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// CheckAndUpgrade repeats these names and their count in its query, so a change here belongs there
// too.
QStringList PermanentTables() {
    return {QStringLiteral("Person"), QStringLiteral("Business"), QStringLiteral("Dependent")};
}

QStringList WorkTables() {
    return {QStringLiteral("TempDayPlannerPerson"), QStringLiteral("TempDayPlannerBusiness"),
            QStringLiteral("TempDayPlannerNotes"), QStringLiteral("TempDayPlannerPersonBatch"),
            QStringLiteral("TempDayPlannerBusinessBatch")};
}

namespace {

// Runs the script statement by statement. An upgrade passes over an index whose column the
// older book does not have.
bool RunStatements(Database& db, const QString& script, bool upgrading, Error* error) {
    const QByteArray utf8 = script.toUtf8();
    const char* tail = utf8.constData();
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        int rc = sqlite3_prepare_v2(db.Handle(), tail, -1, &stmt, &next);
        // Taken before tail moves on, since the length is measured from the start of this
        // statement.
        const QString text = QString::fromUtf8(tail, int(next ? next - tail : 0)).trimmed();
        tail = next;
        // A stretch with only blanks or comments prepares to no statement, which counts as
        // success.
        if (rc == SQLITE_OK && stmt) {
            rc = sqlite3_step(stmt);
            rc = rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            const Error e = db.LastError(rc);
            // Only text that begins with these words is passed over: a failing CREATE UNIQUE INDEX
            // still ends the upgrade.
            if (upgrading && text.startsWith(QLatin1String("CREATE INDEX"), Qt::CaseInsensitive)) {
                continue;
            }
            if (error) {
                *error = e;
            }
            return false;
        }
    }
    return true;
}

// Columns that came after the first version of a table, added to an older book's table before
// the script runs.
struct AddedColumn {
    const char* table;
    const char* column;
    // SQLite adds a column to a filled table only if it may be null or has a default, and never as
    // UNIQUE or PRIMARY KEY.
    const char* declaration;
};
constexpr AddedColumn AddedColumns[] = {
    {"Person", "Uid", "TEXT"},
    {"Business", "Uid", "TEXT"},
    {"Dependent", "Uid", "TEXT"},
};

bool AddMissingColumns(Database& db, Error* error) {
    for (const AddedColumn& added : AddedColumns) {
        const QString table = QLatin1String(added.table);
        const QString column = QLatin1String(added.column);
        const QVariant present =
            db.Scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
                      {table, column}, error);
        if (error && error->IsSet()) {
            return false;
        }
        // A missing table also counts 0 here and makes ALTER TABLE fail, so the tables must exist
        // beforehand.
        if (present.toInt() == 0 &&
            !db.Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(table, column, QLatin1String(added.declaration)),
                        error)) {
            return false;
        }
    }
    return true;
}

bool ApplyScript(Database& db, bool upgrading, Error* error) {
    const QString script = Script();
    if (script.isEmpty()) {
        if (error) {
            *error = Error(ErrorNumber::Generic,
                           QCoreApplication::translate(
                               "Schema", "The program's schema of the address book is missing."));
        }
        return false;
    }
    Transaction tx(db);
    // The order matters: an index tried before its column exists would be skipped without an
    // error. The version comes last and rolls back with the rest.
    if (!tx.Begin(error) || (upgrading && !AddMissingColumns(db, error)) ||
        !RunStatements(db, script, upgrading, error) ||
        !db.Execute(QStringLiteral("PRAGMA user_version = %1").arg(Version), error)) {
        return false;
    }
    return tx.Commit(error);
}

} // namespace

bool Create(Database& db, Error* error) {
    return ApplyScript(db, false, error);
}

bool CheckAndUpgrade(Database& db, Error* error) {
    const int version = db.Scalar(QStringLiteral("PRAGMA user_version"), {}, error).toInt();
    if (error && error->IsSet()) {
        return false;
    }
    // With Version 4, a book at 4 is left alone, one at 5 is refused and one at 3 goes on to the
    // table check.
    if (version == Version) {
        return true;
    }
    if (version > Version) {
        if (error) {
            *error = Error(ErrorNumber::NewerSchema,
                           QCoreApplication::translate(
                               "Schema", "The address book '%1' was made by a newer version of "
                                         "the program and cannot be opened by this one.")
                               .arg(db.Path()));
        }
        return false;
    }
    // Only a file that already holds the permanent tables is brought up to date.
    const int present =
        db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name IN ('Person', 'Business', 'Dependent')"),
                  {}, error)
            .toInt();
    if (error && error->IsSet()) {
        return false;
    }
    if (present != 3) {
        return true; // not ours to change; queries on it report what is missing
    }
    // The script meets existing tables here, so its statements must tolerate them.
    return ApplyScript(db, true, error);
}

} // namespace zuk::Schema
