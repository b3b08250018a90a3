// The Print and Preview commands of the printing options screen: labels, a batch of all
// pages, or a single page.
#include "app/AppFrame.h"
#include "print/PrintRules.h"
#include "print/ReportCatalogue.h"
#include "print/frmPrint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

using namespace zuk;

// Both commands lead to PrintOrPreview, which takes one of three routes: labels, the whole batch
// when its box is ticked and enabled, or the single page on the screen. Labels and single pages
// keep one order: select the template, check the fit, begin the output, run the job, end the
// output. The batch route asks for confirmation and leaves those steps to PrintAllPages.
void frmPrint::cmdPrint_Click() {
    PrintOrPreview(true);
}

void frmPrint::cmdPreview_Click() {
    PrintOrPreview(false);
}

void frmPrint::PrintOrPreview(bool toPrinter) {
    // A lambda, so that the title is worked out when output begins, after the label selection or
    // the template has been settled.
    auto label = [&] {
        return (toPrinter ? tr("Printing %1") : tr("Previewing %1")).arg(ReportJobTitle());
    };
    if (SelectedReportType() == Labels) {
        bool ok = false;
        AskLabelSelection(ok);
        if (!ok) {
            return;
        }
        SelectReportTemplate(false);
        if (ReportFits(QStringLiteral("Left"))) {
            BeginOutput(toPrinter, ReportJobTitle(), label());
            RunPrintJob(toPrinter, QStringLiteral("Left")); // labels take the label margins
            // EndOutput stands first so that the output is closed whether or not Cancel was
            // pressed.
            if (EndOutput(toPrinter) && Cancelled()) {
                ToldHowFarItGot(toPrinter);
            }
        }
    } else if (chkBatchReport->isChecked() && chkBatchReport->isEnabled()) {
        const QString question =
            toPrinter ? tr("Printing All the pages of this report may take several minutes.  Are "
                           "you sure you want to continue?")
                      : tr("Previewing All the pages of this report within numerous different "
                           "windows may take several minutes.  Are you sure you want to continue?");
        if (app_.Prompts.Ask(question, tr("Confirm Printing of All Pages"), Buttons::YesNo,
                             Icon::Question) != Answer::Yes) {
            return;
        }
        app_.BusyCursor();
        const bool printed = PrintAllPages(toPrinter);
        // A preview is finished here, with a message only on success. A print goes on to the
        // cursor reset at the end and shows no closing message from here.
        if (!toPrinter) {
            app_.NormalCursor();
            if (!printed) {
                return;
            }
            app_.Prompts.Ask(tr("All pages have been printed for this report."),
                             tr("Printing has finished"), Buttons::Ok, Icon::Information);
            return;
        }
    } else {
        const QString side =
            optSideOfPage[0]->isChecked() ? QStringLiteral("Left") : QStringLiteral("Right");
        app_.BusyCursor();
        SelectReportTemplate(false);
        // The large planner page has a right-hand half of its own; both halves must fit
        // before either is printed.
        const bool large = ReportFile().endsWith(LargePlannerLeft);
        bool fits = ReportFits(side);
        if (fits && large) {
            // The fit check looks at the current report file, so the right half is swapped in for
            // it and the left put back, ready to be printed first.
            SetReportFile(QDir(app_.SystemDir).filePath(LargePlannerRight));
            fits = ReportFits(QStringLiteral("Right"));
            SetReportFile(QDir(app_.SystemDir).filePath(LargePlannerLeft));
        }
        if (fits) {
            BeginOutput(toPrinter, ReportJobTitle(), label());
            RunPrintJob(toPrinter, side);
            // Cancel during the left half skips the right one. Both halves go into the same
            // output, and the left file is restored for whatever comes next.
            if (large && !Cancelled()) {
                SetReportFile(QDir(app_.SystemDir).filePath(LargePlannerRight));
                RunPrintJob(toPrinter, QStringLiteral("Right"));
                SetReportFile(QDir(app_.SystemDir).filePath(LargePlannerLeft));
            }
            if (EndOutput(toPrinter) && Cancelled()) {
                ToldHowFarItGot(toPrinter);
            }
        } else {
            // The fit checks stored the sides they looked at: the screen's side again.
            optSideOfPage_Click(optSideOfPage[0]->isChecked() ? 0 : 1);
        }
    }
    app_.NormalCursor();
}
