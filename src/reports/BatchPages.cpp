/*
 * Cuts group keys into pages, deals the page numbers out to two or four printer passes, and
 * regroups those passes into whole sheets. The passes must be planned in order, because each takes
 * its pages out of one shared list and leaves the rest to the next. Job number 0 means a job
 * without rows, which the sheet plan skips.
 */
#include "reports/BatchPages.h"

#include <algorithm>

namespace zuk {

std::vector<BatchPage> CutBatchPages(const QStringList& keys, int limit) {
    limit = std::max(limit, 1);
    std::vector<BatchPage> pages;
    for (int row = 0; row < keys.size(); ++row) {
        // The key is compared with that of the page's first row: keys A, A, A, B with limit 2 give
        // the pages {0, 2}, {2, 1}, {3, 1}. The empty test has to come first, since back() needs
        // an element.
        const bool starts = pages.empty() || pages.back().RowCount >= limit ||
                            keys.at(row) != keys.at(pages.back().FirstRow);
        if (starts) {
            pages.push_back({row, 0});
        }
        ++pages.back().RowCount;
    }
    return pages;
}

int BatchCycleLength(int plannerIndex) {
    return plannerIndex == 0 || plannerIndex == 1 ? 2 : 4;
}

namespace {

// The slot that follows a completed page in a pass.
int NextSlot(int pass, int slot, int cycle) {
    // Slots count positions in what the earlier passes left, not page numbers. For 8 pages and
    // cycle 4, pass 1 takes 1 and 5; pass 2 meets 2 3 4 6 7 8 and takes 2 and 6; pass 3 meets 3 4
    // 7 8 and takes 3 and 7.
    switch (pass) {
    case 1:
        return slot == 1 ? 2 : slot == cycle ? 1 : slot + 1;
    case 2:
        if (slot == 1) {
            return cycle == 2 ? 1 : 2;
        }
        return slot == 3 ? 1 : 3;
    case 3:
        return slot == 1 ? 2 : 1;
    default:
        return 1;
    }
}

// Runs one pass over the pages not yet printed, removing those it prints.
BatchPass RunPass(int number, bool left, int cycle, std::vector<int>& remaining, int firstCount) {
    BatchPass pass;
    pass.Number = number;
    pass.Left = left;
    std::vector<int> leftOver;
    int slot = 1;
    for (int page : remaining) {
        if (number == 4 || slot == 1) {
            pass.Jobs.push_back(page);
        } else {
            leftOver.push_back(page);
        }
        slot = NextSlot(number, slot, cycle);
    }
    if (pass.Jobs.empty()) {
        pass.Jobs.push_back(0); // the page table was never printed: it goes out empty
    }
    // Counted after the empty job that fills a pass without pages, but before the one that evens
    // it: a batch of one page counts 1 in both passes and gets no further job.
    pass.PagesCounted = int(pass.Jobs.size());
    if (number > 1 && pass.PagesCounted != firstCount) {
        pass.Jobs.push_back(0);
    }
    remaining = std::move(leftOver);
    return pass;
}

} // namespace

std::vector<BatchPass> PlanBatchPasses(int pageCount, int cycleLength) {
    const int cycle = cycleLength == 2 ? 2 : 4;
    std::vector<int> remaining;
    for (int page = 1; page <= pageCount; ++page) {
        remaining.push_back(page);
    }
    std::vector<BatchPass> passes;
    passes.push_back(RunPass(1, true, cycle, remaining, 0));
    const int firstCount = passes.front().PagesCounted;
    passes.push_back(RunPass(2, false, cycle, remaining, firstCount));
    if (remaining.empty()) {
        return passes;
    }
    // Six pages with cycle 4 end as the jobs 1 5, 2 6, 3 0 and 4 0.
    passes.push_back(RunPass(3, true, cycle, remaining, firstCount));
    passes.push_back(RunPass(4, false, cycle, remaining, firstCount));
    return passes;
}

bool PassPrintsOnFront(int pass) {
    return pass == 1 || pass == 4;
}

std::vector<WholeSheet> PlanWholeSheets(const std::vector<BatchPass>& passes) {
    std::vector<WholeSheet> sheets;
    for (const BatchPass& pass : passes) {
        if (sheets.size() < pass.Jobs.size()) {
            sheets.resize(pass.Jobs.size());
        }
        // The job index is also the sheet index. Those six pages put 1 and 4 on the front and 2
        // and 3 on the back of the first sheet, 5 and 6 on the second.
        for (size_t n = 0; n < pass.Jobs.size(); ++n) {
            if (pass.Jobs[n] == 0) {
                continue;
            }
            WholeSheet& sheet = sheets[n];
            (PassPrintsOnFront(pass.Number) ? sheet.Front : sheet.Back)
                .push_back({pass.Number, pass.Left, pass.Jobs[n]});
        }
    }
    return sheets;
}

} // namespace zuk
