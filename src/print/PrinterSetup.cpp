#include "print/PrinterSetup.h"

#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace zuk {

bool DialogPrinterSetup::Choose(QWidget* parent, PrinterChoice* choice) {
    const QPrinterInfo info = choice->printer.isEmpty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(choice->printer);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(
        QPageSize(choice->paper == QLatin1String("A4") ? QPageSize::A4 : QPageSize::Letter));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    // It chooses; it prints nothing. The button is found by its role: its text "Print" is in
    // the user's language.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* print = buttons->button(QDialogButtonBox::Ok)) {
            print->setText(QStringLiteral("OK"));
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    choice->printer = printer.printerName();
    choice->paper = printer.pageLayout().pageSize().id() == QPageSize::A4
                        ? QStringLiteral("A4")
                        : QStringLiteral("Letter");
    return true;
}

DialogPrinterSetup& DialogPrinterSetup::Instance() {
    static DialogPrinterSetup setup;
    return setup;
}

} // namespace zuk
