// Batch printing: every letter group or month collected into the batch table, cut into
// planner pages and printed one job per page over two or four passes, with a refeed prompt
// between passes.
#include "app/AppFrame.h"
#include "engine/Layout.h"
#include "engine/Template.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"
#include "reports/BatchPages.h"
#include "reports/Compositions.h"
#include "reports/WorkTableWriter.h"
#include "reports/WorkTables.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <memory>
#include <sqlite3.h>

using namespace zuk;

namespace {

const QString PersonKind = QStringLiteral("Person");
const QString SnapshotMode = QStringLiteral("Snapshot");
const QString PrintKind = QStringLiteral("Print");

QString BatchTable(const QString& printTable) {
    return QStringLiteral("TempDayPlanner") + printTable + QStringLiteral("Batch");
}

// The rows of the batch table in batch order, read once: the passes take whole pages of them.
struct BatchRows {
    QStringList fields; // after the rowid
    std::vector<qint64> rowids;
    std::vector<QVariantList> values;
    QStringList keys;
};

bool ReadBatchRows(AppFrame& app, bool birthdays, bool persons, BatchRows* rows) {
    QString sql;
    int keyField = 0;
    if (birthdays) {
        rows->fields = QStringList{QStringLiteral("ID"),        QStringLiteral("FirstName"),
                                   QStringLiteral("LastName"),  QStringLiteral("BirthMonth"),
                                   QStringLiteral("BirthDate"), QStringLiteral("BirthYear")};
        sql = QStringLiteral("Select rowid AS BatchRow, ID, FirstName, LastName, BirthMonth, "
                             "BirthDate, BirthYear from TempDayPlannerPersonBatch ORDER BY ID, "
                             "BirthDate, LastName, FirstName, rowid");
    } else if (persons) {
        rows->fields = QStringList{QStringLiteral("ID"), QStringLiteral("FirstName"),
                                   QStringLiteral("LastName"), QStringLiteral("Letters")};
        sql = QStringLiteral("Select rowid AS BatchRow, ID, FirstName, LastName, Letters from "
                             "TempDayPlannerPersonBatch ORDER BY Letters, LastName, FirstName, "
                             "rowid");
        keyField = 3;
    } else {
        rows->fields = QStringList{QStringLiteral("BusinessID"), QStringLiteral("BusinessName"),
                                   QStringLiteral("Letters")};
        sql = QStringLiteral("Select rowid AS BatchRow, BusinessID, BusinessName, Letters from "
                             "TempDayPlannerBusinessBatch ORDER BY Letters, BusinessName, rowid");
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

// Deletes one printed row of the batch table through a statement kept for the next row.
bool DeleteBatchRow(Database& db, const QString& sql, qint64 rowid, Error* error) {
    sqlite3_stmt* stmt = db.PrepareCached(sql, {rowid}, error);
    if (!stmt) {
        return false;
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && error) {
        *error = db.LastError(rc);
    }
    db.Release(stmt);
    return rc == SQLITE_DONE;
}

} // namespace

bool frmPrint::PrintAllPages(bool toPrinter) {
    const bool birthdays = SelectedReportType() == Birthdays;
    const bool persons = PrintTable() == PersonKind;
    const QStringList& groups = birthdays ? MonthNames() : LetterGroups();

    Error error;
    FillScope scope(app_.Db);
    if (!scope.Begin(&error)) {
        app_.ShowError(error);
        return false;
    }
    // The table is emptied by the first group collected, so a group that cannot be read
    // never leaves the rows of an earlier batch in this one.
    bool clear = true;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& group = groups.at(i);
        if (!birthdays) {
            const QVariantList bounds{group.left(1), group.right(1) + QStringLiteral("ZZZZZ")};
            const QString sql =
                persons ? QStringLiteral("Select ID, FirstName, LastName from Person Where "
                                         "LastName > ? AND LastName < ? AND AddressList = 1 "
                                         "ORDER BY LastName, FirstName")
                        : QStringLiteral("Select BusinessID, BusinessName from Business Where "
                                         "BusinessName > ? AND BusinessName < ? AND "
                                         "AddressList = 1 ORDER BY BusinessName");
            Recordset records;
            if (!app_.OpenRecordSet(records, sql, bounds, SnapshotMode, PrintKind)) {
                app_.BusyCursor();
                continue;
            }
            AddBatchGroupRows(records, records, clear, group, QString());
        } else {
            Recordset born;
            Recordset dependents;
            if (!app_.OpenRecordSet(born,
                                    QStringLiteral("Select ID, FirstName, LastName, BirthMonth, "
                                                   "BirthDate, BirthYear from Person Where "
                                                   "BirthMonth = ?"),
                                    {group}, SnapshotMode, PrintKind) ||
                !app_.OpenRecordSet(dependents,
                                    QStringLiteral("Select DependentID, FirstName, LastName, "
                                                   "BirthMonth, BirthDate, BirthYear from "
                                                   "Dependent Where BirthMonth = ?"),
                                    {group}, SnapshotMode, PrintKind)) {
                app_.BusyCursor();
                continue;
            }
            AddBatchGroupRows(born, dependents, clear, QString::number(i), group);
        }
        clear = false;
    }
    if (!scope.Commit(&error)) {
        app_.ShowError(error); // nothing was collected: nothing is printed
        return false;
    }
    return PrintBatchPages(toPrinter);
}

void frmPrint::AddBatchGroupRows(Recordset& first, Recordset& second, bool clear,
                                 const QString& key, const QString& month) {
    const QString table = BatchTable(PrintTable());
    const bool birthdays = SelectedReportType() == Birthdays;
    const bool persons = PrintTable() == PersonKind;
    Error error;
    auto fail = [&] {
        app_.ShowError(error);
        app_.BusyCursor();
    };
    FillScope scope(app_.Db);
    if (!scope.Begin(&error) || (clear && !EmptyWorkTable(app_.Db, table, &error))) {
        return fail();
    }
    const int monthIndex = key.toInt();
    auto insertOne = [&](const QStringList& fields, const QVariantList& values) {
        RowWriter writer(app_.Db, table, fields);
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
        RowWriter writer(app_.Db, table, QStringList{QStringLiteral("ID")} + copied);
        written = writer.Prepare(&error);
        for (Recordset* source : {&first, &second}) {
            for (source->MoveFirst(); written && !source->IsEOF(); source->MoveNext()) {
                QVariantList values{monthIndex};
                for (const QString& field : copied) {
                    values << source->Value(field, &error);
                }
                written = !error.IsSet() && writer.Insert(values, &error);
            }
        }
    } else {
        const QStringList copied =
            persons ? QStringList{QStringLiteral("ID"), QStringLiteral("FirstName"),
                                  QStringLiteral("LastName")}
                    : QStringList{QStringLiteral("BusinessID"), QStringLiteral("BusinessName")};
        RowWriter writer(app_.Db, table, copied + QStringList{QStringLiteral("Letters")});
        written = writer.Prepare(&error);
        for (first.MoveFirst(); written && !first.IsEOF(); first.MoveNext()) {
            QVariantList values;
            for (const QString& field : copied) {
                values << first.Value(field, &error);
            }
            values << key;
            written = !error.IsSet() && writer.Insert(values, &error);
        }
    }
    if (!written || !scope.Commit(&error)) {
        fail(); // the group is left out whole
    }
}

bool frmPrint::PrintBatchPages(bool toPrinter) {
    const int cycle = BatchCycleLength(SelectedPlanner());
    const bool birthdays = SelectedReportType() == Birthdays;
    const bool persons = birthdays || PrintTable() == PersonKind;
    const QString printTable = birthdays ? PersonKind : PrintTable();
    const QString batchTable = BatchTable(printTable);
    const QString pageTable = QStringLiteral("TempDayPlanner") + printTable;
    auto ending = [this] { optSideOfPage_Click(optSideOfPage[0]->isChecked() ? 0 : 1); };

    const QLineEdit* box = birthdays ? txtNumberOfBirthdayRecords : txtNumberOfAddressRecords;
    qint32 limit = 0;
    if (ToWhole32(box->text(), 1, &limit) != WholeResult::Ok || limit < 1) {
        limit = std::max<qint32>(1, DefaultRecordsPerPage(birthdays ? QStringLiteral("Birthday")
                                                                    : QStringLiteral("Address")));
    }

    // A batch page must come out on one sheet, or the passes run out of step: no more rows
    // to a page than the template holds.
    const int plannerSize = SelectedPlanner();
    SelectReportTemplate(true, plannerSize == 1 || plannerSize == 3, true);
    engine::Template layout;
    if (engine::LoadTemplate(ReportFile(), &layout, nullptr)) {
        const int holds = engine::RowsPerPage(layout);
        if (holds > 0) {
            limit = std::min<qint32>(limit, holds);
        }
    }

    BatchRows rows;
    SpouseLookup spouses;
    Error error;
    if (!ReadBatchRows(app_, birthdays, persons, &rows) ||
        (!birthdays && persons && !LoadSpouses(app_, &spouses)) ||
        !EmptyWorkTable(app_.Db, pageTable, &error)) {
        if (error.IsSet()) {
            app_.ShowError(error);
        }
        ending();
        return false;
    }

    const std::vector<BatchPage> pages = CutBatchPages(rows.keys, limit);
    const std::vector<BatchPass> passes = PlanBatchPasses(int(pages.size()), cycle);
    const int firstCount = passes.front().PagesCounted;
    const int planner = SelectedPlanner();

    // The page rows go through one prepared INSERT for each set of fields (the side's letters
    // differ by pass, an unknown ID writes the letters alone), kept for the whole batch.
    std::map<QString, std::unique_ptr<RowWriter>> addressRows;
    auto addressWriter = [&](const QStringList& fields, Error* e) -> RowWriter* {
        std::unique_ptr<RowWriter>& writer = addressRows[fields.join(QLatin1Char(','))];
        if (!writer) {
            writer = std::make_unique<RowWriter>(app_.Db, pageTable, fields);
            if (!writer->Prepare(e)) {
                writer.reset();
                return nullptr;
            }
        }
        return writer.get();
    };
    const QString deleteRow = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(batchTable);

    // One page into the page table, its rows out of the batch table, as one unit. False, after
    // the error box, when the page table does not hold the page.
    auto fillPage = [&](const BatchPage& page, const QString& side) {
        Error e;
        FillScope scope(app_.Db);
        if (!scope.Begin(&e)) {
            app_.ShowError(e);
            return false;
        }
        const QString key = rows.keys.at(page.FirstRow);
        Recordset source;
        RowWriter birthdayRows(app_.Db, pageTable,
                               {QStringLiteral("ConcatenatedName"), QStringLiteral("BirthMonth"),
                                QStringLiteral("BirthDate"), QStringLiteral("BirthYear")});
        const QString idField = persons ? QStringLiteral("ID") : QStringLiteral("BusinessID");
        if (birthdays) {
            if (!birthdayRows.Prepare(&e)) {
                app_.ShowError(e);
                return false;
            }
        } else {
            QVariantList ids;
            QStringList marks;
            for (int r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
                ids << rows.values[size_t(r)].at(0).toLongLong(); // Null counts as 0
                marks << QStringLiteral("?");
            }
            const QString sql = QStringLiteral("Select * from %1 Where %2 IN (%3)")
                                    .arg(printTable, idField, marks.join(QStringLiteral(", ")));
            if (!app_.OpenRecordSet(source, sql, ids, SnapshotMode, PrintKind)) {
                return false;
            }
        }
        for (int r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
            const QVariantList& values = rows.values[size_t(r)];
            bool added = false;
            if (birthdays) {
                added = birthdayRows.Insert(
                    {SimpleName(values.at(1).toString(), values.at(2).toString()), values.at(3),
                     values.at(4), values.at(5)},
                    &e);
                if (!added) {
                    app_.ShowError(e);
                }
            } else {
                const bool known =
                    source.FindFirst(idField, values.at(0).toLongLong()) && !source.NoMatch();
                QStringList fields;
                QVariantList row;
                RowWriter* writer = nullptr;
                added =
                    AddressPageRowValues(source, known ? printTable : QStringLiteral("NoRecords"),
                                         side, key, spouses, &fields, &row, &e) &&
                    (writer = addressWriter(fields, &e)) != nullptr && writer->Insert(row, &e);
                if (!added) {
                    app_.ShowError(e);
                }
            }
            if (!added) {
                return false; // its rows stay in the batch table
            }
            AppFrame::DoEvents();
            if (!DeleteBatchRow(app_.Db, deleteRow, rows.rowids[size_t(r)], &e)) {
                app_.ShowError(e);
                return false;
            }
        }
        if (!scope.Commit(&e)) {
            app_.ShowError(e);
            return false;
        }
        return true;
    };

    for (const BatchPass& pass : passes) {
        const QString side = pass.Left ? QStringLiteral("Left") : QStringLiteral("Right");
        if (pass.Number > 1 && toPrinter) {
            static const char* const endings[] = {
                " pages that were just printed so that the next set will be printed on the "
                "back side of the page.",
                " pages that were just printed so that the next set will be printed on the left "
                "side of the page.",
                " pages that were just printed so that the next set will be printed on the right "
                "side of the page."};
            app_.NormalCursor();
            const Answer answer = app_.Prompts.Ask(
                QStringLiteral("Refeed the ") + QString::number(firstCount) +
                    QString::fromLatin1(endings[pass.Number - 2]) + app_.CrLf +
                    QStringLiteral("Press OK to continue."),
                QStringLiteral("Refeed Pages"), Buttons::OkCancel, Icon::Information);
            if (answer != Answer::Ok) {
                ending();
                return false;
            }
            app_.BusyCursor();
        }
        switch (pass.Number) {
        case 1:
            SelectReportTemplate(true, planner == 1 || planner == 3, true);
            break;
        case 4:
            SelectReportTemplate(true, planner == 3, false);
            break;
        default:
            SelectReportTemplate(true, false);
            break;
        }
        // A page that cannot be filled, or a page table that cannot be emptied after its job,
        // stops the batch: every later job would print other rows than its page's. The rows
        // of the pages not printed stay in the batch table, as after a Cancel.
        for (int job : pass.Jobs) {
            if (job > 0 && !fillPage(pages[size_t(job - 1)], side)) {
                ending();
                return false;
            }
            RunPrintJob(toPrinter, side);
            if (!EmptyWorkTable(app_.Db, pageTable, &error)) {
                app_.ShowError(error);
                ending();
                return false;
            }
        }
    }
    if (passes.size() == 2) {
        app_.NormalCursor();
    }
    ending();
    return true;
}
