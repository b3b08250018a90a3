/*
 * Shows a modal dialog with a list of printers and a list of papers, and hands the pick back
 * through a PrinterChoice. Each list entry carries the value to store as its data and a translated
 * text for display, so selection and result work on the data and do not depend on the language.
 * Choose preselects from the current choice, runs the dialog, and writes to the choice only after
 * OK.
 */
#include "print/PrinterSetup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuk {

namespace {

// Selects the entry whose data is `value`; false when there is none.
bool SelectData(QComboBox* list, const QString& value) {
    // findData gives -1 when no entry carries the value; the current entry is then left as it was,
    // and the caller decides on a fallback.
    const int index = list->findData(value);
    if (index < 0) {
        return false;
    }
    list->setCurrentIndex(index);
    return true;
}

} // namespace

bool DialogPrinterSetup::Choose(QWidget* parent, PrinterChoice* choice) {
    // These flags give the window a title bar without a close button, so OK, Cancel and the
    // keyboard end it. The dialog lives on the stack and destroys its child widgets on return.
    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("dlgPrinterSetup"));
    dialog.setWindowTitle(QCoreApplication::translate("DialogPrinterSetup", "Printer Setup"));
    if (parent) {
        dialog.setWindowIcon(parent->windowIcon());
    }

    auto* printers = new QComboBox(&dialog);
    printers->setObjectName(QStringLiteral("cboPrinter"));
    // The first entry carries an empty string, the stored form of "system default". The default
    // printer is also listed by name below: picking the name ties the choice to that printer,
    // while this entry follows the system.
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    printers->addItem(
        systemDefault.isEmpty()
            ? QCoreApplication::translate("DialogPrinterSetup", "The system's default printer")
            : QCoreApplication::translate("DialogPrinterSetup", "The system's default printer (%1)")
                  .arg(systemDefault),
        QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        printers->addItem(name, name);
    }
    if (!SelectData(printers, choice->printer)) {
        // A stored printer that is not there now stays the choice until another is picked.
        printers->addItem(QCoreApplication::translate("DialogPrinterSetup", "%1 (not available)")
                              .arg(choice->printer),
                          choice->printer);
        printers->setCurrentIndex(printers->count() - 1);
    }

    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("cboPaper"));
    paper->addItem(QCoreApplication::translate("DialogPrinterSetup", "Letter (8.5 by 11 inches)"),
                   QStringLiteral("Letter"));
    paper->addItem(QCoreApplication::translate("DialogPrinterSetup", "A4 (210 by 297 mm)"),
                   QStringLiteral("A4"));
    // A paper other than the two listed falls back to Letter, and OK then stores Letter.
    if (!SelectData(paper, choice->paper)) {
        paper->setCurrentIndex(0);
    }

    auto* form = new QFormLayout;
    auto* printerLabel =
        new QLabel(QCoreApplication::translate("DialogPrinterSetup", "&Printer:"), &dialog);
    printerLabel->setBuddy(printers);
    auto* paperLabel =
        new QLabel(QCoreApplication::translate("DialogPrinterSetup", "Paper &size:"), &dialog);
    paperLabel->setBuddy(paper);
    form->addRow(printerLabel, printers);
    form->addRow(paperLabel, paper);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(380);
    printers->setFocus();

    // On Cancel *choice is untouched, so the caller's values need no restoring.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    choice->printer = printers->currentData().toString();
    choice->paper = paper->currentData().toString();
    return true;
}

// One shared object, made at first use and kept until the program ends, so a pointer to it may be
// held without owning it.
DialogPrinterSetup& DialogPrinterSetup::Instance() {
    static DialogPrinterSetup setup;
    return setup;
}

} // namespace zuk
