// Batch printing on the printing options screen: every letter group or month collected into
// the batch table, cut into planner pages and printed one job per page over two or four
// passes, with a refeed prompt between passes.
#include "app/AppFrame.h"
#include "engine/Layout.h"
#include "engine/PrintEngine.h"
#include "engine/Template.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"
#include "reports/Batch.h"
#include "reports/WorkTableWriter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

using namespace zuk;

namespace {

// Takes a whole report from collected rows to printed or previewed pages. PrintAllPages gathers
// the groups, then PrintBatchPages reads the rows back, plans the pages and passes, and checks
// that each pass fits before the first document starts. It then runs the passes itself or, when
// whole sheets are chosen, hands the plan to PrintWholeSheets. Either way a page is copied into
// the page table, run as a job by RunBatchPageJob and cleared out again before the next. On a
// printer, rows leave the batch table only once their document is written, so an early end keeps
// the unprinted ones.
QString LeftInTheBatch() {
    return QCoreApplication::translate(
        "frmPrint",
        "The other pages were not printed; Print All Pages prints the whole report again.");
}

// How a preview's warning names a batch page: its group and its number in the batch.
QString PageName(const QString& group, int page) {
    return QCoreApplication::translate("frmPrint", "%1, page %2").arg(group, QString::number(page));
}

} // namespace

// A false result covers every early end alike: a failed collection, a page that does not fit, a
// declined refeed prompt, Cancel or a failed job. The caller cannot tell them apart.
bool frmPrint::PrintAllPages(bool toPrinter) {
    if (!CollectBatchGroups(app_, PrintTable(), SelectedReportType() == Birthdays)) {
        return false;
    }
    return PrintBatchPages(toPrinter);
}

// Adds the screen's table and report type to the caller's arguments. The zuk:: qualifier is
// needed: without it the name finds this member first, whose parameters do not match the call.
void frmPrint::AddBatchGroupRows(Recordset& first, Recordset& second, bool clear,
                                 const QString& key, const QString& month) {
    zuk::AddBatchGroupRows(app_, PrintTable(), SelectedReportType() == Birthdays, first, second,
                           clear, key, month);
}

// Works from rows already in the batch table, so CollectBatchGroups has to succeed first. Each
// return goes through the ending lambda.
bool frmPrint::PrintBatchPages(bool toPrinter) {
    const int planner = SelectedPlanner();
    const int cycle = BatchCycleLength(planner);
    const bool birthdays = SelectedReportType() == Birthdays;
    const bool persons = birthdays || PrintTable() == QLatin1String("Person");
    // Clicking the chosen side again puts back what the screen had, because the fit checks and the
    // passes select sides and templates of their own.
    auto ending = [this] {
        StopProgress();
        optSideOfPage_Click(optSideOfPage[0]->isChecked() ? 0 : 1);
    };
    // Only passes 1 and 4 depend on the planner. For planner 3 the second argument runs true,
    // false, false, true over the four passes; for planner 1 it is true in pass 1 alone; for other
    // planners it stays false.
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

    // A named local, so it lasts until this method returns and spans the work table writes of all
    // passes, those made through PrintWholeSheets included. An unnamed temporary would end on this
    // very line.
    const ScratchCommits scratch(app_.Db);
    BatchRows rows;
    if (!ReadBatchRows(app_, birthdays, persons, &rows)) {
        ending();
        return false;
    }
    BatchPageWriter writer(app_, birthdays, PrintTable(), rows);
    const QString pageTable = writer.PageTable();
    Error error;
    // The page table has to start empty, since later it is cleared only after a job and leftover
    // rows would join the first page. Prepare is not given the error object, so a message is shown
    // here only when the emptying set one.
    if (!writer.Prepare() || !EmptyWorkTable(app_.Db, pageTable, &error)) {
        if (error.IsSet()) {
            app_.ShowError(error);
        }
        ending();
        return false;
    }

    // Pages count from 1 from here on, while the vector counts from 0: job 3 is pages[2]. A job
    // that is not above 0 stands for a blank with no batch page behind it.
    const std::vector<BatchPage> pages = CutBatchPages(rows.keys, limit);
    const std::vector<BatchPass> passes = PlanBatchPasses(int(pages.size()), cycle);
    // Relies on the plan holding at least one pass. Every refeed prompt quotes this first count,
    // whichever pass comes next.
    const int firstCount = passes.front().PagesCounted;

    // Every pass's page must fit the paper before anything prints.
    for (const BatchPass& pass : passes) {
        // The template has to be selected before its fit check, as passes can differ in template
        // as well as side. A misfit first noticed at pass 3 would leave two passes already on
        // paper.
        selectPassTemplate(pass.Number);
        if (!ReportFits(pass.Left ? QStringLiteral("Left") : QStringLiteral("Right"))) {
            ending();
            return false;
        }
    }

    // A page is named after the group of its first row: page 4 looks at pages[3].FirstRow. For
    // birthdays the row key is a month number and is turned into the month's name.
    std::function<QString(int)> groupOf = [&](int page) {
        const QString& key = rows.keys.at(pages[size_t(page - 1)].FirstRow);
        return birthdays ? MonthNames().value(key.toInt()) : key;
    };
    if (chkWholeSheets->isChecked()) {
        // One sheet can mix places from different passes, so the template path of each pass is
        // captured beforehand and looked up by place. All four are filled even for a two-pass
        // cycle; pass 3 is element 2.
        std::array<QString, 4> passTemplates;
        for (int pass = 1; pass <= 4; ++pass) {
            selectPassTemplate(pass);
            passTemplates[size_t(pass - 1)] = ReportFile();
        }
        const bool printed =
            PrintWholeSheets(toPrinter, writer, pages, passes, passTemplates, groupOf);
        app_.NormalCursor();
        ending();
        return printed;
    }
    // Counts jobs over all passes, blanks included: two passes of 5 jobs make 10. This is the
    // total that a cancelled batch is measured against.
    qint64 sheets = 0;
    for (const BatchPass& pass : passes) {
        sheets += qint64(pass.Jobs.size());
    }
    const int passCount = cycle == 2 ? 2 : 4;
    const QString doing = toPrinter ? tr("Printing %1") : tr("Previewing %1");

    // Each pass shows its own progress, gone while the refeed prompt asks.
    qint64 sheetsBefore = 0;
    for (const BatchPass& pass : passes) {
        const QString side = pass.Left ? QStringLiteral("Left") : QStringLiteral("Right");
        // Catches a Cancel that arrived while the last job of the previous pass was running. The
        // check at the end of that pass lets it through, because no job of the pass was skipped.
        if (pass.Number > 1 && Cancelled()) {
            ending();
            ToldHowFarItGot(toPrinter, sheetsBefore, sheets, LeftInTheBatch());
            return false;
        }
        // The prompts are for passes 2, 3 and 4, found at index Number - 2, so pass 2 reads the
        // back side text at index 0. They are only marked for translation here and translated when
        // asked. A preview has no paper to refeed and is not asked.
        if (pass.Number > 1 && toPrinter) {
            static const char* const prompts[] = {
                QT_TR_NOOP("Refeed the %1 pages that were just printed so that the next set will "
                           "be printed on the back side of the page.\r\nPress OK to continue."),
                QT_TR_NOOP("Refeed the %1 pages that were just printed so that the next set will "
                           "be printed on the left side of the page.\r\nPress OK to continue."),
                QT_TR_NOOP("Refeed the %1 pages that were just printed so that the next set will "
                           "be printed on the right side of the page.\r\nPress OK to continue.")};
            app_.NormalCursor();
            const Answer answer =
                app_.Prompts.Ask(tr(prompts[pass.Number - 2]).arg(firstCount), tr("Refeed Pages"),
                                 Buttons::OkCancel, Icon::Information);
            // Declining ends the batch without a further message. Earlier passes have already had
            // their rows removed; those of the remaining passes stay.
            if (answer != Answer::Ok) {
                ending();
                return false;
            }
            app_.BusyCursor();
        }
        // Needed again although the fit loop selected it before, because that loop left the last
        // pass's template in place.
        selectPassTemplate(pass.Number);
        // Blanks have no group, so they are left out of the title's first and last name. A pass
        // made only of blanks gets two empty names, since value() returns an empty string for an
        // index outside the list.
        QStringList groups;
        for (int job : pass.Jobs) {
            if (job > 0) {
                groups << groupOf(job);
            }
        }
        const QString title = BatchPassTitle(groups.value(0), groups.value(groups.size() - 1),
                                             pass.Number, passCount);
        StartProgress(doing.arg(title), qint64(pass.Jobs.size()));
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
            // Counted before the page is filled, so after the loop a Cancel that skipped jobs can
            // be told from one that came during the last job.
            ++jobsRun;
            // A blank is not filled and runs on the page table as the previous job left it, which
            // is empty.
            if (job > 0 && !writer.FillPage(pages[size_t(job - 1)], side, !toPrinter)) {
                failed = true;
                break;
            }
            pageName_ = job > 0 ? PageName(groupOf(job), job) : QString();
            if (!RunBatchPageJob(toPrinter, side, job > 0 ? &pages[size_t(job - 1)] : nullptr,
                                 pageTable, &printed)) {
                failed = true;
                break;
            }
        }
        pageName_.clear();
        // Reached on every way out of the loop, Cancel and failure included, so the document that
        // was begun is also ended.
        const bool written = EndDocument(toPrinter);
        const qint64 done = sheetsBefore + progress_->Done();
        StopProgress();
        // The order of the tests matters: if the document was not written, RemovePrinted is not
        // called and even pages whose jobs ran keep their rows. After a failed job in a written
        // document, the pages before it are still removed.
        if (!written || (toPrinter && !writer.RemovePrinted(printed))) {
            failed = true;
        }
        // Cancel ends the batch here only if it skipped something. With 5 of 5 jobs started the
        // pass counts as complete, and in the last pass the whole batch then succeeds.
        if (failed || (Cancelled() && jobsRun < pass.Jobs.size())) {
            ending();
            if (!failed) {
                ToldHowFarItGot(toPrinter, done, sheets, LeftInTheBatch());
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

// Regroups the jobs of the passes into sheets with a front and a back, then prints the sides in
// one or two runs. The fit checks are already done, and restoring the screen is left to
// PrintBatchPages.
bool frmPrint::PrintWholeSheets(bool toPrinter, BatchPageWriter& writer,
                                const std::vector<BatchPage>& pages,
                                const std::vector<BatchPass>& passes,
                                const std::array<QString, 4>& passTemplates,
                                const std::function<QString(int)>& groupOf) {
    using namespace zuk::engine;
    const std::vector<WholeSheet> sheets = PlanWholeSheets(passes);
    // A preview, a PDF folder and a printer that prints both sides take both at once; on
    // another printer the fronts go first, then the backs of the same sheets.
    struct Run {
        // With both flags set, one document takes front, back, front, back; with one set, it takes
        // that side of every sheet.
        bool fronts;
        bool backs;
        QString sides;
    };
    std::vector<Run> runs;
    if (!toPrinter || PEOutputTwoSided() != TwoSided::No) {
        runs.push_back({true, true, tr("both sides")});
    } else {
        runs.push_back({true, false, tr("fronts")});
        runs.push_back({false, true, tr("backs")});
    }
    // Counts sides: 3 sheets give 6, whether they go as one run of 6 or two runs of 3.
    const qint64 total = qint64(sheets.size()) * 2;
    const QString doing = toPrinter ? tr("Printing %1") : tr("Previewing %1");
    const QString pageTable = writer.PageTable();
    qint64 before = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        std::vector<const std::vector<SheetPlace>*> faces; // in print order
        // Starting from the far ends lets the first place found set both bounds. The places of a
        // face need not be in page order, so the range for the title is searched for.
        int firstPage = int(pages.size());
        int lastPage = 1;
        for (const WholeSheet& sheet : sheets) {
            for (const std::vector<SheetPlace>* face :
                 {run.fronts ? &sheet.Front : nullptr, run.backs ? &sheet.Back : nullptr}) {
                // Null means this run does not take that side. A face without places is not null
                // and is still added, which keeps fronts and backs in step when the sheets are
                // refed.
                if (!face) {
                    continue;
                }
                faces.push_back(face);
                for (const SheetPlace& place : *face) {
                    firstPage = std::min(firstPage, place.Page);
                    lastPage = std::max(lastPage, place.Page);
                }
            }
        }
        // A second run exists only for a printer that takes the sides separately, so no check for
        // a preview is needed before asking for a refeed.
        if (r > 0) {
            if (Cancelled()) {
                ToldHowFarItGot(toPrinter, before, total, LeftInTheBatch());
                return false;
            }
            app_.NormalCursor();
            const Answer answer = app_.Prompts.Ask(
                tr("Refeed the %1 sheets that were just printed so that their backs will be "
                   "printed.\r\nPress OK to continue.")
                    .arg(sheets.size()),
                tr("Refeed Pages"), Buttons::OkCancel, Icon::Information);
            if (answer != Answer::Ok) {
                return false;
            }
            app_.BusyCursor();
        }
        const QString title = WholeSheetsTitle(groupOf(firstPage), groupOf(lastPage), run.sides);
        StartProgress(doing.arg(title), qint64(faces.size()));
        // A preview opens with PEBeginPreview in place of BeginDocument. It needs its PEEndPreview
        // after the last face, ahead of the EndDocument that both routes share.
        if (toPrinter) {
            BeginDocument(toPrinter, title, run.fronts && run.backs);
        } else {
            PEBeginPreview(title, true);
        }
        // A side's pages leave the batch table with its document, as in the passes.
        std::vector<BatchPage> printed;
        bool failed = false;
        size_t facesRun = 0;
        for (const std::vector<SheetPlace>* face : faces) {
            if (Cancelled()) {
                break;
            }
            ++facesRun;
            // The jobs run between this call and PEEndSheet make up one side of the sheet. A
            // failure inside leaves only the inner loop, so the side is still closed.
            PEBeginSheet();
            for (const SheetPlace& place : *face) {
                const QString side = place.Left ? QStringLiteral("Left") : QStringLiteral("Right");
                const BatchPage& page = pages[size_t(place.Page - 1)];
                SetReportFile(passTemplates[size_t(place.Pass - 1)]);
                if (!writer.FillPage(page, side, !toPrinter)) {
                    failed = true;
                    break;
                }
                pageName_ = PageName(groupOf(place.Page), place.Page);
                if (!RunBatchPageJob(toPrinter, side, &page, pageTable, &printed)) {
                    failed = true;
                    break;
                }
            }
            QString why; // a document that cannot take the side says why when it ends
            // PEEndSheet stands first in the test so that it runs even when a place has failed.
            if (!PEEndSheet(&why) || failed) {
                failed = true;
                break;
            }
        }
        pageName_.clear();
        if (!toPrinter) {
            PEEndPreview();
        }
        const bool written = EndDocument(toPrinter);
        const qint64 done = before + progress_->Done();
        StopProgress();
        if (!written || (toPrinter && !writer.RemovePrinted(printed))) {
            failed = true;
        }
        if (failed || (Cancelled() && facesRun < faces.size())) {
            if (!failed) {
                ToldHowFarItGot(toPrinter, done, total, LeftInTheBatch());
            }
            return false;
        }
        before += qint64(faces.size());
    }
    return true;
}

// A null page is a blank and is not recorded. The page table is emptied whether or not the job
// ran, so the next page does not inherit rows. A page whose job ran is recorded before that, so it
// counts as printed even if the emptying fails and false is returned.
bool frmPrint::RunBatchPageJob(bool toPrinter, const QString& side, const BatchPage* page,
                               const QString& pageTable, std::vector<BatchPage>* printed) {
    const bool ran = RunPrintJob(toPrinter, side, page == nullptr);
    if (ran && page) {
        printed->push_back(*page);
    }
    Error error;
    if (!EmptyWorkTable(app_.Db, pageTable, &error)) {
        app_.ShowError(error);
        return false;
    }
    return ran;
}
