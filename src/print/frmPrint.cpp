// The printing options screen: its controls, load and unload, and the rules of the report
// choices. The margin editor is in frmPrintMargins.cpp.
#include "print/frmPrint.h"

#include "app/AppFrame.h"
#include "print/PrinterSetup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace zuk;

namespace {

// Returns the widget it was given, with its own type, so that a control can be created, named and
// assigned in one expression.
template <typename T> T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Fills the array with radio buttons whose group id is their index. The rest of the screen relies
// on this: checkedId() and the index passed to a rule are used directly as a ReportType, a planner
// index or a side. The captions arrive untranslated, marked with QT_TRANSLATE_NOOP, and are
// translated here in the context "frmPrint".
template <size_t N>
QButtonGroup* MakeOptions(std::array<QRadioButton*, N>& options, const char* name,
                          const std::array<const char*, N>& captions, QWidget* parent) {
    auto* group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(name) + QStringLiteral("Group"));
    for (size_t i = 0; i < N; ++i) {
        options[i] =
            Named(new QRadioButton(QCoreApplication::translate("frmPrint", captions[i]), parent),
                  QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        group->addButton(options[i], int(i));
    }
    return group;
}

// Selects an option from code; its rule runs when the selection changes. False when it was
// selected already.
template <size_t N> bool Select(const std::array<QRadioButton*, N>& options, int index) {
    // The index is not checked, so it has to be within the array. A caller that needs the rule to
    // run in any case must call it itself when this returns false, because a button that is
    // already checked emits no toggle.
    QRadioButton* option = options[size_t(index)];
    if (option->isChecked()) {
        return false;
    }
    option->setChecked(true);
    return true;
}

// Plain decimal text of any length, so 12 gives "12"; it is the form in which numbers go into the
// settings and boxes.
QString Digit(int value) {
    return QString::number(value);
}

} // namespace

// Builds the controls and their starting state; the stored settings come in later with Load. The
// starting selections are made before ConnectRules, so no rule runs, and nothing is saved, while
// controls are still missing.
frmPrint::frmPrint(AppFrame& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app),
      printerSetup_(&DialogPrinterSetup::Instance()) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(tr("Printing Options"));

    pnlRecords = Named(new QFrame(this), QStringLiteral("pnlRecords"));
    pnlRecords->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    optRecordsGroup = MakeOptions(optRecords, "optRecords",
                                  {QT_TRANSLATE_NOOP("frmPrint", "Pers&onal Records"),
                                   QT_TRANSLATE_NOOP("frmPrint", "B&usiness Records")},
                                  pnlRecords);
    auto* records = new QHBoxLayout(pnlRecords);
    records->setContentsMargins(12, 6, 12, 6);
    records->addWidget(optRecords[0]);
    records->addSpacing(24);
    records->addWidget(optRecords[1]);
    records->addStretch(1);
    optRecords[0]->setChecked(true);

    tabReports = Named(new QTabWidget(this), QStringLiteral("tabReports"));
    auto* reportPage = new QWidget;
    auto* plannerPage = new QWidget;
    auto* settingsPage = new QWidget;
    BuildReportTypeTab(reportPage);
    BuildPlannerSizeTab(plannerPage);
    BuildPageSettingsTab(settingsPage);
    tabReports->addTab(reportPage, tr("&Report Type"));
    tabReports->addTab(plannerPage, tr("Day Planner Si&ze"));
    tabReports->addTab(settingsPage, tr("Page &Settings"));
    tabReports->setCurrentIndex(1);

    cmdPrint = Named(new QPushButton(tr("&Print"), this), QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdPreview = Named(new QPushButton(tr("Pre&view"), this), QStringLiteral("cmdPreview"));
    cmdPrintHelp = Named(new QPushButton(tr("&Help"), this), QStringLiteral("cmdPrintHelp"));
    cmdClose = Named(new QPushButton(tr("&Close"), this), QStringLiteral("cmdClose"));
    cmdPrinterSetup =
        Named(new QPushButton(tr("Printer S&etup..."), this), QStringLiteral("cmdPrinterSetup"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // With autoDefault off a button does not become the default by taking the focus, so Enter
    // stays with Print.
    for (QPushButton* button : {cmdPrint, cmdPreview, cmdPrintHelp, cmdClose, cmdPrinterSetup}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    cmdPrint->setDefault(true);

    auto* layout = new QVBoxLayout(ScrollingPage(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(pnlRecords);
    layout->addWidget(tabReports);
    layout->addLayout(buttons);

    // Has to follow the building of the tabs and their addTab calls: findChildren finds the boxes
    // on a page only once the page belongs to this window. A box created later would not select
    // its text on focus.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }
    // Comes last because the rules reach across tabs; a planner size, for instance, fills the
    // record boxes and the margin boxes.
    ConnectRules();
}

// Covers a screen that is destroyed without having been closed; after cmdClose_Click the flag in
// Unload makes this call do nothing.
frmPrint::~frmPrint() {
    Unload();
}

void frmPrint::BuildReportTypeTab(QWidget* page) {
    fraReportType = Named(new QGroupBox(tr("Report Type"), page), QStringLiteral("fraReportType"));
    optReportTypeGroup = MakeOptions(
        optReportType, "optReportType",
        {QT_TRANSLATE_NOOP("frmPrint", "&Addresses"), QT_TRANSLATE_NOOP("frmPrint", "Birthda&ys"),
         QT_TRANSLATE_NOOP("frmPrint", "Planner Pa&ges"),
         QT_TRANSLATE_NOOP("frmPrint", "&Lined Pages"),
         QT_TRANSLATE_NOOP("frmPrint", "Misc Informatio&n"),
         QT_TRANSLATE_NOOP("frmPrint", "La&bels"), QT_TRANSLATE_NOOP("frmPrint", "Cal&endar")},
        fraReportType);
    auto* types = new QVBoxLayout(fraReportType);
    for (QRadioButton* option : optReportType) {
        types->addWidget(option);
    }
    types->addStretch(1);
    // Addresses is the starting type that Load builds on: its list is filled there, and a stored
    // type of Addresses then needs no rule run.
    optReportType[Addresses]->setChecked(true);
    // Calendar has no report name, so it is shown but cannot be picked.
    optReportType[Calendar]->setEnabled(false);

    fraFilter = Named(new QGroupBox(tr("Report Filter"), page), QStringLiteral("fraFilter"));
    cboPrint = Named(new QComboBox(fraFilter), QStringLiteral("cboPrint"));
    cboPrint->setEditable(false);
    cboPrint->setMinimumContentsLength(10);
    chkBatchReport =
        Named(new QCheckBox(tr("Print All Pages"), fraFilter), QStringLiteral("chkBatchReport"));
    chkPrintBothAddressFields = Named(new QCheckBox(tr("Use Both Addr Fields"), fraFilter),
                                      QStringLiteral("chkPrintBothAddressFields"));
    auto* filter = new QVBoxLayout(fraFilter);
    filter->addWidget(cboPrint);
    filter->addWidget(chkBatchReport);
    filter->addWidget(chkPrintBothAddressFields);

    fraDefaultMargins = Named(new QGroupBox(tr("Side of page to print on"), page),
                              QStringLiteral("fraDefaultMargins"));
    optSideOfPageGroup = MakeOptions(
        optSideOfPage, "optSideOfPage",
        {QT_TRANSLATE_NOOP("frmPrint", "Le&ft side"), QT_TRANSLATE_NOOP("frmPrint", "R&ight side")},
        fraDefaultMargins);
    auto* side = new QHBoxLayout(fraDefaultMargins);
    side->addWidget(optSideOfPage[0]);
    side->addWidget(optSideOfPage[1]);
    optSideOfPage[0]->setChecked(true);

    auto* right = new QVBoxLayout;
    right->addWidget(fraFilter);
    right->addWidget(fraDefaultMargins);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(fraReportType);
    layout->addLayout(right);
}

void frmPrint::BuildPlannerSizeTab(QWidget* page) {
    fraPlannerSize =
        Named(new QGroupBox(tr("Day Planner Size"), page), QStringLiteral("fraPlannerSize"));
    optPlannerTypeGroup = MakeOptions(
        optPlannerType, "optPlannerType",
        {QT_TRANSLATE_NOOP("frmPrint", "&1:  Large"), QT_TRANSLATE_NOOP("frmPrint", "&2:  Classic"),
         QT_TRANSLATE_NOOP("frmPrint", "&3:  Compact"), QT_TRANSLATE_NOOP("frmPrint", "&4:  Mini")},
        fraPlannerSize);
    auto* sizes = new QVBoxLayout(fraPlannerSize);
    for (QRadioButton* option : optPlannerType) {
        sizes->addWidget(option);
    }
    // A starting selection, not the default of the setting: LoadPrintSettings falls back to index
    // 1, Classic. When the stored size is 2, no toggle follows, which is why that method runs the
    // rule itself.
    optPlannerType[2]->setChecked(true);

    lblNumberOfAddressRecords = Named(new QLabel(tr("Number of Address Records per page:"), page),
                                      QStringLiteral("lblNumberOfAddressRecords"));
    txtNumberOfAddressRecords =
        Named(new QLineEdit(page), QStringLiteral("txtNumberOfAddressRecords"));
    lblNumberOfBirthdayRecords = Named(new QLabel(tr("Number of Birthday Records per page:"), page),
                                       QStringLiteral("lblNumberOfBirthdayRecords"));
    txtNumberOfBirthdayRecords =
        Named(new QLineEdit(page), QStringLiteral("txtNumberOfBirthdayRecords"));
    // With a buddy, the mnemonic of a label moves the focus to its box; the records labels carry
    // none, but the link also ties label and box together for accessibility tools.
    lblNumberOfAddressRecords->setBuddy(txtNumberOfAddressRecords);
    lblNumberOfBirthdayRecords->setBuddy(txtNumberOfBirthdayRecords);
    for (QLineEdit* box : {txtNumberOfAddressRecords, txtNumberOfBirthdayRecords}) {
        box->setMaximumWidth(60);
    }
    lblRecordsPerPageNote = Named(new QLabel(page), QStringLiteral("lblRecordsPerPageNote"));
    lblRecordsPerPageNote->setWordWrap(true);
    lblRecordsPerPageNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for both notes from the start: the screen keeps its size when one appears.
    lblRecordsPerPageNote->setMinimumHeight(2 * lblRecordsPerPageNote->fontMetrics().lineSpacing());
    chkCropMarks = Named(new QCheckBox(tr("Crop &marks at the planner page's corners"), page),
                         QStringLiteral("chkCropMarks"));
    chkCropMarks->setToolTip(
        tr("Short marks outside the corners of each planner page, to cut the page to size"));
    chkWholeSheets = Named(new QCheckBox(tr("&Whole sheets: all pages of a side at once"), page),
                           QStringLiteral("chkWholeSheets"));
    chkWholeSheets->setToolTip(
        tr("Print All Pages prints the fronts of the sheets, then their backs (both "
           "in one job where the printer prints both sides), instead of one pass "
           "through the printer for each place on the sheet"));

    auto* counts = new QGridLayout;
    counts->addWidget(lblNumberOfAddressRecords, 0, 0);
    counts->addWidget(txtNumberOfAddressRecords, 0, 1);
    counts->addWidget(lblNumberOfBirthdayRecords, 1, 0);
    counts->addWidget(txtNumberOfBirthdayRecords, 1, 1);
    counts->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraPlannerSize);
    layout->addLayout(counts);
    layout->addWidget(chkCropMarks);
    layout->addWidget(chkWholeSheets);
    layout->addWidget(lblRecordsPerPageNote);
    layout->addStretch(1);
}

void frmPrint::BuildPageSettingsTab(QWidget* page) {
    fraSetMargins = Named(new QGroupBox(tr("Margins"), page), QStringLiteral("fraSetMargins"));
    optPageSideGroup = MakeOptions(optPageSide, "optPageSide",
                                   {QT_TRANSLATE_NOOP("frmPrint", "Lef&t side of page"),
                                    QT_TRANSLATE_NOOP("frmPrint", "Right si&de of page")},
                                   fraSetMargins);
    optPageSide[0]->setChecked(true);
    linSeparator = Named(new QFrame(fraSetMargins), QStringLiteral("linSeparator"));
    linSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    pnlMargins = Named(new QFrame(fraSetMargins), QStringLiteral("pnlMargins"));
    pnlMargins->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // Takes the member pointers by reference and fills them, so each call creates one label and
    // box pair. The suffix gives both object names: "LeftMargin" makes "lblLeftMargin" and
    // "txtLeftMargin".
    auto box = [&](QLabel*& label, QLineEdit*& edit, const char* caption, const char* name) {
        const QString suffix = QString::fromLatin1(name);
        label = Named(new QLabel(QCoreApplication::translate("frmPrint", caption), pnlMargins),
                      QStringLiteral("lbl") + suffix);
        edit = Named(new QLineEdit(pnlMargins), QStringLiteral("txt") + suffix);
        edit->setMaximumWidth(80);
        label->setBuddy(edit);
    };
    box(lblLeftMargin, txtLeftMargin, QT_TRANSLATE_NOOP("frmPrint", "Left:"), "LeftMargin");
    box(lblTopMargin, txtTopMargin, QT_TRANSLATE_NOOP("frmPrint", "Top:"), "TopMargin");
    box(lblRightMargin, txtRightMargin, QT_TRANSLATE_NOOP("frmPrint", "Right:"), "RightMargin");
    box(lblBottomMargin, txtBottomMargin, QT_TRANSLATE_NOOP("frmPrint", "Bottom:"), "BottomMargin");
    cmdDefaults = Named(new QPushButton(tr("Use Default Settings"), pnlMargins),
                        QStringLiteral("cmdDefaults"));
    cmdDefaults->setAutoDefault(false);
    // Each label beside its box; the room to spare goes between the two pairs of a row.
    auto* grid = new QGridLayout(pnlMargins);
    grid->addWidget(lblLeftMargin, 0, 0);
    grid->addWidget(txtLeftMargin, 0, 1);
    grid->addWidget(lblTopMargin, 0, 3);
    grid->addWidget(txtTopMargin, 0, 4);
    grid->addWidget(lblRightMargin, 1, 0);
    grid->addWidget(txtRightMargin, 1, 1);
    grid->addWidget(lblBottomMargin, 1, 3);
    grid->addWidget(txtBottomMargin, 1, 4);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(2, 1);
    // Row 2, spanning all five columns, so the button is centred under both pairs and not under
    // the first one.
    grid->addWidget(cmdDefaults, 2, 0, 1, 5, Qt::AlignHCenter);

    chkLabelMargins =
        Named(new QCheckBox(tr("Labels"), fraSetMargins), QStringLiteral("chkLabelMargins"));
    chkMeasurement = Named(new QCheckBox(tr("Display in Inches"), fraSetMargins),
                           QStringLiteral("chkMeasurement"));
    lblMarginNote =
        Named(new QLabel(tr("(One inch = 1440)"), fraSetMargins), QStringLiteral("lblMarginNote"));
    QFont small = lblMarginNote->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblMarginNote->setFont(small);
    QPalette grey = lblMarginNote->palette();
    grey.setColor(QPalette::WindowText, Qt::darkGray);
    lblMarginNote->setPalette(grey);

    auto* sides = new QHBoxLayout;
    sides->addWidget(optPageSide[0]);
    sides->addWidget(optPageSide[1]);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkLabelMargins);
    checks->addWidget(chkMeasurement);
    checks->addStretch(1);
    checks->addWidget(lblMarginNote);
    auto* margins = new QVBoxLayout(fraSetMargins);
    margins->addLayout(sides);
    margins->addWidget(linSeparator);
    margins->addWidget(pnlMargins);
    margins->addLayout(checks);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraSetMargins);
    layout->addWidget(BuildCorrectionFrame(page));
    layout->addStretch(1);
}

// Connects to state changes (toggled, textChanged), not to clicks or typing, so a change made by
// code runs the same rule as one made by the user. The loading code depends on this to bring
// dependent controls into line. The price is that showing a stored value also runs the rule that
// saves it.
void frmPrint::ConnectRules() {
    // Changing a selection toggles two buttons, the one released and the one chosen. Passing on
    // just the checked one runs the rule once per change, with the new index.
    auto onSelect = [this](QButtonGroup* group, void (frmPrint::*rule)(int)) {
        connect(group, &QButtonGroup::idToggled, this, [this, rule](int id, bool checked) {
            if (checked) {
                (this->*rule)(id);
            }
        });
    };
    onSelect(optRecordsGroup, &frmPrint::optRecords_Click);
    onSelect(optReportTypeGroup, &frmPrint::optReportType_Click);
    onSelect(optSideOfPageGroup, &frmPrint::optSideOfPage_Click);
    onSelect(optPlannerTypeGroup, &frmPrint::optPlannerType_Click);
    onSelect(optPageSideGroup, &frmPrint::optPageSide_Click);

    connect(chkBatchReport, &QCheckBox::toggled, this, &frmPrint::chkBatchReport_Click);
    connect(chkPrintBothAddressFields, &QCheckBox::toggled, this,
            &frmPrint::chkPrintBothAddressFields_Click);
    connect(chkCropMarks, &QCheckBox::toggled, this, &frmPrint::chkCropMarks_Click);
    connect(chkWholeSheets, &QCheckBox::toggled, this, &frmPrint::chkWholeSheets_Click);
    connect(chkMeasurement, &QCheckBox::toggled, this, &frmPrint::chkMeasurement_Click);
    connect(chkLabelMargins, &QCheckBox::toggled, this, &frmPrint::chkLabelMargins_Click);
    connect(txtNumberOfAddressRecords, &QLineEdit::textChanged, this,
            &frmPrint::txtNumberOfAddressRecords_Change);
    connect(txtNumberOfBirthdayRecords, &QLineEdit::textChanged, this,
            &frmPrint::txtNumberOfBirthdayRecords_Change);
    // MarginBoxes has to give the boxes in the order of MarginEdge, since the loop index is handed
    // to SaveMarginBox as the edge.
    const std::array<QLineEdit*, 4> boxes = MarginBoxes();
    for (int edge = 0; edge < EdgeCount; ++edge) {
        QLineEdit* box = boxes[size_t(edge)];
        // The box and edge are captured by value; captured by reference, they would refer to loop
        // variables that are gone when the signal arrives.
        connect(box, &QLineEdit::textChanged, this,
                [this, box, edge] { SaveMarginBox(box, edge); });
    }

    connect(cmdDefaults, &QPushButton::clicked, this, &frmPrint::cmdDefaults_Click);
    connect(txtShiftRight, &QLineEdit::textChanged, this, &frmPrint::txtShiftRight_Change);
    connect(txtShiftDown, &QLineEdit::textChanged, this, &frmPrint::txtShiftDown_Change);
    // Tied to editingFinished, when Enter is pressed or the box loses the focus, so that a
    // half-typed number is not redrawn at each keystroke.
    connect(txtShiftRight, &QLineEdit::editingFinished, this, &frmPrint::ShowPrinterCorrection);
    connect(txtShiftDown, &QLineEdit::editingFinished, this, &frmPrint::ShowPrinterCorrection);
    connect(cboShiftUnit, &QComboBox::currentIndexChanged, this, &frmPrint::cboShiftUnit_Click);
    connect(cmdCalibrationPage, &QPushButton::clicked, this, &frmPrint::cmdCalibrationPage_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPrint::cmdPreview_Click);
    connect(cmdPrintHelp, &QPushButton::clicked, this, &frmPrint::cmdPrintHelp_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPrint::cmdClose_Click);
    connect(cmdPrinterSetup, &QPushButton::clicked, this, &frmPrint::cmdPrinterSetup_Click);
}

// Selects the whole text of a line edit when it takes the focus, so typing replaces the old value.
// It works for the boxes on which the constructor installed this filter.
bool frmPrint::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After a click the press would place the caret; select once it has.
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
                // A zero timer fires once the pending mouse press has been handled. With the box
                // as context object, the call is dropped if the box is destroyed first.
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
            } else {
                box->selectAll();
            }
        }
    }
    // The event is passed on, not consumed, so the box still handles its own focus change and
    // shows the caret.
    return QDialog::eventFilter(watched, e);
}

// ---- load and unload ----

void frmPrint::Load() {
    app_.BusyCursor();
    adjustSize();
    FitToScreen(this, true);
    AppFrame::CenterForm(this);
    setWindowIcon(app_.MainIcon);
    // The flag claims months although the list is empty, so that FillPrintList, with Addresses
    // selected, sees a change and fills in the letter groups instead of returning early.
    listHoldsMonths_ = true;
    labelsCancelled_ = false;
    FillPrintList();
    // Any table other than "Business" counts as personal records.
    const int kind = app_.CurrentTable == QLatin1String("Business") ? 1 : 0;
    // Personal records are selected from the constructor on, so for them no toggle comes and the
    // rule is run by hand; without it printTable_ would not be set here.
    if (!Select(optRecords, kind)) {
        optRecords_Click(kind);
    }
    OpenReportEngine();
    OpenJobs.clear();
    OpenJobCount = 0;
    if (writesFactoryMargins_) {
        WriteDefaultMargins();
    }
    Error error;
    // A bad setting is reported and the screen stays usable: what was read before it is in place,
    // and the controls after it keep the state they had.
    if (!LoadPrintSettings(&error)) {
        app_.ShowError(error);
    }
    ShowPrinterCorrection();
    app_.NormalCursor();
}

// Reads the stored choices in an order in which each one finds what its rule needs, and stops at
// the first that is not a number or not in range, with *error filled. Setting a control runs its
// rule, which saves the value again; SavePrintSetting skips that write when the stored text is the
// same.
bool frmPrint::LoadPrintSettings(Error* error) {
    auto parse = [&](const QString& key, const QString& text, int count, int* value) {
        switch (ReadChoice(text, count, value)) {
        case ChoiceResult::Ok:
            return true;
        case ChoiceResult::NotANumber:
            *error = Error(
                PrintError::TypeMismatch,
                tr("The print setting \"%1\" holds \"%2\", which is not a number.").arg(key, text));
            return false;
        case ChoiceResult::OutOfRange:
            break;
        }
        *error = Error(
            PrintError::OutOfRange,
            tr("The print setting \"%1\" holds %2, which is not one of its choices (0 to %3).")
                .arg(key, text, QString::number(count - 1)));
        // The message gives the highest valid index: a count of 2 reads "0 to 1", and the report
        // type, with a count of 6, "0 to 5".
        return false;
    };
    auto read = [&](const QString& key, int defaultValue, int count, int* value) {
        // A key that is not stored yields the default as text, so it goes through the same check
        // as a stored one.
        return parse(key, PrintSetting(key, Digit(defaultValue)), count, value);
    };
    // The margin side is read before the rules below show margins, since showing stores the
    // side shown and would overwrite it.
    const QString marginEdit = PrintSetting(QStringLiteral("Margin Edit"), Digit(0));
    int value = 0;
    // Read before the report type, because optReportType_Click looks at this box to decide whether
    // the list and the right side are available.
    if (!read(QStringLiteral("BatchReport"), 0, 2, &value)) {
        return false;
    }
    chkBatchReport->setChecked(value == 1);
    if (!read(QStringLiteral("BothAddressFields"), 0, 2, &value)) {
        return false;
    }
    chkPrintBothAddressFields->setChecked(value == 1);
    if (!read(QStringLiteral("Crop Marks"), 0, 2, &value)) {
        return false;
    }
    chkCropMarks->setChecked(value == 1);
    if (!read(QStringLiteral("Whole Sheets"), 0, 2, &value)) {
        return false;
    }
    chkWholeSheets->setChecked(value == 1);
    if (!read(QStringLiteral("Measurement"), 0, 2, &value)) {
        return false;
    }
    chkMeasurement->setChecked(value == 1);
    if (!read(QStringLiteral("UseLabelMargins"), 0, 2, &value)) {
        return false;
    }
    chkLabelMargins->setChecked(value == 1);
    // Calendar can never be chosen, so a stored 6 is no choice either.
    if (!read(QStringLiteral("Report Type"), 0, Calendar, &value)) {
        return false;
    }
    // Birthdays exist for personal records only and the option is disabled otherwise, so a stored
    // 1 becomes Addresses. This needs printTable_, which Load has set by now.
    if (printTable_ != QLatin1String("Person") && value == Birthdays) {
        value = Addresses;
    }
    // The result can be ignored: if Addresses was selected already, Load has filled its list and
    // the starting state of the controls suits it.
    Select(optReportType, value);
    if (!read(QStringLiteral("Page Side"), 0, 2, &value)) {
        return false;
    }
    // A side the rules made unavailable is not selected.
    Select(optSideOfPage, optSideOfPage[1]->isEnabled() ? value : 0);
    if (!read(QStringLiteral("Planner Type"), 1, PlannerCount, &value)) {
        return false;
    }
    // If the stored size is the one already selected, no toggle occurs, and the record counts and
    // margins would stay unfilled without this direct call.
    if (!Select(optPlannerType, value)) {
        optPlannerType_Click(value);
    }
    // Checks the text fetched at the start; reading the setting again here would give the side
    // that the rules above have stored meanwhile.
    if (!parse(QStringLiteral("Margin Edit"), marginEdit, 2, &value)) {
        return false;
    }
    // The right side may have been made unavailable by the settings applied above; the left side
    // is then edited instead.
    if (!optPageSide[1]->isEnabled()) {
        value = 0;
    }
    // An unchanged selection runs no rule, so the margins of that side are shown directly.
    if (!Select(optPageSide, value)) {
        ShowMarginSide(value);
    }
    if (!read(QStringLiteral("Shift Unit"), 0, 2, &value)) {
        return false;
    }
    cboShiftUnit->setCurrentIndex(value);
    return true;
}

// Closes the print jobs first and then the engine they were opened in. Both the Close button and
// the destructor come here, so the flag makes the second call harmless.
void frmPrint::Unload() {
    if (unloaded_) {
        return;
    }
    unloaded_ = true;
    ClosePrintJobs();
    CloseReportEngine();
}

// ---- settings ----

QString frmPrint::PrintSetting(const QString& key, const QString& defaultValue) const {
    return app_.Settings.GetSetting(app_.AppName, PrintSettingsSection, key, defaultValue);
}

void frmPrint::SavePrintSetting(const QString& key, const QString& value) {
    // A value the file holds already is not written again: a batch stores its side for
    // every job.
    const QString stored = PrintSetting(key, QString());
    // The null test tells a missing key from a stored empty text: Qt treats a null and an empty
    // string as equal, so without it an empty value would not be written for a new key.
    if (!stored.isNull() && stored == value) {
        return;
    }
    // A failed save is reported but not undone: the control keeps what the user chose, and just
    // the stored setting lags behind.
    if (!app_.Settings.SaveSetting(app_.AppName, PrintSettingsSection, key, value)) {
        app_.ShowError(Error(ErrorNumber::SettingsNotSaved,
                             tr("The print setting \"%1\" could not be saved in the settings "
                                "file '%2'. %3")
                                 .arg(key, app_.Settings.Path(), app_.Settings.LastError())));
    }
}

// The id is the planner index, or -1 when no button is checked, for which the rules in PrintRules
// give 0 records and an empty key prefix.
int frmPrint::SelectedPlanner() const {
    return optPlannerTypeGroup->checkedId();
}

int frmPrint::SelectedReportType() const {
    return optReportTypeGroup->checkedId();
}

// The side whose margins are being edited on the settings tab; it is separate from optSideOfPage,
// the side to print on.
int frmPrint::SelectedMarginSide() const {
    return optPageSide[0]->isChecked() ? 0 : 1;
}

// ---- rules of the report choices ----

void frmPrint::optRecords_Click(int index) {
    if (index == 0) {
        optReportType[Birthdays]->setEnabled(true);
        printTable_ = QStringLiteral("Person");
    } else {
        // Done before the option is disabled, as disabling a checked radio button does not uncheck
        // it and Birthdays would stay selected for business records.
        if (optReportType[Birthdays]->isChecked()) {
            Select(optReportType, Addresses);
        }
        optReportType[Birthdays]->setEnabled(false);
        printTable_ = QStringLiteral("Business");
    }
    ShowRecordsPerPageNote();
}

void frmPrint::ApplySideRule(SideRule rule) {
    switch (rule) {
    case SideRule::LeftOnly:
        // The left side is checked first, so the group never rests on a disabled button; if the
        // right side was selected, this also runs optSideOfPage_Click and loads the left margins.
        Select(optSideOfPage, 0);
        optSideOfPage[1]->setEnabled(false);
        break;
    case SideRule::RightAvailable:
        // Just lifts the lock. A user who was moved to the left side stays there until the right
        // side is picked again.
        optSideOfPage[1]->setEnabled(true);
        break;
    case SideRule::Unchanged:
        break;
    }
}

// Puts the filter controls and the side options in the state the type calls for, then refreshes
// the list and stores the type. The batch box is consulted because it disables the list for
// Addresses, Birthdays and Labels and holds them to the left side.
void frmPrint::optReportType_Click(int index) {
    const Availability a = ReportTypeAvailability(index, chkBatchReport->isChecked());
    // For a type with no entry of its own the defaults in the struct mean nothing, so they must
    // not be applied.
    if (a.changes) {
        fraFilter->setEnabled(a.filter);
        chkBatchReport->setEnabled(a.batch);
        cboPrint->setEnabled(a.list);
        chkPrintBothAddressFields->setEnabled(a.bothFields);
        ApplySideRule(a.side);
    }
    FillPrintList();
    SavePrintSetting(QStringLiteral("Report Type"), Digit(index));
}

// Stores the box and adjusts the list and the side. With Addresses selected, checking it disables
// the list and holds printing to the left side; unchecking it makes both available again.
void frmPrint::chkBatchReport_Click() {
    const bool checked = chkBatchReport->isChecked();
    SavePrintSetting(QStringLiteral("BatchReport"), Digit(checked ? 1 : 0));
    const Availability a = BatchAvailability(checked, SelectedReportType());
    if (a.changes) {
        cboPrint->setEnabled(a.list);
        ApplySideRule(a.side);
    }
}

// The note is refreshed as well, since the number of address lines bears on how many records a
// page holds.
void frmPrint::chkPrintBothAddressFields_Click() {
    SavePrintSetting(QStringLiteral("BothAddressFields"),
                     Digit(chkPrintBothAddressFields->isChecked() ? 1 : 0));
    ShowRecordsPerPageNote();
}

void frmPrint::chkCropMarks_Click() {
    SavePrintSetting(QStringLiteral("Crop Marks"), Digit(chkCropMarks->isChecked() ? 1 : 0));
}

void frmPrint::chkWholeSheets_Click() {
    SavePrintSetting(QStringLiteral("Whole Sheets"), Digit(chkWholeSheets->isChecked() ? 1 : 0));
}

// The margins used for a job depend on the side, so they are loaded again at each change of side.
void frmPrint::optSideOfPage_Click(int index) {
    LoadJobMargins(index);
}

// Supplies the selected planner size. The namespace has to be written out, because this member
// hides the free function of the same name and would otherwise be found first.
qint16 frmPrint::DefaultRecordsPerPage(const QString& kind) const {
    return zuk::DefaultRecordsPerPage(kind, SelectedPlanner());
}

// Shows the record counts and margins that belong to the chosen size. Classic, index 1, starts
// with 12 addresses and 50 birthdays unless other counts are stored.
void frmPrint::optPlannerType_Click(int index) {
    const QString address = Digit(zuk::DefaultRecordsPerPage(QStringLiteral("Address"), index));
    const QString birthday = Digit(zuk::DefaultRecordsPerPage(QStringLiteral("Birthday"), index));
    SavePrintSetting(QStringLiteral("Planner Type"), Digit(index));
    // Setting the text runs RecordsPerPageChange, which saves under the selected planner's key.
    // The new size is already the checked one by then, so the count does not land under the old
    // size. A stored count that is not acceptable is replaced by the default on the way.
    txtNumberOfAddressRecords->setText(
        PrintSetting(RecordsPerPageKey(QStringLiteral("Address"), index), address));
    txtNumberOfBirthdayRecords->setText(
        PrintSetting(RecordsPerPageKey(QStringLiteral("Birthday"), index), birthday));
    ShowMarginSide(SelectedMarginSide());
    ShowRecordsPerPageNote();
}

// Runs at each change of a record box. An unacceptable text, an empty one included, is replaced at
// once by the default: on Classic, "26" addresses turn back into 12. The limits are 25 for
// addresses and 99 for birthdays.
void frmPrint::RecordsPerPageChange(QLineEdit* box, const QString& kind) {
    if (!RecordsPerPageAccepted(box->text(), MaxRecordsPerPage(kind))) {
        // The nested run ends there, because the defaults of all four sizes are within the limits.
        // It saves the default, and the save below then finds the same value stored and writes
        // nothing.
        box->setText(Digit(DefaultRecordsPerPage(kind))); // runs this rule again
    }
    SavePrintSetting(RecordsPerPageKey(kind, SelectedPlanner()), box->text());
    ShowRecordsPerPageNote();
}

void frmPrint::txtNumberOfAddressRecords_Change() {
    RecordsPerPageChange(txtNumberOfAddressRecords, QStringLiteral("Address"));
}

void frmPrint::txtNumberOfBirthdayRecords_Change() {
    RecordsPerPageChange(txtNumberOfBirthdayRecords, QStringLiteral("Birthday"));
}

// Refills the list only when it has to change between letters and months, so going from Addresses
// to Labels keeps the chosen letter group. For the other types the entries stay and the selection
// returns to the first one.
void frmPrint::FillPrintList() {
    const int type = SelectedReportType();
    if (type == Addresses || type == Labels) {
        if (!listHoldsMonths_) {
            return;
        }
        listHoldsMonths_ = false;
        cboPrint->clear();
        cboPrint->addItems(LetterGroups());
    } else if (type == Birthdays) {
        if (listHoldsMonths_) {
            return;
        }
        listHoldsMonths_ = true;
        cboPrint->clear();
        cboPrint->addItems(MonthNames());
    }
    // After clear and addItems the selection is set explicitly, so that a refilled list starts at
    // its first entry, A/B or January.
    cboPrint->setCurrentIndex(0);
}

// ---- buttons ----

void frmPrint::cmdPrintHelp_Click() {
    // One help topic per tab, in tab order; moving or adding a tab means changing this list too.
    // The bounds test covers -1, which currentIndex gives when there is no current tab.
    static constexpr std::array<int, 3> contexts{12, 13, 14};
    const int tab = tabReports->currentIndex();
    if (tab >= 0 && tab < int(contexts.size())) {
        app_.ShowHelpTopic(contexts[size_t(tab)]);
    }
}

// Jobs and engine are closed before the dialog ends, so they do not stay open while the closed
// screen object still exists.
void frmPrint::cmdClose_Click() {
    app_.BusyCursor();
    Unload();
    QDialog::accept();
}

// Escape reaches a dialog as reject; sending it to the Close button's path makes both release the
// engine and end with the same Accepted result.
void frmPrint::reject() {
    cmdClose_Click();
}
