// Paper without guesswork: a batch printed as whole sheets lands every planner page where the
// passes of the refeed batch put it.
#include "common/Pdf.h"
#include "common/PrintScreenFixture.h"
#include "common/Seed.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "print/PrintRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace zuk;

namespace {

const QString BookName = QStringLiteral("Paper Book");

// Three persons in A/B: with two to a page, A/B has two pages and each of the eleven other
// groups one, 13 pages in all.
void SeedThirteenPages(BookFixture& book) {
    Seed(book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) VALUES "
                               "(1, 'Ann', 'Abbot', 1), (2, 'Al', 'Adams', 1), "
                               "(3, 'Bo', 'Baker', 1)")});
}

// The words of a page with where they stand, to a tenth of a point, sorted.
QStringList PlacedWords(const QString& file, int page) {
    QStringList words;
    for (const PdfWord& word : PdfWords(file, page)) {
        words << QStringLiteral("%1 @ %2, %3")
                     .arg(word.text, QString::number(word.x, 'f', 1),
                          QString::number(word.y, 'f', 1));
    }
    return words;
}

// A side of a sheet: the sheet's number in the stack (from 1) and whether it is the front.
using SheetSideKey = QPair<int, bool>;
using SheetMap = QMap<SheetSideKey, QStringList>;

QString Describe(const SheetSideKey& key) {
    return QStringLiteral("sheet %1, %2").arg(key.first).arg(key.second ? "front" : "back");
}

} // namespace

class tst_Paper : public QObject, PrintScreenFixture {
    Q_OBJECT

private slots:
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    void wholeSheetsPutEveryPageWhereThePassesDo_data();
    void wholeSheetsPutEveryPageWhereThePassesDo();
    void wholeSheetsIsAStoredChoiceOffAtFirst();
    void wholeSheetsPreviewIsOneWindowOfSheets();

private:
    frmPrint* Open() { return PrintScreenFixture::Open(BookName); }
    QStringList WrittenSince(int before) const { return engine::PEWrittenFiles().mid(before); }
    // Print with the batch confirmed and every refeed answered OK: the files written.
    QStringList PrintBatch(int refeeds) {
        book->prompter.Reset();
        book->prompter.QueueAnswer(Answer::Yes);
        for (int n = 0; n < refeeds; ++n) {
            book->prompter.QueueAnswer(Answer::Ok);
        }
        const int before = int(engine::PEWrittenFiles().size());
        form->cmdPrint->click();
        return WrittenSince(before);
    }
    void StartBatch(int size) {
        Choose(Addresses, size);
        form->chkBatchReport->setChecked(true);
        form->txtNumberOfAddressRecords->setText(QStringLiteral("2"));
    }
};

void tst_Paper::wholeSheetsPutEveryPageWhereThePassesDo_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("a4");
    const char* const sizes[] = {"Large", "Classic", "Compact", "Mini"};
    for (int size = 0; size < PlannerCount; ++size) {
        for (bool a4 : {false, true}) {
            QTest::addRow("%s on %s", sizes[size], a4 ? "A4" : "Letter") << size << a4;
        }
    }
}

// The refeed batch and the whole-sheet batch of the same 13 pages, with crop marks: the words of
// every page stand at the same place of the same side of the same sheet, read from the PDFs.
// The passes land as their refeed prompts and trim lines say: pass 1 on the fronts, pass 2 on
// the backs ("printed on the back side"), pass 3 at the backs' other place (the left one, the
// fronts' being taken), pass 4 at the fronts' right place (Mini's trim lines for the right side,
// which go on the front).
void tst_Paper::wholeSheetsPutEveryPageWhereThePassesDo() {
    QFETCH(int, size);
    QFETCH(bool, a4);
    SeedThirteenPages(*book);
    if (a4) {
        book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Paper"),
                                     QStringLiteral("A4"));
        // A right-side page against the right edge of the narrower sheet: each size's right
        // side moves left by the difference of the widths (12240 and 11906 twips).
        for (int planner = 0; planner < PlannerCount; ++planner) {
            const QString key =
                MarginKey(PlannerKeyPrefix(planner), QStringLiteral("RIGHT"), EdgeWords()[0]);
            book->Settings().SaveSetting(BookName, PrintSettingsSection, key,
                                         QString::number(FactoryMarginOf(key) - 334));
        }
    }
    Open();
    StartBatch(size);
    form->chkCropMarks->setChecked(true);
    const int passes = size < 2 ? 2 : 4;
    const QStringList passFiles = PrintBatch(passes - 1);

    if (size == 0 && a4) {
        // A Large page is wider than A4: both ways refuse it, alike, before anything prints.
        QVERIFY(passFiles.isEmpty());
        const QString refusal = book->prompter.Boxes().value(1).text;
        QVERIFY2(refusal.contains(QLatin1String("larger than A4")), qPrintable(refusal));
        form->chkWholeSheets->setChecked(true);
        QVERIFY(PrintBatch(0).isEmpty());
        QCOMPARE(book->prompter.Boxes().value(1).text, refusal);
        return;
    }
    QCOMPARE(passFiles.size(), passes);
    const bool onFront[] = {true, false, false, true};
    SheetMap refeed;
    for (int pass = 0; pass < passes; ++pass) {
        const int sheets = PdfInfo(passFiles[pass], QStringLiteral("Pages")).toInt();
        QCOMPARE(sheets, passes == 2 ? 7 : 4);
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            refeed[{sheet, onFront[pass]}] << PlacedWords(passFiles[pass], sheet);
        }
    }

    form->chkWholeSheets->setChecked(true);
    const QStringList whole = PrintBatch(0);
    // A PDF folder takes both sides at once: no refeed prompt, one file, fronts and backs as
    // its odd and even pages, in the order of the sheets.
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(whole.size(), 1);
    QCOMPARE(PdfInfo(whole[0], QStringLiteral("Title")),
             QStringLiteral("Addresses A/B to X/Y/Z, both sides"));
    QCOMPARE(PdfInfo(whole[0], QStringLiteral("Page size")).section(QLatin1Char(' '), 0, 2),
             a4 ? QStringLiteral("595 x 842") : QStringLiteral("612 x 792"));
    const int sides = PdfInfo(whole[0], QStringLiteral("Pages")).toInt();
    QCOMPARE(sides, 2 * (passes == 2 ? 7 : 4));
    SheetMap sheets;
    for (int side = 1; side <= sides; ++side) {
        sheets[{(side + 1) / 2, side % 2 == 1}] = PlacedWords(whole[0], side);
    }

    QCOMPARE(sheets.keys(), refeed.keys());
    for (auto it = refeed.begin(); it != refeed.end(); ++it) {
        QStringList expected = it.value();
        QStringList actual = sheets.value(it.key());
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        QVERIFY2(actual == expected,
                 qPrintable(Describe(it.key()) + QStringLiteral(":\n  refeed: ") +
                            expected.join(QStringLiteral("; ")) + QStringLiteral("\n  whole:  ") +
                            actual.join(QStringLiteral("; "))));
    }
    // Each page is somewhere: the first holds Ann Abbot, the last X/Y/Z.
    QVERIFY(std::any_of(sheets.begin(), sheets.end(), [](const QStringList& words) {
        return !words.filter(QStringLiteral("Abbot @")).isEmpty();
    }));
}

void tst_Paper::wholeSheetsIsAStoredChoiceOffAtFirst() {
    Open();
    QCOMPARE(form->chkWholeSheets->text(),
             QStringLiteral("&Whole sheets: all pages of a side at once"));
    QVERIFY(!form->chkWholeSheets->isChecked());
    form->chkWholeSheets->click();
    QCOMPARE(
        book->Settings().GetSetting(BookName, PrintSettingsSection, QStringLiteral("Whole Sheets")),
        QStringLiteral("1"));
    form->cmdClose->click();
    form.reset();
    Open();
    QVERIFY(form->chkWholeSheets->isChecked());
}

// Previewed, a whole-sheet batch is one window of sheets, front and back of each in turn, and
// its rows are all used.
void tst_Paper::wholeSheetsPreviewIsOneWindowOfSheets() {
    SeedThirteenPages(*book);
    Open();
    StartBatch(3);
    form->chkWholeSheets->setChecked(true);
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::Yes);
    form->cmdPreview->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QStringLiteral("All pages have been printed for this report."));
    std::vector<engine::PreviewWindow*> windows;
    for (qint16 job : form->OpenJobs) {
        if (engine::PreviewWindow* window = engine::PEPreviewWindow(job)) {
            windows.push_back(window);
        }
    }
    QCOMPARE(windows.size(), size_t(1));
    engine::PreviewWindow* preview = windows.front();
    QCOMPARE(preview->windowTitle(), QStringLiteral("Addresses A/B to X/Y/Z, both sides"));
    QVERIFY(preview->Paired());
    QCOMPARE(preview->PageCount(), 8);
    // Sheet 1: pages 1 and 4 on the front, 2 and 3 on the back; sheet 4 holds page 13 alone.
    QCOMPARE(preview->Sides()[0].placements.size(), size_t(2));
    QCOMPARE(preview->Sides()[1].placements.size(), size_t(2));
    QCOMPARE(preview->Sides()[6].placements.size(), size_t(1));
    QCOMPARE(preview->Sides()[7].placements.size(), size_t(0));
    QCOMPARE(preview->Sides()[0].placements[0].name, QStringLiteral("A/B, page 1"));
    QCOMPARE(preview->Sides()[0].placements[1].name, QStringLiteral("E/F, page 4"));
    QCOMPARE(preview->SideLabel->text(), QStringLiteral("The front of sheet 1"));
    preview->TurnButton->click();
    QCOMPARE(preview->CurrentPage(), 1);
    QCOMPARE(preview->SideLabel->text(), QStringLiteral("The back of sheet 1"));
    form->cmdClose->click();
    QCOMPARE(engine::PEOpenJobCount(), 0);
}

QTEST_MAIN(tst_Paper)
#include "tst_paper.moc"
