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

void frmPrint::cmdPrint_Click() {
    PrintOrPreview(true);
}

void frmPrint::cmdPreview_Click() {
    PrintOrPreview(false);
}

void frmPrint::PrintOrPreview(bool toPrinter) {
    if (SelectedReportType() == Labels) {
        bool ok = false;
        AskLabelSelection(ok);
        if (!ok) {
            return;
        }
        SelectReportTemplate(false);
        RunPrintJob(toPrinter, QStringLiteral("Left")); // labels take the label margins
    } else if (chkBatchReport->isChecked() && chkBatchReport->isEnabled()) {
        const QString question =
            toPrinter ? QStringLiteral("Printing All the pages of this report may take several "
                                       "minutes.  Are you sure you want to continue?")
                      : QStringLiteral("Previewing All the pages of this report within numerous "
                                       "different windows may take several minutes.  Are you "
                                       "sure you want to continue?");
        if (app_.Prompts.Ask(question, QStringLiteral("Confirm Printing of All Pages"),
                             Buttons::YesNo, Icon::Question) != Answer::Yes) {
            return;
        }
        app_.BusyCursor();
        const bool printed = PrintAllPages(toPrinter);
        if (!toPrinter) {
            app_.NormalCursor();
            if (!printed) {
                return;
            }
            app_.Prompts.Ask(QStringLiteral("All pages have been printed for this report."),
                             QStringLiteral("Printing has finished"), Buttons::Ok,
                             Icon::Information);
            return;
        }
    } else {
        const QString side =
            optSideOfPage[0]->isChecked() ? QStringLiteral("Left") : QStringLiteral("Right");
        app_.BusyCursor();
        SelectReportTemplate(false);
        RunPrintJob(toPrinter, side);
        // The large planner page has a right-hand half of its own.
        if (ReportFile().endsWith(LargePlannerLeft)) {
            SetReportFile(QDir(app_.SystemDir).filePath(LargePlannerRight));
            RunPrintJob(toPrinter, QStringLiteral("Right"));
            SetReportFile(QDir(app_.SystemDir).filePath(LargePlannerLeft));
        }
    }
    app_.NormalCursor();
}
