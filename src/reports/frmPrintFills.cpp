/*
 * Passes the choices made on the printing options screen to the table fills and returns their
 * result through ok. optSideOfPage[0] being checked stands for the left side.
 */
#include "reports/frmPrintFills.h"

#include "print/frmPrint.h"
#include "reports/WorkTables.h"

#include <QComboBox>
#include <QRadioButton>

namespace zuk {

void FillAddressData(AppFrame& app, frmPrint& form, bool& ok) {
    ok = FillAddressData(app, form.cboPrint->currentText(), form.PrintTable(),
                         form.optSideOfPage[0]->isChecked());
}

void FillBirthdayData(AppFrame& app, frmPrint& form, bool& ok) {
    ok = FillBirthdayData(app, form.cboPrint->currentText());
}

void FillMemoData(AppFrame& app, frmPrint&, bool& ok) {
    ok = FillMemoData(app);
}

} // namespace zuk
