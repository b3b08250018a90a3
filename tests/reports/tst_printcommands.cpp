// The Print and Preview commands from the printing options screen to the PDF: single pages,
// labels with their selection screen, and batches of all pages over their passes.
#include "app/WindowProgress.h"
#include "common/BookFixture.h"
#include "common/Mouse.h"
#include "common/Pdf.h"
#include "common/PrintScreenFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "engine/Output.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"
#include "reports/frmLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace zuk;

namespace {

const QString BookName = QStringLiteral("Commands Book");

// The text of every page of the files, in order.
QStringList PageTexts(const QStringList& files) {
    QStringList pages;
    for (const QString& file : files) {
        const int count = PdfInfo(file, QStringLiteral("Pages")).toInt();
        for (int page = 1; page <= count; ++page) {
            pages << PdfText(file, page);
        }
    }
    return pages;
}

// Whether a page of a PDF has no mark at all: rendered small, every dot is white.
bool PageIsWhite(const QString& file, int page) {
    const QImage image = PdfPage(file, page, 30);
    if (image.isNull()) {
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) != 255) {
                return false;
            }
        }
    }
    return true;
}

// Three persons in A/B with a limit of 2 make two pages of A/B; with the eleven empty groups
// the address batch has 13 pages. An address page names its page number here.
const QStringList OtherGroups{"C/D",   "E/F", "G/H", "I/J", "K/L",  "M/N",
                              "O/P/Q", "R/S", "T/U", "V/W", "X/Y/Z"};
int AddressPageOf(const QString& text) {
    if (text.contains(QLatin1String("Abbot"))) {
        return 1;
    }
    if (text.contains(QLatin1String("Baker"))) {
        return 2;
    }
    for (int g = 0; g < OtherGroups.size(); ++g) {
        if (text.contains(OtherGroups[g])) {
            return g + 3;
        }
    }
    return 0; // a job without rows
}

// Persons in the address list whose names come from everywhere: group, then the last names
// (the first name for a person without one) in the order the group's page prints them.
const QList<QPair<QString, QStringList>> NamesFromEverywhere{
    {"A/B",
     {"4Seasons", "\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2",
      "\u0418\u0432\u0430\u043D\u043E\u0432", "\u738B", "Andersson", "\u00C5ngstr\u00F6m"}},
    {"C/D", {"Cher"}},
    {"I/J", {"\u0130nce", "Ingram", "I\u015F\u0131k"}},
    {"K/L", {"Lukas", "\u0141ukasiewicz", "Lund"}},
    {"M/N", {"Nils"}},
    {"O/P/Q", {"Olsen", "\u00D8rsted", "\u00D6stlund"}},
    {"R/S", {"Stra\u00DFmann"}},
    {"X/Y/Z", {"Zeller", "Zola"}},
};

QStringList NamesFromEverywhereBook() {
    // Inserted in no order of theirs; Cher has no last name, Nils an empty one.
    return {QStringLiteral(
        "INSERT INTO Person (ID, FirstName, LastName, AddressList) VALUES "
        "(1, '\u00C9mile', 'Zola', 1), (2, 'Olle', '\u00D6stlund', 1), "
        "(3, 'Jan', '\u0141ukasiewicz', 1), (4, 'Hans', 'Stra\u00DFmann', 1), "
        "(5, 'Irmak', '\u0130nce', 1), (6, 'Ay\u015Fe', 'I\u015F\u0131k', 1), "
        "(7, '\u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2', "
        "'\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2', 1), "
        "(8, '\u0411\u043E\u0440\u0438\u0441', '\u0418\u0432\u0430\u043D\u043E\u0432', 1), "
        "(9, '\u5C0F\u660E', '\u738B', 1), (10, 'Band', '4Seasons', 1), (11, 'Cher', NULL, 1), "
        "(12, 'Anna', 'Andersson', 1), (13, 'Ola', 'Olsen', 1), (14, 'Lars', 'Lund', 1), "
        "(15, 'Zoe', 'Zeller', 1), (16, 'Ivan', 'Ingram', 1), (17, 'Ida', '\u00D8rsted', 1), "
        "(18, '\u00C5sa', '\u00C5ngstr\u00F6m', 1), (19, 'Luke', 'Lukas', 1), "
        "(20, 'Hidden', '\u00C5berg', 0), (21, 'Nils', '', 1)")};
}

// A progress that asks to stop once `at` steps are done, as a user's Cancel would.
class CancelAt : public Progress {
public:
    explicit CancelAt(qint64 at) : at_(at) {}

protected:
    void OnStep() override {
        if (Done() >= at_) {
            Cancel();
        }
    }

private:
    qint64 at_;
};

// Writes of PDFs fail as on a full disk.
long FullDisk(int, const void*, unsigned long) {
    errno = ENOSPC;
    return -1;
}

} // namespace

class tst_PrintCommands : public QObject, PrintScreenFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void singlePageOfEveryKind_data();
    void singlePageOfEveryKind();
    void largePlannerPageHasTwoHalves();
    void previewTakesTheMouseWhileTheScreenIsModal();

    void labelsForAllRecords();
    void labelsPickedWithABeginningCell();
    void businessLabelsStartAtTheBeginningCell();
    void labelsOfAllGroupsAskForAllRecords();
    void labelsCancelledOrNoneFound();
    void beginningCellBox_data();
    void beginningCellBox();
    void labelScreenButtons();

    void batchPassesThroughThePrinter_data();
    void batchPassesThroughThePrinter();
    void batchCancelledAtTheSecondPrompt();
    void batchNotConfirmed();
    void batchPreviewAsksNothing();
    void birthdayBatchCutsMonthsIntoPages();
    void batchOfBusinesses();
    void batchPageNeverSpillsOntoASecondSheet();
    void batchCancelledInThePass();
    void cancelButtonOfTheProgressDialog_data();
    void cancelButtonOfTheProgressDialog();
    void longReportCancelledAfterItsPage();
    void fullDiskStopsTheBatch();
    void pageTooLargeForThePaperIsRefusedFirst_data();
    void pageTooLargeForThePaperIsRefusedFirst();
    void cropMarksChoice();
    void recordsPerPageNote_data();
    void recordsPerPageNote();

    void batchFilesEveryNameOnce();
    void labelsInTheOrderOfThePages();
    void birthdaysReadInOneOrderAcrossAPageBreak();
    void pdfTextIsTheStoredText();

private:
    frmPrint* Open() { return PrintScreenFixture::Open(BookName); }
    // The PDF files written since before.
    QStringList WrittenSince(int before) const { return engine::PEWrittenFiles().mid(before); }
    QVariantList Column(const QString& sql) {
        Database db;
        Error error;
        QVariantList values;
        if (!db.Open(book->DbPath(), &error)) {
            return {QStringLiteral("cannot open: ") + error.Description};
        }
        sqlite3_stmt* stmt = db.Prepare(sql, {}, &error);
        if (!stmt) {
            return {QStringLiteral("cannot read: ") + error.Description};
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            values << Database::ColumnValue(stmt, 0);
        }
        sqlite3_finalize(stmt);
        return values;
    }
    QString StoredSetting(const QString& key) {
        return book->Settings().GetSetting(BookName, PrintSettingsSection, key);
    }
    void SeedAddressBatch() {
        Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) "
                                    "VALUES (1, 'Ann', 'Abbot', 1), (2, 'Al', 'Adams', 1), (3, "
                                    "'Bo', 'Baker', 1), (4, 'Hidden', 'Ames', 0)")});
    }
    void StartBatch(int type, int size, const QString& perPage) {
        Choose(type, size);
        form->chkBatchReport->setChecked(true);
        QLineEdit* box =
            type == Birthdays ? form->txtNumberOfBirthdayRecords : form->txtNumberOfAddressRecords;
        box->setText(perPage);
        book->prompter.Reset();
    }
    // Print with the batch confirmed and every refeed answered OK: the files written.
    QStringList PrintBatch(int refeeds) {
        book->prompter.QueueAnswer(Answer::Yes);
        for (int n = 0; n < refeeds; ++n) {
            book->prompter.QueueAnswer(Answer::Ok);
        }
        const int before = int(engine::PEWrittenFiles().size());
        form->cmdPrint->click();
        return WrittenSince(before);
    }
};

void tst_PrintCommands::init() {
    Init();
}

void tst_PrintCommands::cleanup() {
    Cleanup();
}

// ---- single pages ----

void tst_PrintCommands::singlePageOfEveryKind_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("batchTicked");
    QTest::addColumn<QString>("shows"); // a text on the page; empty for a page without text
    QTest::addColumn<int>("rules");     // the rules across the page's middle, when counted
    QTest::newRow("addresses") << int(Addresses) << false << "Ann Abbot" << -1;
    QTest::newRow("birthdays") << int(Birthdays) << false << "Ann Abbot" << -1;
    QTest::newRow("planner pages") << int(PlannerPages) << false << "Date:" << -1;
    QTest::newRow("lined pages") << int(LinedPages) << false << "" << 30;
    QTest::newRow("misc information") << int(MiscInformation) << false << "Likes tea." << -1;
    // The box keeps its tick but is unavailable: a single page.
    QTest::newRow("planner pages, all pages ticked") << int(PlannerPages) << true << "Date:" << -1;
}

void tst_PrintCommands::singlePageOfEveryKind() {
    QFETCH(int, type);
    QFETCH(bool, batchTicked);
    QFETCH(QString, shows);
    QFETCH(int, rules);
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList, "
                                "BirthMonth, BirthDate, Memo) VALUES (1, 'Ann', 'Abbot', 1, "
                                "'January', 3, 'Likes tea.')")});
    Open();
    Choose(Addresses, 1);
    form->chkBatchReport->setChecked(batchTicked);
    form->optReportType[size_t(type)]->setChecked(true);
    QCOMPARE(form->chkBatchReport->isChecked(), batchTicked);
    book->prompter.Reset();
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QVERIFY2(book->prompter.Boxes().isEmpty(), qPrintable(book->prompter.Boxes().value(0).text));
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    QCOMPARE(form->OpenJobs.size(), size_t(1));
    const QString text = PdfText(files[0]);
    if (shows.isEmpty()) {
        QCOMPARE(text, QString());
    } else {
        QVERIFY2(text.contains(shows), qPrintable(text));
    }
    if (rules >= 0) {
        // Classic, left side, on Letter at 144 dpi: the content box begins 1050 twips from the
        // left and 500 from the top; the rules stand every 360 twips (36 dots) from 360 down.
        const QImage page = PdfPage(files[0], 1, 144);
        QCOMPARE(page.size(), QSize(1224, 1584));
        QList<int> expected;
        for (int n = 0; n < rules; ++n) {
            expected << (500 + 360 + 360 * n) / 10;
        }
        QCOMPARE(RulesAcross(page, (1050 + 6590 / 2) / 10), expected);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_PrintCommands::largePlannerPageHasTwoHalves() {
    Open();
    Choose(PlannerPages, 0);
    form->optSideOfPage[0]->setChecked(true);
    book->prompter.Reset();
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QVERIFY(book->prompter.Boxes().isEmpty());
    // Both halves in one PDF, named as the report.
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Pages")), QStringLiteral("2"));
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Title")), QStringLiteral("Planner Pages"));
    QCOMPARE(form->OpenJobs.size(), size_t(2));
    QCOMPARE(form->ReportFile(), QDir(app->SystemDir).filePath(QStringLiteral("zuksrc30.dll")));
    // The right half ran last, on the right side's factory margins of the Large size.
    QCOMPARE(StoredSetting(QStringLiteral("Page Side")), QStringLiteral("1"));
    QCOMPARE(form->JobLeftMargin(), 540);
    QCOMPARE(form->JobRightMargin(), 0);
    QCOMPARE(form->JobTopMargin(), 500);
    QCOMPARE(form->JobBottomMargin(), 500);
    QVERIFY(form->optSideOfPage[0]->isChecked());

    // Preview: two windows with the same title.
    form->cmdPreview->click();
    QCOMPARE(form->OpenJobs.size(), size_t(4));
    for (size_t job : {size_t(2), size_t(3)}) {
        QVERIFY(engine::PEPreviewWindow(form->OpenJobs[job]));
        QCOMPARE(engine::PEPreviewWindow(form->OpenJobs[job])->windowTitle(),
                 QStringLiteral("Planner Page Printout"));
    }
    // Side by side within the screen, the left half on the left.
    const QRect left = engine::PEPreviewWindow(form->OpenJobs[2])->geometry();
    const QRect right = engine::PEPreviewWindow(form->OpenJobs[3])->geometry();
    const QRect free = form->screen()->availableGeometry();
    QVERIFY(!left.intersects(right));
    QVERIFY(left.right() < right.left());
    QVERIFY(free.contains(left) && free.contains(right));
    QVERIFY(left.width() > free.width() / 4);
}

// The printing options screen is modal; a preview opened from it still takes the mouse (a real
// click through the window system, which a modal screen's blocking would swallow) and stands
// above the screen.
void tst_PrintCommands::previewTakesTheMouseWhileTheScreenIsModal() {
    Open();
    Choose(LinedPages, 1);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->cmdPreview->click();
    QCOMPARE(form->OpenJobs.size(), size_t(1));
    engine::PreviewWindow* preview = engine::PEPreviewWindow(form->OpenJobs.front());
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QCOMPARE(preview->windowHandle()->transientParent(), form->windowHandle());

    const int before = int(engine::PEWrittenFiles().size());
    QToolButton* print = preview->PrintButton;
    QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      print->mapTo(preview, print->rect().center()));
    QCOMPARE(WrittenSince(before).size(), 1);

    // Closing the screen closes its previews.
    form->cmdClose->click();
    QCOMPARE(engine::PEOpenJobCount(), 0);
}

// ---- labels ----

namespace {

const QString LabelQuestionTitle = QStringLiteral("Select Specific Records?");

QString LabelPeople() {
    // Abbot's spouse has no first name; Cole is a couple; Ames is not in the address list.
    return QStringLiteral(
        "INSERT INTO Person (ID, FirstName, LastName, AddressList, AddressOne, City, State, "
        "ZipCode) VALUES (1, 'Ann', 'Abbot', 1, '1 Elm St', 'Ada', 'OK', '74820'), "
        "(2, 'Al', 'Adams', 1, '2 Oak St', 'Ada', NULL, NULL), "
        "(3, 'Bo', 'Baker', 1, NULL, NULL, NULL, NULL), "
        "(4, 'Bea', 'Bell', 1, NULL, NULL, NULL, NULL), "
        "(5, 'Cy', 'Brown', 1, NULL, NULL, NULL, NULL), "
        "(6, 'Hidden', 'Ames', 0, NULL, NULL, NULL, NULL), "
        "(7, 'Di', 'Cole', 1, NULL, NULL, NULL, NULL)");
}
QString LabelSpouses() {
    return QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, "
                          "Spouse) VALUES (1, 1, '', 'Abbot', 1), (2, 7, 'Ed', 'Cole', 1)");
}

} // namespace

void tst_PrintCommands::labelsForAllRecords() {
    Seed(*book, {LabelPeople(), LabelSpouses()});
    Open();
    Choose(Labels, 1);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("A/B"));
    book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Beg Label Cell"),
                                 QStringLiteral("12"));
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::No);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();

    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, LabelQuestionTitle);
    QCOMPARE(boxes[0].text,
             QStringLiteral("Do you want to select specific People (or Businesses) to print "
                            "labels for?\r\nIf you choose 'No' here, ALL of the A/B records will "
                            "be printed."));
    QCOMPARE(boxes[0].buttons, Buttons::YesNoCancel);
    QCOMPARE(boxes[0].icon, Icon::Question);
    // Every eligible record of the group, ID 1, no blank cells whatever the stored cell.
    QCOMPARE(Column(QStringLiteral("SELECT ConcatenatedName FROM TempDayPlannerPerson ORDER BY "
                                   "rowid")),
             (QVariantList{"Ann Abbot", "Al Adams", "Bo Baker", "Bea Bell", "Cy Brown"}));
    QCOMPARE(Column(QStringLiteral("SELECT DISTINCT ID FROM TempDayPlannerPerson")),
             QVariantList{1});
    QCOMPARE(Column(QStringLiteral("SELECT CityStateZipCountry FROM TempDayPlannerPerson ORDER "
                                   "BY rowid LIMIT 1")),
             QVariantList{"Ada, OK  74820"});
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    const QString text = PdfText(files[0]);
    QVERIFY2(text.startsWith(QStringLiteral("Ann Abbot 1 Elm St Ada, OK 74820 Al Adams")),
             qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("Ames")));
    // The label margins, though the batch side was never touched.
    QCOMPARE(form->JobTopMargin(), 720);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_PrintCommands::labelsPickedWithABeginningCell() {
    Seed(*book, {LabelPeople(), LabelSpouses()});
    Open();
    Choose(Labels, 1);
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::Yes);
    QStringList listed;
    WhenModal<frmLabels>(form.get(), [&listed](frmLabels* screen) {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Label Selection Screen"));
        for (int i = 0; i < screen->lstLabels->count(); ++i) {
            listed << screen->lstLabels->item(i)->text();
        }
        QVERIFY(screen->lstLabels->selectedItems().isEmpty());
        QVERIFY(ClickRow(screen->lstLabels, 1));
        QVERIFY(ClickRow(screen->lstLabels, 4));
        screen->txtBegLabelNumber->setText(QStringLiteral("30"));
        screen->cmdOK->click();
    });
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QCOMPARE(listed, (QStringList{"Ann Abbot", "Al Adams", "Bo Baker", "Bea Bell", "Cy Brown"}));
    QCOMPARE(form->LabelIdCount, 5);
    QCOMPARE(form->LabelIds, (std::vector<qint32>{1, 2, 3, 4, 5, 0}));
    QVERIFY(!form->LabelScreen());
    // The picked records in list order, then the 29 blank cells.
    QVariantList ids{2, 5};
    for (int n = 0; n < 29; ++n) {
        ids << 0;
    }
    QCOMPARE(Column(QStringLiteral("SELECT ID FROM TempDayPlannerPerson ORDER BY rowid")), ids);
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson WHERE ID = 0 AND "
                                   "ConcatenatedName IS NULL AND AddressOne IS NULL")),
             QVariantList{29});
    QCOMPARE(StoredSetting(QStringLiteral("Beg Label Cell")), QStringLiteral("30"));
    // On paper: the first 29 cells blank, Adams in the last cell of the sheet, Brown next.
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    QCOMPARE(PdfText(files[0], 1), QStringLiteral("Al Adams 2 Oak St Ada"));
    QCOMPARE(PdfText(files[0], 2), QStringLiteral("Cy Brown"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_PrintCommands::businessLabelsStartAtTheBeginningCell() {
    Seed(*book, {QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList, "
                                "City) VALUES (1, 'Acme', 1, 'Ada'), (2, 'Best Co', 1, 'Bly'), "
                                "(3, 'Apex', 0, NULL)")});
    Open();
    form->optRecords[1]->setChecked(true);
    Choose(Labels, 1);
    QCOMPARE(form->PrintTable(), QStringLiteral("Business"));
    int top = 0;
    for (const QString& cell : {QStringLiteral("1"), QStringLiteral("4")}) {
        book->prompter.Reset();
        book->prompter.QueueAnswer(Answer::Yes);
        WhenModal<frmLabels>(form.get(), [cell](frmLabels* screen) {
            QCOMPARE(screen->lstLabels->count(), 2);
            screen->cmdSelectAll->click();
            screen->txtBegLabelNumber->setText(cell);
            screen->cmdOK->click();
        });
        const int before = int(engine::PEWrittenFiles().size());
        form->cmdPrint->click();
        QCOMPARE(book->prompter.Boxes().size(), 1);
        QCOMPARE(Column(QStringLiteral("SELECT coalesce(BusinessName, AccountNumber) FROM "
                                       "TempDayPlannerBusiness ORDER BY rowid")),
                 cell == QLatin1String("1") ? (QVariantList{"Acme", "Best Co"})
                                            : (QVariantList{"Acme", "Best Co", "0", "0", "0"}));
        const QStringList files = WrittenSince(before);
        QCOMPARE(files.size(), 1);
        const QString text = PdfText(files[0]);
        QVERIFY2(text.contains(QLatin1String("Acme")) && text.contains(QLatin1String("Best Co")) &&
                     !text.contains(QLatin1String("Apex")),
                 qPrintable(text));
        // Three blank cells fill the first row of the sheet: the labels begin a row lower.
        const double acme = PdfWordTop(files[0], QStringLiteral("Acme"));
        QVERIFY(acme > 0);
        if (cell == QLatin1String("1")) {
            top = int(acme);
        } else {
            QVERIFY2(qAbs(acme - top - 72) < 2, qPrintable(QString::number(acme - top)));
            QCOMPARE(int(PdfWordTop(files[0], QStringLiteral("Best"))), int(acme));
        }
    }
}

void tst_PrintCommands::labelsOfAllGroupsAskForAllRecords() {
    Seed(*book, {LabelPeople(), LabelSpouses()});
    Open();
    Choose(Labels, 1);
    form->chkBatchReport->setChecked(true);
    QVERIFY(!form->cboPrint->isEnabled());
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::No);
    form->cmdPrint->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1); // no batch confirmation
    QVERIFY2(boxes[0].text.endsWith(
                 QStringLiteral("If you choose 'No' here, ALL of the  records will be printed.")),
             qPrintable(boxes[0].text));
    QCOMPARE(Column(QStringLiteral("SELECT ConcatenatedName FROM TempDayPlannerPerson ORDER BY "
                                   "rowid")),
             (QVariantList{"Ann Abbot", "Al Adams", "Bo Baker", "Bea Bell", "Cy Brown",
                           "Di & Ed Cole"}));
    QCOMPARE(form->OpenJobs.size(), size_t(1));
}

void tst_PrintCommands::labelsCancelledOrNoneFound() {
    Seed(*book, {LabelPeople()});
    Open();
    Choose(Labels, 1);
    book->prompter.Reset();

    // Cancel at the question: nothing.
    book->prompter.QueueAnswer(Answer::Cancel);
    form->cmdPrint->click();
    QVERIFY(form->OpenJobs.empty());

    // Cancel on the screen: no report, the flag read and reset, the table as it was.
    book->prompter.QueueAnswer(Answer::Yes);
    WhenModal<frmLabels>(form.get(), [](frmLabels* screen) {
        QVERIFY(ClickRow(screen->lstLabels, 0));
        screen->cmdCancel->click();
    });
    form->cmdPreview->click();
    QVERIFY(form->OpenJobs.empty());
    QVERIFY(!form->LabelsCancelled());
    QVERIFY(!form->LabelScreen());
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson")), QVariantList{0});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // Escape on the screen is its Cancel.
    book->prompter.QueueAnswer(Answer::Yes);
    WhenModal<frmLabels>(form.get(), [](frmLabels* screen) { screen->reject(); });
    form->cmdPrint->click();
    QVERIFY(form->OpenJobs.empty());
    QVERIFY(!form->LabelsCancelled());

    // A group without eligible records, chosen with the mouse, for either answer.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(ClickChoice(form->cboPrint, QStringLiteral("E/F")));
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("E/F"));
    for (Answer answer : {Answer::Yes, Answer::No}) {
        book->prompter.Reset();
        book->prompter.QueueAnswer(answer);
        form->cmdPrint->click();
        const QList<PromptCall> boxes = book->prompter.Boxes();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].text, QStringLiteral("No matching Person Records were found."));
        QCOMPARE(boxes[1].title, QStringLiteral("No matching records were found"));
        QCOMPARE(boxes[1].icon, Icon::Exclamation);
        QVERIFY(form->OpenJobs.empty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
}

void tst_PrintCommands::beginningCellBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << "0"
                       << "1";
    QTest::newRow("31") << "31"
                        << "1";
    QTest::newRow("letters") << "ab"
                             << "1";
    QTest::newRow("empty") << ""
                           << "1";
    QTest::newRow("30") << "30"
                        << "30";
    QTest::newRow("1") << "1"
                       << "1";
    QTest::newRow("a fraction in range") << "2.5"
                                         << "2.5";
}

void tst_PrintCommands::beginningCellBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Open();
    book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Beg Label Cell"),
                                 QStringLiteral("7"));
    frmLabels screen(*app, *form);
    screen.Load();
    QCOMPARE(screen.txtBegLabelNumber->text(), QStringLiteral("7"));
    screen.txtBegLabelNumber->setText(typed);
    QCOMPARE(screen.txtBegLabelNumber->text(), shown);
    QCOMPARE(StoredSetting(QStringLiteral("Beg Label Cell")), shown);
}

void tst_PrintCommands::labelScreenButtons() {
    Open();
    frmLabels screen(*app, *form);
    screen.Load();
    QCOMPARE(screen.txtBegLabelNumber->text(), QStringLiteral("1")); // nothing stored
    screen.lstLabels->addItems({"a", "b", "c", "d"});
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    const auto selected = [&screen] {
        QStringList texts;
        for (int i = 0; i < screen.lstLabels->count(); ++i) {
            if (screen.lstLabels->item(i)->isSelected()) {
                texts << screen.lstLabels->item(i)->text();
            }
        }
        return texts;
    };
    // A click toggles the entry clicked and leaves the others as they are.
    QVERIFY(ClickRow(screen.lstLabels, 0));
    QVERIFY(ClickRow(screen.lstLabels, 2));
    QCOMPARE(selected(), (QStringList{"a", "c"}));
    QVERIFY(ClickRow(screen.lstLabels, 0));
    QCOMPARE(selected(), QStringList{"c"});
    screen.cmdSelectAll->click();
    QCOMPARE(selected(), (QStringList{"a", "b", "c", "d"}));
    QVERIFY(ClickRow(screen.lstLabels, 1));
    QCOMPARE(selected(), (QStringList{"a", "c", "d"}));
    screen.Command1->click();
    QCOMPARE(selected(), QStringList());
    QCOMPARE(screen.Command1->text(), QStringLiteral("&Clear All"));
    screen.cmdLabelsHelp->click();
    QCOMPARE(book->help.Contexts(), QList<int>{15});
}

// ---- batches ----

void tst_PrintCommands::batchPassesThroughThePrinter_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("jobs"); // page numbers in print order, 0 a job without rows
    QTest::addColumn<QStringList>("prompts");
    const QString back = QStringLiteral(" pages that were just printed so that the next set will "
                                        "be printed on the back side of the page.\r\nPress OK to "
                                        "continue.");
    const QString left = QStringLiteral(" pages that were just printed so that the next set will "
                                        "be printed on the left side of the page.\r\nPress OK to "
                                        "continue.");
    const QString right = QStringLiteral(" pages that were just printed so that the next set "
                                         "will be printed on the right side of the page.\r\nPress "
                                         "OK to continue.");
    QTest::addColumn<QStringList>("titles"); // of the passes' PDFs
    const QStringList four{"Addresses A/B to X/Y/Z, pass 1 of 4",
                           "Addresses A/B to R/S, pass 2 of 4", "Addresses C/D to T/U, pass 3 of 4",
                           "Addresses E/F to V/W, pass 4 of 4"};
    QTest::newRow("Compact, 13 pages")
        << 2 << QList<int>{1, 5, 9, 13, 2, 6, 10, 0, 3, 7, 11, 0, 4, 8, 12, 0}
        << QStringList{"Refeed the 4" + back, "Refeed the 4" + left, "Refeed the 4" + right}
        << four;
    QTest::newRow("Mini, 13 pages")
        << 3 << QList<int>{1, 5, 9, 13, 2, 6, 10, 0, 3, 7, 11, 0, 4, 8, 12, 0}
        << QStringList{"Refeed the 4" + back, "Refeed the 4" + left, "Refeed the 4" + right}
        << four;
    QTest::newRow("Large, 13 pages")
        << 0 << QList<int>{1, 3, 5, 7, 9, 11, 13, 2, 4, 6, 8, 10, 12, 0}
        << QStringList{"Refeed the 7" + back}
        << QStringList{"Addresses A/B to X/Y/Z, pass 1 of 2", "Addresses A/B to V/W, pass 2 of 2"};
}

// The pages of the batch go into the passes as planned, one PDF for each pass with its pages
// in the order they are fed, titled; the page that evens a pass is blank.
void tst_PrintCommands::batchPassesThroughThePrinter() {
    QFETCH(int, size);
    QFETCH(QList<int>, jobs);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, titles);
    SeedAddressBatch();
    Open();
    StartBatch(Addresses, size, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    for (int n = 0; n < prompts.size(); ++n) {
        book->prompter.QueueAnswer(Answer::Ok);
    }
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();

    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1 + prompts.size());
    QCOMPARE(boxes[0].title, QStringLiteral("Confirm Printing of All Pages"));
    QCOMPARE(boxes[0].text, QStringLiteral("Printing All the pages of this report may take "
                                           "several minutes.  Are you sure you want to "
                                           "continue?"));
    QCOMPARE(boxes[0].buttons, Buttons::YesNo);
    for (int n = 0; n < prompts.size(); ++n) {
        QCOMPARE(boxes[n + 1].text, prompts[n]);
        QCOMPARE(boxes[n + 1].title, QStringLiteral("Refeed Pages"));
        QCOMPARE(boxes[n + 1].buttons, Buttons::OkCancel);
        QCOMPARE(boxes[n + 1].icon, Icon::Information);
    }
    const QStringList files = WrittenSince(before);
    QStringList fileTitles;
    for (const QString& file : files) {
        fileTitles << PdfInfo(file, QStringLiteral("Title"));
    }
    QCOMPARE(fileTitles, titles);
    const QStringList pages = PageTexts(files);
    QList<int> printed;
    for (const QString& page : pages) {
        printed << AddressPageOf(page);
    }
    QCOMPARE(printed, jobs);
    // Nothing on the pages that even the passes: no heading, no trim lines.
    const int perPass = int(jobs.size() / titles.size());
    for (int n = 0; n < jobs.size(); ++n) {
        if (jobs[n] == 0) {
            QVERIFY2(pages[n].isEmpty(), qPrintable(pages[n]));
            QVERIFY(PageIsWhite(files[n / perPass], n % perPass + 1));
        }
    }
    // The first page holds the first two of A/B, the second the third alone.
    const QString first = pages[0];
    QVERIFY2(first.contains(QLatin1String("Ann Abbot")) &&
                 first.contains(QLatin1String("Al Adams")) && !first.contains("Baker"),
             qPrintable(first));
    QVERIFY(!first.contains(QLatin1String("Ames")));
    // Everything printed: both work tables empty, the screen's side stored again.
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")),
             QVariantList{0});
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson")), QVariantList{0});
    QCOMPARE(StoredSetting(QStringLiteral("Page Side")), QStringLiteral("0"));
    QCOMPARE(form->OpenJobs.size(), size_t(jobs.size()));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_PrintCommands::batchCancelledAtTheSecondPrompt() {
    SeedAddressBatch();
    Open();
    StartBatch(Addresses, 3, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    book->prompter.QueueAnswer(Answer::Cancel);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QCOMPARE(book->prompter.Boxes().size(), 3);
    QCOMPARE(WrittenSince(before).size(), 2);
    QList<int> printed;
    for (const QString& page : PageTexts(WrittenSince(before))) {
        printed << AddressPageOf(page);
    }
    QCOMPARE(printed, (QList<int>{1, 5, 9, 13, 2, 6, 10, 0}));
    // The rows of P3, P4, P7, P8, P11 and P12 (empty groups) wait for the next batch.
    QCOMPARE(Column(QStringLiteral("SELECT Letters FROM TempDayPlannerPersonBatch ORDER BY "
                                   "Letters")),
             (QVariantList{"C/D", "E/F", "K/L", "M/N", "T/U", "V/W"}));
    // The left side's factory margins of the Mini size are loaded again.
    QCOMPARE(StoredSetting(QStringLiteral("Page Side")), QStringLiteral("0"));
    QCOMPARE(form->JobLeftMargin(), 650);
    QCOMPARE(form->JobRightMargin(), 0);
    QCOMPARE(form->JobTopMargin(), 500);
    QCOMPARE(form->JobBottomMargin(), 6975);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The next batch starts from the book again.
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::Yes);
    for (int n = 0; n < 3; ++n) {
        book->prompter.QueueAnswer(Answer::Ok);
    }
    const int again = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QCOMPARE(PageTexts(WrittenSince(again)).size(), 16);
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")),
             QVariantList{0});
}

void tst_PrintCommands::batchNotConfirmed() {
    SeedAddressBatch();
    Open();
    StartBatch(Addresses, 1, QStringLiteral("12"));
    app->NormalCursor();
    book->prompter.QueueAnswer(Answer::No);
    form->cmdPreview->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Previewing All the pages of this report within "
                                           "numerous different windows may take several "
                                           "minutes.  Are you sure you want to continue?"));
    QVERIFY(form->OpenJobs.empty());
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")),
             QVariantList{0});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_PrintCommands::batchPreviewAsksNothing() {
    SeedAddressBatch();
    Open();
    StartBatch(Addresses, 2, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    form->cmdPreview->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QStringLiteral("All pages have been printed for this report."));
    QCOMPARE(boxes[1].title, QStringLiteral("Printing has finished"));
    QCOMPARE(boxes[1].icon, Icon::Information);
    // One window per job, the empty jobs included.
    QCOMPARE(form->OpenJobs.size(), size_t(16));
    for (qint16 job : form->OpenJobs) {
        QVERIFY(engine::PEPreviewWindow(job));
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    form->cmdClose->click();
    QCOMPARE(engine::PEOpenJobCount(), 0);
}

void tst_PrintCommands::birthdayBatchCutsMonthsIntoPages() {
    // March: a person and a dependent, by day; April: three births, a page and a half.
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, BirthMonth, "
                                "BirthDate, BirthYear) VALUES (1, 'Ann', 'Abbot', 'March', 20, "
                                "'1970'), (2, 'Bo', 'Baker', 'April', 2, NULL), (3, 'Cy', "
                                "'Cole', 'April', 9, NULL), (4, 'Di', 'Dunn', 'April', 30, "
                                "NULL)"),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                                "LastName, BirthMonth, BirthDate) VALUES (1, 1, 'Tom', 'Abbot', "
                                "'March', 4)")});
    Open();
    StartBatch(Birthdays, 1, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QCOMPARE(book->prompter.Boxes().size(), 2);
    QVERIFY(book->prompter.Boxes()[1].text.startsWith(QStringLiteral("Refeed the 7 pages")));
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 2);
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Title")),
             QStringLiteral("Birthdays January to December, pass 1 of 2"));
    QCOMPARE(PdfInfo(files[1], QStringLiteral("Title")),
             QStringLiteral("Birthdays February to November, pass 2 of 2"));
    const QStringList pages = PageTexts(files);
    QCOMPARE(pages.size(), 14);
    // Pages: 1 January, 2 February, 3 March, 4 April (two), 5 April (one), 6 May ... 13
    // December. Odd pages first, then even ones, and a blank page to even the second pass.
    QCOMPARE(pages[0], QStringLiteral("Birthdays JANUARY"));
    QCOMPARE(pages[1], QStringLiteral("Birthdays MARCH 4 Tom Abbot 20 Ann Abbot 1970"));
    QCOMPARE(pages[2], QStringLiteral("Birthdays APRIL 30 Di Dunn"));
    QCOMPARE(pages[6], QStringLiteral("Birthdays DECEMBER"));
    QCOMPARE(pages[7], QStringLiteral("Birthdays FEBRUARY"));
    QCOMPARE(pages[8], QStringLiteral("Birthdays APRIL 2 Bo Baker 9 Cy Cole"));
    QCOMPARE(pages[13], QString());
}

void tst_PrintCommands::batchOfBusinesses() {
    Seed(*book, {QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList) "
                                "VALUES (1, 'Acme', 1), (2, 'Zeta', 1), (3, 'Apex', 0)")});
    app = book->MakeFrame();
    Open();
    form->optRecords[1]->setChecked(true);
    StartBatch(Addresses, 1, QStringLiteral("12"));
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 2);
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Title")),
             QStringLiteral("Business Addresses A/B to V/W, pass 1 of 2"));
    const QStringList pages = PageTexts(files);
    QCOMPARE(pages.size(), 12);
    QVERIFY2(pages[0].contains(QLatin1String("Acme")) && !pages[0].contains(QLatin1String("Apex")),
             qPrintable(pages[0]));
    QVERIFY2(pages[11].contains(QLatin1String("Zeta")), qPrintable(pages[11]));
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerBusinessBatch")),
             QVariantList{0});
}

// A records-per-page setting above what the page holds still gives one sheet per batch page.
void tst_PrintCommands::batchPageNeverSpillsOntoASecondSheet() {
    QStringList people;
    for (int i = 1; i <= 10; ++i) {
        people << QStringLiteral("(%1, 'First%1', 'Abbot%2', 1)").arg(i).arg(QChar(u'a' + i));
    }
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) "
                                "VALUES ") +
                 people.join(QStringLiteral(", "))});
    Open();
    StartBatch(Addresses, 3, QStringLiteral("13"));
    book->prompter.QueueAnswer(Answer::Yes);
    for (int n = 0; n < 3; ++n) { // the refeeds of the four passes
        book->prompter.QueueAnswer(Answer::Ok);
    }
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QVERIFY(book->prompter.AllAnswersUsed());
    // Eleven empty groups of a page each, and A/B cut into pages that fit: 13 pages over four
    // passes of four sheets.
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 4);
    for (const QString& file : files) {
        QCOMPARE(PdfInfo(file, QStringLiteral("Pages")), QStringLiteral("4"));
    }
    const QString all = PageTexts(files).join(QLatin1Char(' '));
    for (int i = 1; i <= 10; ++i) {
        QVERIFY2(all.contains(QStringLiteral("First%1 Abbot").arg(i)), qPrintable(all));
    }
}

// With every person in the address list, a batch of all address pages prints each person
// exactly once, in the group of the base letter and among the neighbours of that letter.
void tst_PrintCommands::batchFilesEveryNameOnce() {
    Seed(*book, NamesFromEverywhereBook());
    Open();
    StartBatch(Addresses, 1, QStringLiteral("25"));
    const QStringList files = PrintBatch(1);
    QCOMPARE(files.size(), 2);             // a PDF per pass
    QCOMPARE(PageTexts(files).size(), 12); // a page per group
    QHash<QString, QString> pages;         // group -> the text of its page
    for (const QString& text : PageTexts(files)) {
        for (const QString& group : LetterGroups()) {
            if (text.contains(group)) {
                QVERIFY2(!pages.contains(group), qPrintable(group));
                pages.insert(group, text);
            }
        }
    }
    QCOMPARE(pages.size(), 12);
    QString all;
    for (const QString& text : std::as_const(pages)) {
        all += text + QLatin1Char('\n');
    }
    for (const auto& [group, names] : NamesFromEverywhere) {
        const QString page = pages.value(group);
        qsizetype last = -1;
        for (const QString& name : names) {
            QCOMPARE(all.count(name), 1);
            const qsizetype at = page.indexOf(name);
            QVERIFY2(at > last, qPrintable(group + QStringLiteral(": ") + name +
                                           QStringLiteral(" in ") + page));
            last = at;
        }
    }
    QVERIFY(!all.contains(QStringLiteral("\u00C5berg"))); // not in the address list
    // The book is still one the stock sqlite3 shell reads: nothing of ours in its schema.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {book->DbPath(), QStringLiteral("select count(*) from Person order by LastName; "
                                                "pragma integrity_check; select count(*) from "
                                                "sqlite_master where sql like '%zuk%'")});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput())
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"21", "ok", "0"}));
}

// Labels of every group come out in the order of the address pages, and those of one group
// hold its records alone.
void tst_PrintCommands::labelsInTheOrderOfThePages() {
    Seed(*book, NamesFromEverywhereBook());
    QStringList pageOrder;
    for (const auto& [group, names] : NamesFromEverywhere) {
        pageOrder += names;
    }
    Open();
    Choose(Labels, 1);
    form->chkBatchReport->setChecked(true);
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::No);
    form->cmdPrint->click();
    QStringList labels;
    for (const QVariant& name : Column(
             QStringLiteral("SELECT ConcatenatedName FROM TempDayPlannerPerson ORDER BY rowid"))) {
        labels << name.toString();
    }
    QCOMPARE(labels.size(), pageOrder.size());
    for (int i = 0; i < labels.size(); ++i) {
        QVERIFY2(labels[i].contains(pageOrder[i]), qPrintable(labels[i] + " / " + pageOrder[i]));
    }

    form->chkBatchReport->setChecked(false);
    form->cboPrint->setCurrentText(QStringLiteral("K/L"));
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::No);
    form->cmdPrint->click();
    QCOMPARE(
        Column(QStringLiteral("SELECT ConcatenatedName FROM TempDayPlannerPerson ORDER BY rowid")),
        (QVariantList{"Luke Lukas", "Jan \u0141ukasiewicz", "Lars Lund"}));
}

// A day that goes over a page break reads in the order of the names the page prints, on
// both pages; a single month's page orders persons and dependents by that name too.
void tst_PrintCommands::birthdaysReadInOneOrderAcrossAPageBreak() {
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, BirthMonth, "
                                "BirthDate) VALUES (1, 'Zoe', 'Adams', 'March', 5), (2, 'Ann', "
                                "'Zimmer', 'March', 5), (3, '\u00C9mile', 'Brun', 'March', 5), "
                                "(4, 'bob', 'Young', 'March', 5), (5, 'Cy', 'Cole', 'March', 6)"),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                                "LastName, BirthMonth, BirthDate) VALUES (1, 1, '\u00C4nne', "
                                "'Adams', 'March', 5)")});
    Open();
    StartBatch(Birthdays, 1, QStringLiteral("2"));
    QStringList march;
    for (const QString& text : PageTexts(PrintBatch(1))) {
        if (text.contains(QLatin1String("MARCH"))) {
            march << text.mid(text.indexOf(QLatin1String("MARCH")) + 6);
        }
    }
    // The March pages are pages 3, 4 and 5 of the batch; the odd ones print first.
    QCOMPARE(march.size(), 3);
    const QString inPageOrder =
        march[0] + QLatin1Char(' ') + march[2] + QLatin1Char(' ') + march[1];
    const QString byName = QStringLiteral("5 Ann Zimmer 5 \u00C4nne Adams 5 bob Young 5 \u00C9mile "
                                          "Brun 5 Zoe Adams 6 Cy Cole");
    QCOMPARE(inPageOrder, byName);

    // One month on one page: persons and the dependent among them by name.
    book->prompter.Reset();
    form->chkBatchReport->setChecked(false);
    form->cboPrint->setCurrentText(QStringLiteral("March"));
    const int single = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QStringList files = WrittenSince(single);
    QCOMPARE(files.size(), 1);
    // (the text of a longer page comes column by column: the days, then the names)
    const QRegularExpression days(QStringLiteral("\\b\\d+ "));
    QCOMPARE(PdfText(files[0]).remove(days),
             QStringLiteral("Birthdays MARCH ") + QString(byName).remove(days));
}

// The text of a printed page reads back as stored: "ff", "fi", "fl" as letters, not as the
// ligature characters a shaper would put in, so a viewer's search finds the names.
void tst_PrintCommands::pdfTextIsTheStoredText() {
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, City, State, "
                                "AddressList, Email, PlannerNotes) VALUES (1, 'Jeffrey', "
                                "'Fairfield', 'Springfield', 'IL', 1, 'office@affluent.example', "
                                "'Waffles, soufflé, fjord')")});
    Open();
    Choose(Addresses, 1);
    form->cboPrint->setCurrentText(QStringLiteral("E/F"));
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    const QString text = PdfText(files[0]);
    for (const char* word : {"Jeffrey", "Fairfield", "Springfield", "office@affluent.example",
                             "Waffles, soufflé, fjord"}) {
        QVERIFY2(text.contains(QString::fromUtf8(word)),
                 qPrintable(word + QStringLiteral(" in ") + text));
    }
    for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature) {
        QVERIFY2(!text.contains(QChar(ligature)), qPrintable(text));
    }
}

// Cancel in the first pass: the pages printed are whole and in their PDF, the rows of every
// other page stay in the batch table, the user is told how far it got, and the next batch
// prints the whole report.
void tst_PrintCommands::batchCancelledInThePass() {
    SeedAddressBatch();
    Open();
    app->MakeProgress = [](QWidget*) -> std::unique_ptr<Progress> {
        return std::make_unique<CancelAt>(3);
    };
    StartBatch(Addresses, 0, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2); // no refeed prompt
    QCOMPARE(boxes[1].title, QStringLiteral("Printing stopped"));
    QCOMPARE(boxes[1].text,
             QStringLiteral("Printing was stopped after 3 of the 14 pages. The pages printed are "
                            "whole. The other pages were not printed; Print All Pages prints the "
                            "whole report again."));
    QCOMPARE(boxes[1].icon, Icon::Information);
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Pages")), QStringLiteral("3"));
    QList<int> printed;
    for (const QString& page : PageTexts(files)) {
        printed << AddressPageOf(page);
    }
    QCOMPARE(printed, (QList<int>{1, 3, 5}));
    // P2 (Baker), P4 (E/F) and every page from P6 on still wait.
    QCOMPARE(
        Column(QStringLiteral("SELECT coalesce(LastName, Letters) FROM "
                              "TempDayPlannerPersonBatch ORDER BY Letters, LastName")),
        (QVariantList{"Baker", "E/F", "I/J", "K/L", "M/N", "O/P/Q", "R/S", "T/U", "V/W", "X/Y/Z"}));
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson")), QVariantList{0});
    QCOMPARE(StoredSetting(QStringLiteral("Page Side")), QStringLiteral("0"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    app->MakeProgress = [](QWidget*) -> std::unique_ptr<Progress> {
        return std::make_unique<Progress>();
    };
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::Yes);
    book->prompter.QueueAnswer(Answer::Ok);
    const int again = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    QCOMPARE(book->prompter.Boxes().size(), 2);
    QCOMPARE(PageTexts(WrittenSince(again)).size(), 14);
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")),
             QVariantList{0});
}

void tst_PrintCommands::cancelButtonOfTheProgressDialog_data() {
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("toPrinter");
    QTest::newRow("Cancel clicked, printing") << false << true;
    QTest::newRow("Escape, preview") << true << false;
}

// The real progress dialog over the screen: its Cancel (or Escape) ends the batch after the
// page it is on.
void tst_PrintCommands::cancelButtonOfTheProgressDialog() {
    QFETCH(bool, escape);
    QFETCH(bool, toPrinter);
    SeedAddressBatch();
    // enough pages that the pass is still printing when the dialog is answered
    QStringList more;
    for (int i = 10; i < 50; ++i) {
        more << QStringLiteral("(%1, 'Ann', 'Abbot%1', 1)").arg(i);
    }
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) "
                                "VALUES ") +
                 more.join(QStringLiteral(", "))});
    Open();
    form->show();
    app->MakeProgress = [](QWidget* parent) -> std::unique_ptr<Progress> {
        return std::make_unique<WindowProgress>(parent, 0);
    };
    StartBatch(Addresses, 2, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    QString label;
    WhenModal<QProgressDialog>(this, [&](QProgressDialog* dialog) {
        label = dialog->labelText();
        if (escape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        }
    });
    const int before = int(engine::PEWrittenFiles().size());
    (toPrinter ? form->cmdPrint : form->cmdPreview)->click();
    QVERIFY2(label.startsWith(toPrinter ? QStringLiteral("Printing Addresses A/B to X/Y/Z")
                                        : QStringLiteral("Previewing Addresses A/B to X/Y/Z")),
             qPrintable(label));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QVERIFY2(boxes[1].text.startsWith(toPrinter ? QStringLiteral("Printing was stopped after ")
                                                : QStringLiteral("The preview was stopped after ")),
             qPrintable(boxes[1].text));
    const qsizetype shown =
        toPrinter ? PageTexts(WrittenSince(before)).size() : qsizetype(form->OpenJobs.size());
    QVERIFY(shown < 16);
    QVERIFY(form->findChildren<QProgressDialog*>().isEmpty() ||
            !form->findChild<QProgressDialog*>()->isVisible());
}

// A report of many sheets stops after the sheet it is on; its PDF holds the sheets printed.
void tst_PrintCommands::longReportCancelledAfterItsPage() {
    QStringList people;
    for (int i = 1; i <= 100; ++i) {
        people
            << QStringLiteral("(%1, 'Ann', 'Abbot%2', 1)").arg(i).arg(i, 3, 10, QLatin1Char('0'));
    }
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) "
                                "VALUES ") +
                 people.join(QStringLiteral(", "))});
    Open();
    app->MakeProgress = [](QWidget*) -> std::unique_ptr<Progress> {
        return std::make_unique<CancelAt>(2);
    };
    Choose(Labels, 1);
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::No);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QStringLiteral("Printing was stopped after 2 of the 4 pages. The "
                                           "pages printed are whole."));
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Pages")), QStringLiteral("2"));
    QCOMPARE(PdfInfo(files[0], QStringLiteral("Title")), QStringLiteral("Labels A/B"));
}

// A disk that is full: the batch stops with the box that says so and names the file, no PDF is
// left, and every row stays in the batch table.
void tst_PrintCommands::fullDiskStopsTheBatch() {
    SeedAddressBatch();
    Open();
    StartBatch(Addresses, 0, QStringLiteral("2"));
    book->prompter.QueueAnswer(Answer::Yes);
    engine::SetWriteFunctionForTests(&FullDisk);
    const QStringList filesBefore = QDir(pdfDir.path()).entryList(QDir::Files | QDir::Hidden);
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    engine::SetWriteFunctionForTests(nullptr);
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QStringLiteral("Report did not print"));
    QCOMPARE(boxes[1].icon, Icon::Exclamation);
    QVERIFY2(boxes[1].text.startsWith(QStringLiteral("The report did not print.\r\n\r\nError: The "
                                                     "disk is full: '") +
                                      pdfDir.path()),
             qPrintable(boxes[1].text));
    QCOMPARE(WrittenSince(before), QStringList());
    QCOMPARE(QDir(pdfDir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPersonBatch")),
             QVariantList{14});
    QCOMPARE(Column(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson")), QVariantList{0});
    QCOMPARE(StoredSetting(QStringLiteral("Page Side")), QStringLiteral("0"));
}

void tst_PrintCommands::pageTooLargeForThePaperIsRefusedFirst_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("batch");
    QTest::newRow("Large address batch") << int(Addresses) << true;
    QTest::newRow("Large planner spread") << int(PlannerPages) << false;
}

// On A4 a Large planner page does not fit: one box says so before anything prints.
void tst_PrintCommands::pageTooLargeForThePaperIsRefusedFirst() {
    QFETCH(int, type);
    QFETCH(bool, batch);
    SeedAddressBatch();
    book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Paper"),
                                 QStringLiteral("A4"));
    Open();
    Choose(type, 0, 1);
    form->chkBatchReport->setChecked(batch);
    book->prompter.Reset();
    if (batch) {
        book->prompter.QueueAnswer(Answer::Yes);
    }
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), batch ? 2 : 1);
    QCOMPARE(boxes.last().title, QStringLiteral("Report did not print"));
    QVERIFY2(boxes.last().text.contains(
                 QStringLiteral("The planner page (8.50 by 11.00 inches) is larger than A4 paper")),
             qPrintable(boxes.last().text));
    QCOMPARE(WrittenSince(before), QStringList());
    QVERIFY(form->OpenJobs.empty());
    QCOMPARE(StoredSetting(QStringLiteral("Page Side")),
             batch ? QStringLiteral("0") : QStringLiteral("1"));
}

// The crop marks box is a stored choice, and the jobs draw the marks only when it is ticked.
void tst_PrintCommands::cropMarksChoice() {
    Open();
    QCOMPARE(form->chkCropMarks->text(),
             QStringLiteral("Crop &marks at the planner page's corners"));
    QVERIFY(!form->chkCropMarks->isChecked());
    Choose(LinedPages, 1, 0);
    auto markBelowTheCorner = [&] {
        const int before = int(engine::PEWrittenFiles().size());
        form->cmdPrint->click();
        const QStringList files = WrittenSince(before);
        if (files.size() != 1) {
            return false;
        }
        // Under the Classic page's bottom right corner (5.5 by 8.5 inches, 1584 by 2448 dots),
        // where the vertical mark goes.
        const QImage page = PdfPage(files[0], 1, 288);
        if (page.isNull()) {
            return false;
        }
        for (int y = 2466; y < 2466 + 80; ++y) {
            for (int x = 1564; x < 1564 + 40; ++x) {
                if (qGray(page.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    QVERIFY(!markBelowTheCorner());
    form->chkCropMarks->click();
    QCOMPARE(StoredSetting(QStringLiteral("Crop Marks")), QStringLiteral("1"));
    QVERIFY(markBelowTheCorner());
    form->cmdClose->click();
    form.reset();
    Open();
    QVERIFY(form->chkCropMarks->isChecked());
}

void tst_PrintCommands::recordsPerPageNote_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("both");
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("birthdays");
    QTest::addColumn<QString>("note"); // empty: none
    QTest::newRow("Compact, 13 addresses")
        << 2 << false << "13"
        << "48"
        << "A Compact page holds 11 addresses: 11 are printed to a page.";
    QTest::newRow("Compact with both lines, 11")
        << 2 << true << "11"
        << "48"
        << "A Compact page holds 9 addresses with both address lines: 9 are printed to a page.";
    QTest::newRow("Mini, 52 birthdays")
        << 3 << false << "7"
        << "52"
        << "A Mini page holds 49 birthdays: 49 are printed to a page.";
    QTest::newRow("Classic, what fits") << 1 << false << "12"
                                        << "61"
                                        << "";
}

// Where a page holds fewer records than a box asks for, the screen says so beside the boxes,
// and that is the number a batch page gets.
void tst_PrintCommands::recordsPerPageNote() {
    QFETCH(int, size);
    QFETCH(bool, both);
    QFETCH(QString, addresses);
    QFETCH(QString, birthdays);
    QFETCH(QString, note);
    Open();
    form->optPlannerType[size_t(size)]->setChecked(true);
    form->chkPrintBothAddressFields->setChecked(both);
    form->txtNumberOfAddressRecords->setText(addresses);
    form->txtNumberOfBirthdayRecords->setText(birthdays);
    QCOMPARE(form->lblRecordsPerPageNote->text(), note);
    // the boxes keep what was typed
    QCOMPARE(form->txtNumberOfAddressRecords->text(), addresses);
    const int holds =
        note.isEmpty() ? addresses.toInt() : note.section(QLatin1Char(' '), 4, 4).toInt();
    if (note.contains(QLatin1String("addresses")) || note.isEmpty()) {
        QCOMPARE(form->RecordsPerPage(QStringLiteral("Address")), holds);
    } else {
        QCOMPARE(form->RecordsPerPage(QStringLiteral("Birthday")), holds);
    }
}

QTEST_MAIN(tst_PrintCommands)
#include "tst_printcommands.moc"
