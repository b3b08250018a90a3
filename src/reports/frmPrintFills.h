#pragma once

// The work-table fills with the choices of the printing options screen: the text of
// cboPrint, PrintTable and the side of page. ok is True when the table has been prepared.

class frmPrint;

namespace zuk {

class AppFrame;

void FillAddressData(AppFrame& app, frmPrint& form, bool& ok);
void FillBirthdayData(AppFrame& app, frmPrint& form, bool& ok);
void FillMemoData(AppFrame& app, frmPrint& form, bool& ok);

} // namespace zuk
