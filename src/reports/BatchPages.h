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

// Where a pass prints: passes 1 and 4 on the fronts of the sheets, 2 and 3 on their backs (the
// stack turned over on its long edge in between); passes 1 and 3 at the left place of their side
// of the sheet, 2 and 4 at the right one. So the pages of one planner leaf, cut out, are
// front and back of each other, and the trim lines of Mini go onto the fronts.
bool PassPrintsOnFront(int pass);

// A page on a side of a whole sheet: the pass whose place it takes (its side of the sheet, left
// or right place, its template and margins) and the page, from 1 in batch order.
struct SheetPlace {
    int Pass = 1;
    bool Left = true;
    int Page = 0;
};
// A sheet of a batch printed whole: the pages of its front and of its back.
struct WholeSheet {
    std::vector<SheetPlace> Front;
    std::vector<SheetPlace> Back;
};
// The passes printed as whole sheets: the n-th sheet holds the n-th job of every pass, each at
// the side and place its pass prints on, so every page lands where the passes put it, and the
// sheets come out in planner order. A job without rows leaves its place empty.
std::vector<WholeSheet> PlanWholeSheets(const std::vector<BatchPass>& passes);

} // namespace zuk
