// A damaged settings file never stops the program: the main screen starts on it and the
// printing options open on it, and every bad value falls back as the screens say.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "main/frmMain.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

using namespace zuk;

namespace {

const QString Book = QStringLiteral("Damaged Book");
const QString Placeholder = QStringLiteral("PLACEHOLDER");

} // namespace

class tst_BadSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void badValueFallsBack_data();
    void badValueFallsBack();
    void garbageFile_data();
    void garbageFile();
    void overlongBookName();

private:
    // Stores a value, then writes `raw` in its place as it stands in the file.
    void StoreRaw(const QString& section, const QString& key, const QByteArray& raw);
    // Starts the main screen, opens the printing options through the Print command and
    // runs `check` on them.
    void StartAndOpenPrint(const std::function<void(frmPrint*)>& check);

    std::unique_ptr<BookFixture> book;
    std::unique_ptr<AppFrame> app;
};

void tst_BadSettings::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(Book);
    Seed(*book, {Persons({1, 2})});
}

void tst_BadSettings::cleanup() {
    app.reset();
    book.reset();
}

void tst_BadSettings::StoreRaw(const QString& section, const QString& key, const QByteArray& raw) {
    QVERIFY(book->Settings().SaveSetting(Book, section, key, Placeholder));
    QFile file(book->SettingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    QVERIFY(text.contains(Placeholder.toLatin1()));
    text.replace(Placeholder.toLatin1(), raw);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void tst_BadSettings::StartAndOpenPrint(const std::function<void(frmPrint*)>& check) {
    app = book->MakeFrame();
    frmMain main(*app);
    QVERIFY(main.Load());
    main.show();
    QCOMPARE(main.txtFirstName->text(), QStringLiteral("Person1"));
    bool opened = false;
    WhenModal<frmPrint>(this, [&](frmPrint* screen) {
        opened = true;
        check(screen);
        screen->cmdClose->click();
    });
    main.mnuPrint->trigger();
    QVERIFY(opened);
    // The main screen still works after it.
    main.txtMiddleName->setText(QStringLiteral("Q"));
    QCOMPARE(main.txtMiddleName->text(), QStringLiteral("Q"));
}

void tst_BadSettings::badValueFallsBack_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("error");      // the start of the one error box, "" for none
    QTest::addColumn<int>("reportType");     // the option shown
    QTest::addColumn<bool>("batch");         // chkBatchReport
    QTest::addColumn<QString>("leftMargin"); // txtLeftMargin, Classic left side
    QTest::addColumn<bool>("american");

    const QString p = PrintSettingsSection;
    const QString d = DefaultsSection;
    // clang-format off
    QTest::newRow("report type a word") << p << "Report Type" << QByteArray("abc")
        << "Error 13: The print setting \"Report Type\" holds \"abc\"" << 0 << false << "" << true;
    QTest::newRow("report type past the options") << p << "Report Type" << QByteArray("7")
        << "Error 9: The print setting \"Report Type\" holds 7" << 0 << false << "" << true;
    QTest::newRow("report type huge") << p << "Report Type" << QByteArray("99999999999999999999999")
        << "Error 9: The print setting \"Report Type\"" << 0 << false << "" << true;
    QTest::newRow("report type negative") << p << "Report Type" << QByteArray("-1")
        << "Error 9:" << 0 << false << "" << true;
    QTest::newRow("report type a fraction rounds") << p << "Report Type" << QByteArray("2.4")
        << "" << 2 << false << "1050" << true;
    QTest::newRow("report type control bytes") << p << "Report Type" << QByteArray("\x01\x7f\x1b")
        << "Error 13:" << 0 << false << "" << true;
    QTest::newRow("report type a list") << p << "Report Type" << QByteArray("1, 2, 3")
        << "Error 13:" << 0 << false << "" << true;
    QTest::newRow("report type a rectangle") << p << "Report Type" << QByteArray("@Rect(1 2 3 4)")
        << "Error 13:" << 0 << false << "" << true;
    QTest::newRow("report type a variant blob") << p << "Report Type"
        << QByteArray("@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3\\xff\\xff)")
        << "" << 0 << false << "1050" << true; // unreadable: as if missing
    QTest::newRow("batch a word") << p << "BatchReport" << QByteArray("True")
        << "Error 13: The print setting \"BatchReport\" holds \"True\"" << 0 << false << "" << true;
    QTest::newRow("batch 2") << p << "BatchReport" << QByteArray("2")
        << "Error 9:" << 0 << false << "" << true;
    QTest::newRow("batch with an exponent") << p << "BatchReport" << QByteArray("1e0")
        << "Error 13:" << 0 << false << "" << true;
    QTest::newRow("planner type out of range") << p << "Planner Type" << QByteArray("4")
        << "Error 9: The print setting \"Planner Type\" holds 4" << 0 << false << "" << true;
    QTest::newRow("margin side out of range") << p << "Margin Edit" << QByteArray("5")
        << "Error 9: The print setting \"Margin Edit\" holds 5" << 0 << false << "" << true;
    QTest::newRow("margin a word") << p << "CL_LEFT_LEFTMARGIN" << QByteArray("wide")
        << "Error 13: The margin \"CL_LEFT_LEFTMARGIN\" holds \"wide\"" << 0 << false << "0" << true;
    QTest::newRow("margin huge") << p << "CL_LEFT_LEFTMARGIN" << QByteArray("99999999999999")
        << "Error 6: The margin \"CL_LEFT_LEFTMARGIN\" holds 99999999999999" << 0 << false << "0"
        << true;
    QTest::newRow("records per page a word") << p << "Number of Address Records For 1"
        << QByteArray("many") << "" << 0 << false << "1050" << true;
    QTest::newRow("records per page huge") << p << "Number of Address Records For 1"
        << QByteArray("1e300") << "" << 0 << false << "1050" << true;
    QTest::newRow("american format a word") << d << "AmericanFormat" << QByteArray("maybe")
        << "Error Type mismatch: The setting AmericanFormat holds 'maybe'" << 0 << false << "1050"
        << true;
    QTest::newRow("american format a number") << d << "AmericanFormat" << QByteArray("-1")
        << "" << 0 << false << "1050" << true;
    // clang-format on
}

void tst_BadSettings::badValueFallsBack() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, raw);
    QFETCH(QString, error);
    QFETCH(int, reportType);
    QFETCH(bool, batch);
    QFETCH(QString, leftMargin);
    QFETCH(bool, american);
    StoreRaw(section, key, raw);
    StartAndOpenPrint([&](frmPrint* screen) {
        QVERIFY(screen->optReportType[size_t(reportType)]->isChecked());
        QCOMPARE(screen->chkBatchReport->isChecked(), batch);
        if (!leftMargin.isEmpty()) {
            QCOMPARE(screen->txtLeftMargin->text(), leftMargin);
        }
        // After a stop the choices after it keep their state; otherwise a planner is shown.
        const QString perPage = screen->txtNumberOfAddressRecords->text();
        QVERIFY2(!error.isEmpty() || RecordsPerPageAccepted(perPage, 25), qPrintable(perPage));
    });
    QCOMPARE(app->AmericanFormat, american);
    const QList<PromptCall> boxes = book->prompter.Boxes();
    if (error.isEmpty()) {
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.startsWith(error), qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].title, QStringLiteral("ZUK"));
        QCOMPARE(boxes[0].icon, Icon::Critical);
    }
}

void tst_BadSettings::garbageFile_data() {
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("keepName"); // the valid lines stay in front of the garbage
    for (int seed = 1; seed <= 6; ++seed) {
        QTest::addRow("garbage after the lines, seed %d", seed) << seed << true;
        QTest::addRow("garbage only, seed %d", seed) << seed << false;
    }
}

void tst_BadSettings::garbageFile() {
    QFETCH(int, seed);
    QFETCH(bool, keepName);
    QFile file(book->SettingsPath());
    QVERIFY(file.open(keepName ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate));
    QRandomGenerator random{quint32(seed)};
    QByteArray junk;
    for (int i = 0; i < 4000; ++i) {
        // Bytes, with the INI format's own characters among them.
        static const char special[] = "[]=\\/\"\n\r;#@,%";
        junk += random.bounded(3) == 0 ? special[random.bounded(int(sizeof special - 1))]
                                       : char(random.bounded(256));
    }
    file.write(junk);
    file.close();
    // A file whose name line is gone: the program asks for the name as on a first start.
    book->prompter.QueueInput(QStringLiteral("Renamed"));
    StartAndOpenPrint([](frmPrint* screen) {
        int checked = 0;
        for (QRadioButton* option : screen->optReportType) {
            checked += option->isChecked() ? 1 : 0;
        }
        QCOMPARE(checked, 1);
    });
    // Every box the program showed was an error box or the name question, nothing else.
    for (const PromptCall& box : book->prompter.Boxes()) {
        QVERIFY2(box.title == QLatin1String("ZUK") || box.kind == PromptCall::Kind::Input,
                 qPrintable(box.text));
    }
}

// A book's name stored at a length no one would type (5 MB, by hand or by another program):
// the window starts, its title is the name's beginning cut with an ellipsis, and the name
// itself is kept as stored.
void tst_BadSettings::overlongBookName() {
    const QString name = QStringLiteral("Łukasz ") + QString(5 << 20, QLatin1Char('x'));
    book->Name(name);
    app = book->MakeFrame();
    frmMain main(*app);
    QVERIFY(main.Load());
    main.show();
    QCOMPARE(app->AppName, name);
    const QString title = main.windowTitle();
    QVERIFY2(title.size() <= 100, qPrintable(QString::number(title.size())));
    QVERIFY(title.startsWith(QStringLiteral("Łukasz xxx")));
    QVERIFY(title.endsWith(QChar(0x2026)));
    QVERIFY(book->prompter.Boxes().isEmpty());
}

QTEST_MAIN(tst_BadSettings)
#include "tst_badsettings.moc"
