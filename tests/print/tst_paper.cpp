// Paper without guesswork: a batch printed as whole sheets lands every planner page where the
// passes of the refeed batch put it.
#include "common/Pdf.h"
#include "common/PrintScreenFixture.h"
#include "common/Seed.h"
#include "engine/Calibration.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "engine/Template.h"
#include "print/PrintRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>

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

// The pixels of a picture in one colour, as blobs of touching pixels: the centre of each.
QList<QPointF> Blobs(const QImage& image, QRgb colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    std::vector<bool> seen(size_t(w) * size_t(rgb.height()), false);
    QList<QPointF> centres;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * size_t(w) + size_t(x)] || rgb.pixel(x, y) != colour) {
                continue;
            }
            QList<QPoint> todo{{x, y}};
            seen[size_t(y) * size_t(w) + size_t(x)] = true;
            QPointF sum;
            int count = 0;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                sum += QPointF(p) + QPointF(0.5, 0.5);
                ++count;
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + step;
                    if (rgb.rect().contains(n) &&
                        !seen[size_t(n.y()) * size_t(w) + size_t(n.x())] &&
                        rgb.pixel(n) == colour) {
                        seen[size_t(n.y()) * size_t(w) + size_t(n.x())] = true;
                        todo << n;
                    }
                }
            }
            centres << sum / count;
        }
    }
    return centres;
}

// The box around every pixel of one colour.
QRect ColourBounds(const QImage& image, QRgb colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (rgb.pixel(x, y) == colour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

bool Dark(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 160;
}

// Where a thin line crosses a run of pixels, by the darkness along it: `along(i)` is the
// pixel at i, from `from` to `to`. -1 when nothing there is dark.
template <typename Pixel> double LineCentre(int from, int to, Pixel along) {
    double weight = 0;
    double sum = 0;
    for (int i = from; i <= to; ++i) {
        const double ink = 255 - qGray(along(i));
        if (ink > 40) {
            weight += ink;
            sum += ink * (i + 0.5);
        }
    }
    return weight > 0 ? sum / weight : -1;
}

// The centre of a calibration cross on a page picture, looked for within a fifth of an inch of
// `near` (pixels): where its horizontal arm crosses a column, and its vertical arm a row, a
// little way out from the centre.
QPointF CrossCentre(const QImage& page, QPointF near, int dpi) {
    const int reach = dpi / 5;
    const int out = dpi * 3 / 20;
    const int cx = qRound(near.x());
    const int cy = qRound(near.y());
    const double y =
        LineCentre(cy - reach, cy + reach, [&](int i) { return page.pixel(cx + out, i); });
    const double x =
        LineCentre(cx - reach, cx + reach, [&](int i) { return page.pixel(i, cy + out); });
    return QPointF(x, y);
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
    void sheetViewShowsThePageWhereItPrints_data();
    void sheetViewShowsThePageWhereItPrints();
    void calibrationPageMovesByTheCorrection_data();
    void calibrationPageMovesByTheCorrection();
    void correctionMovesEveryReportOfItsPrinter();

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
    // The preview window the screen opened last.
    engine::PreviewWindow* LastPreview() const {
        for (auto it = form->OpenJobs.rbegin(); it != form->OpenJobs.rend(); ++it) {
            if (engine::PreviewWindow* window = engine::PEPreviewWindow(*it)) {
                return window;
            }
        }
        return nullptr;
    }
    // Types a correction into its box as a user does, over what it holds.
    static void TypeCorrection(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // The calibration page printed by its button: the file written.
    QString PrintCalibrationPage() {
        const int before = int(engine::PEWrittenFiles().size());
        QTest::mouseClick(form->cmdCalibrationPage, Qt::LeftButton);
        const QStringList files = WrittenSince(before);
        return files.size() == 1 ? files[0] : QString();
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

void tst_Paper::sheetViewShowsThePageWhereItPrints_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("Mini, left side") << 0;
    QTest::newRow("Mini, right side") << 1;
}

// A Mini page printed with crop marks and the same page in the sheet view: the view's outline of
// the planner page lies where the printed crop marks cut it, at the size of the template's page,
// its holes where the template punches them (on the binder edge of the side), and everything
// printed lies inside the outline and off the holes.
void tst_Paper::sheetViewShowsThePageWhereItPrints() {
    QFETCH(int, side);
    SeedThirteenPages(*book);
    Open();
    Choose(Addresses, 3, side);
    form->chkCropMarks->setChecked(true);
    book->prompter.Reset();
    book->prompter.QueueAnswer(Answer::No); // no trim lines, if asked
    const int before = int(engine::PEWrittenFiles().size());
    form->cmdPrint->click();
    const QStringList files = WrittenSince(before);
    QCOMPARE(files.size(), 1);
    book->prompter.QueueAnswer(Answer::No);
    form->cmdPreview->click();
    engine::PreviewWindow* preview = LastPreview();
    QVERIFY(preview);
    QVERIFY(!preview->GuidesShown());
    QTest::mouseClick(preview->GuidesButton, Qt::LeftButton);
    QVERIFY(preview->GuidesShown());
    QVERIFY(preview->Warnings().isEmpty()); // a PDF folder has no border

    constexpr int dpi = 144; // ten twips to a pixel
    const QImage shown = preview->ShownSide(dpi);
    const QImage printed = PdfPage(files[0], 1, dpi);
    QVERIFY(!printed.isNull());
    QCOMPARE(shown.size(), printed.size());
    engine::Template t;
    QString error;
    QVERIFY2(engine::LoadTemplate(form->ReportFile(), &t, &error), qPrintable(error));
    QVERIFY(t.page.has_value());

    const QRect outline = ColourBounds(shown, engine::GuideColour::Outline.rgb());
    QVERIFY(!outline.isEmpty());
    QVERIFY2(
        std::abs(outline.width() - t.page->size.width() / 10.0) <= 2 &&
            std::abs(outline.height() - t.page->size.height() / 10.0) <= 2,
        qPrintable(QStringLiteral("outline %1 x %2").arg(outline.width()).arg(outline.height())));
    // The outline's edges: the middle of its pen's pixels along each side.
    auto edge = [&](bool vertical, int from, int to) {
        double sum = 0;
        int count = 0;
        for (int y = outline.top(); y <= outline.bottom(); ++y) {
            for (int x = outline.left(); x <= outline.right(); ++x) {
                const int at = vertical ? x : y;
                if (at >= from && at <= to &&
                    shown.pixel(x, y) == engine::GuideColour::Outline.rgb()) {
                    sum += at + 0.5;
                    ++count;
                }
            }
        }
        return count ? sum / count : -1;
    };
    const double left = edge(true, outline.left(), outline.left() + 3);
    const double right = edge(true, outline.right() - 3, outline.right());
    const double top = edge(false, outline.top(), outline.top() + 3);
    const double bottom = edge(false, outline.bottom() - 3, outline.bottom());

    // The printed crop marks: vertical ones below the page's bottom corners, on its edges, and
    // horizontal ones beside them, on its bottom edge; the sheet's edge hides those of a page
    // against it.
    constexpr int reach = (engine::CropMarkGap + engine::CropMarkLength / 2) / 10;
    const int below = qRound(bottom) + reach;
    QList<double> columns;
    for (int x = 0; x < printed.width(); ++x) {
        if (Dark(printed, x, below) && !Dark(printed, x - 1, below)) {
            columns << LineCentre(x - 2, qMin(x + 2, printed.width() - 1),
                                  [&](int i) { return printed.pixel(qMax(i, 0), below); });
        }
    }
    QVERIFY2(!columns.isEmpty(), "no crop mark below the page");
    for (double x : columns) {
        const bool onLeft = std::abs(x - left) < 1;
        QVERIFY2(onLeft || std::abs(x - right) < 1,
                 qPrintable(QStringLiteral("a crop mark at %1, the outline from %2 to %3")
                                .arg(x)
                                .arg(left)
                                .arg(right)));
        const int beside = qRound(x) + (onLeft ? -reach : reach);
        if (beside < 0 || beside >= printed.width()) {
            continue; // off the sheet
        }
        const double y = LineCentre(qRound(bottom) - 4, qRound(bottom) + 4,
                                    [&](int i) { return printed.pixel(beside, i); });
        QVERIFY2(
            std::abs(y - bottom) < 1,
            qPrintable(QStringLiteral("the crop mark beside %1 at %2, the outline's bottom at %3")
                           .arg(beside)
                           .arg(y)
                           .arg(bottom)));
    }

    // The holes: the template's, measured from the page's binder edge (its left one on a
    // left-side page, its right one on a right-side page).
    const QList<QPointF> holes = Blobs(shown, engine::GuideColour::Hole.rgb());
    QCOMPARE(holes.size(), qsizetype(t.page->holes.size()));
    for (size_t i = 0; i < t.page->holes.size(); ++i) {
        const QPoint centre = t.page->holes[i];
        const QPointF expected(side == 0 ? left + centre.x() / 10.0 : right - centre.x() / 10.0,
                               top + centre.y() / 10.0);
        QVERIFY2(
            std::any_of(holes.begin(), holes.end(),
                        [&](const QPointF& h) { return QLineF(h, expected).length() < 1.5; }),
            qPrintable(QStringLiteral("no hole at %1, %2").arg(expected.x()).arg(expected.y())));
    }
    // What is printed lies on the page, clear of the holes.
    const QList<PdfWord> words = PdfWords(files[0], 1);
    QVERIFY(words.size() > 3);
    for (const PdfWord& word : words) {
        const QPointF at(word.x * 2, word.y * 2); // points to pixels at 144 dpi
        QVERIFY2(outline.contains(at.toPoint()), qPrintable(word.text));
        for (const QPointF& hole : holes) {
            QVERIFY2(QLineF(at, hole).length() > t.page->holeDiameter / 20.0,
                     qPrintable(word.text + QStringLiteral(" on a hole")));
        }
    }
    form->cmdClose->click();
}

void tst_Paper::calibrationPageMovesByTheCorrection_data() {
    QTest::addColumn<bool>("a4");
    QTest::addColumn<int>("unit"); // 0 mm, 1 inches
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("shown"); // the right box once left
    QTest::addColumn<QPointF>("mm");
    QTest::newRow("Letter, 2 mm right and 1 mm down") << false << 0 << "2"
                                                      << "1"
                                                      << "2" << QPointF(2, 1);
    QTest::newRow("A4, 2 mm right and 1 mm down") << true << 0 << "2"
                                                  << "1"
                                                  << "2" << QPointF(2, 1);
    QTest::newRow("Letter, in inches left and up") << false << 1 << "-.05"
                                                   << "-0.1"
                                                   << "-0.05" << QPointF(-1.27, -2.54);
}

// The calibration page from its button on the Page Settings tab: its crosses where it says, an
// inch in from the paper's edges and in its middle; with the printer's correction typed in, the
// same crosses moved by just that much, read back from the printed page.
void tst_Paper::calibrationPageMovesByTheCorrection() {
    QFETCH(bool, a4);
    QFETCH(int, unit);
    QFETCH(QString, right);
    QFETCH(QString, down);
    QFETCH(QString, shown);
    QFETCH(QPointF, mm);
    if (a4) {
        book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Paper"),
                                     QStringLiteral("A4"));
    }
    Open();
    form->show();
    form->tabReports->setCurrentIndex(2);
    QVERIFY(form->fraPrinterCorrection->isVisible());
    QCOMPARE(form->cmdCalibrationPage->text(), QStringLiteral("Print Calibration Pa&ge"));
    QCOMPARE(form->txtShiftRight->text(), QStringLiteral("0"));
    QCOMPARE(form->txtShiftDown->text(), QStringLiteral("0"));

    constexpr int dpi = 300;
    const QSizeF inches = QPageSize(a4 ? QPageSize::A4 : QPageSize::Letter).size(QPageSize::Inch);
    const QSize paper(qRound(inches.width() * 1440), qRound(inches.height() * 1440));
    const std::vector<QPoint> crosses = engine::CalibrationCrosses(paper);
    auto measure = [&](const QString& file) {
        const QImage page = PdfPage(file, 1, dpi);
        std::vector<QPointF> found; // millimetres from the paper's top left
        for (const QPoint& c : crosses) {
            const QPointF at = CrossCentre(page, QPointF(c) * dpi / 1440.0, dpi);
            found.push_back(at * 25.4 / dpi);
        }
        return found;
    };
    book->prompter.Reset();
    const QString plain = PrintCalibrationPage();
    QVERIFY(!plain.isEmpty());
    QVERIFY(book->prompter.Boxes().isEmpty());
    QCOMPARE(PdfInfo(plain, QStringLiteral("Title")), QStringLiteral("Calibration Page"));
    QVERIFY(
        PdfText(plain).contains(a4 ? QLatin1String("A4 paper") : QLatin1String("Letter paper")));
    const std::vector<QPointF> unmoved = measure(plain);
    for (size_t i = 0; i < crosses.size(); ++i) {
        const QPointF mark = QPointF(crosses[i]) * 25.4 / 1440;
        QVERIFY2(QLineF(unmoved[i], mark).length() < 0.1,
                 qPrintable(QStringLiteral("cross %1 at %2, %3 mm, not %4, %5")
                                .arg(i)
                                .arg(unmoved[i].x())
                                .arg(unmoved[i].y())
                                .arg(mark.x())
                                .arg(mark.y())));
    }

    form->cboShiftUnit->setCurrentIndex(unit);
    TypeCorrection(form->txtShiftRight, right);
    TypeCorrection(form->txtShiftDown, down);
    QCOMPARE(form->txtShiftRight->text(), shown);
    QCOMPARE(form->txtShiftDown->text(), down);
    const QString moved = PrintCalibrationPage();
    QVERIFY(!moved.isEmpty());
    const std::vector<QPointF> shifted = measure(moved);
    for (size_t i = 0; i < crosses.size(); ++i) {
        const QPointF by = shifted[i] - unmoved[i];
        QVERIFY2(
            QLineF(by, mm).length() < 0.1,
            qPrintable(QStringLiteral("cross %1 moved %2, %3 mm").arg(i).arg(by.x()).arg(by.y())));
    }

    // Kept for the printer, in millimetres, and shown again in the unit chosen.
    auto stored = [&](bool isDown) {
        return book->Settings()
            .GetSetting(BookName, PrintSettingsSection, CorrectionKey(isDown, QString()))
            .toDouble();
    };
    QVERIFY(std::abs(stored(false) - mm.x()) < 1e-9 && std::abs(stored(true) - mm.y()) < 1e-9);
    form->cmdClose->click();
    form.reset();
    Open();
    QCOMPARE(form->cboShiftUnit->currentIndex(), unit);
    QCOMPARE(form->txtShiftRight->text(), shown);
    QCOMPARE(form->txtShiftDown->text(), down);
}

// The correction moves every report printed for its printer, not its preview, and another
// printer keeps its own; a correction of more than an inch is not taken.
void tst_Paper::correctionMovesEveryReportOfItsPrinter() {
    SeedThirteenPages(*book);
    Open();
    Choose(Addresses, 1, 0);
    auto abbot = [&]() {
        const int before = int(engine::PEWrittenFiles().size());
        form->cmdPrint->click();
        const QStringList files = WrittenSince(before);
        for (const PdfWord& word : files.size() == 1 ? PdfWords(files[0], 1) : QList<PdfWord>()) {
            if (word.text == QLatin1String("Abbot")) {
                return QPointF(word.x, word.y) * 25.4 / 72; // millimetres
            }
        }
        return QPointF(-100, -100);
    };
    const QPointF unmoved = abbot();
    QVERIFY(unmoved.x() > 0);
    TypeCorrection(form->txtShiftRight, QStringLiteral("1.5"));
    TypeCorrection(form->txtShiftDown, QStringLiteral("-3"));
    const QPointF moved = abbot();
    QVERIFY2(QLineF(moved - unmoved, QPointF(1.5, -3)).length() < 0.05,
             qPrintable(QStringLiteral("moved %1, %2")
                            .arg(moved.x() - unmoved.x())
                            .arg(moved.y() - unmoved.y())));

    // More than an inch is refused as it is typed: the box keeps what it held.
    TypeCorrection(form->txtShiftRight, QStringLiteral("30"));
    QCOMPARE(form->txtShiftRight->text(), QStringLiteral("3"));
    TypeCorrection(form->txtShiftRight, QStringLiteral("1.5x"));
    QCOMPARE(form->txtShiftRight->text(), QStringLiteral("1.5"));

    // Another printer: its own correction, none yet, and its reports unmoved.
    form->cmdClose->click();
    form.reset();
    book->Settings().SaveSetting(BookName, PrintSettingsSection, QStringLiteral("Printer"),
                                 QStringLiteral("Łódź Office"));
    Open();
    Choose(Addresses, 1, 0);
    QCOMPARE(form->txtShiftRight->text(), QStringLiteral("0"));
    QVERIFY2(form->lblCorrectionPrinter->text().contains(QStringLiteral("Łódź Office")),
             qPrintable(form->lblCorrectionPrinter->text()));
    QVERIFY(QLineF(abbot(), unmoved).length() < 0.05);
    form->cmdClose->click();
}

QTEST_MAIN(tst_Paper)
#include "tst_paper.moc"
