/*
 * Looks through the Person, Business and Dependent tables for IDs outside the ranges this program
 * gives out, and turns the result into lines for the user. FindForeignIds runs one query over the
 * three tables and fills a list of ForeignId; DescribeForeignIds formats that list and needs no
 * database. The book itself is only read.
 */
#include "data/ForeignIds.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <limits>
#include <sqlite3.h>

namespace zuk {

// Each SELECT tests the ID twice: WHERE picks the record, and the fourth column tells whether the
// ID also falls outside 32 signed bits. A person with ID 70000 is listed with beyondIndex false,
// one with 3000000000 with true. If a step fails, found keeps the rows read before it.
bool FindForeignIds(Database& db, QList<ForeignId>* found, Error* error) {
    found->clear();
    // The bounds are bound values: the highest ID of each kind, and the index's own limit.
    static const QString sql = QStringLiteral(
        "SELECT 'Person', ID, trim(coalesce(FirstName, '') || ' ' || coalesce(LastName, '')), "
        "typeof(ID) <> 'integer' OR ID > ?3 OR ID < -?3 - 1 FROM Person "
        "WHERE typeof(ID) <> 'integer' OR ID < 1 OR ID > ?1 "
        "UNION ALL SELECT 'Business', BusinessID, coalesce(BusinessName, ''), "
        "typeof(BusinessID) <> 'integer' OR BusinessID > ?3 OR BusinessID < -?3 - 1 FROM Business "
        "WHERE typeof(BusinessID) <> 'integer' OR BusinessID < 1 OR BusinessID > ?1 "
        "UNION ALL SELECT 'Dependent', DependentID, "
        "trim(coalesce(FirstName, '') || ' ' || coalesce(LastName, '')), "
        "typeof(DependentID) <> 'integer' OR DependentID > ?3 OR DependentID < -?3 - 1 "
        "FROM Dependent WHERE typeof(DependentID) <> 'integer' OR DependentID < 1 OR "
        "DependentID > ?2");
    constexpr qint64 indexLimit = std::numeric_limits<qint32>::max();
    sqlite3_stmt* stmt = db.Prepare(sql, {qint64(32767), indexLimit, indexLimit}, error);
    if (!stmt) {
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ForeignId f;
        f.kind = Database::ColumnValue(stmt, 0).toString();
        const QVariant id = Database::ColumnValue(stmt, 1);
        // The typeof of a NULL ID is 'null', so such a row is selected too and needs a text to
        // stand for its ID.
        f.id = id.isNull() ? QCoreApplication::translate("ForeignIds", "(none)") : id.toString();
        f.name = Database::ColumnValue(stmt, 2).toString();
        f.beyondIndex = sqlite3_column_int(stmt, 3) != 0;
        found->append(f);
    }
    // The loop also ends on an error, so only SQLITE_DONE means the list is complete. The error is
    // fetched before the statement is finalized, while the failed step is still the handle's last
    // call.
    const bool ok = rc == SQLITE_DONE;
    if (!ok && error) {
        *error = db.LastError(rc);
    }
    sqlite3_finalize(stmt);
    return ok;
}

namespace {

// The kinds as a message names them.
[[maybe_unused]] const char* const KindNames[] = {QT_TRANSLATE_NOOP("ForeignIds", "Person"),
                                                  QT_TRANSLATE_NOOP("ForeignIds", "Business"),
                                                  QT_TRANSLATE_NOOP("ForeignIds", "Dependent")};

} // namespace

QStringList DescribeForeignIds(const QList<ForeignId>& found, int most) {
    QStringList lines;
    for (const ForeignId& f : found) {
        // With 25 records and most at 20, twenty lines are followed by "and 5 more"; with exactly
        // 20 the loop runs out first and no such line is added.
        if (lines.size() == most) {
            lines << QCoreApplication::translate("ForeignIds", "and %1 more")
                         .arg(found.size() - most);
            break;
        }
        lines << QCoreApplication::translate("ForeignIds", "%1 %2 (%3)%4")
                     .arg(QCoreApplication::translate("ForeignIds", f.kind.toUtf8().constData()),
                          f.id,
                          f.name.isEmpty() ? QCoreApplication::translate("ForeignIds", "no name")
                                           : f.name,
                          f.beyondIndex ? QStringLiteral(" *") : QString());
    }
    return lines;
}

} // namespace zuk
