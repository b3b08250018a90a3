#pragma once

// Batch printing's work on the tables: every letter group or month collected into the batch
// table, the batch rows read back in batch order, and the rows of one page moved from the
// batch table into the page table. The printing options screen runs the passes and the jobs.

#include "reports/BatchPages.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace zuk {

class AddressPageRows;
class AppFrame;
class Recordset;

// "TempDayPlanner" + printTable + "Batch"
QString BatchTable(const QString& printTable);

// One group's records (or its stand-alone row) into the batch table; clear empties it first.
// key is the letter group, or the month index as text; month the month name. A group that
// cannot be written is left out whole, after the error box.
void AddBatchGroupRows(AppFrame& app, const QString& printTable, bool birthdays, Recordset& first,
                       Recordset& second, bool clear, const QString& key, const QString& month);
// Every letter group (addresses of printTable) or month (birthdays) into the batch table, as
// one unit. False after the error box when nothing was collected.
bool CollectBatchGroups(AppFrame& app, const QString& printTable, bool birthdays);

// The rows of the batch table in batch order, read once: the passes take whole pages of them.
struct BatchRows {
    QStringList fields; // after the rowid
    std::vector<qint64> rowids;
    std::vector<QVariantList> values;
    QStringList keys;
};
// birthdays: the month rows of TempDayPlannerPersonBatch; otherwise the address rows of the
// persons' or the businesses' batch table.
bool ReadBatchRows(AppFrame& app, bool birthdays, bool persons, BatchRows* rows);

// Writes batch pages into the page table, keeping its statements for the whole batch.
class BatchPageWriter {
public:
    BatchPageWriter(AppFrame& app, bool birthdays, const QString& printTable,
                    const BatchRows& rows);
    ~BatchPageWriter();
    BatchPageWriter(const BatchPageWriter&) = delete;
    BatchPageWriter& operator=(const BatchPageWriter&) = delete;

    // Reads the spouse rows an address page of persons needs; false after the error box.
    bool Prepare();
    // One page into the page table for the side ("Left" or "Right"), with removeRows its rows
    // out of the batch table, as one unit. False, after the error box, when the page table
    // does not hold the page; its rows then stay in the batch table.
    bool FillPage(const BatchPage& page, const QString& side, bool removeRows);
    // The rows of printed pages out of the batch table, as one unit; a row is printed once.
    // False after the error box; the rows then stay.
    bool RemovePrinted(const std::vector<BatchPage>& printed);

    QString PageTable() const { return pageTable_; }

private:
    AppFrame& app_;
    bool birthdays_;
    bool persons_;
    QString printTable_;
    QString pageTable_;
    QString deleteRow_;
    const BatchRows& rows_;
    std::unique_ptr<AddressPageRows> addressRows_;
};

} // namespace zuk
