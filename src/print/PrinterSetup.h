#pragma once

#include <QString>

class QWidget;

namespace zuk {

// The printer and paper a user picks; paper is "Letter" or "A4".
struct PrinterChoice {
    QString printer; // empty for the system's default printer
    QString paper = QStringLiteral("Letter");
};

// The choice of printer and paper behind a seam, so tests can answer it.
class PrinterSetup {
public:
    virtual ~PrinterSetup() = default;
    // false when the user cancelled; *choice holds the current values on entry
    virtual bool Choose(QWidget* parent, PrinterChoice* choice) = 0;
};

// The "Printer Setup" dialog: the printers the system knows and the two papers; OK keeps what
// it shows, so a choice the user does not change stays as it was.
class DialogPrinterSetup : public PrinterSetup {
public:
    bool Choose(QWidget* parent, PrinterChoice* choice) override;
    static DialogPrinterSetup& Instance();
};

} // namespace zuk
