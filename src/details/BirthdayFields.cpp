/*
 * Builds and runs the birthday, SSN and age controls that more than one detail screen shows.
 * Create has to come first, since the other methods work on the controls it makes; the two Place
 * methods then make the labels and put everything in the caller's grid, and FillMonthList has to
 * run before a month can be shown. After that, data goes from a Recordset row into the boxes with
 * ShowFrom and back with WriteTo, while ShowAge works out the age from what the boxes hold at that
 * moment, saved or not.
 */
#include "details/BirthdayFields.h"

#include "app/AppFrame.h"
#include "data/Recordset.h"
#include "details/DetailRules.h"
#include "details/GuardedBoxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zuk {

void BirthdayFields::Create(QWidget* parent) {
    cboBirthMonth = new QComboBox(parent);
    cboBirthMonth->setObjectName(QStringLiteral("cboBirthMonth"));
    cboBirthMonth->setEditable(false);
    cboBirthMonth->setMinimumContentsLength(9);
    auto box = [parent](const char* name, int chars) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignCenter);
        // Wide enough for the given number of digits in the box's own font, plus 16 pixels for
        // frame and margins.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 16);
        return edit;
    };
    txtBirthDate = box("txtBirthDate", 2);
    txtBirthYear = box("txtBirthYear", 4);
    txtSSN = new QLineEdit(parent);
    txtSSN->setObjectName(QStringLiteral("txtSSN"));
    txtSSN->setMinimumWidth(txtSSN->fontMetrics().horizontalAdvance(QStringLiteral("000-00-0000")) +
                            16);
    pnlAge = new QLabel(parent);
    pnlAge->setObjectName(QStringLiteral("pnlAge"));
    pnlAge->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlAge->setAlignment(Qt::AlignCenter);
    pnlAge->setMinimumWidth(pnlAge->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
}

// The buddy is the widget that gets the focus when the access key marked by "&" in the caption is
// pressed; a caption without such a key can pass nullptr, as "Age:" does.
QLabel* FieldLabel(const char* name, const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void BirthdayFields::PlaceBirthdayRow(QGridLayout* grid, int row) {
    // The labels get the same parent as the boxes made by Create, so no parent has to be passed
    // again.
    QWidget* parent = cboBirthMonth->parentWidget();
    lblBirthday =
        FieldLabel("lblBirthday", QCoreApplication::translate("BirthdayFields", "&Birthday:"),
                   cboBirthMonth, parent);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(cboBirthMonth);
    dateRow->addWidget(txtBirthDate);
    dateRow->addWidget(txtBirthYear);
    dateRow->addStretch(1);
    grid->addWidget(lblBirthday, row, 0);
    grid->addLayout(dateRow, row, 1, 1, 3);
}

void BirthdayFields::PlaceSsnRow(QGridLayout* grid, int row) {
    QWidget* parent = txtSSN->parentWidget();
    lblSSN = FieldLabel("lblSSN", QCoreApplication::translate("BirthdayFields", "SS&N:"), txtSSN,
                        parent);
    lblAge = FieldLabel("lblAge", QCoreApplication::translate("BirthdayFields", "Age:"), nullptr,
                        parent);
    grid->addWidget(lblSSN, row, 0);
    grid->addWidget(txtSSN, row, 1);
    grid->addWidget(lblAge, row, 2);
    grid->addWidget(pnlAge, row, 3, Qt::AlignLeft);
}

void BirthdayFields::Expose(QComboBox** month, QLineEdit** day, QLineEdit** year, QLineEdit** ssn,
                            QLabel** age) const {
    *month = cboBirthMonth;
    *day = txtBirthDate;
    *year = txtBirthYear;
    *ssn = txtSSN;
    *age = pnlAge;
}

void BirthdayFields::Guard(GuardedBoxes& boxes, const AppFrame& app) {
    boxes.Attach(txtBirthDate, &DayRules);
    boxes.Attach(txtBirthYear, &YearRules);
    // The rule keeps a pointer to the frame and reads AmericanFormat on each change, so a changed
    // setting applies at once. The frame must live as long as the rule is attached.
    const AppFrame* frame = &app;
    boxes.Attach(txtSSN, [frame](const QString& last, const QString& typed) {
        return SsnRules(last, typed, frame->AmericanFormat);
    });
}

void BirthdayFields::FillMonthList() {
    // The entries are appended, so EmptyMonthIndex is the empty entry only when the list was empty
    // before; a second call would leave 26 entries.
    cboBirthMonth->addItems(MonthEntries());
}

void BirthdayFields::ShowMonth(const QVariant& stored, AppFrame& app) {
    const QString month = stored.isNull() ? QString() : stored.toString();
    if (month.isEmpty()) {
        cboBirthMonth->setCurrentIndex(EmptyMonthIndex);
        return;
    }
    // findText compares the whole text with regard to case by default: "March" gives 2, while
    // "march" or "Mar" gives -1 and leads to the error box.
    const int entry = cboBirthMonth->findText(month);
    if (entry < 0 || entry == EmptyMonthIndex) {
        app.ShowError(
            Error(ErrorNumber::InvalidPropertyValue,
                  QCoreApplication::translate("BirthdayFields",
                                              "The stored birth month '%1' is not a month.")
                      .arg(month),
                  QCoreApplication::translate("BirthdayFields", "Invalid property value")));
        return;
    }
    cboBirthMonth->setCurrentIndex(entry);
}

// Setting the texts runs the boxes' rules like typing does, so the caller keeps its loading flag
// set around this call; otherwise a stored value could be altered and the screen marked changed.
void BirthdayFields::ShowFrom(const Recordset& rs, AppFrame& app) {
    ShowMonth(rs.Value(QStringLiteral("BirthMonth")), app);
    txtBirthDate->setText(rs.Text(QStringLiteral("BirthDate")));
    txtBirthYear->setText(rs.Text(QStringLiteral("BirthYear")));
    txtSSN->setText(rs.Text(QStringLiteral("SSN")));
}

// Stops at the first field that fails, with the earlier ones already set on the row, so the caller
// has to cancel the update when this returns false.
bool BirthdayFields::WriteTo(Recordset& rs, Error* error) const {
    const QString day = txtBirthDate->text();
    return rs.SetValue(QStringLiteral("BirthMonth"), cboBirthMonth->currentText(), error) &&
           rs.SetValue(QStringLiteral("BirthDate"), day.isEmpty() ? QVariant() : QVariant(day),
                       error) &&
           rs.SetValue(QStringLiteral("BirthYear"), txtBirthYear->text(), error) &&
           rs.SetValue(QStringLiteral("SSN"), txtSSN->text(), error);
}

void BirthdayFields::ShowAge(const AppFrame& app) {
    // The list index goes in as it is, counted from 0 for January; AgeOn turns it into a month
    // number.
    const auto age = AgeOn(app.Today(), cboBirthMonth->currentIndex(), txtBirthDate->text(),
                           txtBirthYear->text());
    pnlAge->setText(age ? QString::number(*age) : QString());
}

} // namespace zuk
