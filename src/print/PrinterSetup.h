#pragma once

#include <QString>

class QWidget;

namespace zuk {

// The printer and paper a user picks; paper is "Letter" or "A4".
struct PrinterChoice {
    QString printer; // empty for the system's default printer
    QString paper = QStringLiteral("Letter");
};

// The platform's print dialog behind a seam, so tests can answer it.
class PrinterSetup {
public:
    virtual ~PrinterSetup() = default;
    // false when the user cancelled; *choice holds the current values on entry
    virtual bool Choose(QWidget* parent, PrinterChoice* choice) = 0;
};

class DialogPrinterSetup : public PrinterSetup {
public:
    bool Choose(QWidget* parent, PrinterChoice* choice) override;
    static DialogPrinterSetup& Instance();
};

} // namespace zuk
