#pragma once

// The cutting of a batch into planner pages and the order in which the pages go through the
// printer, pass by pass. No database and no window: the batch printing follows this plan.

#include <QStringList>
#include <vector>

namespace zuk {

// A page: a run of consecutive batch rows that share one group key.
struct BatchPage {
    int FirstRow = 0;
    int RowCount = 0;
};

// Cuts rows, given by their group keys in batch order, into pages of at most limit rows;
// every change of key starts a new page. A limit below 1 counts as 1.
std::vector<BatchPage> CutBatchPages(const QStringList& keys, int limit);

// One print job of a pass: a page number from 1 in batch order, or 0 for a job with no rows.
struct BatchPass {
    int Number = 1;        // 1 to 4
    bool Left = true;      // the side of the sheet the pass prints on
    std::vector<int> Jobs; // in print order
    int PagesCounted = 0;  // the jobs the pass counts (the empty job that evens a pass is not)
};

// The passes of a batch of pageCount pages with 2 (Large, Classic) or 4 (Compact, Mini) page
// positions per sheet, as far as the batch goes when every refeed is confirmed. A pass with
// no rows left still prints one job without rows; a later pass that counts other than the
// first adds one job without rows, so every pass feeds as many sheets as the first.
std::vector<BatchPass> PlanBatchPasses(int pageCount, int cycleLength);

// 2 for Large and Classic (planner indexes 0, 1), 4 for Compact and Mini.
int BatchCycleLength(int plannerIndex);

} // namespace zuk
