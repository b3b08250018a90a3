// Report production on the printing options screen: the template for the choices, and the
// print job that runs it through the report engine.
#include "app/AppFrame.h"
#include "engine/Layout.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "engine/Template.h"
#include "print/PrinterSetup.h"
#include "print/ReportCatalogue.h"
#include "print/frmPrint.h"
#include "reports/WorkTables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <limits>

using namespace zuk;
using namespace zuk::engine;

namespace {

// Room for the window manager's frame and title bar around a window.
const QMargins PreviewFrame(8, 32, 8, 8);

// The screen's free area less a window's frame; empty without a screen.
QRect PreviewRoom(const QWidget* form) {
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().marginsRemoved(PreviewFrame) : QRect();
}

// Where a preview opens: 100, 100 at 500 by 300, within the screen's free area; the halves of
// a Large planner page side by side, the left half on the left.
QRect PreviewPlace(const QWidget* form, const QString& reportFile) {
    QRect place(100, 100, 500, 300);
    const QRect room = PreviewRoom(form);
    if (room.isEmpty()) {
        return place;
    }
    const QMargins frame = PreviewFrame;
    const bool left = reportFile.endsWith(LargePlannerLeft);
    const bool right = reportFile.endsWith(LargePlannerRight);
    if (left || right) {
        // Two frames meet between the halves, so the gap is 8 + 8 = 16. In a room from 8 to 1911
        // the middle is 960: the left half, 500 wide, runs from 452 to 951 and the right one from
        // 968 to 1467.
        const int gap = frame.left() + frame.right();
        place.setWidth(qMin(place.width(), (room.width() - gap) / 2));
        place.moveLeft(room.center().x() + 1 - gap / 2 - place.width());
        if (right) {
            place.moveLeft(place.left() + place.width() + gap);
        }
    }
    // The size is cut to the room before the place is bounded; a window larger than the room would
    // put the upper bound of qBound below the lower one. The 1 is added because QRect::right() is
    // the last pixel inside.
    place.setWidth(qMin(place.width(), room.width()));
    place.setHeight(qMin(place.height(), room.height()));
    place.moveLeft(qBound(room.left(), place.left(), room.right() + 1 - place.width()));
    place.moveTop(qBound(room.top(), place.top(), room.bottom() + 1 - place.height()));
    return place;
}

constexpr int ClassicSize = 1;

// Where printed reports go: the settings of the application, a test's folder before them.
OutputOptions OutputFromSettings(AppFrame& app) {
    OutputOptions options;
    options.pdfFolder = qEnvironmentVariable("QUORVANE_PRINT_TO_PDF");
    if (options.pdfFolder.isEmpty()) {
        options.pdfFolder = app.Settings.GetSetting(app.AppName, PrintSettingsSection,
                                                    QStringLiteral("Print To PDF Folder"));
    }
    options.printerName =
        app.Settings.GetSetting(app.AppName, PrintSettingsSection, QStringLiteral("Printer"));
    const QString paper = app.Settings.GetSetting(
        app.AppName, PrintSettingsSection, QStringLiteral("Paper"), QStringLiteral("Letter"));
    // Paper other than A4, misspelt names included, prints as Letter.
    options.paper = paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0
                        ? QPageSize::A4
                        : QPageSize::Letter;
    return options;
}

} // namespace

void frmPrint::OpenReportEngine() {
    PEOpenEngine();
    ApplyOutputSettings();
}

void frmPrint::ApplyOutputSettings() {
    // One millimetre is 1440 / 25.4, about 56.7 twips, so a correction of 2 mm comes to about 113.
    // A setting changed later reaches the engine only when this method runs again.
    OutputOptions options = OutputFromSettings(app_);
    // Everything printed for the printer moves by its correction, from millimetres to twips.
    options.shift = PrinterCorrection() * (1440 / 25.4);
    PESetOutputOptions(options);
}

void frmPrint::cmdPrinterSetup_Click() {
    PrinterChoice choice;
    choice.printer = PrintSetting(QStringLiteral("Printer"), QString());
    choice.paper = PrintSetting(QStringLiteral("Paper"), QStringLiteral("Letter"));
    if (!printerSetup_->Choose(this, &choice)) {
        return;
    }
    // Saved before they are applied, since ApplyOutputSettings reads the settings and not choice.
    // A cancelled dialog has returned above and changed nothing.
    SavePrintSetting(QStringLiteral("Printer"), choice.printer);
    SavePrintSetting(QStringLiteral("Paper"), choice.paper);
    ApplyOutputSettings();
    ShowPrinterCorrection(); // the correction of the printer chosen now
}

// Closes failed jobs as well, since RunPrintJob lists a job before it starts it. The list and its
// count are cleared together.
void frmPrint::ClosePrintJobs() {
    for (qint16 job : OpenJobs) {
        PEClosePrintJob(job);
    }
    OpenJobs.clear();
    OpenJobCount = 0;
}

void frmPrint::CloseReportEngine() {
    PECloseEngine();
}

// Turns the choices on the screen into the title and template path that RunPrintJob reads back, so
// it must run before the job. When no name can be composed, the title and file set earlier stay in
// place.
void frmPrint::SelectReportTemplate(bool batch, bool withSideLetter, bool leftPage) {
    app_.BusyCursor();
    const int type = SelectedReportType();
    const int size = SelectedPlanner();
    const bool both = chkPrintBothAddressFields->isChecked();
    QString side;
    if (batch) {
        side = BatchSideLetter(withSideLetter, leftPage, size);
    } else {
        side = SingleSideLetter(type, size, optSideOfPage[0]->isChecked(), [this] {
            const Answer answer = app_.Prompts.Ask(
                tr("Do you want trim lines to be printed on this report?  (It is recommended that "
                   "you print the trim lines when printing on the front of the page)."),
                tr("Print trim lines?"), Buttons::YesNo, Icon::Question);
            app_.BusyCursor();
            return answer == Answer::Yes;
        });
    }
    const QString name = ComposeReportName(type, size, PrintTable(), side, both);
    if (name.isEmpty()) {
        return; // Calendar has no template
    }
    SetReportTitle(ReportTitleOf(type));
    const QString file = CatalogueFile(name);
    // A name the catalogue does not list is used as the file name itself.
    SetReportFile(QDir(app_.SystemDir).filePath(file.isEmpty() ? name : file));
}

// The engine gives the text in two steps, first a handle and a length, then the string behind
// them. If either step fails the user is told, and the caller still gets a text, which may be
// empty.
QString frmPrint::GetEngineErrorText(qint16 job) {
    quintptr handle = 0;
    qint16 length = 0;
    QString text;
    if (!PEGetErrorText(job, &handle, &length) || !PEGetHandleString(handle, &text, length)) {
        app_.ShowError(Error(ErrorNumber::Generic,
                             tr("The report engine gave no reason for job %1.").arg(job)));
    }
    return text;
}

// Fills the work tables that the chosen report reads. A false result stops RunPrintJob before a
// job is opened, so there is nothing to close.
bool frmPrint::PrepareReportData() {
    switch (SelectedReportType()) {
    case Addresses:
        return FillAddressData(app_, cboPrint->currentText(), PrintTable(),
                               optSideOfPage[0]->isChecked());
    case Birthdays:
        return FillBirthdayData(app_, cboPrint->currentText());
    case MiscInformation:
        return FillMemoData(app_);
    default:
        return true; // planner and lined pages read nothing; labels are prepared by their selection
    }
}

// Brings the job to the given side by running the same rule as a click on it; with any other word
// that rule does not run. The special cases come after it, so that they have the last word.
void frmPrint::LoadSideMargins(const QString& side) {
    if (side == QLatin1String("Left")) {
        optSideOfPage_Click(0);
    } else if (side == QLatin1String("Right")) {
        optSideOfPage_Click(1);
    }
    const int type = SelectedReportType();
    // These pages print without a bottom margin; the other three edges are left as they are.
    if (SelectedPlanner() == ClassicSize && (type == PlannerPages || type == LinedPages)) {
        SetJobBottomMargin(0);
    } else if (type == Labels) {
        SetJobLeftMargin(ReadMargin(QStringLiteral("LABELS_LEFTMARGIN")));
        SetJobRightMargin(ReadMargin(QStringLiteral("LABELS_RIGHTMARGIN")));
        SetJobTopMargin(ReadMargin(QStringLiteral("LABELS_TOPMARGIN")));
        SetJobBottomMargin(ReadMargin(QStringLiteral("LABELS_BOTTOMMARGIN")));
    }
}

namespace {

// The engine takes margins as 16-bit twips, at most 32767 or about 22.75 inches. A larger value
// would change in the cast: 40000 would become -25536.
bool Fits16(qint32 m) {
    return m >= std::numeric_limits<qint16>::min() && m <= std::numeric_limits<qint16>::max();
}

} // namespace

// Asks the engine, without opening a job, whether the report fits with the margins of this side.
// They are loaded and checked as in RunPrintJob, so that both judge the same numbers. When the
// result is false the user has already been told why.
bool frmPrint::ReportFits(const QString& side) {
    LoadSideMargins(side);
    const qint32 margins[] = {JobLeftMargin(), JobRightMargin(), JobTopMargin(), JobBottomMargin()};
    if (!std::all_of(std::begin(margins), std::end(margins), Fits16)) {
        return true; // the job runs without margins, and says so
    }
    QString why;
    if (PEReportFits(ReportFile(), qint16(margins[0]), qint16(margins[1]), qint16(margins[2]),
                     qint16(margins[3]), SelectedReportType() != Labels,
                     side == QLatin1String("Right"), &why)) {
        return true;
    }
    SayReportDidNotPrint(why);
    return false;
}

// Runs one report to the printer or a preview: fill the data, open the job, set its options, start
// it. It gives true only when the engine returns 1. An engine error is shown here, and the job
// stays in OpenJobs until ClosePrintJobs.
bool frmPrint::RunPrintJob(bool toPrinter, const QString& side, bool blank) {
    app_.BusyCursor();
    AppFrame::DoEvents();
    const TableLocation location = MakeTableLocation(app_.DatabaseFile());

    // The batch box counts only while it is enabled. Batches and blank pages skip
    // PrepareReportData, which fills address and birthday tables for the one group in cboPrint.
    const bool batch = chkBatchReport->isChecked() && chkBatchReport->isEnabled();
    if (!batch && !blank && !PrepareReportData()) {
        app_.NormalCursor();
        return false;
    }

    const qint16 job = PEOpenPrintJob(ReportFile());
    const QRect at = toPrinter ? QRect() : PreviewPlace(this, ReportFile());
    if (toPrinter) {
        PEOutputToPrinter(job, 1);
    } else {
        // The screen owns its previews: open while it is, usable although it is modal.
        PEOutputToWindow(job, ReportTitle(), at.x(), at.y(), at.width(), at.height(), 0, this);
    }
    // Listed before the job is set up and started, so ClosePrintJobs finds it however the run
    // ends.
    ++OpenJobCount;
    OpenJobs.push_back(job);
    if (!pageName_.isEmpty()) {
        PESetPageName(job, pageName_);
    }
    if (blank) {
        PESetBlankPage(job);
    } else if (SelectedReportType() != Labels) {
        PESetPlannerPage(job, side == QLatin1String("Right"), chkCropMarks->isChecked());
    }

    LoadSideMargins(side);
    const qint32 margins[] = {JobLeftMargin(), JobRightMargin(), JobTopMargin(), JobBottomMargin()};
    // One margin out of range drops all four, for the casts below would change it; the job still
    // runs.
    if (std::all_of(std::begin(margins), std::end(margins), Fits16)) {
        PESetMargins(job, qint16(margins[0]), qint16(margins[1]), qint16(margins[2]),
                     qint16(margins[3]));
    } else {
        app_.ShowError(
            Error(PrintError::Overflow,
                  tr("A margin is too large for the report; it runs without the margins."),
                  tr("Overflow")));
        app_.BusyCursor();
    }
    PESetNthTableLocation(job, 0, location);

    const qint16 result = PEStartPrintJob(job, true);
    if (PreviewWindow* preview = toPrinter ? nullptr : PEPreviewWindow(job)) {
        // A preview wider or taller than its place (its bar needs a least width, more on a
        // scaled screen) is moved back into the screen's free area; the halves of a Large page
        // then overlap, the left one still on the left. Where it stands is the place it was
        // given: read back from a window just shown, under a window manager that has not yet
        // framed it, it is 0,0 or the frame's corner.
        const QRect room = PreviewRoom(this);
        QRect place(at.topLeft(), preview->size());
        if (!room.isEmpty()) {
            // qMax is applied last, so the left and top edges win when the preview is larger than
            // the room: with a room from 8 to 1007 and a width of 1200, the right edge asks for
            // -192 and 8 is used.
            place.moveLeft(qMax(room.left(), qMin(place.left(), room.right() + 1 - place.width())));
            place.moveTop(qMax(room.top(), qMin(place.top(), room.bottom() + 1 - place.height())));
        }
        if (place.topLeft() != at.topLeft()) {
            preview->setGeometry(place);
        }
    }
    AppFrame::DoEvents();
    if (result == 1) {
        return true;
    }
    const QString text = GetEngineErrorText(job);
    // Kept for EndDocument, which would otherwise tell the same error a second time.
    reportedError_ = text;
    SayReportDidNotPrint(text);
    return false;
}

// ---- progress and the document of a report ----

void frmPrint::StartProgress(const QString& label, qint64 total) {
    // An error from an earlier run must not silence the same text in this one.
    reportedError_.clear();
    progress_ = app_.MakeProgress(this);
    progress_->Begin(label, total);
    // The engine gets a bare pointer while progress_ keeps the object, so StopProgress must take
    // the pointer back.
    PESetProgress(progress_.get());
}

// The engine lets go of the progress before it ends. The object itself is kept, so Cancelled and
// ToldHowFarItGot can still ask it afterwards.
void frmPrint::StopProgress() {
    PESetProgress(nullptr);
    if (progress_) {
        progress_->End();
    }
}

void frmPrint::BeginDocument(bool toPrinter, const QString& title, bool bothSides) {
    if (toPrinter) {
        PEBeginDocument(title, bothSides);
    }
}

void frmPrint::BeginOutput(bool toPrinter, const QString& title, const QString& label,
                           qint64 total) {
    StartProgress(label, total);
    BeginDocument(toPrinter, title);
}

// Undoes BeginOutput in reverse: the document is finished while the progress is still attached.
bool frmPrint::EndOutput(bool toPrinter) {
    const bool ok = EndDocument(toPrinter);
    StopProgress();
    return ok;
}

// Gives true when there was nothing to end, as for a preview. A failed end gives false even when
// its message is held back because RunPrintJob has shown the same text.
bool frmPrint::EndDocument(bool toPrinter) {
    bool ok = true;
    if (toPrinter && PEDocumentOpen()) {
        QString error;
        ok = PEEndDocument(&error);
        if (!ok && error != reportedError_) {
            SayReportDidNotPrint(error);
            app_.BusyCursor();
        }
    }
    return ok;
}

// False also before the first StartProgress, when there is no progress to ask.
bool frmPrint::Cancelled() const {
    return progress_ && progress_->IsCancelled();
}

void frmPrint::ToldHowFarItGot(bool toPrinter) {
    if (progress_) {
        ToldHowFarItGot(toPrinter, progress_->Done(), progress_->Total(), QString());
    }
}

// With a total above 0 the text says, for instance, 3 of the 10 pages; otherwise it gives only the
// pages done, with a wording of its own for one page. rest, when given, is added as a further
// sentence.
void frmPrint::ToldHowFarItGot(bool toPrinter, qint64 done, qint64 total, const QString& rest) {
    const QLocale locale;
    QString text;
    if (total > 0) {
        text = (toPrinter ? tr("Printing was stopped after %1 of the %2 pages. The pages printed "
                               "are whole.")
                          : tr("The preview was stopped after %1 of the %2 pages. The pages "
                               "printed are whole."))
                   .arg(locale.toString(done), locale.toString(total));
    } else if (done == 1) {
        text = toPrinter ? tr("Printing was stopped after 1 page. The pages printed are whole.")
                         : tr("The preview was stopped after 1 page. The pages printed are whole.");
    } else {
        text =
            (toPrinter ? tr("Printing was stopped after %1 pages. The pages printed are whole.")
                       : tr("The preview was stopped after %1 pages. The pages printed are whole."))
                .arg(locale.toString(done));
    }
    if (!rest.isEmpty()) {
        text = tr("%1 %2", "a message, then a sentence that follows it").arg(text, rest);
    }
    app_.NormalCursor();
    app_.Prompts.Ask(text, tr("Printing stopped"), Buttons::Ok, Icon::Information);
}

// Leaves the normal cursor on; a caller that goes on working sets the busy one again, as
// EndDocument does.
void frmPrint::SayReportDidNotPrint(const QString& why) {
    app_.NormalCursor();
    app_.Prompts.Ask(tr("The report did not print.\r\n\r\nError: %1").arg(why),
                     tr("Report did not print"), Buttons::Ok, Icon::Exclamation);
}

// ---- records per page and titles ----

namespace {

// Indexed by the planner size, so the order must match: ClassicSize is 1. The names are only
// marked here and are translated where they are used.
const char* const SizeNames[] = {
    QT_TRANSLATE_NOOP("frmPrint", "Large"), QT_TRANSLATE_NOOP("frmPrint", "Classic"),
    QT_TRANSLATE_NOOP("frmPrint", "Compact"), QT_TRANSLATE_NOOP("frmPrint", "Mini")};

QString KindName(int type, const QString& printTable) {
    const bool business = printTable == QLatin1String("Business");
    switch (type) {
    case Addresses:
        return business ? QCoreApplication::translate("frmPrint", "Business Addresses")
                        : QCoreApplication::translate("frmPrint", "Addresses");
    case Birthdays:
        return QCoreApplication::translate("frmPrint", "Birthdays");
    case PlannerPages:
        return QCoreApplication::translate("frmPrint", "Planner Pages");
    case LinedPages:
        return QCoreApplication::translate("frmPrint", "Lined Pages");
    case MiscInformation:
        return QCoreApplication::translate("frmPrint", "Misc Information");
    case Labels:
        return business ? QCoreApplication::translate("frmPrint", "Business Labels")
                        : QCoreApplication::translate("frmPrint", "Labels");
    default:
        return QString();
    }
}

} // namespace

// Reads the row count from the template itself, which is loaded on each call. 0 means that the
// count is not known, because the size is out of range or the template is not listed or does not
// load; callers then set no limit.
int frmPrint::PageHolds(const QString& kind) {
    const int size = SelectedPlanner();
    if (size < 0 || size >= PlannerCount) {
        return 0;
    }
    const bool birthdays = kind == QLatin1String("Birthday");
    // Birthdays are measured on the Person template, whatever table is chosen. The left page
    // stands for both sides, and the flag for a side letter is set only for Classic and for size
    // 3, Mini in SizeNames.
    const QString name =
        ComposeReportName(birthdays ? Birthdays : Addresses, size,
                          birthdays ? QStringLiteral("Person") : PrintTable(),
                          BatchSideLetter(size == ClassicSize || size == 3, true, size),
                          !birthdays && chkPrintBothAddressFields->isChecked());
    const QString file = CatalogueFile(name);
    engine::Template t;
    if (file.isEmpty() || !engine::LoadTemplate(QDir(app_.SystemDir).filePath(file), &t, nullptr)) {
        return 0;
    }
    return engine::RowsPerPage(t);
}

// The smaller of what the user asks for and what the page holds: 12 asked on a page for 8 gives 8,
// and 12 stays 12 if PageHolds gives 0. A box that is unreadable or below 1 falls back on the
// default, itself raised to at least 1.
int frmPrint::RecordsPerPage(const QString& kind) {
    const QLineEdit* box =
        kind == QLatin1String("Birthday") ? txtNumberOfBirthdayRecords : txtNumberOfAddressRecords;
    qint32 limit = 0;
    if (ToWhole32(box->text(), 1, &limit) != WholeResult::Ok || limit < 1) {
        limit = std::max<qint32>(1, DefaultRecordsPerPage(kind));
    }
    const int holds = PageHolds(kind);
    return holds > 0 ? std::min<int>(limit, holds) : limit;
}

void frmPrint::ShowRecordsPerPageNote() {
    if (!lblRecordsPerPageNote) {
        return;
    }
    const int size = SelectedPlanner();
    QStringList notes;
    // what: the note with %1 for the planner size and %2 for the rows the page holds
    auto note = [&](const QString& kind, const QLineEdit* box, const QString& what) {
        qint32 asked = 0;
        if (size < 0 || ToWhole32(box->text(), 1, &asked) != WholeResult::Ok) {
            return;
        }
        const int holds = PageHolds(kind);
        // PageHolds gives 0 for a size out of range, so testing holds first keeps such a size away
        // from SizeNames. The number fills both %2 places: with 6 rows, a Compact page holds 6
        // addresses and 6 are printed.
        if (holds > 0 && asked > holds) {
            notes << what.arg(tr(SizeNames[size]), QString::number(holds));
        }
    };
    note(QStringLiteral("Address"), txtNumberOfAddressRecords,
         chkPrintBothAddressFields->isChecked()
             ? tr("A %1 page holds %2 addresses with both address lines: %2 are printed to a "
                  "page.")
             : tr("A %1 page holds %2 addresses: %2 are printed to a page."));
    if (PrintTable() == QLatin1String("Person")) {
        note(QStringLiteral("Birthday"), txtNumberOfBirthdayRecords,
             tr("A %1 page holds %2 birthdays: %2 are printed to a page."));
    }
    // Without notes the text is empty, which clears an earlier note.
    lblRecordsPerPageNote->setText(notes.join(QLatin1Char('\n')));
}

namespace {

// "Addresses A/B to X/Y/Z", or with one group "Addresses C/D".
QString WithGroups(const QString& title, const QString& firstGroup, const QString& lastGroup) {
    if (firstGroup.isEmpty()) {
        return title;
    }
    if (lastGroup == firstGroup) {
        // Both texts go into one arg call, so a percent sign in the first is not taken for the
        // place of the second.
        return QCoreApplication::translate("frmPrint", "%1 %2", "a report and its group")
            .arg(title, firstGroup);
    }
    return QCoreApplication::translate("frmPrint", "%1 %2 to %3",
                                       "a report, its first group and its last")
        .arg(title, firstGroup, lastGroup);
}

} // namespace

// The batch box matters only for labels, whose title then runs from the first to the last of
// LetterGroups. Otherwise addresses, birthdays and labels name the group chosen in cboPrint, and
// the remaining kinds stand alone.
QString frmPrint::ReportJobTitle() const {
    const int type = SelectedReportType();
    const QString title = KindName(type, PrintTable());
    const bool batch = chkBatchReport->isChecked() && chkBatchReport->isEnabled();
    if (type == Labels && batch) {
        return WithGroups(title, LetterGroups().first(), LetterGroups().last());
    }
    if (type == Addresses || type == Birthdays || type == Labels) {
        return tr("%1 %2", "a report and its group").arg(title, cboPrint->currentText());
    }
    return title;
}

// Gives, for instance, "Addresses A/B to C/D, pass 1 of 2"; an empty first group leaves the groups
// out.
QString frmPrint::BatchPassTitle(const QString& firstGroup, const QString& lastGroup, int pass,
                                 int passes) const {
    return tr("%1, pass %2 of %3", "a report with its groups, the pass, the passes")
        .arg(WithGroups(KindName(SelectedReportType(), PrintTable()), firstGroup, lastGroup),
             QString::number(pass), QString::number(passes));
}

QString frmPrint::WholeSheetsTitle(const QString& firstGroup, const QString& lastGroup,
                                   const QString& sides) const {
    return tr("%1, %2", "a report with its groups, the sides of the sheets")
        .arg(WithGroups(KindName(SelectedReportType(), PrintTable()), firstGroup, lastGroup),
             sides);
}
