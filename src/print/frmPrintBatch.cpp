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
    const int cycle = BatchCycleLength(SelectedPlanner());
    const bool birthdays = SelectedReportType() == Birthdays;
    const bool persons = birthdays || PrintTable() == QLatin1String("Person");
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
    const int planner = SelectedPlanner();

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
            if (job > 0 && !writer.FillPage(pages[size_t(job - 1)], side)) {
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
