// Report templates chosen for the printing options, and print jobs run through the engine.
#include "common/BookFixture.h"
#include "common/Pdf.h"
#include "common/PrintScreenFixture.h"
#include "common/Seed.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "print/PrintRules.h"
#include "print/ReportCatalogue.h"
#include "print/frmPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zuk;

// Book, frame and form come from PrintScreenFixture, which is inherited privately; QObject has to
// stay the first base for moc. The tests set the options through Choose, let SelectReportTemplate
// pick the report file, and then start the job with RunPrintJob.
class tst_PrintJobs : public QObject, PrintScreenFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void catalogue_data();
    void catalogue();
    void batchSideLetters_data();
    void batchSideLetters();
    void selectReportTemplate_data();
    void selectReportTemplate();
    void previewOpensAWindowUntilTheScreenCloses();
    void specialMargins_data();
    void specialMargins();
    void missingTemplateSaysSo();
    void reportsEndToEnd_data();
    void reportsEndToEnd();

private:
    // Hides the fixture's Open to fix the book name, under which the preview test later looks up
    // its settings.
    frmPrint* Open() { return PrintScreenFixture::Open(QStringLiteral("Jobs Book")); }
    // The fixture takes the page side as an index: 0 for left, 1 for right.
    void Choose(int type, int size, bool left) {
        PrintScreenFixture::Choose(type, size, left ? 0 : 1);
    }
};

// Qt Test calls this before each data row as well as each test, so rows do not share a screen.
void tst_PrintJobs::init() {
    Init();
}

void tst_PrintJobs::cleanup() {
    Cleanup();
}

// The expected choices are worked out backwards from each report name. "cladrbl2.rpt" loses its
// ending and the 2 (both lines), "cl" gives size 1, "adr" gives addresses, "b" the Business table,
// and the "l" that is left is the side letter.
void tst_PrintJobs::catalogue_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("both");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("file");
    // Every row of the catalogue: report name, file, and the choices that compose the name.
    struct Entry {
        const char* name;
        int file;
    };
    // The file numbers run from 1 to 55 without 31, so a number cannot be worked out from a row's
    // position.
    const Entry entries[] = {
        {"cladrbl.rpt", 1},  {"cladrbl2.rpt", 2},  {"cladrb.rpt", 3},   {"cladrb2.rpt", 4},
        {"cladrpl.rpt", 5},  {"cladrpl2.rpt", 6},  {"cladrp.rpt", 7},   {"cladrp2.rpt", 8},
        {"clbdayl.rpt", 9},  {"clbday.rpt", 10},   {"cllined.rpt", 11}, {"clnotel.rpt", 12},
        {"clnote.rpt", 13},  {"clplnnr.rpt", 14},  {"cmadrb.rpt", 15},  {"cmadrb2.rpt", 16},
        {"cmadrp.rpt", 17},  {"cmadrp2.rpt", 18},  {"cmbday.rpt", 19},  {"cmlined.rpt", 20},
        {"cmnote.rpt", 21},  {"cmplnnr.rpt", 22},  {"laadrb.rpt", 23},  {"laadrb2.rpt", 24},
        {"laadrp.rpt", 25},  {"laadrp2.rpt", 26},  {"labday.rpt", 27},  {"lalined.rpt", 28},
        {"lanote.rpt", 29},  {"laplnnr.rpt", 30},  {"labelsb.rpt", 32}, {"labelsb2.rpt", 33},
        {"labelsp.rpt", 34}, {"labelsp2.rpt", 35}, {"miadrbl.rpt", 36}, {"miadrbl2.rpt", 37},
        {"miadrbr.rpt", 38}, {"miadrbr2.rpt", 39}, {"miadrb.rpt", 40},  {"miadrb2.rpt", 41},
        {"miadrpl.rpt", 42}, {"miadrpl2.rpt", 43}, {"miadrpr.rpt", 44}, {"miadrpr2.rpt", 45},
        {"miadrp.rpt", 46},  {"miadrp2.rpt", 47},  {"mibdayl.rpt", 48}, {"mibdayr.rpt", 49},
        {"mibday.rpt", 50},  {"milined.rpt", 51},  {"minotel.rpt", 52}, {"minoter.rpt", 53},
        {"minote.rpt", 54},  {"miplnnr.rpt", 55}};
    // The position in this list is the planner size: la 0, cl 1, cm 2, mi 3.
    const QStringList prefixes{"la", "cl", "cm", "mi"};
    for (const Entry& e : entries) {
        const QString name = QString::fromLatin1(e.name);
        QString rest = name.chopped(4);
        // These starting values are the ones for labels, whose names carry no size. The branches
        // below overwrite what differs.
        int size = 1;
        int type = Labels;
        QString table = QStringLiteral("Person");
        // The 2 is taken off first, so that the comparisons below see the same text with and
        // without it.
        bool both = rest.endsWith(QLatin1Char('2'));
        if (both) {
            rest.chop(1);
        }
        // Labels have to be recognised before the size prefix is read: "labelsb" also begins with
        // "la" and would otherwise pass as size 0 with "belsb" left over.
        if (!rest.startsWith(QLatin1String("labels"))) {
            size = int(prefixes.indexOf(rest.left(2)));
            rest = rest.mid(2);
        } else {
            rest = rest.mid(6);
        }
        QString side;
        if (rest.startsWith(QLatin1String("adr"))) {
            type = Addresses;
            // The letter after "adr" picks the table, b for Business and p for Person. What
            // follows is the side letter, or nothing for a report that has none.
            table = rest.mid(3, 1) == QLatin1String("b") ? QStringLiteral("Business")
                                                         : QStringLiteral("Person");
            side = rest.mid(4);
        } else if (rest.startsWith(QLatin1String("bday"))) {
            type = Birthdays;
            side = rest.mid(4);
        } else if (rest.startsWith(QLatin1String("note"))) {
            type = MiscInformation;
            side = rest.mid(4);
        } else if (rest == QLatin1String("lined")) {
            type = LinedPages;
        } else if (rest == QLatin1String("plnnr")) {
            type = PlannerPages;
        } else {
            // Only the labels reports get here, with just "b" or "p" left of the name.
            table =
                rest == QLatin1String("b") ? QStringLiteral("Business") : QStringLiteral("Person");
        }
        QTest::newRow(e.name) << type << size << table << side << both << name << e.file;
    }
}

void tst_PrintJobs::catalogue() {
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QString, table);
    QFETCH(QString, side);
    QFETCH(bool, both);
    QFETCH(QString, name);
    QFETCH(int, file);
    // Putting the parts together again must give the very name they were taken from.
    QCOMPARE(ComposeReportName(type, size, table, side, both), name);
    // The number is padded to two digits, so 1 gives zuksrc01.dll and 55 gives zuksrc55.dll.
    QCOMPARE(CatalogueFile(name),
             QStringLiteral("zuksrc%1.dll").arg(file, 2, 10, QLatin1Char('0')));
}

void tst_PrintJobs::batchSideLetters_data() {
    QTest::addColumn<bool>("withSide");
    QTest::addColumn<bool>("leftPage");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("letter");
    for (int size = 0; size < 4; ++size) {
        for (bool withSide : {false, true}) {
            for (bool left : {false, true}) {
                // Without a side letter the result is empty for both pages. With one, only the
                // right page of size 3 gets "r"; the right pages of sizes 0 to 2 get "l" like the
                // left ones.
                const QString letter = !withSide            ? QString()
                                       : size == 3 && !left ? QStringLiteral("r")
                                                            : QStringLiteral("l");
                QTest::addRow("size %d, side letter %d, left %d", size, withSide, left)
                    << withSide << left << size << letter;
            }
        }
    }
}

void tst_PrintJobs::batchSideLetters() {
    QFETCH(bool, withSide);
    QFETCH(bool, leftPage);
    QFETCH(int, size);
    QFETCH(QString, letter);
    QCOMPARE(BatchSideLetter(withSide, leftPage, size), letter);
}

void tst_PrintJobs::selectReportTemplate_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("business");
    QTest::addColumn<bool>("both");
    QTest::addColumn<int>("trimAnswer"); // -1: not asked
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // Size 1 with the Person table, left and both lines composes cladrpl2.rpt, which is file 6.
    // The right page in the next row has no letter, so cladrp2.rpt gives file 8.
    QTest::newRow("Classic addresses left, both")
        << int(Addresses) << 1 << true << false << true << -1 << "zuksrc06.dll"
        << "Day Planner Address Printout";
    QTest::newRow("Classic addresses right, both")
        << int(Addresses) << 1 << false << false << true << -1 << "zuksrc08.dll"
        << "Day Planner Address Printout";
    // The answer about trim lines decides the side letter: Yes leads to mibdayr.rpt, file 49, and
    // No in the next row to mibday.rpt, file 50.
    QTest::newRow("Mini birthdays right, trim Yes")
        << int(Birthdays) << 3 << false << false << false << int(Answer::Yes) << "zuksrc49.dll"
        << "Birthday Printout";
    QTest::newRow("Mini birthdays right, trim No")
        << int(Birthdays) << 3 << false << false << false << int(Answer::No) << "zuksrc50.dll"
        << "Birthday Printout";
    QTest::newRow("Mini lined") << int(LinedPages) << 3 << true << false << false << -1
                                << "zuksrc51.dll"
                                << "Lined Page Printout";
    // Labels ignore the size: labelsb2.rpt, file 33, is chosen although size 0 is set.
    QTest::newRow("labels for businesses, both")
        << int(Labels) << 0 << false << true << true << -1 << "zuksrc33.dll"
        << "Labels Printout";
    QTest::newRow("Large planner")
        << int(PlannerPages) << 0 << true << false << false << -1 << "zuksrc30.dll"
        << "Planner Page Printout";
    QTest::newRow("Large addresses left: no letter")
        << int(Addresses) << 0 << true << false << false << -1 << "zuksrc25.dll"
        << "Day Planner Address Printout";
    // The notes reports have no variant with a 2, so cmnote.rpt, file 21, is used even with the
    // box checked.
    QTest::newRow("both lines ignored for notes")
        << int(MiscInformation) << 2 << true << false << true << -1 << "zuksrc21.dll"
        << "Miscellaneous Information Printout";
}

void tst_PrintJobs::selectReportTemplate() {
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(bool, left);
    QFETCH(bool, business);
    QFETCH(bool, both);
    QFETCH(int, trimAnswer);
    QFETCH(QString, file);
    QFETCH(QString, title);
    Open();
    form->optRecords[business ? 1 : 0]->setChecked(true);
    Choose(type, size, left);
    form->chkPrintBothAddressFields->setChecked(both);
    // Drops whatever was prompted while the screen opened and the options were set, so the count
    // below covers SelectReportTemplate alone. The answer has to be queued after this and before
    // the call.
    book->prompter.Reset();
    if (trimAnswer >= 0) {
        book->prompter.QueueAnswer(Answer(trimAnswer));
    }
    form->SelectReportTemplate(false);
    QCOMPARE(form->ReportFile(), QDir(app->SystemDir).filePath(file));
    QCOMPARE(form->ReportTitle(), title);
    const QList<PromptCall> boxes = book->prompter.Boxes();
    // One question if the row has an answer, none otherwise; a needless question fails the row
    // too.
    QCOMPARE(boxes.size(), trimAnswer >= 0 ? 1 : 0);
    if (trimAnswer >= 0) {
        QCOMPARE(boxes[0].title, QStringLiteral("Print trim lines?"));
        QCOMPARE(boxes[0].text, QStringLiteral("Do you want trim lines to be printed on this "
                                               "report?  (It is recommended that you print the "
                                               "trim lines when printing on the front of the "
                                               "page)."));
        QCOMPARE(boxes[0].buttons, Buttons::YesNo);
        QCOMPARE(boxes[0].icon, Icon::Question);
    }
    // A batch pass never asks.
    book->prompter.Reset();
    // This holds for the Mini birthday rows as well, which did ask in the single run above.
    form->SelectReportTemplate(true, true, false);
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_PrintJobs::previewOpensAWindowUntilTheScreenCloses() {
    Open();
    Choose(LinedPages, 1, false);
    form->SelectReportTemplate(false);
    // With false the job opens a preview window instead of printing to a file.
    form->RunPrintJob(false, QStringLiteral("Right"));
    QCOMPARE(form->OpenJobs.size(), size_t(1));
    QCOMPARE(form->OpenJobCount, 1);
    // QPointer turns null when the window is destroyed, which is how the end of the test can tell
    // that closing the screen deleted it.
    QPointer<engine::PreviewWindow> window = engine::PEPreviewWindow(form->OpenJobs[0]);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Lined Page Printout"));
    QCOMPARE(window->geometry(), QRect(100, 100, 500, 300));
    // The run stores the side printed.
    QCOMPARE(book->Settings().GetSetting(QStringLiteral("Jobs Book"),
                                         QStringLiteral("Print Settings"),
                                         QStringLiteral("Page Side")),
             QStringLiteral("1"));
    QVERIFY(book->prompter.Boxes().isEmpty());
    // Closing the screen must end its jobs too, so the engine's own count has to drop to zero.
    form->cmdClose->click();
    QVERIFY(window.isNull());
    QCOMPARE(engine::PEOpenJobCount(), 0);
}

// Each row gives the four margins a job must end up with for one report type, size and side; a 0
// is an expected value here, not a gap.
void tst_PrintJobs::specialMargins_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QList<int>>("margins"); // left, right, top, bottom
    QTest::newRow("Classic planner, bottom 0")
        << int(PlannerPages) << 1 << "Left" << QList<int>{1050, 0, 500, 0};
    QTest::newRow("Classic lined right, bottom 0")
        << int(LinedPages) << 1 << "Right" << QList<int>{4600, 0, 500, 0};
    QTest::newRow("labels on the right")
        << int(Labels) << 1 << "Right" << QList<int>{270, 0, 720, 720};
    QTest::newRow("Mini planner right")
        << int(PlannerPages) << 3 << "Right" << QList<int>{7175, 0, 500, 6975};
}

void tst_PrintJobs::specialMargins() {
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(QString, side);
    QFETCH(QList<int>, margins);
    Open();
    // The screen is set to the left page in each row. The side under test goes to RunPrintJob as
    // an argument.
    Choose(type, size, true);
    form->SelectReportTemplate(false);
    form->RunPrintJob(true, side);
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE((QList<int>{form->JobLeftMargin(), form->JobRightMargin(), form->JobTopMargin(),
                         form->JobBottomMargin()}),
             margins);
    // For labels the test stops at the margins; for the other types the job must also finish
    // without a message and leave a file.
    if (type != Labels) {
        // value(0) gives an empty entry when there was no box, where an index would run past the
        // end of the list.
        QVERIFY2(book->prompter.Boxes().isEmpty(),
                 qPrintable(book->prompter.Boxes().value(0).text));
        QVERIFY(!engine::PEWrittenFiles().isEmpty());
    }
}

void tst_PrintJobs::missingTemplateSaysSo() {
    Open();
    QTemporaryDir empty;
    // Changed before the template is selected, because the report path is built from SystemDir.
    // The folder exists but holds no report files.
    app->SystemDir = empty.path();
    Choose(PlannerPages, 1, true);
    form->SelectReportTemplate(false);
    form->RunPrintJob(true, QStringLiteral("Left"));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Report did not print"));
    QCOMPARE(boxes[0].icon, Icon::Exclamation);
    QVERIFY(boxes[0].text.startsWith(QStringLiteral("The report did not print.\r\n\r\nError: ")));
    // Classic planner pages compose clplnnr.rpt, file 14, and the message has to name that file.
    QVERIFY2(boxes[0].text.contains(QStringLiteral("zuksrc14.dll")), qPrintable(boxes[0].text));
    // A job that failed stays open, in the form's list and in the engine, until the screen is
    // closed.
    QCOMPARE(form->OpenJobs.size(), size_t(1));
    QCOMPARE(engine::PEOpenJobCount(), 1);
    form->cmdClose->click();
    QCOMPARE(engine::PEOpenJobCount(), 0);
}

void tst_PrintJobs::reportsEndToEnd_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("choice"); // the letter group or month of the list
    QTest::addColumn<QStringList>("inOrder");
    // Ann and her spouse Tom share one entry, the names follow by last name, and the group "A/B"
    // is found after them.
    QTest::newRow("addresses") << int(Addresses) << "A/B"
                               << QStringList{"Ann & Tom Abbot", "Cy Barr", "Bo Brandt", "A/B"};
    // Bo's birthday on the 2nd comes before Tom's on the 9th, although Tom is read from the
    // Dependent table and Bo from Person.
    QTest::newRow("birthdays") << int(Birthdays) << "March"
                               << QStringList{"MARCH", "Bo Brandt", "Tom Abbot"};
    // The empty choice leaves the screen's list as it is.
    QTest::newRow("notes") << int(MiscInformation) << ""
                           << QStringList{"Abbot, Ann", "Likes tea.", "Brandt, Bo", "Owes a call."};
}

// The report's rows are written from the book, printed through the engine into a PDF, and
// read back in the order the report gives them.
void tst_PrintJobs::reportsEndToEnd() {
    QFETCH(int, type);
    QFETCH(QString, choice);
    QFETCH(QStringList, inOrder);
    // Seeded before the screen opens. Cy Barr is there twice, once off the address list, and Ann's
    // husband Tom is a dependent. Di Cole has neither birthday nor memo and lies outside A/B, so
    // she belongs in none of the three reports.
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList, "
                                "BirthMonth, BirthDate, Memo) VALUES (1, 'Ann', 'Abbot', 1, "
                                "'May', 1, 'Likes tea.'), (2, 'Bo', 'Brandt', 1, 'March', 2, "
                                "'Owes a call.'), (3, 'Cy', 'Barr', 0, NULL, NULL, NULL), (4, "
                                "'Cy', 'Barr', 1, NULL, NULL, ''), (5, 'Di', 'Cole', 1, NULL, "
                                "NULL, NULL)"),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                                "LastName, Spouse, BirthMonth, BirthDate) VALUES (1, 1, 'Tom', "
                                "'Abbot', 1, 'March', 9)")});
    Open();
    Choose(type, 1, true);
    if (!choice.isEmpty()) {
        form->cboPrint->setCurrentText(choice);
        // A combo box that cannot be edited ignores a text it does not contain, so this catches a
        // choice that was never made.
        QCOMPARE(form->cboPrint->currentText(), choice);
    }
    form->SelectReportTemplate(false);
    // The engine's list can already hold files, so the check below is on growth by exactly one,
    // and the newest file is the last.
    const int before = int(engine::PEWrittenFiles().size());
    form->RunPrintJob(true, QStringLiteral("Left"));
    QVERIFY2(book->prompter.Boxes().isEmpty(), qPrintable(book->prompter.Boxes().value(0).text));
    QCOMPARE(engine::PEWrittenFiles().size(), before + 1);
    const QString text = PdfText(engine::PEWrittenFiles().last());
    // Each search starts where the piece before it ended. If "Bo Brandt" stood only before "Cy
    // Barr", looking for it from behind "Cy Barr" would give -1 and fail the check.
    qsizetype at = 0;
    for (const QString& piece : inOrder) {
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(
            found >= 0,
            qPrintable(QStringLiteral("'%1' missing or out of order in: %2").arg(piece, text)));
        at = found + piece.size();
    }
    QVERIFY(!text.contains(QStringLiteral("Di Cole")));
}

QTEST_MAIN(tst_PrintJobs)
#include "tst_printjobs.moc"
