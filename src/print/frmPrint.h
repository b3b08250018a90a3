#pragma once

#include "print/PrintRules.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPointF;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmLabels;

namespace zuk {
class AppFrame;
class PrinterSetup;
class Progress;
class Recordset;
class BatchPageWriter;
struct BatchPage;
struct BatchPass;
struct Error;
} // namespace zuk

// The printing options: every report is chosen and started here. Report production reads
// the controls and properties of this screen as its parameters.
class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(zuk::AppFrame& app, QWidget* parent = nullptr);
    ~frmPrint() override;

    // The load sequence, run once before the screen is shown.
    void Load();
    // Off for a run on settings that are thrown away afterwards (the print command's scratch
    // copy): every margin read falls back on the factory value of its key anyway.
    void SetWritesFactoryMargins(bool writes) { writesFactoryMargins_ = writes; }

    QFrame* pnlRecords = nullptr;
    std::array<QRadioButton*, 2> optRecords{};
    QTabWidget* tabReports = nullptr;

    // "Report Type" tab
    QGroupBox* fraReportType = nullptr;
    std::array<QRadioButton*, 7> optReportType{};
    QGroupBox* fraFilter = nullptr;
    QComboBox* cboPrint = nullptr;
    QCheckBox* chkBatchReport = nullptr;
    QCheckBox* chkPrintBothAddressFields = nullptr;
    QGroupBox* fraDefaultMargins = nullptr;
    std::array<QRadioButton*, 2> optSideOfPage{};

    // "Day Planner Size" tab
    QGroupBox* fraPlannerSize = nullptr;
    std::array<QRadioButton*, 4> optPlannerType{};
    QLabel* lblNumberOfAddressRecords = nullptr;
    QLineEdit* txtNumberOfAddressRecords = nullptr;
    QLabel* lblNumberOfBirthdayRecords = nullptr;
    QLineEdit* txtNumberOfBirthdayRecords = nullptr;
    // Says so when a page holds fewer records than a box asks for; empty otherwise.
    QLabel* lblRecordsPerPageNote = nullptr;
    QCheckBox* chkCropMarks = nullptr;
    // A batch printed as whole sheets: every page of a side of a sheet at once, instead of a
    // pass through the printer for each place on the sheet.
    QCheckBox* chkWholeSheets = nullptr;

    // "Page Settings" tab: the margin editor
    QGroupBox* fraSetMargins = nullptr;
    std::array<QRadioButton*, 2> optPageSide{};
    QFrame* linSeparator = nullptr;
    QFrame* pnlMargins = nullptr;
    QLabel* lblLeftMargin = nullptr;
    QLineEdit* txtLeftMargin = nullptr;
    QLabel* lblTopMargin = nullptr;
    QLineEdit* txtTopMargin = nullptr;
    QLabel* lblRightMargin = nullptr;
    QLineEdit* txtRightMargin = nullptr;
    QLabel* lblBottomMargin = nullptr;
    QLineEdit* txtBottomMargin = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QCheckBox* chkLabelMargins = nullptr;
    QCheckBox* chkMeasurement = nullptr;
    QLabel* lblMarginNote = nullptr;
    // The printer correction: everything printed for the chosen printer moves by it.
    QGroupBox* fraPrinterCorrection = nullptr;
    QLabel* lblCorrectionPrinter = nullptr;
    QLabel* lblShiftRight = nullptr;
    QLineEdit* txtShiftRight = nullptr;
    QLabel* lblShiftDown = nullptr;
    QLineEdit* txtShiftDown = nullptr;
    QComboBox* cboShiftUnit = nullptr; // millimetres, inches
    QPushButton* cmdCalibrationPage = nullptr;

    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrintHelp = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrinterSetup = nullptr;

    // The button groups of the option arrays; ids are the indexes.
    QButtonGroup* optRecordsGroup = nullptr;
    QButtonGroup* optReportTypeGroup = nullptr;
    QButtonGroup* optSideOfPageGroup = nullptr;
    QButtonGroup* optPlannerTypeGroup = nullptr;
    QButtonGroup* optPageSideGroup = nullptr;

    // Properties shared with report production
    QString PrintTable() const { return printTable_; }
    void SetPrintTable(const QString& table) { printTable_ = table; }
    QString ReportFile() const { return reportFile_; }
    void SetReportFile(const QString& file) { reportFile_ = file; }
    QString ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const QString& title) { reportTitle_ = title; }
    qint32 JobLeftMargin() const { return jobMargins_[0]; }
    void SetJobLeftMargin(qint32 twips) { jobMargins_[0] = twips; }
    qint32 JobRightMargin() const { return jobMargins_[1]; }
    void SetJobRightMargin(qint32 twips) { jobMargins_[1] = twips; }
    qint32 JobTopMargin() const { return jobMargins_[2]; }
    void SetJobTopMargin(qint32 twips) { jobMargins_[2] = twips; }
    qint32 JobBottomMargin() const { return jobMargins_[3]; }
    void SetJobBottomMargin(qint32 twips) { jobMargins_[3] = twips; }
    bool LabelsCancelled() const { return labelsCancelled_; }
    void SetLabelsCancelled(bool cancelled) { labelsCancelled_ = cancelled; }

    // Every print job started from this screen since it opened, first opened first.
    std::vector<qint16> OpenJobs;
    int OpenJobCount = 0;

    // Rules of the controls (they run for changes made by code too)
    void optRecords_Click(int index);
    void optReportType_Click(int index);
    void chkBatchReport_Click();
    void chkPrintBothAddressFields_Click();
    void optSideOfPage_Click(int index);
    void optPlannerType_Click(int index);
    void txtNumberOfAddressRecords_Change();
    void txtNumberOfBirthdayRecords_Change();
    void chkCropMarks_Click();
    void chkWholeSheets_Click();
    void optPageSide_Click(int index);
    void chkMeasurement_Click();
    void chkLabelMargins_Click();
    void cmdDefaults_Click();
    void txtShiftRight_Change();
    void txtShiftDown_Change();
    void cboShiftUnit_Click();
    // Prints the calibration page of the chosen paper, with the printer's correction.
    void cmdCalibrationPage_Click();
    // The chosen printer's correction in the boxes, in the chosen unit.
    void ShowPrinterCorrection();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdPrintHelp_Click();
    void cmdClose_Click();
    // Printer and paper through the print dialog, stored in "Print Settings" for the engine.
    void cmdPrinterSetup_Click();
    void SetPrinterSetup(zuk::PrinterSetup* setup) { printerSetup_ = setup; }
    // Hands the stored printer, paper and PDF folder to the report engine.
    void ApplyOutputSettings();

    // Report production
    // Sets ReportFile and ReportTitle from the choices; may ask the trim-lines question.
    void SelectReportTemplate(bool batch, bool withSideLetter = false, bool leftPage = true);
    // Runs one report to the printer or a preview window, for the "Left" or "Right" side; a
    // blank job prints one empty sheet instead of the report. False when the engine failed (the
    // box has been shown) or no job ran.
    bool RunPrintJob(bool toPrinter, const QString& side, bool blank = false);
    QString GetEngineErrorText(qint16 job);
    // The report data of the selected type, before a single report runs; true when printing
    // may go on. Filled in by the work-table writers.
    bool PrepareReportData();

    // Print and Preview: labels, a batch of all pages, or a single page
    void PrintOrPreview(bool toPrinter);
    // Prepares the label rows, asking whether to pick records; ok is true when the label
    // report may run. Restores the normal cursor whenever ok is false.
    void AskLabelSelection(bool& ok);
    // all: every eligible record into the label work table; otherwise listed on frmLabels.
    // found is true when there was an eligible record and the work was done.
    void LoadLabelRecords(bool all, bool& found);
    // The IDs of the entries of frmLabels' list, one element more than entries.
    std::vector<qint32> LabelIds{0};
    qint32 LabelIdCount = 0;
    // The label selection screen between LoadLabelRecords and its OK or Cancel, else null.
    frmLabels* LabelScreen() const { return labelScreen_; }
    // Every letter group or month, cut into pages and printed in passes with refeed prompts.
    // False when not every page went to its job: cancelled at a refeed, or stopped by an error
    // (already shown).
    bool PrintAllPages(bool toPrinter);
    // One group's records (or its stand-alone row) into the batch table; clear empties it
    // first. key is the letter group, or the month index as text; month the month name.
    void AddBatchGroupRows(zuk::Recordset& first, zuk::Recordset& second, bool clear,
                           const QString& key, const QString& month);
    // The batch table's pages through their jobs; false as for PrintAllPages.
    bool PrintBatchPages(bool toPrinter);
    // The passes' pages as whole sheets: the fronts, then the backs once the user has turned
    // the sheets over, or both at once where the output prints both sides (a preview, a PDF
    // folder, a printer that can). passTemplates are the report files of the passes 1 to 4.
    bool PrintWholeSheets(bool toPrinter, zuk::BatchPageWriter& writer,
                          const std::vector<zuk::BatchPage>& pages,
                          const std::vector<zuk::BatchPass>& passes,
                          const std::array<QString, 4>& passTemplates,
                          const std::function<QString(int)>& groupOf);

    // Procedures
    void FillPrintList();
    // Applies the saved choices; stops at the first stored value that cannot be applied and
    // returns false with it in *error.
    bool LoadPrintSettings(zuk::Error* error);
    // Default records per page of "Address" or "Birthday" for the selected planner size.
    qint16 DefaultRecordsPerPage(const QString& kind) const;
    // The records a batch page of "Address" or "Birthday" holds with the present choices (its
    // template on the first pass); 0 when it has no fixed count.
    int PageHolds(const QString& kind);
    // The records a batch puts on a page: the box's whole number, but no more than a page
    // holds, as lblRecordsPerPageNote tells.
    int RecordsPerPage(const QString& kind);
    void ShowRecordsPerPageNote();
    // The report's name for the printer's queue and the PDF: "Addresses C/D", "Labels A/B to
    // X/Y/Z"; with firstGroup, lastGroup and a pass, the batch pass: "Addresses A/B to X/Y/Z,
    // pass 2 of 4".
    QString ReportJobTitle() const;
    QString BatchPassTitle(const QString& firstGroup, const QString& lastGroup, int pass,
                           int passes) const;
    // Prints the page table as the batch's page (a blank sheet without a page), counts a page
    // printed, then empties the table; false when the job or the emptying failed.
    bool RunBatchPageJob(bool toPrinter, const QString& side, const zuk::BatchPage* page,
                         const QString& pageTable, std::vector<zuk::BatchPage>* printed);
    // A batch printed whole: "Addresses A/B to X/Y/Z, fronts" (or "backs", "both sides").
    QString WholeSheetsTitle(const QString& firstGroup, const QString& lastGroup,
                             const QString& sides) const;
    QString PlannerKeyPrefix() const;
    qint32 GetDefaultMargin(const QString& sideWord, const QString& edgeWord);
    void WriteDefaultMargins();
    void LoadJobMargins(int side);
    void ShowMarginSide(int side);
    void SaveMarginBox(QLineEdit* box, int edge);

    // The margin boxes by edge: left, right, top, bottom.
    std::array<QLineEdit*, 4> MarginBoxes() const;
    QString LastMarginText(int edge) const { return lastMarginText_[size_t(edge)]; }
    bool ListHoldsMonths() const { return listHoldsMonths_; }

    // Escape and the window manager's close go the way of Close.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildReportTypeTab(QWidget* page);
    void BuildPlannerSizeTab(QWidget* page);
    void BuildPageSettingsTab(QWidget* page);
    QGroupBox* BuildCorrectionFrame(QWidget* page);
    void ShiftBoxChange(QLineEdit* box, bool down);
    // The chosen printer's correction, in millimetres to the right and down.
    QPointF PrinterCorrection() const;
    void ConnectRules();
    void ApplySideRule(zuk::SideRule rule);
    // The side's job margins, as RunPrintJob gives them to a job (it stores "Page Side").
    void LoadSideMargins(const QString& side);
    // Whether the report of ReportFile fits the paper on the side, with the side's margins;
    // shows why when not.
    bool ReportFits(const QString& side);
    // Print and Preview's progress, and the document of a printed report.
    void BeginOutput(bool toPrinter, const QString& title, const QString& label, qint64 total = 0);
    // False when the document could not be written (the box has been shown).
    bool EndOutput(bool toPrinter);
    void StartProgress(const QString& label, qint64 total);
    void StopProgress();
    // A printed report's document: the jobs until EndDocument come out as one.
    void BeginDocument(bool toPrinter, const QString& title, bool bothSides = false);
    bool EndDocument(bool toPrinter);
    // Tells how far the work got when Cancel stopped it: the progress's count, or the one given.
    void ToldHowFarItGot(bool toPrinter);
    void ToldHowFarItGot(bool toPrinter, qint64 done, qint64 total, const QString& rest);
    // The box that says the report did not print, and why.
    void SayReportDidNotPrint(const QString& why);
    bool Cancelled() const;
    void RecordsPerPageChange(QLineEdit* box, const QString& kind);

    QString PrintSetting(const QString& key, const QString& defaultValue) const;
    void SavePrintSetting(const QString& key, const QString& value);
    // A margin of "Print Settings", the "Defaults" value standing in for a missing one; 0
    // after the error box when it does not read as a whole 32-bit number.
    qint32 ReadMargin(const QString& key);
    int SelectedPlanner() const;
    int SelectedReportType() const;
    int SelectedMarginSide() const;

    // The report engine and its jobs: filled in once the engine exists.
    void OpenReportEngine();
    void ClosePrintJobs();
    void CloseReportEngine();
    void Unload();

    zuk::AppFrame& app_;
    zuk::PrinterSetup* printerSetup_;
    QString printTable_;
    QString reportFile_;
    QString reportTitle_;
    std::array<qint32, 4> jobMargins_{};
    bool labelsCancelled_ = false;
    bool listHoldsMonths_ = true;
    std::array<QString, 4> lastMarginText_;
    bool unloaded_ = false;
    bool writesFactoryMargins_ = true;
    frmLabels* labelScreen_ = nullptr;
    std::unique_ptr<zuk::Progress> progress_;
    QString reportedError_; // the last engine failure shown during an output
    QString pageName_;      // the name the next job gives its page in a preview's warnings
    std::array<QString, 2> lastShiftText_; // the correction boxes' last accepted texts
    bool showingCorrection_ = false;
};
