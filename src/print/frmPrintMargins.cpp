// The margins of the printing options: factory values, the user's values, the editor on the
// "Page Settings" tab and the margins handed to the next print job.
#include "app/AppFrame.h"
#include "print/frmPrint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace zuk;

namespace {

// Stands where LEFT or RIGHT would in a margin key: labels have one set of margins, not one for
// each side.
const QString LabelsSide = QStringLiteral("LABELS");

QString SideWord(int side) {
    return side == 0 ? QStringLiteral("LEFT") : QStringLiteral("RIGHT");
}

} // namespace

std::array<QLineEdit*, 4> frmPrint::MarginBoxes() const {
    return {txtLeftMargin, txtRightMargin, txtTopMargin, txtBottomMargin};
}

QString frmPrint::PlannerKeyPrefix() const {
    return zuk::PlannerKeyPrefix(SelectedPlanner());
}

// Looks in three places: the user's value, then the stored default, then the factory value. Text
// that is not a number or is too large is reported and read as 0, so a bad setting does not stop
// the caller.
qint32 frmPrint::ReadMargin(const QString& key) {
    const QString factory = app_.Settings.GetSetting(app_.AppName, DefaultsSection, key,
                                                     QString::number(FactoryMarginOf(key)));
    const QString text = app_.Settings.GetSetting(app_.AppName, PrintSettingsSection, key, factory);
    qint32 value = 0;
    switch (ToWhole32(text, 1, &value)) {
    case WholeResult::Ok:
        return value;
    case WholeResult::NotANumber:
        app_.ShowError(
            Error(PrintError::TypeMismatch,
                  tr("The margin \"%1\" holds \"%2\", which is not a number.").arg(key, text)));
        break;
    case WholeResult::Overflow:
        app_.ShowError(Error(PrintError::Overflow,
                             tr("The margin \"%1\" holds %2, which is too large.").arg(key, text)));
        break;
    }
    return 0;
}

// Leaves out the user's own value, unlike ReadMargin, since it serves the return to the defaults.
// Overflow and text that is no number get the same message here, and both give 0.
qint32 frmPrint::GetDefaultMargin(const QString& sideWord, const QString& edgeWord) {
    const QString key = MarginKey(PlannerKeyPrefix(), sideWord, edgeWord);
    const QString text = app_.Settings.GetSetting(app_.AppName, DefaultsSection, key,
                                                  QString::number(FactoryMarginOf(key)));
    qint32 value = 0;
    if (ToWhole32(text, 1, &value) != WholeResult::Ok) {
        app_.ShowError(
            Error(PrintError::TypeMismatch,
                  tr("The default margin \"%1\" holds \"%2\", which is not a whole number.")
                      .arg(key, text)));
        return 0;
    }
    return value;
}

void frmPrint::WriteDefaultMargins() {
    for (const FactoryMargin& margin : FactoryMargins()) {
        // A value the file holds already is not written again: each write syncs the file.
        const QString value = QString::number(margin.twips);
        if (app_.Settings.GetSetting(app_.AppName, DefaultsSection, margin.key) == value) {
            continue;
        }
        if (!app_.Settings.SaveSetting(app_.AppName, DefaultsSection, margin.key, value)) {
            app_.ShowError(
                Error(ErrorNumber::SettingsNotSaved,
                      tr("The default margin \"%1\" could not be saved in the settings file "
                         "'%2'. %3")
                          .arg(margin.key, app_.Settings.Path(), app_.Settings.LastError())));
            return; // the others would fail alike
        }
    }
}

// Fills jobMargins_ in the order of EdgeWords and saves the side as a setting. The keys of label
// margins are built without a planner prefix.
void frmPrint::LoadJobMargins(int side) {
    SavePrintSetting(QStringLiteral("Page Side"), QString::number(side));
    // Labels always take the label margins, whatever the "Labels" box of the editor says.
    const bool labels = SelectedReportType() == Labels;
    const QString prefix = labels ? QString() : PlannerKeyPrefix();
    const QString sideWord = labels ? LabelsSide : SideWord(side);
    for (int edge = 0; edge < EdgeCount; ++edge) {
        jobMargins_[size_t(edge)] =
            ReadMargin(MarginKey(prefix, sideWord, EdgeWords()[size_t(edge)]));
    }
}

void frmPrint::ShowMarginSide(int side) {
    SavePrintSetting(QStringLiteral("Margin Edit"), QString::number(side));
    const bool labels = chkLabelMargins->isChecked();
    const QString sideWord = labels ? LabelsSide : SideWord(side);
    // All four values are read before the first box is set: setting a box runs SaveMarginBox,
    // which writes settings and lets waiting events run, so reading in between could mix old and
    // new values.
    std::array<qint32, EdgeCount> values{};
    for (int edge = 0; edge < EdgeCount; ++edge) {
        values[size_t(edge)] =
            ReadMargin(MarginKey(PlannerKeyPrefix(), sideWord, EdgeWords()[size_t(edge)]));
    }
    // Each box's rule stores what it shows, so inches store the rounded value.
    const bool inches = chkMeasurement->isChecked();
    const std::array<QLineEdit*, 4> boxes = MarginBoxes();
    for (int edge = 0; edge < EdgeCount; ++edge) {
        const qint32 value = values[size_t(edge)];
        boxes[size_t(edge)]->setText(inches ? MarginInchesText(value, true)
                                            : QString::number(value));
    }
}

void frmPrint::optPageSide_Click(int index) {
    ShowMarginSide(index);
}

// Runs when the text of a margin box changes, also through setText, and stores the value in twips
// for the side chosen at that moment. Text that is no number is replaced by the last text
// accepted, with the cursor at the end.
void frmPrint::SaveMarginBox(QLineEdit* box, int edge) {
    if (!ReadsAsNumber(box->text())) {
        // A lone point can be the start of a number such as .5, so it becomes "0." and typing can
        // go on, where other bad text is undone.
        if (box->text() != QLatin1String(".")) {
            box->setText(lastMarginText_[size_t(edge)]);
            box->end(false);
            return;
        }
        box->setText(QStringLiteral("0.")); // runs this rule again, which stores 0
        box->end(false);
    }
    AppFrame::DoEvents();
    qint32 value = 0;
    const bool inches = chkMeasurement->isChecked();
    // The factor turns inches into twips: 1.5 inches are stored as 2160, while a box that shows
    // twips is taken as it stands. A value that is too large is reported and stored as 0.
    if (ToWhole32(box->text(), inches ? 1440 : 1, &value) != WholeResult::Ok) {
        app_.ShowError(
            Error(PrintError::Overflow, tr("The margin %1 is too large.").arg(box->text())));
        value = 0;
    }
    const QString sideWord =
        chkLabelMargins->isChecked() ? LabelsSide : SideWord(SelectedMarginSide());
    SavePrintSetting(MarginKey(PlannerKeyPrefix(), sideWord, EdgeWords()[size_t(edge)]),
                     QString::number(value));
    // Kept as the text to go back to when the next change is no number.
    lastMarginText_[size_t(edge)] = box->text();
    AppFrame::DoEvents();
}

// Switches the unit by reading the stored twips again and showing them anew; the text in the boxes
// is not converted.
void frmPrint::chkMeasurement_Click() {
    SavePrintSetting(QStringLiteral("Measurement"),
                     QString::number(chkMeasurement->isChecked() ? 1 : 0));
    ShowMarginSide(SelectedMarginSide());
}

void frmPrint::chkLabelMargins_Click() {
    const bool checked = chkLabelMargins->isChecked();
    if (checked) {
        // Label margins have no left and right set, so the first side is chosen and the second
        // locked until the box is cleared.
        if (!optPageSide[0]->isChecked()) {
            optPageSide[0]->setChecked(true);
        }
        optPageSide[1]->setEnabled(false);
    } else {
        optPageSide[1]->setEnabled(true);
    }
    ShowMarginSide(SelectedMarginSide());
    SavePrintSetting(QStringLiteral("UseLabelMargins"), QString::number(checked ? 1 : 0));
}

void frmPrint::cmdDefaults_Click() {
    const QString sideWord =
        chkLabelMargins->isChecked() ? LabelsSide : SideWord(SelectedMarginSide());
    const bool inches = chkMeasurement->isChecked();
    const std::array<QLineEdit*, 4> boxes = MarginBoxes();
    for (int edge = 0; edge < EdgeCount; ++edge) {
        // Only the defaults are read, so the user's stored margins are replaced through the boxes,
        // one edge after the other.
        const qint32 value = GetDefaultMargin(sideWord, EdgeWords()[size_t(edge)]);
        // Each assignment runs the box's rule, which stores the value.
        boxes[size_t(edge)]->setText(inches ? MarginInchesText(value, false)
                                            : QString::number(value));
    }
}
