/*
 * Gathers the records of a whole batch in one work table, reads them back in printing order and
 * copies them page by page into the table for a single page. CollectBatchGroups has
 * AddBatchGroupRows store each letter group or month, and ReadBatchRows then gives the rows with
 * their rowids, by which BatchPageWriter deletes them from the batch table. The writes run in a
 * FillScope that is committed last, so a step that fails is not kept in part. The order is
 * collect, read, prepare the writer, then fill pages.
 */
#include "reports/Batch.h"

#include "app/AppFrame.h"
#include "data/TextRules.h"
#include "print/PrintRules.h"
#include "reports/Compositions.h"
#include "reports/WorkTableWriter.h"
#include "reports/WorkTables.h"

#include <sqlite3.h>

namespace zuk {

namespace {

const QString PersonKind = QStringLiteral("Person");
const QString SnapshotMode = QStringLiteral("Snapshot");
const QString PrintKind = QStringLiteral("Print");

// Deletes one printed row of the batch table through a statement kept for the next row.
bool DeleteBatchRow(Database& db, const QString& sql, qint64 rowid, Error* error) {
    sqlite3_stmt* stmt = db.PrepareCached(sql, {rowid}, error);
    if (!stmt) {
        return false;
    }
    const int rc = sqlite3_step(stmt);
    // The error is taken before the statement is released, since a later call on the connection
    // can replace SQLite's message.
    if (rc != SQLITE_DONE && error) {
        *error = db.LastError(rc);
    }
    db.Release(stmt);
    // A rowid that is no longer there also ends in SQLITE_DONE, so removing a row twice is no
    // error.
    return rc == SQLITE_DONE;
}

} // namespace

// Person gives TempDayPlannerPersonBatch. ReadBatchRows spells the table names out in its SQL, so
// a change here must be made there too.
QString BatchTable(const QString& printTable) {
    return QStringLiteral("TempDayPlanner") + printTable + QStringLiteral("Batch");
}

// Each group is written in a scope of its own within the outer one. A group that cannot be read or
// written is skipped and the rest go on; false comes back only when the outer scope cannot begin
// or commit.
bool CollectBatchGroups(AppFrame& app, const QString& printTable, bool birthdays) {
    const bool persons = printTable == PersonKind;
    const QStringList& groups = birthdays ? MonthNames() : LetterGroups();

    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error)) {
        app.ShowError(error);
        return false;
    }
    // The table is emptied by the first group collected, so a group that cannot be read
    // never leaves the rows of an earlier batch in this one.
    bool clear = true;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& group = groups.at(i);
        if (!birthdays) {
            // The index i picks the condition for the group, so LetterGroups and
            // AddressRecordsWhere must count the groups alike.
            const QString sql = (persons ? QStringLiteral("Select ID, FirstName, LastName from "
                                                          "Person")
                                         : QStringLiteral("Select BusinessID, BusinessName from "
                                                          "Business")) +
                                AddressRecordsWhere(persons, i) + AddressRecordsOrder(persons);
            Recordset records;
            if (!app.OpenRecordSet(records, sql, SnapshotMode, PrintKind)) {
                app.BusyCursor();
                continue;
            }
            // records is passed twice because an address group has one source; the second is not
            // read.
            AddBatchGroupRows(app, printTable, birthdays, records, records, clear, group,
                              QString());
        } else {
            Recordset born;
            Recordset dependents;
            if (!app.OpenRecordSet(born,
                                   QStringLiteral("Select ID, FirstName, LastName, BirthMonth, "
                                                  "BirthDate, BirthYear from Person Where "
                                                  "BirthMonth = ?"),
                                   {group}, SnapshotMode, PrintKind) ||
                !app.OpenRecordSet(dependents,
                                   QStringLiteral("Select DependentID, FirstName, LastName, "
                                                  "BirthMonth, BirthDate, BirthYear from "
                                                  "Dependent Where BirthMonth = ?"),
                                   {group}, SnapshotMode, PrintKind)) {
                app.BusyCursor();
                continue;
            }
            // For birthdays the key is the month's place in MonthNames, counted from 0, and the
            // name goes along beside it.
            AddBatchGroupRows(app, printTable, birthdays, born, dependents, clear,
                              QString::number(i), group);
        }
        clear = false;
    }
    if (!scope.Commit(&error)) {
        app.ShowError(error); // nothing was collected: nothing is printed
        return false;
    }
    return true;
}

// Adds one letter group or month as a unit, with the emptying of the table when clear is set. An
// empty group gets a single row with its key and, for a month, the name, so that the group is
// still there when the batch is read back.
void AddBatchGroupRows(AppFrame& app, const QString& printTable, bool birthdays, Recordset& first,
                       Recordset& second, bool clear, const QString& key, const QString& month) {
    const QString table = BatchTable(printTable);
    const bool persons = printTable == PersonKind;
    Error error;
    auto fail = [&] {
        app.ShowError(error);
        app.BusyCursor();
    };
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || (clear && !EmptyWorkTable(app.Db, table, &error))) {
        return fail();
    }
    // Used only for birthdays, whose key is a number in text form.
    const int monthIndex = key.toInt();
    auto insertOne = [&](const QStringList& fields, const QVariantList& values) {
        RowWriter writer(app.Db, table, fields);
        return writer.Prepare(&error) && writer.Insert(values, &error);
    };
    bool written = true;
    if (birthdays && first.RecordCount() == 0 && second.RecordCount() == 0) {
        written =
            insertOne({QStringLiteral("ID"), QStringLiteral("BirthMonth")}, {monthIndex, month});
    } else if (!birthdays && first.RecordCount() == 0) {
        written = insertOne({QStringLiteral("Letters")}, {key});
    } else if (birthdays) {
        const QStringList copied{QStringLiteral("FirstName"), QStringLiteral("LastName"),
                                 QStringLiteral("BirthMonth"), QStringLiteral("BirthDate"),
                                 QStringLiteral("BirthYear")};
        // ID takes the month's index here, not the person's ID, which is why ReadBatchRows can
        // order the months by ID. People and dependents go into the same table.
        RowWriter writer(app.Db, table, QStringList{QStringLiteral("ID")} + copied);
        written = writer.Prepare(&error);
        for (Recordset* source : {&first, &second}) {
            for (source->MoveFirst(); written && !source->IsEOF(); source->MoveNext()) {
                QVariantList values{monthIndex};
                for (const QString& field : copied) {
                    values << source->Value(field, &error);
                }
                // A value that cannot be read sets error, so the row is not inserted; written then
                // ends the loops over both sources.
                written = !error.IsSet() && writer.Insert(values, &error);
            }
        }
    } else {
        const QStringList copied =
            persons ? QStringList{QStringLiteral("ID"), QStringLiteral("FirstName"),
                                  QStringLiteral("LastName")}
                    : QStringList{QStringLiteral("BusinessID"), QStringLiteral("BusinessName")};
        RowWriter writer(app.Db, table, copied + QStringList{QStringLiteral("Letters")});
        written = writer.Prepare(&error);
        for (first.MoveFirst(); written && !first.IsEOF(); first.MoveNext()) {
            QVariantList values;
            for (const QString& field : copied) {
                values << first.Value(field, &error);
            }
            // Letters is the last field of the writer, so the key must follow the copied values.
            values << key;
            written = !error.IsSet() && writer.Insert(values, &error);
        }
    }
    if (!written || !scope.Commit(&error)) {
        fail(); // the group is left out whole
    }
}

// Appends to rowids, keys and values in step: one index means the same record in all three. Only
// fields is replaced, so rows should come in empty.
bool ReadBatchRows(AppFrame& app, bool birthdays, bool persons, BatchRows* rows) {
    QString sql;
    int keyField = 0;
    if (birthdays) {
        // FillPage takes the values by position, so this order is fixed: 1 and 2 are the names, 3
        // to 5 the date.
        rows->fields = QStringList{QStringLiteral("ID"),        QStringLiteral("FirstName"),
                                   QStringLiteral("LastName"),  QStringLiteral("BirthMonth"),
                                   QStringLiteral("BirthDate"), QStringLiteral("BirthYear")};
        // A month in the order its page prints it: by day, then by the name the page shows.
        sql = QStringLiteral("Select rowid AS BatchRow, ID, FirstName, LastName, BirthMonth, "
                             "BirthDate, BirthYear from TempDayPlannerPersonBatch ORDER BY ID, "
                             "%1, %2, rowid")
                  .arg(NameOrderSql(QStringLiteral("BirthDate")), NameOrderSql(SimpleNameSql()));
    } else if (persons) {
        rows->fields = QStringList{QStringLiteral("ID"), QStringLiteral("FirstName"),
                                   QStringLiteral("LastName"), QStringLiteral("Letters")};
        // A group in the order of its address pages (rows that tie were written in it).
        sql = QStringLiteral("Select rowid AS BatchRow, ID, FirstName, LastName, Letters from "
                             "TempDayPlannerPersonBatch ORDER BY Letters, %1, %2, rowid")
                  .arg(NameOrderSql(PersonFilingSql()), NameOrderSql(QStringLiteral("FirstName")));
        // Points at Letters, the fourth field; for birthdays it stays 0, the month's index.
        keyField = 3;
    } else {
        rows->fields = QStringList{QStringLiteral("BusinessID"), QStringLiteral("BusinessName"),
                                   QStringLiteral("Letters")};
        sql = QStringLiteral("Select rowid AS BatchRow, BusinessID, BusinessName, Letters from "
                             "TempDayPlannerBusinessBatch ORDER BY Letters, %1, rowid")
                  .arg(NameOrderSql(BusinessFilingSql()));
        keyField = 2;
    }
    Recordset rs;
    if (!app.OpenRecordSet(rs, sql, SnapshotMode, PrintKind)) {
        return false;
    }
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QVariantList values;
        for (const QString& field : rows->fields) {
            values << rs.Value(field);
        }
        rows->rowids.push_back(rs.Value(QStringLiteral("BatchRow")).toLongLong());
        rows->keys << values.at(keyField).toString();
        rows->values.push_back(std::move(values));
    }
    return true;
}

// Birthdays use the Person tables whatever printTable says. pageTable_ and deleteRow_ are built
// from printTable_, so the class must declare that one before them, as members are initialised in
// the order of their declaration.
BatchPageWriter::BatchPageWriter(AppFrame& app, bool birthdays, const QString& printTable,
                                 const BatchRows& rows)
    : app_(app), birthdays_(birthdays), persons_(birthdays || printTable == PersonKind),
      printTable_(birthdays ? PersonKind : printTable),
      pageTable_(QStringLiteral("TempDayPlanner") + printTable_),
      deleteRow_(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(BatchTable(printTable_))),
      rows_(rows) {}

BatchPageWriter::~BatchPageWriter() = default;

// Must succeed before FillPage for addresses, whose row writer is made once and used for page
// after page. Birthdays need nothing here, as FillPage builds their writer itself.
bool BatchPageWriter::Prepare() {
    if (birthdays_) {
        return true;
    }
    addressRows_ = std::make_unique<AddressPageRows>(app_.Db, printTable_, pageTable_);
    Error e;
    if (!addressRows_->Prepare(&e)) {
        app_.ShowError(e);
        return false;
    }
    return true;
}

// Copies the rows of one page into the page table; a failure is shown and gives false without a
// commit. With removeRows the rows leave the batch table in the same scope, so copy and removal
// stand or fall together; without it, RemovePrinted can delete them later.
bool BatchPageWriter::FillPage(const BatchPage& page, const QString& side, bool removeRows) {
    Error e;
    FillScope scope(app_.Db);
    if (!scope.Begin(&e)) {
        app_.ShowError(e);
        return false;
    }
    // The first row's key serves the whole page, so FirstRow must exist and an address page must
    // not mix groups.
    const QString key = rows_.keys.at(page.FirstRow);
    RowWriter birthdayRows(app_.Db, pageTable_,
                           {QStringLiteral("ConcatenatedName"), QStringLiteral("BirthMonth"),
                            QStringLiteral("BirthDate"), QStringLiteral("BirthYear")});
    if (birthdays_ && !birthdayRows.Prepare(&e)) {
        app_.ShowError(e);
        return false;
    }
    // A FirstRow of 12 with a RowCount of 6 covers the rows 12 to 17.
    for (int r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
        const QVariantList& values = rows_.values[size_t(r)];
        // Birthday rows are built from the values read earlier; addresses hand over only the
        // record's ID, value 0, with side and key.
        const bool added =
            birthdays_
                ? birthdayRows.Insert({SimpleName(values.at(1).toString(), values.at(2).toString()),
                                       values.at(3), values.at(4), values.at(5)},
                                      &e)
                : addressRows_->Add(values.at(0), side, key, &e);
        if (!added) {
            app_.ShowError(e);
            return false;
        }
        AppFrame::DoEvents();
        if (removeRows && !DeleteBatchRow(app_.Db, deleteRow_, rows_.rowids[size_t(r)], &e)) {
            app_.ShowError(e);
            return false;
        }
    }
    if (!scope.Commit(&e)) {
        app_.ShowError(e);
        return false;
    }
    return true;
}

// Deletes the rows of the given pages in one scope, so that a failure on a later page does not
// leave the earlier ones half removed. An empty list is a success and opens no scope.
bool BatchPageWriter::RemovePrinted(const std::vector<BatchPage>& printed) {
    if (printed.empty()) {
        return true;
    }
    Error e;
    FillScope scope(app_.Db);
    if (!scope.Begin(&e)) {
        app_.ShowError(e);
        return false;
    }
    for (const BatchPage& page : printed) {
        for (int r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
            if (!DeleteBatchRow(app_.Db, deleteRow_, rows_.rowids[size_t(r)], &e)) {
                app_.ShowError(e);
                return false;
            }
        }
    }
    if (!scope.Commit(&e)) {
        app_.ShowError(e);
        return false;
    }
    return true;
}

} // namespace zuk
