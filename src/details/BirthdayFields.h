#pragma once

#include "data/Error.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace zuk {

class AppFrame;
class GuardedBoxes;
class Recordset;

// The birthday row (month list, day and year boxes), the SSN box and the age panel, as the
// person's other-information screen and the dependents screen both have them.
struct BirthdayFields {
    QComboBox* cboBirthMonth = nullptr;
    QLineEdit* txtBirthDate = nullptr;
    QLineEdit* txtBirthYear = nullptr;
    QLineEdit* txtSSN = nullptr;
    QLabel* pnlAge = nullptr;

    // Makes the controls, children of `parent`, with their names.
    void Create(QWidget* parent);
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
