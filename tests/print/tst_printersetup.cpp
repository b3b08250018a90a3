// The printer and paper chosen on the printing options screen, stored and handed to the engine.
#include "common/BookFixture.h"
#include "common/WhenModal.h"
#include "engine/PrintEngine.h"
#include "print/PrintRules.h"
#include "print/PrinterSetup.h"
#include "print/frmPrint.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zuk;

namespace {

// Answers the print dialog: nullopt cancels.
class ScriptedPrinterSetup : public PrinterSetup {
public:
    // The offered choice is recorded before the answer is applied, so a test can see what the
    // screen passed in even when the dialog is cancelled. On cancel *choice is left untouched and
    // false goes back; otherwise the whole choice is replaced.
    bool Choose(QWidget*, PrinterChoice* choice) override {
        offered.push_back(*choice);
        if (!answer) {
            return false;
        }
        *choice = *answer;
        return true;
    }
    // Unset by default, so a test that gives no answer gets a cancelled dialog.
    std::optional<PrinterChoice> answer;
    std::vector<PrinterChoice> offered;
};

} // namespace

// The tests click the screen's setup button, then compare the stored settings with the options the
// engine holds. Most of them go through Open, which puts the scripted setup in place of the
// dialog; setupDialog builds the screen itself to reach the real one.
class tst_PrinterSetup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonComesAfterTheScreensButtons();
    void choiceIsStoredAndUsed_data();
    void choiceIsStoredAndUsed();
    void cancelKeepsTheSettings();
    void setupDialog_data();
    void setupDialog();

private:
    // The screen keeps using the address of setup after this returns, so that member has to stay
    // alive while the form can be clicked. AppName is set before the database opens and matches
    // the name under which Stored and the tests look up settings.
    void Open() {
        app = book->MakeFrame();
        app->AppName = QStringLiteral("Setup Book");
        QVERIFY(app->OpenAppDatabase());
        form = std::make_unique<frmPrint>(*app);
        form->SetPrinterSetup(&setup);
        form->Load();
    }
    QString Stored(const QString& key) {
        return book->Settings().GetSetting(QStringLiteral("Setup Book"), PrintSettingsSection, key,
                                           QStringLiteral("<none>"));
    }
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<AppFrame> app;
    std::unique_ptr<frmPrint> form;
    ScriptedPrinterSetup setup;
    std::unique_ptr<QTemporaryDir> pdfDir; // a folder of this run's own
};

void tst_PrinterSetup::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    // Clears the answer and the offers left by the test before.
    setup = ScriptedPrinterSetup();
    pdfDir = std::make_unique<QTemporaryDir>();
    QVERIFY(pdfDir->isValid());
    // The variable belongs to the whole process, so cleanup removes it again. It is set before a
    // screen is opened, and choiceIsStoredAndUsed expects this path back as the engine's
    // pdfFolder.
    qputenv("QUORVANE_PRINT_TO_PDF", pdfDir->path().toLocal8Bit());
}

void tst_PrinterSetup::cleanup() {
    // The form was built on the frame and the frame came from the book, so they go in reverse
    // order. The PDF folder is deleted last, when nothing that might write to it is left.
    form.reset();
    app.reset();
    book.reset();
    qunsetenv("QUORVANE_PRINT_TO_PDF");
    pdfDir.reset();
}

void tst_PrinterSetup::buttonComesAfterTheScreensButtons() {
    Open();
    QCOMPARE(form->cmdPrinterSetup->objectName(), QStringLiteral("cmdPrinterSetup"));
    QCOMPARE(form->cmdPrinterSetup->text(), QStringLiteral("Printer S&etup..."));
    form->show();
    // Positions are settled and mouse clicks are delivered reliably only once the window is on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->cmdPrinterSetup->x() > form->cmdClose->x());
    // Every other letter of the caption is some control's key; this one is taken by no control
    // that can be used, on any tab or outside the tabs (Calendar, never available, has it too).
    const auto keyOf = [](const QString& text) {
        // The key is the character after the first ampersand, in lower case: "Printer S&etup..."
        // has it at index 9, so index 10 gives 'e'. A caption without an ampersand, or with one at
        // its very end, gives a null QChar, which never equals a real key.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    const QChar key = keyOf(form->cmdPrinterSetup->text());
    QCOMPARE(key, QLatin1Char('e'));
    QStringList others;
    for (int tab = 0; tab < form->tabReports->count(); ++tab) {
        others << form->tabReports->tabText(tab);
    }
    for (QAbstractButton* other : form->findChildren<QAbstractButton*>()) {
        // isEnabledTo looks at the button and its parents up to the form, not at visibility, so
        // buttons on tabs that are not in front still count while disabled ones drop out.
        if (other != form->cmdPrinterSetup && other->isEnabledTo(form.get())) {
            others << other->text();
        }
    }
    for (QLabel* label : form->findChildren<QLabel*>()) {
        // A label's key works only through its buddy, so labels without one cannot clash.
        if (label->buddy()) {
            others << label->text();
        }
    }
    for (const QString& text : others) {
        QVERIFY2(keyOf(text) != key, qPrintable(text));
    }
    // A click opens the printer choice.
    QTest::mouseClick(form->cmdPrinterSetup, Qt::LeftButton);
    QCOMPARE(setup.offered.size(), size_t(1));
}

void tst_PrinterSetup::choiceIsStoredAndUsed_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("pageSize");
    QTest::newRow("named printer, A4") << "Office Laser"
                                       << "A4" << int(QPageSize::A4);
    // An empty printer name stands for the system's default printer and is stored as it is.
    QTest::newRow("default printer, Letter") << ""
                                             << "Letter" << int(QPageSize::Letter);
}

void tst_PrinterSetup::choiceIsStoredAndUsed() {
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(int, pageSize);
    // Stored before Open so that the screen has an old printer to offer. No paper is stored, so
    // the "Letter" offered below is the screen's own default.
    book->Settings().SaveSetting(QStringLiteral("Setup Book"), PrintSettingsSection,
                                 QStringLiteral("Printer"), QStringLiteral("Old One"));
    Open();
    setup.answer = PrinterChoice{printer, paper};
    form->cmdPrinterSetup->click();
    QCOMPARE(setup.offered.size(), size_t(1));
    // The offer was copied before the answer overwrote it, so it still holds the old values.
    QCOMPARE(setup.offered[0].printer, QStringLiteral("Old One"));
    QCOMPARE(setup.offered[0].paper, QStringLiteral("Letter"));
    QCOMPARE(Stored(QStringLiteral("Printer")), printer);
    QCOMPARE(Stored(QStringLiteral("Paper")), paper);
    const engine::OutputOptions options = engine::PEOutputOptions();
    QCOMPARE(options.printerName, printer);
    QCOMPARE(int(options.paper), pageSize);
    QCOMPARE(options.pdfFolder, pdfDir->path());

    // the next opening of the screen hands the same to the engine
    form.reset();
    // Wipes what the click left in the engine, so the values checked below can come only from the
    // stored settings. The form is gone first because Open replaces the frame it was built on.
    engine::PESetOutputOptions({});
    Open();
    QCOMPARE(engine::PEOutputOptions().printerName, printer);
    QCOMPARE(int(engine::PEOutputOptions().paper), pageSize);
}

void tst_PrinterSetup::cancelKeepsTheSettings() {
    Open();
    form->cmdPrinterSetup->click();
    QCOMPARE(setup.offered.size(), size_t(1));
    // Neither key was ever written, not even with the values that were offered.
    QCOMPARE(Stored(QStringLiteral("Printer")), QStringLiteral("<none>"));
    QCOMPARE(Stored(QStringLiteral("Paper")), QStringLiteral("<none>"));
    QCOMPARE(book->prompter.Boxes().size(), 0);
}

void tst_PrinterSetup::setupDialog_data() {
    QTest::addColumn<QString>("printer"); // stored before
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("pick");  // the paper picked, empty for none
    QTest::addColumn<bool>("ok");       // OK, else Cancel
    QTest::addColumn<QString>("shown"); // the printer entry shown at first
    QTest::addColumn<QString>("storedPaper");
    QTest::newRow("OK without a change keeps Letter")
        << ""
        << "Letter"
        << "" << true << "The system's default printer"
        << "Letter";
    QTest::newRow("A4 picked") << ""
                               << "Letter"
                               << "A4" << true << "The system's default printer"
                               << "A4";
    // "Gone Laser" is shown with a note added, but the name stored after OK must still be the
    // plain "Gone Laser".
    QTest::newRow("a printer that is gone stays chosen")
        << "Gone Laser"
        << "A4"
        << "" << true << "Gone Laser (not available)"
        << "A4";
    // Letter is picked and then cancelled, so both the setting and the engine must stay at A4.
    QTest::newRow("Cancel keeps A4") << ""
                                     << "A4"
                                     << "Letter" << false << "The system's default printer"
                                     << "A4";
}

// The Printer Setup dialog itself: it shows the stored printer and paper, OK stores what it
// shows, Cancel nothing.
void tst_PrinterSetup::setupDialog() {
    QFETCH(QString, printer);
    QFETCH(QString, paper);
    QFETCH(QString, pick);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    QFETCH(QString, storedPaper);
    book->Settings().SaveSetting(QStringLiteral("Setup Book"), PrintSettingsSection,
                                 QStringLiteral("Printer"), printer);
    book->Settings().SaveSetting(QStringLiteral("Setup Book"), PrintSettingsSection,
                                 QStringLiteral("Paper"), paper);
    // Open is not used here because it would install the scripted setup and the real dialog would
    // never appear.
    app = book->MakeFrame();
    app->AppName = QStringLiteral("Setup Book");
    QVERIFY(app->OpenAppDatabase());
    form = std::make_unique<frmPrint>(*app);
    form->Load();
    QString title;
    QString first;
    QStringList papers;
    // Set up before the click, which does not return until the dialog is closed. The callback only
    // collects values; a failed check inside it would return early and leave the dialog open with
    // no button pressed.
    WhenModal<QDialog>(this, [&](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("cboPrinter"));
        auto* paperList = dialog->findChild<QComboBox*>(QStringLiteral("cboPaper"));
        first = printers->currentText();
        for (int i = 0; i < paperList->count(); ++i) {
            papers << paperList->itemText(i);
        }
        if (!pick.isEmpty()) {
            // The entry is found by its data, "A4", since its visible text is "A4 (210 by 297
            // mm)".
            paperList->setCurrentIndex(paperList->findData(pick));
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    form->cmdPrinterSetup->click();
    QCOMPARE(title, QStringLiteral("Printer Setup"));
    // Just the beginning is compared, so the entry may carry more text after it.
    QVERIFY2(first.startsWith(shown), qPrintable(first));
    QCOMPARE(papers, (QStringList{"Letter (8.5 by 11 inches)", "A4 (210 by 297 mm)"}));
    QCOMPARE(Stored(QStringLiteral("Printer")), printer);
    QCOMPARE(Stored(QStringLiteral("Paper")), storedPaper);
    // In the Cancel row the engine has its A4 from loading the screen, not from the dialog.
    QCOMPARE(int(engine::PEOutputOptions().paper),
             int(storedPaper == QLatin1String("A4") ? QPageSize::A4 : QPageSize::Letter));
}

QTEST_MAIN(tst_PrinterSetup)
#include "tst_printersetup.moc"
