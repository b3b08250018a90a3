// Batch printing on the printing options screen: every letter group or month collected into
// the batch table, cut into planner pages and printed one job per page over two or four
// passes, with a refeed prompt between passes.
#include "app/AppFrame.h"
#include "engine/Layout.h"
#include "engine/Template.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"
#include "reports/Batch.h"
#include "reports/WorkTableWriter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace zuk;

namespace {

const QString LeftInTheBatch = QStringLiteral("The other pages were not printed; Print All Pages "
                                              "prints the whole report again.");

} // namespace

bool frmPrint::PrintAllPages(bool toPrinter) {
    if (!CollectBatchGroups(app_, PrintTable(), SelectedReportType() == Birthdays)) {
        return false;
    }
    return PrintBatchPages(toPrinter);
}

void frmPrint::AddBatchGroupRows(Recordset& first, Recordset& second, bool clear,
                                 const QString& key, const QString& month) {
    zuk::AddBatchGroupRows(app_, PrintTable(), SelectedReportType() == Birthdays, first, second,
                           clear, key, month);
}

bool frmPrint::PrintBatchPages(bool toPrinter) {
    const int planner = SelectedPlanner();
    const int cycle = BatchCycleLength(planner);
    const bool birthdays = SelectedReportType() == Birthdays;
    const bool persons = birthdays || PrintTable() == QLatin1String("Person");
    auto ending = [this] {
        StopProgress();
        optSideOfPage_Click(optSideOfPage[0]->isChecked() ? 0 : 1);
    };
    auto selectPassTemplate = [&](int pass) {
        switch (pass) {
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
    };

    // A batch page must come out on one sheet, or the passes run out of step: no more rows
    // to a page than the template holds, as the screen says.
    const int limit =
        RecordsPerPage(birthdays ? QStringLiteral("Birthday") : QStringLiteral("Address"));

    const ScratchCommits scratch(app_.Db);
    BatchRows rows;
    if (!ReadBatchRows(app_, birthdays, persons, &rows)) {
        ending();
        return false;
    }
    BatchPageWriter writer(app_, birthdays, PrintTable(), rows);
    const QString pageTable = writer.PageTable();
    Error error;
    if (!writer.Prepare() || !EmptyWorkTable(app_.Db, pageTable, &error)) {
        if (error.IsSet()) {
            app_.ShowError(error);
        }
        ending();
        return false;
    }

    const std::vector<BatchPage> pages = CutBatchPages(rows.keys, limit);
    const std::vector<BatchPass> passes = PlanBatchPasses(int(pages.size()), cycle);
    const int firstCount = passes.front().PagesCounted;

    // Every pass's page must fit the paper before anything prints.
    for (const BatchPass& pass : passes) {
        selectPassTemplate(pass.Number);
        if (!ReportFits(pass.Left ? QStringLiteral("Left") : QStringLiteral("Right"))) {
            ending();
            return false;
        }
    }

    auto groupOf = [&](int page) {
        const QString& key = rows.keys.at(pages[size_t(page - 1)].FirstRow);
        return birthdays ? MonthNames().value(key.toInt()) : key;
    };
    qint64 sheets = 0;
    for (const BatchPass& pass : passes) {
        sheets += qint64(pass.Jobs.size());
    }
    const int passCount = cycle == 2 ? 2 : 4;
    const QString doing = toPrinter ? QStringLiteral("Printing ") : QStringLiteral("Previewing ");

    // Each pass shows its own progress, gone while the refeed prompt asks.
    qint64 sheetsBefore = 0;
    for (const BatchPass& pass : passes) {
        const QString side = pass.Left ? QStringLiteral("Left") : QStringLiteral("Right");
        if (pass.Number > 1 && Cancelled()) {
            ending();
            ToldHowFarItGot(toPrinter, sheetsBefore, sheets, LeftInTheBatch);
            return false;
        }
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
        selectPassTemplate(pass.Number);
        QStringList groups;
        for (int job : pass.Jobs) {
            if (job > 0) {
                groups << groupOf(job);
            }
        }
        const QString title = BatchPassTitle(groups.value(0), groups.value(groups.size() - 1),
                                             pass.Number, passCount);
        StartProgress(doing + title, qint64(pass.Jobs.size()));
        BeginDocument(toPrinter, title);
        // The pass's pages go into one document; their rows leave the batch table once it is
        // written (a preview's as each page is filled: it is shown for certain). A page that
        // cannot be filled or printed, a page table that cannot be emptied after its job, or
        // Cancel ends the batch after the pages done: the rows of the pages not printed stay
        // in the batch table.
        std::vector<BatchPage> printed;
        bool failed = false;
        size_t jobsRun = 0;
        for (int job : pass.Jobs) {
            if (Cancelled()) {
                break;
            }
            ++jobsRun;
            if (job > 0 && !writer.FillPage(pages[size_t(job - 1)], side, !toPrinter)) {
                failed = true;
                break;
            }
            const bool ran = RunPrintJob(toPrinter, side, job == 0);
            if (ran && job > 0) {
                printed.push_back(pages[size_t(job - 1)]);
            }
            if (!EmptyWorkTable(app_.Db, pageTable, &error)) {
                app_.ShowError(error);
                failed = true;
                break;
            }
            if (!ran) {
                failed = true;
                break;
            }
        }
        const bool written = EndDocument(toPrinter);
        const qint64 done = sheetsBefore + progress_->Done();
        StopProgress();
        if (!written || (toPrinter && !writer.RemovePrinted(printed))) {
            failed = true;
        }
        if (failed || (Cancelled() && jobsRun < pass.Jobs.size())) {
            ending();
            if (!failed) {
                ToldHowFarItGot(toPrinter, done, sheets, LeftInTheBatch);
            }
            return false;
        }
        sheetsBefore += qint64(pass.Jobs.size());
    }
    if (passes.size() == 2) {
        app_.NormalCursor();
    }
    ending();
    return true;
}
