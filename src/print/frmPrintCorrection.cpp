// The printer correction on the "Page Settings" tab: how far everything printed for the chosen
// printer moves to land on its mark, measured on the calibration page.
#include "app/AppFrame.h"
#include "engine/PrintEngine.h"
#include "print/frmPrint.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace zuk;
using namespace zuk::engine;

namespace {

// A text the user may pass through on the way to a number.
bool OnTheWay(const QString& text) {
    // Typing -.5 passes through "-" and "-.", neither of which is a number yet. ShiftBoxChange
    // would put the old text back at the first keystroke if these were not let through.
    return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+") ||
           text == QLatin1String(".") || text == QLatin1String("-.") || text == QLatin1String("+.");
}

} // namespace

// Only creates and lays out the controls; the values come later from ShowPrinterCorrection. The
// controls are children of the group box, so Qt deletes them with it.
QGroupBox* frmPrint::BuildCorrectionFrame(QWidget* page) {
    fraPrinterCorrection = new QGroupBox(tr("Printer correction"), page);
    fraPrinterCorrection->setObjectName(QStringLiteral("fraPrinterCorrection"));
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    lblCorrectionPrinter = named(new QLabel(fraPrinterCorrection), "lblCorrectionPrinter");
    lblCorrectionPrinter->setToolTip(tr("Every page printed for this printer moves by this much"));
    lblShiftRight = named(new QLabel(tr("Move r&ight:"), fraPrinterCorrection), "lblShiftRight");
    txtShiftRight = named(new QLineEdit(fraPrinterCorrection), "txtShiftRight");
    lblShiftDown = named(new QLabel(tr("Move do&wn:"), fraPrinterCorrection), "lblShiftDown");
    txtShiftDown = named(new QLineEdit(fraPrinterCorrection), "txtShiftDown");
    for (QLineEdit* box : {txtShiftRight, txtShiftDown}) {
        box->setMaximumWidth(80);
        box->setToolTip(tr("Below 0 moves the print left or up"));
    }
    lblShiftRight->setBuddy(txtShiftRight);
    lblShiftDown->setBuddy(txtShiftDown);
    cboShiftUnit = named(new QComboBox(fraPrinterCorrection), "cboShiftUnit");
    // The order is relied on elsewhere: index 1 is read as inches, and the index itself is what
    // gets saved as the unit.
    cboShiftUnit->addItem(tr("mm"));
    cboShiftUnit->addItem(tr("inches"));
    cmdCalibrationPage = named(new QPushButton(tr("Print Calibration Pa&ge"), fraPrinterCorrection),
                               "cmdCalibrationPage");
    // In a Qt dialog, Enter can press an auto-default button; with this off, Enter in a shift box
    // does not print a page.
    cmdCalibrationPage->setAutoDefault(false);
    cmdCalibrationPage->setToolTip(
        tr("Crosses an inch in from the paper's edges: measure where they land and enter how far "
           "the print must move"));
    auto* grid = new QGridLayout(fraPrinterCorrection);
    grid->addWidget(lblCorrectionPrinter, 0, 0, 1, 3);
    grid->addWidget(cmdCalibrationPage, 0, 3, 1, 3, Qt::AlignRight);
    grid->addWidget(lblShiftRight, 1, 0);
    grid->addWidget(txtShiftRight, 1, 1);
    grid->addWidget(lblShiftDown, 1, 3);
    grid->addWidget(txtShiftDown, 1, 4);
    grid->addWidget(cboShiftUnit, 1, 5);
    // Column 2 holds no control in the second row; it is the gap between the two boxes and takes
    // up the spare width.
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(2, 1);
    return fraPrinterCorrection;
}

// Returns millimetres whatever unit the screen shows, since the settings are stored that way for
// each printer. A setting that cannot be read counts as 0 for its own direction and leaves the
// other alone.
QPointF frmPrint::PrinterCorrection() const {
    const QString printer = PrintSetting(QStringLiteral("Printer"), QString());
    double right = 0;
    double down = 0;
    if (!ReadCorrection(PrintSetting(CorrectionKey(false, printer), QStringLiteral("0")), false,
                        &right)) {
        right = 0;
    }
    if (!ReadCorrection(PrintSetting(CorrectionKey(true, printer), QStringLiteral("0")), false,
                        &down)) {
        down = 0;
    }
    return QPointF(right, down);
}

void frmPrint::ShowPrinterCorrection() {
    // Without the boxes there is nothing to show, so a call made before the frame is built does
    // nothing.
    if (!txtShiftRight) {
        return;
    }
    const QString printer = PrintSetting(QStringLiteral("Printer"), QString());
    lblCorrectionPrinter->setText(printer.isEmpty() ? tr("For the system's default printer")
                                                    : tr("For the printer %1").arg(printer));
    const QPointF mm = PrinterCorrection();
    const bool inches = cboShiftUnit->currentIndex() == 1;
    // Setting the texts can fire the change handlers, which would read the displayed text and save
    // it again as the correction. The flag makes ShiftBoxChange ignore these changes, so the last
    // good texts have to be stored by hand afterwards.
    showingCorrection_ = true;
    txtShiftRight->setText(CorrectionText(mm.x(), inches));
    txtShiftDown->setText(CorrectionText(mm.y(), inches));
    showingCorrection_ = false;
    lastShiftText_ = {txtShiftRight->text(), txtShiftDown->text()};
}

// Reads the box in the chosen unit but saves millimetres: 0.5 with inches selected is stored as
// 12.7. A half-typed number stays in the box unsaved, and any other unreadable text is replaced by
// the last good one.
void frmPrint::ShiftBoxChange(QLineEdit* box, bool down) {
    if (showingCorrection_) {
        return;
    }
    QString& last = lastShiftText_[down ? 1 : 0];
    double mm = 0;
    if (!ReadCorrection(box->text(), cboShiftUnit->currentIndex() == 1, &mm)) {
        if (!OnTheWay(box->text())) {
            box->setText(last); // runs this rule again
            box->end(false);
        }
        return;
    }
    last = box->text();
    const QString printer = PrintSetting(QStringLiteral("Printer"), QString());
    // Twelve significant digits keep a value entered in inches from drifting when it is converted
    // back for display.
    SavePrintSetting(CorrectionKey(down, printer), QString::number(mm, 'g', 12));
    ApplyOutputSettings();
}

void frmPrint::txtShiftRight_Change() {
    ShiftBoxChange(txtShiftRight, false);
}

void frmPrint::txtShiftDown_Change() {
    ShiftBoxChange(txtShiftDown, true);
}

// Changes only how the correction is shown. The boxes are refilled from the saved millimetres, so
// 12.7 becomes 0.5 in inches, and a half-typed text is dropped.
void frmPrint::cboShiftUnit_Click() {
    SavePrintSetting(QStringLiteral("Shift Unit"), QString::number(cboShiftUnit->currentIndex()));
    ShowPrinterCorrection();
}

// Drives the engine directly, with an empty report name, because the page is drawn by the engine
// and not from a template. The job is entered in OpenJobs before it starts, so it is listed there
// even if it fails.
void frmPrint::cmdCalibrationPage_Click() {
    app_.BusyCursor();
    const QString title = tr("Calibration Page");
    BeginOutput(true, title, tr("Printing the calibration page"), 1);
    const qint16 job = PEOpenPrintJob(QString());
    PEOutputToPrinter(job, 1);
    ++OpenJobCount;
    OpenJobs.push_back(job);
    PESetCalibrationPage(job);
    const bool printed = PEStartPrintJob(job, true) == 1;
    if (!printed) {
        app_.NormalCursor();
        // The error text is fetched by job number before EndOutput runs. EndOutput follows on
        // success and failure alike, to match BeginOutput.
        const QString text = GetEngineErrorText(job);
        reportedError_ = text;
        app_.Prompts.Ask(
            tr("The calibration page did not print.%1%1Error: %2").arg(app_.CrLf, text),
            tr("Report did not print"), Buttons::Ok, Icon::Exclamation);
    }
    EndOutput(true);
    app_.NormalCursor();
}
