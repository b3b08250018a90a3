#pragma once

#include "data/Error.h"

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace zuk {

class AppFrame;
class GuardedBoxes;
class Recordset;

// A right-aligned caption for a box, named as the screens name their labels.
QLabel* FieldLabel(const char* name, const QString& caption, QWidget* buddy, QWidget* parent);

// The birthday row (month list, day and year boxes), the SSN box and the age panel, as the
// person's other-information screen and the dependents screen both have them.
struct BirthdayFields {
    QComboBox* cboBirthMonth = nullptr;
    QLineEdit* txtBirthDate = nullptr;
    QLineEdit* txtBirthYear = nullptr;
    QLineEdit* txtSSN = nullptr;
    QLabel* pnlAge = nullptr;
    QLabel* lblBirthday = nullptr;
    QLabel* lblSSN = nullptr;
    QLabel* lblAge = nullptr;

    // Makes the controls, children of `parent`, with their names.
    void Create(QWidget* parent);
    // Lays out "&Birthday:" with month, day and year, and "SS&N:" with "Age:", each in one
    // row of a four-column grid.
    void PlaceBirthdayRow(QGridLayout* grid, int row);
    void PlaceSsnRow(QGridLayout* grid, int row);
    // Hands the controls to a screen's members of the same names.
    void Expose(QComboBox** month, QLineEdit** day, QLineEdit** year, QLineEdit** ssn,
                QLabel** age) const;
    // Puts the day, year and SSN rules on their boxes.
    void Guard(GuardedBoxes& boxes, const AppFrame& app);

    // Appends the thirteen month entries.
    void FillMonthList();
    // Shows the stored month; a text that is none of the entries shows the error box and
    // keeps the selection.
    void ShowMonth(const QVariant& stored, AppFrame& app);
    // Shows BirthMonth, BirthDate, BirthYear and SSN of the current row.
    void ShowFrom(const Recordset& rs, AppFrame& app);
    // Sets BirthMonth, BirthDate (Null for an empty day), BirthYear and SSN on the row
    // being edited; false with the error when a field could not be set.
    bool WriteTo(Recordset& rs, Error* error) const;
    // The age for today's date, or an empty panel when none can be shown.
    void ShowAge(const AppFrame& app);
};

} // namespace zuk
