// The report engine: templates, layout, PDF output read back as text, the preview window and
// the job calls with their errors.
#include "common/BookFixture.h"
#include "common/Pdf.h"
#include "common/Seed.h"
#include "data/WriteFailure.h"
#include "engine/Layout.h"
#include "engine/Output.h"
#include "engine/Painter.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "engine/Template.h"
#include "engine/TextWrap.h"

#include <QBackingStore>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zuk::engine;

namespace {

// Reads the environment on each call. When the variable is unset this is an empty string, which
// QDir takes as the working directory, so the template names then resolve from wherever the test
// was started.
QString TemplateDir() {
    return qEnvironmentVariable("ZUK_TEMPLATE_DIR");
}

// Pads the number to two digits, so 7 gives zuksrc07.dll and 34 gives zuksrc34.dll. Despite the
// extension these are text files, which ReportName searches as UTF-8 and LoadTemplate parses as a
// JSON template.
QString TemplateFile(int number) {
    return QDir(TemplateDir())
        .filePath(QStringLiteral("zuksrc%1.dll").arg(number, 2, 10, QLatin1Char('0')));
}

// A failed load prints a warning and still returns the Template as LoadTemplate left it. A test
// that uses Load therefore needs a check of its own that would notice an empty template, as
// layoutFlowsRowsOntoPages does with t.table and layoutFillsLabelCells with labels.grid.
Template Load(int number) {
    Template t;
    QString error;
    if (!LoadTemplate(TemplateFile(number), &t, &error)) {
        qWarning("%s", qPrintable(error));
    }
    return t;
}

// Keeps the order in which the layout drew the items and leaves out the lines. Tests lean on that
// order when they compare positions in the list or the whole list.
QStringList Texts(const Page& page) {
    QStringList texts;
    for (const DrawItem& item : page.items) {
        if (item.kind == DrawItem::Kind::Text) {
            texts << item.text;
        }
    }
    return texts;
}

// Lower-cases every field name, so a test may write "FirstName" while the row holds "firstname".
// Code that inserts into a Row directly, as FullAddressRow does, has to spell its keys in lower
// case itself.
Row MakeRow(std::initializer_list<std::pair<const char*, QVariant>> values) {
    Row row;
    for (const auto& [name, value] : values) {
        row.insert(QString::fromLatin1(name).toLower(), value);
    }
    return row;
}

// A planner size: its page, the factory margins (left margin of each side, top, bottom) and
// the smallest type allowed. Labels are printed on the whole sheet.
struct PlannerSize {
    // All lengths here are twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches. Both side
    // values are measured from the left edge of the sheet. Classic's 4600 is 280 twips inside its
    // right-side page, because that page starts at 12240 - 7920 = 4320.
    QSize page;
    int leftSide;
    int rightSide;
    int top;
    int bottom;
    qreal minimumType;
};

// Keyed by the first two letters of the report name, except for label templates, which share the
// "labels" entry whatever they are called. Looking up an unknown prefix with value() gives a
// default PlannerSize and no error, so everyCatalogueFileFitsItsPage checks contains() first.
const QHash<QString, PlannerSize>& PlannerSizes() {
    static const QHash<QString, PlannerSize> sizes{
        {QStringLiteral("la"), {{12240, 15840}, 1200, 540, 500, 500, 7}},
        {QStringLiteral("cl"), {{7920, 12240}, 1050, 4600, 500, 3350, 7}},
        {QStringLiteral("cm"), {{6120, 9720}, 725, 6300, 500, 5800, 6}},
        {QStringLiteral("mi"), {{5040, 8640}, 650, 7175, 500, 6975, 6}},
        {QStringLiteral("labels"), {{12240, 15840}, 270, 270, 720, 720, 7}}};
    return sizes;
}

// Finds the name by plain text search, without parsing: everything between the first `"name": "`
// and the next quote. It depends on that exact spacing and on the report's own name being the
// first such entry in the file. A file that cannot be opened or has no name gives an empty string.
QString ReportName(int number) {
    QFile file(TemplateFile(number));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll())
        .section(QLatin1String("\"name\": \""), 1)
        .section(QLatin1Char('"'), 0, 0);
}

// Every field of a record at its entry limit.
const QString FullFirst = QStringLiteral("Maximilianwolfe &");
// FullFirst ends in " &" so that first, spouse and last name joined by blanks read as one printed
// line. The tests build their expected text by the same joining.
const QString FullSpouse = QStringLiteral("Gwendolynmorgan");
const QString FullLast = QStringLiteral("Worthingtonmead");
const QString FullAddress = QStringLiteral("12345 Northwestern Woodland Meadows Boulevard Apt9");
const QString FullAddressTwo = QStringLiteral("Building Seven, Floor Twelve, Suite Number 1234567");
const QString FullNote = QStringLiteral("Remember the anniversary gifts");
// Exactly 50 characters, the same length as the two address lines. The fields that put a prefix
// before it are longer still: "ACCT-" makes 55.
const QString Long50 = QStringLiteral("Consolidated Worldwide Manufacturing Company Limit");

// The two kinds of record differ in their name fields; address, phones, note and letters are
// common to both. The fields passed through MakeRow get their keys lowered there, those inserted
// below are already lower case.
Row FullAddressRow(bool person) {
    Row row = person ? MakeRow({{"FirstName", FullFirst},
                                {"SpouseName", FullSpouse},
                                {"LastName", FullLast},
                                {"Company", Long50},
                                {"Internet", QStringLiteral("https://www.") + Long50}})
                     : MakeRow({{"BusinessName", Long50},
                                {"ContactPerson", Long50},
                                {"AccountNumber", QStringLiteral("ACCT-") + Long50}});
    row.insert(QStringLiteral("addressone"), FullAddress);
    row.insert(QStringLiteral("addresstwo"), FullAddressTwo);
    row.insert(QStringLiteral("citystatezipcountry"),
               QStringLiteral("Springfield, IL  62704  United States"));
    row.insert(QStringLiteral("email"), QStringLiteral("maximilian.worthington@") + Long50);
    row.insert(QStringLiteral("plannernotes"), FullNote);
    // Just one of the two letter fields is filled, so the tab reads "O/P/Q" whichever side the
    // template is for.
    row.insert(QStringLiteral("rletters"), QStringLiteral("O/P/Q"));
    row.insert(QStringLiteral("lletters"), QString());
    const char* tags[] = {"(H)", "(W)", "(F)", "(P)", "(M)", "(C)"};
    for (int k = 1; k <= 6; ++k) {
        // The tag and the number are separate fields that print together, so phone 1 is expected
        // as "(H) (555) 123-4567". Five phones share one number and differ by tag alone; the sixth
        // is 14 digits without blanks and tests an unpunctuated value.
        row.insert(QStringLiteral("phonetype%1").arg(k), QString::fromLatin1(tags[k - 1]));
        row.insert(QStringLiteral("phonenumber%1").arg(k),
                   k == 6 ? QStringLiteral("01234567890123") : QStringLiteral("(555) 123-4567"));
    }
    return row;
}

// Rows that fill two pages or more of a template of each kind.
std::vector<Row> FixtureRows(const Template& t) {
    // Kinds that are not listed below, such as "lined", get no rows at all. LayOut must still
    // return a page for them, since the caller requires at least one.
    std::vector<Row> rows;
    const bool person = t.table == QLatin1String("TempDayPlannerPerson");
    if (t.kind == QLatin1String("addresses")) {
        rows.assign(30, FullAddressRow(person));
    } else if (t.kind == QLatin1String("birthdays")) {
        // A name of a single blank stands for a month without a birthday: it opens the group and
        // prints its heading but no entry. The real entries of the same month follow under that
        // heading.
        rows.push_back(MakeRow({{"BirthMonth", "September"}, {"ConcatenatedName", " "}}));
        for (int day = 1; day <= 80; ++day) {
            // Days run from 1 to 30 and start again, so entry 31 is day 1 and entry 80 is day 20.
            // chopped(2) takes the " &" off the first name, since no spouse follows here.
            rows.push_back(MakeRow({{"BirthMonth", "September"},
                                    {"BirthDate", (day - 1) % 30 + 1},
                                    {"BirthYear", "1999"},
                                    {"ConcatenatedName", FullFirst.chopped(2) + " " + FullLast}}));
        }
    } else if (t.kind == QLatin1String("notes")) {
        for (int i = 0; i < 6; ++i) {
            // The memos grow from 8 lines to 48, together 168 lines, so that short and long rows
            // meet page ends at different places.
            rows.push_back(MakeRow(
                {{"Name", FullLast + ", " + FullSpouse},
                 {"Memo", QStringLiteral("A memo line that wraps.\n").repeated(8 * (i + 1))}}));
        }
    } else if (t.kind == QLatin1String("labels")) {
        for (int i = 0; i < 35; ++i) {
            // The first two rows ask for blank cells: an ID of 0 for persons, an AccountNumber of
            // 0 for businesses. A business row that is to be printed has a null AccountNumber
            // instead, because 0 is the mark of a blank.
            rows.push_back(person ? MakeRow({{"ID", i < 2 ? 0 : i}})
                                  : MakeRow({{"AccountNumber", i < 2 ? QVariant(0) : QVariant()}}));
            Row& row = rows.back();
            if (i >= 2) {
                row.insert(person ? QStringLiteral("concatenatedname")
                                  : QStringLiteral("businessname"),
                           person ? FullFirst + " " + FullSpouse + " " + FullLast : Long50);
                row.insert(QStringLiteral("addressone"), FullAddress);
                row.insert(QStringLiteral("addresstwo"), FullAddressTwo);
                row.insert(QStringLiteral("citystatezipcountry"),
                           QStringLiteral("Springfield, IL  62704  United States"));
            }
        }
    }
    return rows;
}

// A job's error text.
QString ErrorOf(qint16 job) {
    // Fetching an error takes two calls: PEGetErrorText hands out a handle and a length, and
    // PEGetHandleString turns that pair into the text. The length from the first call must be
    // passed on to the second.
    quintptr handle = 0;
    qint16 length = 0;
    PEGetErrorText(job, &handle, &length);
    QString text;
    PEGetHandleString(handle, &text, length);
    return text;
}

} // namespace

// QTest runs each private slot as a test, once for each row that its _data partner adds. Many
// tests leave their jobs open, while jobErrors expects to count exactly one, so the engine has to
// be closed and opened again around every run.
class tst_Engine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void templateErrors_data();
    void templateErrors();
    void templateFileReadAgainWhenChanged();
    void everyCatalogueFileFitsItsPage_data();
    void everyCatalogueFileFitsItsPage();
    void pagesThatDoNotFitAreRefused_data();
    void pagesThatDoNotFitAreRefused();
    void layoutFlowsRowsOntoPages();
    void layoutGroupsAndGrows();
    void layoutFillsLabelCells();
    void longMemoFlowsOntoPages();
    void wrapModeFor_data();
    void wrapModeFor();
    void unbrokenMemoPrintsWhole();
    void lettersOnlyRowPrintsItsTab();
    void labelRowsInCellOrder_data();
    void labelRowsInCellOrder();
    void reportsPrintIntoPdf_data();
    void reportsPrintIntoPdf();
    void previewWindow();
    void inactivePreviewDrawsItselfAgain();
    void eachJobReadsTheBookAsItIsThen();
    void jobErrors_data();
    void jobErrors();
    void noPrinterSaysSo();
    void tableLocationCarriesTheWholePath();
    void plannerPageMustLieOnThePaper_data();
    void plannerPageMustLieOnThePaper();
    void cropMarksAtThePageCorners_data();
    void cropMarksAtThePageCorners();
    void documentGathersItsJobs();
    void fullDiskLeavesNoFile_data();
    void fullDiskLeavesNoFile();
    void fileSizeLimitIsAnError();

private:
    // Printed jobs go into the PDF folder, on A4 or Letter paper.
    void PrintOnPaper(bool a4) {
        // PESetOutputOptions takes a complete set of options, so the folder has to be given again
        // along with the paper. With the paper alone, the folder set by init would be lost and the
        // job would look for a real printer.
        OutputOptions options;
        options.pdfFolder = pdfDir.path();
        options.paper = a4 ? QPageSize::A4 : QPageSize::Letter;
        PESetOutputOptions(options);
    }
    // A job on the fixture's book, printed into the PDF folder; the PDF's text or "" on failure.
    QString PrintToPdf(int number, QString* error = nullptr);

    // Made anew for each run, so rows seeded by one test or data row are not seen by the next.
    std::unique_ptr<BookFixture> book;
    // One folder for the whole run. Files of earlier tests stay in it, which is why the tests
    // compare the number of written files before and after a job and do not expect a fixed count.
    QTemporaryDir pdfDir;
};

// QTest calls this before every test function and again before every data row. The options are set
// each time because tests such as noPrinterSaysSo and PrintOnPaper replace them.
void tst_Engine::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    PEOpenEngine();
    OutputOptions options;
    options.pdfFolder = pdfDir.path();
    PESetOutputOptions(options);
}

// The reverse of init: the engine, with any jobs and preview windows still open, is closed before
// the book those jobs read is destroyed.
void tst_Engine::cleanup() {
    PECloseEngine();
    book.reset();
}

void tst_Engine::templateErrors_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("says");
    // Has neither brace, because each row adds its own "{" before it and the closing one after its
    // own entries. Apart from the first two rows, each template gets past the format check and
    // fails on the one entry the row is about.
    const QByteArray head = R"("format": "quorvane-report-template", )";
    QTest::newRow("not json") << QByteArray("{ nope") << "not a report template";
    QTest::newRow("other format") << QByteArray(R"({"format": "x"})") << "not a report template of";
    QTest::newRow("unknown kind")
        << QByteArray("{" + head +
                      R"("kind": "poster", "content": {"width": 1440, "height": 1440}})")
        << "kind 'poster'";
    // Field names must be checked when the template is parsed: this one has a semicolon and a
    // blank in it. The next row does the same for the table name.
    QTest::newRow("bad field name")
        << QByteArray(
               "{" + head +
               R"("kind": "notes", "table": "T", "content": {"width": 1440, "height": 1440}, "detail": {"height": 200, "items": [{"type": "field", "fields": ["a; DROP"]}]}})")
        << "not a field name";
    QTest::newRow("bad table name")
        << QByteArray(
               "{" + head +
               R"("kind": "notes", "table": "T x", "content": {"width": 1440, "height": 1440}})")
        << "not a table name";
    QTest::newRow("tiny type")
        << QByteArray(
               "{" + head +
               R"("kind": "lined", "content": {"width": 1440, "height": 1440}, "pageHeader": {"height": 100, "items": [{"type": "text", "text": "x", "font": {"size": 2}}]}})")
        << "font size";
    // Each band would fit by itself; together they need 1000 + 600 = 1600 twips in a content box
    // of 1440.
    QTest::newRow("bands too tall")
        << QByteArray(
               "{" + head +
               R"("kind": "notes", "table": "T", "content": {"width": 1440, "height": 1440}, "pageHeader": {"height": 1000}, "detail": {"height": 600}})")
        << "taller than its content box";
    QTest::newRow("negative length")
        << QByteArray("{" + head + R"("kind": "lined", "content": {"width": -5, "height": 1440}})")
        << "length in twips";
}

void tst_Engine::templateErrors() {
    QFETCH(QByteArray, json);
    QFETCH(QString, says);
    Template t;
    QString error;
    // The text is checked as well as the failure, so a template refused for some other reason does
    // not pass for the right one.
    QVERIFY(!ParseTemplate(json, &t, &error));
    QVERIFY2(error.contains(says), qPrintable(error));
}

// A template file loaded before and then changed is used as it is now, broken or not.
void tst_Engine::templateFileReadAgainWhenChanged() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuksrc99.dll"));
    // The file object closes when the lambda returns, so the bytes are on disk before the next
    // LoadTemplate. A failing QVERIFY or QCOMPARE in a lambda leaves the lambda alone and not the
    // test, although the test is still marked as failed.
    auto write = [&path](const QByteArray& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(text), text.size());
    };
    auto lined = [](int width) {
        return QByteArray(R"({"format": "quorvane-report-template", "kind": "lined", "content": )"
                          R"({"width": )") +
               QByteArray::number(width) + R"(, "height": 1440}})";
    };
    Template t;
    QString error;
    write(lined(1440));
    QVERIFY2(LoadTemplate(path, &t, &error), qPrintable(error));
    QCOMPARE(t.content, QSize(1440, 1440));
    // 1440 and 2880 both have four digits, so the file keeps its size and changes its content
    // within moments of the first load. Noticing the change by file size alone would give back the
    // old template here.
    write(lined(2880));
    QVERIFY2(LoadTemplate(path, &t, &error), qPrintable(error));
    QCOMPARE(t.content, QSize(2880, 1440));
    // A broken file must not be answered from the good template loaded just before. The write
    // after it restores the same bytes as before the break, and those must load again as well.
    write(lined(2880).replace("lined", "poster"));
    QVERIFY(!LoadTemplate(path, &t, &error));
    QVERIFY2(error.contains(QStringLiteral("kind 'poster'")), qPrintable(error));
    write(lined(2880));
    QVERIFY2(LoadTemplate(path, &t, &error), qPrintable(error));
    QCOMPARE(t.content, QSize(2880, 1440));
}

void tst_Engine::everyCatalogueFileFitsItsPage_data() {
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 55; ++n) {
        // The report name is for the row's label in the test output; the test itself gets the
        // number and reads the name again.
        QTest::addRow("zuksrc%02d %s", n, qPrintable(ReportName(n))) << n;
    }
}

// Each template, filled with rows at their entry limits and printed into a PDF: its content
// box lies inside its planner page, clear of the binder holes, and on a Letter and an A4
// sheet at the factory margins of both sides; every mark lies inside the box, no two texts
// overlap, no type is too small, and a full address block shows its fields whole.
void tst_Engine::everyCatalogueFileFitsItsPage() {
    QFETCH(int, number);
    Template t;
    QString error;
    QVERIFY2(LoadTemplate(TemplateFile(number), &t, &error), qPrintable(error));
    const QString name = ReportName(number);
    const bool labels = t.kind == QLatin1String("labels");
    // Label templates are looked up by kind, all others by the first two letters of their report
    // name.
    const QString prefix = labels ? QStringLiteral("labels") : name.left(2);
    QVERIFY2(PlannerSizes().contains(prefix), qPrintable(name));
    const PlannerSize s = PlannerSizes().value(prefix);
    const QSize box = t.content;

    // The page: a left-side page lies against the sheet's left edge with its holes there; a
    // right-side page against the sheet's right edge (or the right margin, when that is
    // closer) with its holes on its right edge.
    QVERIFY(box.width() <= s.page.width() && s.top + box.height() <= s.page.height());
    if (!labels) {
        QVERIFY2(s.leftSide + box.width() <= s.page.width(), "off the left-side page");
        // The binder holes need 500 twips along the binder edge. On a left-side page that is the
        // sheet's left edge, so the left margin alone has to cover them.
        QVERIFY2(s.leftSide >= 500, "on the left-side page's holes");
        // Where the right-side page starts on a Letter sheet. Classic: min(12240 - 7920, 4600) =
        // 4320, so the page ends at the sheet's edge. Mini: min(12240 - 5040, 7175) = 7175, so it
        // ends at 12215, 25 twips short of it.
        const int rightPage = qMin(12240 - s.page.width(), s.rightSide);
        QVERIFY2(s.rightSide + box.width() <= rightPage + s.page.width(),
                 "off the right-side page");
        // The same 500 twips for the holes, now on the right. For Classic the page ends at 4320 +
        // 7920 = 12240 and the content starts at 4600, so the content box may be at most 12240 -
        // 500 - 4600 = 7140 twips wide.
        QVERIFY2(rightPage + s.page.width() - (s.rightSide + box.width()) >= 500,
                 "on the right-side page's holes");
    }
    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        for (int left : {s.leftSide, s.rightSide}) {
            Sheet sheet;
            const QSizeF inches = QPageSize(paper).size(QPageSize::Inch);
            sheet.size = QSize(qRound(inches.width() * 1440), qRound(inches.height() * 1440));
            // QMargins takes left, top, right, bottom, whereas PESetMargins takes left, right,
            // top, bottom. Mixing up the two orders would still compile.
            sheet.margins = QMargins(left, s.top, 0, s.bottom);
            QVERIFY2(FitsSheet(box, sheet, QStringLiteral("this"), &error), qPrintable(error));
        }
    }

    // Every fixed text fits its box whole: none is cut short on the page.
    for (const Band* band : {&t.pageHeader, &t.groupHeader, &t.detail, &t.pageFooter}) {
        for (const Item& item : band->items) {
            if (item.type == Item::Type::Text) {
                // TwipFont gives a font scaled so that its metrics come out in twips, which lets
                // them be compared with the item's box directly. elidedText returns the text
                // unchanged when it fits, so any difference means an ellipsis was put in.
                const QFontMetricsF metrics(TwipFont(item.font));
                QVERIFY2(metrics.elidedText(item.text, Qt::ElideRight, item.rect.width()) ==
                             item.text,
                         qPrintable(QStringLiteral("'%1' is cut short").arg(item.text)));
            }
        }
    }

    // The detail band holds its items, so one row never reaches into the next.
    for (const Item& item : t.detail.items) {
        QVERIFY(item.rect.top() >= 0 && item.rect.top() + item.rect.height() <= t.detail.height);
    }

    const std::vector<Row> rows = FixtureRows(t);
    const std::vector<Page> pages = LayOut(t, rows);
    QVERIFY(!pages.empty());
    const QRectF content(0, 0, box.width(), box.height());
    for (const Page& page : pages) {
        std::vector<const DrawItem*> texts;
        for (const DrawItem& item : page.items) {
            // A line item has its two end points and no box of its own to test. The rectangle
            // between them may run backwards, hence normalized(), which makes left and top the
            // smaller values before the bounds are compared.
            const QRectF r = item.kind == DrawItem::Kind::Line
                                 ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                 : item.rect;
            // Half a twip is allowed on every side for rounding in the layout's floating-point
            // positions.
            QVERIFY2(r.left() >= -0.5 && r.top() >= -0.5 && r.right() <= content.right() + 0.5 &&
                         r.bottom() <= content.bottom() + 0.5,
                     qPrintable(QStringLiteral("outside the content box: '%1'").arg(item.text)));
            if (item.kind == DrawItem::Kind::Text) {
                QVERIFY2(item.font.pointSize >= s.minimumType, qPrintable(item.text));
                const QFontMetricsF metrics(TwipFont(item.font));
                // The text as laid out, after any shortening, has to fit the box it was given. A
                // text too wide for its box must therefore arrive here already cut.
                QVERIFY2(metrics.horizontalAdvance(item.text) <= item.rect.width() + 1,
                         qPrintable(item.text));
                QVERIFY2(metrics.height() <= item.rect.height() + 1, qPrintable(item.text));
                texts.push_back(&item);
            }
        }
        // Compares each pair of texts on the page once. Boxes that merely touch, or that share
        // less than one twip in either direction, do not count as overlapping.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i]->rect.intersected(texts[j]->rect);
                QVERIFY2(
                    both.width() < 1 || both.height() < 1,
                    qPrintable(
                        QStringLiteral("'%1' overlaps '%2'").arg(texts[i]->text, texts[j]->text)));
            }
        }
    }
    if (t.kind == QLatin1String("addresses")) {
        const bool person = t.table == QLatin1String("TempDayPlannerPerson");
        // Reports whose name contains "2.rpt" print the second address line too; for the others
        // its absence is not an error.
        const bool both = name.contains(QLatin1String("2.rpt"));
        QStringList whole{FullAddress, FullNote, QStringLiteral("(H) (555) 123-4567"),
                          QStringLiteral("(C) 01234567890123"), QStringLiteral("O/P/Q")};
        if (person) {
            whole << FullFirst + " " + FullSpouse + " " + FullLast;
        }
        if (both) {
            whole << FullAddressTwo;
        }
        // Every row of an address template is the same full record, so the first page is enough to
        // show whether a block prints whole.
        const QStringList shown = Texts(pages.front());
        for (const QString& text : whole) {
            QVERIFY2(shown.contains(text),
                     qPrintable(text + QStringLiteral(" is not shown whole")));
        }
        // Each row has one number tagged (M), so a count above one means that more than one record
        // stands on the first page.
        QCOMPARE(shown.count(QStringLiteral("(M) (555) 123-4567")) > 1, true);
    }

    // The same rows from the book, printed at the factory margins of the left side onto a
    // Letter sheet.
    if (!t.table.isEmpty()) {
        // Writes the rows that LayOut got directly into the book, so that the printed job takes
        // the whole path from the table to the PDF. The database object goes out of scope before
        // the job starts.
        zuk::Database db;
        zuk::Error e;
        QVERIFY2(db.Open(book->DbPath(), &e), qPrintable(e.Description));
        for (const Row& row : rows) {
            QStringList names;
            QVariantList values;
            for (auto it = row.begin(); it != row.end(); ++it) {
                // Name and value are added in the same pass, which keeps each value on the same
                // place as its column. The values are bound to one "?" per column: a row of two
                // fields gives "(a,b) VALUES (?,?)".
                names << it.key();
                values << it.value();
            }
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(t.table, names.join(QLatin1Char(',')),
                         QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
            sqlite3_stmt* stmt = db.Prepare(sql, values, &e);
            QVERIFY2(stmt, qPrintable(e.Description));
            // The statement takes effect when it is stepped; Prepare has only compiled it.
            // Finalizing releases it, without which it would hold on to the connection.
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
    }
    // The usual course of a job in these tests: open, choose where it goes, set margins and table,
    // then start. The settings have to be made before PEStartPrintJob, which does the work and
    // returns 1 on success and 0 on failure.
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    PEOutputToPrinter(job, 1);
    PESetMargins(job, qint16(s.leftSide), 0, qint16(s.top), qint16(s.bottom));
    PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
    QCOMPARE(PEStartPrintJob(job, true), qint16(1));
    // 612 by 792 points is Letter, 8.5 by 11 inches at 72 points to the inch.
    QVERIFY(PdfInfo(PEWrittenFiles().last(), QStringLiteral("Page size"))
                .startsWith(QLatin1String("612 x 792")));
    // QFile::copy does not overwrite, so a PDF kept from an earlier run is removed first.
    if (const QString keep = qEnvironmentVariable("ZUK_KEEP_PDF"); !keep.isEmpty()) {
        QFile::remove(QDir(keep).filePath(
            QStringLiteral("zuksrc%1.pdf").arg(number, 2, 10, QLatin1Char('0'))));
        QFile::copy(PEWrittenFiles().last(),
                    QDir(keep).filePath(
                        QStringLiteral("zuksrc%1.pdf").arg(number, 2, 10, QLatin1Char('0'))));
    }
}

void tst_Engine::pagesThatDoNotFitAreRefused_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("a4");
    QTest::addColumn<QList<int>>("margins"); // left, right, top, bottom
    QTest::addColumn<bool>("fits");
    QTest::newRow("Large on A4 at the left side's margins")
        << 25 << true << QList<int>{1200, 0, 500, 500} << true;
    QTest::newRow("labels on A4") << 34 << true << QList<int>{270, 0, 720, 720} << true;
    // The same page and paper as the first row with the left margin 400 twips larger, enough to
    // carry the content box past the sheet's right side.
    QTest::newRow("Large pushed off A4's side")
        << 25 << true << QList<int>{1600, 0, 500, 500} << false;
    // Classic's usual bottom margin is 3350. At 5000 the sheet has 1650 twips less height for the
    // content, and the box no longer fits.
    QTest::newRow("Classic under a deep bottom margin")
        << 7 << false << QList<int>{4600, 0, 500, 5000} << false;
}

// A page that the sheet would cut off is not printed; the job says why.
void tst_Engine::pagesThatDoNotFitAreRefused() {
    QFETCH(int, number);
    QFETCH(bool, a4);
    QFETCH(QList<int>, margins);
    QFETCH(bool, fits);
    PrintOnPaper(a4);
    // The list keeps growing, so the test looks at the difference. A refused job must leave it as
    // it was, with no partly written file counted.
    const int before = int(PEWrittenFiles().size());
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    PEOutputToPrinter(job, 1);
    PESetMargins(job, qint16(margins[0]), qint16(margins[1]), qint16(margins[2]),
                 qint16(margins[3]));
    PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
    QCOMPARE(PEStartPrintJob(job, true), qint16(fits ? 1 : 0));
    QCOMPARE(PEWrittenFiles().size(), before + (fits ? 1 : 0));
    if (fits) {
        // The width in points tells the papers apart: A4 is 595 wide and Letter 612.
        QVERIFY(PdfInfo(PEWrittenFiles().last(), QStringLiteral("Page size"))
                    .startsWith(a4 ? QLatin1String("595") : QLatin1String("612")));
        return;
    }
    quintptr handle = 0;
    qint16 length = 0;
    PEGetErrorText(job, &handle, &length);
    QString text;
    PEGetHandleString(handle, &text, length);
    // The paper decides which reason is expected: the refused A4 row fails on the right margin,
    // the refused Letter row on the bottom. A new row that fails the other way round needs its own
    // expected text.
    QVERIFY2(text.contains(a4 ? QLatin1String("does not fit on A4 paper")
                              : QLatin1String("does not fit on Letter paper")),
             qPrintable(text));
    QVERIFY2(text.contains(a4 ? QLatin1String("past the right margin")
                              : QLatin1String("past the bottom margin")),
             qPrintable(text));
}

void tst_Engine::layoutFlowsRowsOntoPages() {
    const Template t = Load(7); // Classic person addresses, right side
    QVERIFY(!t.table.isEmpty());
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits so that alphabetical order is the same as numerical
        // order: Name02 comes before Name10. The sorting check at the end depends on it.
        rows.push_back(
            MakeRow({{"FirstName", QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0'))},
                     {"SpouseName", QStringLiteral("Last")},
                     {"LLetters", QStringLiteral("A/B")},
                     {"AddressOne",
                      QStringLiteral("1 Long Road With A Name That Goes On And On Past Its Box, ")
                          .repeated(3)}}));
    }
    const std::vector<Page> pages = LayOut(t, rows);
    QVERIFY(pages.size() >= 2);
    QStringList names;
    for (const Page& page : pages) {
        const QStringList texts = Texts(page);
        QVERIFY(texts.contains(QStringLiteral("A/B"))); // the letter tab on every page
        for (const QString& text : texts) {
            if (text.startsWith(QLatin1String("Name"))) {
                names << text;
            }
        }
        for (const DrawItem& item : page.items) {
            QVERIFY(item.rect.bottom() <= t.content.height() + 0.5);
            QVERIFY(item.rect.right() <= t.content.width() + 0.5);
        }
    }
    // Together with the first, last and sorted checks this shows that no row is lost or printed
    // twice where one page ends and the next begins.
    QCOMPARE(names.size(), 40);
    QCOMPARE(names.first(), QStringLiteral("Name00 Last"));
    QCOMPARE(names.last(), QStringLiteral("Name39 Last"));
    QVERIFY(std::is_sorted(names.begin(), names.end()));
    // A text longer than its box is cut with an ellipsis.
    QVERIFY(Texts(pages[0]).filter(QStringLiteral("1 Long Road")).first().endsWith(QChar(0x2026)));
}

void tst_Engine::layoutGroupsAndGrows() {
    const Template birthdays = Load(10);
    // The last row opens June with a blank name and no date, so June must have a heading although
    // nobody is listed in it.
    std::vector<Row> rows{
        MakeRow({{"BirthMonth", "May"}, {"BirthDate", 3}, {"ConcatenatedName", "Ann Lee"}}),
        MakeRow({{"BirthMonth", "May"}, {"BirthDate", 9}, {"ConcatenatedName", "Bo Lee"}}),
        MakeRow({{"BirthMonth", "June"}, {"ConcatenatedName", " "}})};
    const QStringList texts = Texts(LayOut(birthdays, rows).front());
    // Two rows of the same month share one heading, which is printed in capitals.
    QCOMPARE(texts.count(QStringLiteral("MAY")), 1);
    QCOMPARE(texts.count(QStringLiteral("JUNE")), 1);
    QVERIFY(texts.indexOf(QStringLiteral("Ann Lee")) < texts.indexOf(QStringLiteral("JUNE")));

    // A month without birthdays prints its heading alone.
    const QStringList alone = Texts(
        LayOut(birthdays, {MakeRow({{"BirthMonth", "June"}, {"ConcatenatedName", " "}})}).front());
    QCOMPARE(alone, (QStringList{"Birthdays", "JUNE"}));

    // A long memo grows its row and pushes the next one down; its line breaks are kept.
    const Template notes = Load(13);
    // 200 words are far more than one line holds, followed by a plain newline and a carriage
    // return with newline. Both must count as one line break each.
    const QString memo = QStringLiteral("word ").repeated(200).trimmed() +
                         QStringLiteral("\nSecond paragraph.\r\nThird.");
    const std::vector<Page> pages =
        LayOut(notes, {MakeRow({{"Name", "Lee, Ann"}, {"Memo", memo}}),
                       MakeRow({{"Name", "Moe, Bo"}, {"Memo", "short"}})});
    QCOMPARE(pages.size(), size_t(1));
    qreal memoBottom = 0;
    qreal nextTop = 0;
    QStringList lines;
    for (const DrawItem& item : pages.front().items) {
        // Wrapping breaks at blanks, so each line of the long paragraph starts with "word", and
        // the two short paragraphs are recognised by their full stop. The lowest bottom edge among
        // them is where the memo ends.
        if (item.text.startsWith(QLatin1String("word")) || item.text.endsWith(QLatin1Char('.'))) {
            lines << item.text;
            memoBottom = qMax(memoBottom, item.rect.bottom());
        }
        if (item.text == QLatin1String("Moe, Bo")) {
            nextTop = item.rect.top();
        }
    }
    QVERIFY(lines.size() > 5);
    // Joining the printed lines with blanks must give back the memo. simplified() makes its line
    // breaks and blanks alike on both sides, so the comparison is about the words alone.
    QCOMPARE(lines.join(QLatin1Char(' ')).simplified(), QString(memo).simplified());
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Second paragraph.", "Third."}));
    QVERIFY(memoBottom > 0);
    // If the first row did not grow with its memo, the second name would be drawn on top of it.
    QVERIFY(nextTop >= memoBottom);
}

// A memo taller than a page flows onto as many pages as it needs, each with its heading.
void tst_Engine::longMemoFlowsOntoPages() {
    for (int number : {54, 29}) { // Mini and Large
        const Template notes = Load(number);
        QStringList memoLines;
        // Numbered lines let the final comparison find one that is missing, repeated or out of
        // order at a page break.
        for (int i = 1; i <= 400; ++i) {
            memoLines << QStringLiteral("Line %1 of the memo").arg(i);
        }
        const std::vector<Page> pages = LayOut(
            notes, {MakeRow({{"Name", "Abbot, Ann"}, {"Memo", "short"}}),
                    MakeRow({{"Name", "Lee, Ann"}, {"Memo", memoLines.join(QLatin1Char('\n'))}}),
                    MakeRow({{"Name", "Moe, Bo"}, {"Memo", "after"}})});
        QVERIFY(pages.size() >= 3);
        QStringList seen;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const QStringList texts = Texts(pages[p]);
            // The first page begins with another record and the last may hold just the end of the
            // memo or the row after it, so the continued heading is demanded on the pages between
            // them.
            if (p > 0 && p + 1 < pages.size()) {
                QVERIFY(texts.contains(QStringLiteral("Lee, Ann (continued)")));
            }
            for (const DrawItem& item : pages[p].items) {
                QVERIFY(item.rect.bottom() <= notes.content.height() + 0.5);
            }
            seen << texts.filter(QStringLiteral(" of the memo"));
        }
        QCOMPARE(seen, memoLines);
        // The text is compared whole, so "Lee, Ann (continued)" is not counted as the first
        // heading.
        QCOMPARE(Texts(pages.front()).count(QStringLiteral("Lee, Ann")), 1);
        QVERIFY(Texts(pages.back()).contains(QStringLiteral("Moe, Bo")));
    }
}

void tst_Engine::wrapModeFor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    // Built from LongestWrappedRun itself, so the rows at the limit and one past it follow when
    // the constant changes. The rows with fixed lengths do not: the 1001 Hebrew letters count as
    // too long only while the limit is below 1001.
    const QString word(LongestWrappedRun, QLatin1Char('x'));
    QTest::newRow("words") << QStringLiteral("word ").repeated(1000) << false;
    QTest::newRow("a word at the limit")
        << QStringLiteral("a ") + word + QStringLiteral(" b") << false;
    QTest::newRow("a word past the limit")
        << QStringLiteral("a ") + word + QStringLiteral("x b") << true;
    // A line break ends a run. Three runs at the limit are fine as long as each is counted from
    // zero again; without that they would add up to three times the limit.
    QTest::newRow("lines at the limit") << (word + QLatin1Char('\n')).repeated(3) << false;
    QTest::newRow("line separators") << (word + QChar::LineSeparator).repeated(3) << false;
    // A no-break space is no place to break, so both words and the space between them form one run
    // of twice the limit plus one.
    QTest::newRow("no-break spaces join") << word + QChar::Nbsp + word << true;
    // Qt breaks at a blank even where the line-breaking rules do not, as before a bracket.
    QTest::newRow("blanks before brackets") << QStringLiteral("a )").repeated(1000) << false;
    // Each letter carries a combining accent, so 600 of them are 1200 characters without a place
    // to break.
    QTest::newRow("combining marks") << QStringLiteral("e\u0301").repeated(600) << true;
    QTest::newRow("right-to-left letters") << QStringLiteral("\u05d0").repeated(1001) << true;
    // Ideographs and emoji may break between any two.
    QTest::newRow("ideographs") << QStringLiteral("\u6f22\u5b57").repeated(1000) << false;
    QTest::newRow("emoji") << QStringLiteral("\U0001F600").repeated(1000) << false;
}

void tst_Engine::wrapModeFor() {
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QCOMPARE(WrapModeFor(text),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// A memo of one unbroken megabyte is broken anywhere, from the first line on, and printed whole.
void tst_Engine::unbrokenMemoPrintsWhole() {
    const Template notes = Load(13);
    QString run;
    // 1 << 20 is 1,048,576 letters running through the alphabet. A piece lost or doubled shifts
    // the sequence and shows in the comparison; a piece of exactly 26 letters or a multiple of it
    // shows in the length.
    for (int i = 0; i < (1 << 20); ++i) {
        run += QLatin1Char(char('a' + i % 26));
    }
    const QString memo = QStringLiteral("Note: ") + run;
    const std::vector<Page> pages =
        LayOut(notes, {MakeRow({{"Name", "Lee, Ann"}, {"Memo", memo + QStringLiteral("\nEnd.")}}),
                       MakeRow({{"Name", "Moe, Bo"}, {"Memo", "After."}})});
    QString printed;
    for (const Page& page : pages) {
        for (const DrawItem& item : page.items) {
            QVERIFY(item.rect.bottom() <= notes.content.height() + 0.5);
            const bool letters = std::all_of(item.text.begin(), item.text.end(),
                                             [](QChar c) { return c >= u'a' && c <= u'z'; });
            // Picks out the memo's lines: the first by its "Note: " and the others by being made
            // of small letters alone. Names, headings and "End." contain capitals or punctuation
            // and stay out. Line items have an empty text, for which all_of is true, hence the
            // check for empty.
            if (item.text.startsWith(QLatin1String("Note: ")) ||
                (letters && !item.text.isEmpty())) {
                printed += item.text;
            }
        }
    }
    // The pieces are joined without a separator, so the blank after "Note:" has to be printed too,
    // with letters of the run following it on the same line. Breaking before the long run would
    // lose that blank and the sizes would differ.
    QCOMPARE(printed.size(), memo.size());
    // A plain QVERIFY keeps a failure from putting two texts of a megabyte into the output.
    QVERIFY(printed == memo);
    QVERIFY(Texts(pages.back()).contains(QStringLiteral("End.")));
    QVERIFY(Texts(pages.back()).contains(QStringLiteral("Moe, Bo")));
}

// A letter group without records prints a page with nothing but its tab and title.
void tst_Engine::lettersOnlyRowPrintsItsTab() {
    for (int number : {5, 7, 17, 25, 36, 44}) {
        const Template t = Load(number);
        // The row has letters and no name or address at all, which is how a letter group without
        // records reaches the layout.
        const std::vector<Page> pages =
            LayOut(t, {MakeRow({{"RLetters", "O/P/Q"}, {"LLetters", ""}})});
        QCOMPARE(pages.size(), size_t(1));
        const QStringList texts = Texts(pages.front());
        QCOMPARE(texts, (QStringList{"O/P/Q", "Addresses"}));
        // Only the page's own lines: the rule under its header, and trim lines where it has them.
        auto lines = [](const Page& page) {
            return std::count_if(page.items.begin(), page.items.end(), [](const DrawItem& item) {
                return item.kind == DrawItem::Kind::Line;
            });
        };
        // Laying out no rows still gives one page with the template's own lines. An equal count
        // shows that the empty record added no rules of its own.
        QCOMPARE(lines(pages.front()), lines(LayOut(t, {}).front()));
    }
}

void tst_Engine::layoutFillsLabelCells() {
    const Template labels = Load(34);
    QVERIFY(labels.grid);
    std::vector<Row> rows;
    // 31 labels are one more than a sheet of 3 columns by 10 rows holds, so the last one has to
    // start a second page.
    for (int i = 0; i < 31; ++i) {
        rows.push_back(MakeRow({{"ConcatenatedName", QStringLiteral("Person %1").arg(i)}}));
    }
    const std::vector<Page> pages = LayOut(labels, rows);
    QCOMPARE(pages.size(), size_t(2));
    auto cellOf = [&](const Page& page, const QString& name) {
        for (const DrawItem& item : page.items) {
            if (item.text == name) {
                // Turns a position into column and row by whole-number division; the distance of
                // the text from its cell's edge drops out in the remainder. A column's step is its
                // width plus the gap, while rows follow each other without a gap.
                return QPoint(int(item.rect.left()) /
                                  (labels.grid->cellWidth + labels.grid->columnGap),
                              int(item.rect.top()) / labels.grid->cellHeight);
            }
        }
        return QPoint(-1, -1);
    };
    QCOMPARE(cellOf(pages[0], QStringLiteral("Person 0")), QPoint(0, 0));
    // Cells fill from left to right and then down: label 4 is 1 * 3 + 1, column 1 of row 1, and
    // label 29 is 9 * 3 + 2, column 2 of row 9.
    QCOMPARE(cellOf(pages[0], QStringLiteral("Person 4")), QPoint(1, 1));
    QCOMPARE(cellOf(pages[0], QStringLiteral("Person 29")), QPoint(2, 9));
    QCOMPARE(cellOf(pages[1], QStringLiteral("Person 30")), QPoint(0, 0));
}

void tst_Engine::labelRowsInCellOrder_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("seed");
    QTest::addColumn<QStringList>("cells"); // the first line of each cell, "" for a blank one
    // The blank rows, those with ID 0, are written last and must still come first. The others
    // follow by ID and not by order of writing, so Bo Cole with 2 stands before Eve Fox with 5.
    QTest::newRow("persons picked, from the third cell")
        << 34
        << QStringList{"INSERT INTO TempDayPlannerPerson (ID, ConcatenatedName) VALUES (5, 'Eve "
                       "Fox'), (2, 'Bo Cole'), (0, NULL), (0, NULL)"}
        << QStringList{"", "", "Bo Cole", "Eve Fox"};
    // All IDs are the same, so nothing but the order of writing is left to decide. The names are
    // out of alphabetical order to show that no sorting by name takes place.
    QTest::newRow("all persons, in the order written")
        << 35
        << QStringList{"INSERT INTO TempDayPlannerPerson (ID, ConcatenatedName) VALUES (1, 'Zed "
                       "Abbot'), (1, 'Ann Brandt'), (1, 'Cy Cole')"}
        << QStringList{"Zed Abbot", "Ann Brandt", "Cy Cole"};
    // Businesses mark a blank cell with an AccountNumber of 0. The null ones are printed in the
    // order written, Zinc Works before Acme.
    QTest::newRow("businesses picked, from the second cell")
        << 32
        << QStringList{"INSERT INTO TempDayPlannerBusiness (BusinessName, AccountNumber) VALUES "
                       "('Zinc Works', NULL), ('Acme', NULL), (NULL, 0)"}
        << QStringList{"", "Zinc Works", "Acme"};
}

// Blank-cell rows take the first cells, the rest follow in the order the selection gave.
void tst_Engine::labelRowsInCellOrder() {
    QFETCH(int, number);
    QFETCH(QStringList, seed);
    QFETCH(QStringList, cells);
    Seed(*book, seed);
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    // Sent to a preview window because its Pages() gives the drawn items with their positions,
    // which text taken from a PDF would not.
    PEOutputToWindow(job, QStringLiteral("Labels Printout"), 100, 100, 500, 300, 0, nullptr);
    PESetMargins(job, 270, 0, 720, 720);
    PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
    QCOMPARE(PEStartPrintJob(job, true), qint16(1));
    const Template t = Load(number);
    // A reference into the preview window, good for as long as the job is open; closing the job
    // destroys the window.
    const std::vector<Page>& pages = PEPreviewWindow(job)->Pages();
    QCOMPARE(pages.size(), size_t(1));
    // Starts with one empty string per expected cell. A cell in which nothing is drawn stays empty
    // and so equals the "" in the expected list.
    QStringList found(cells.size());
    for (const DrawItem& item : pages.front().items) {
        const int column = int(item.rect.left()) / (t.grid->cellWidth + t.grid->columnGap);
        const int row = int(item.rect.top()) / t.grid->cellHeight;
        const int cell = row * t.grid->columns + column;
        // Also catches anything drawn beyond the expected cells, lines included; otherwise the
        // index into found would be out of range.
        QVERIFY(cell < cells.size());
        if (item.kind == DrawItem::Kind::Text && found[cell].isEmpty()) {
            found[cell] = item.text;
        }
    }
    QCOMPARE(found, cells);
}

QString tst_Engine::PrintToPdf(int number, QString* error) {
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    PEOutputToPrinter(job, 1);
    const Template t = Load(number);
    // Uses the factory margins of the left side for planner pages, and the sheet's own margins for
    // labels.
    const PlannerSize s = PlannerSizes().value(
        t.kind == QLatin1String("labels") ? QStringLiteral("labels") : ReportName(number).left(2));
    PESetMargins(job, qint16(s.leftSide), 0, qint16(s.top), qint16(s.bottom));
    PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
    const int before = int(PEWrittenFiles().size());
    if (PEStartPrintJob(job, true) != 1) {
        quintptr handle = 0;
        qint16 length = 0;
        PEGetErrorText(job, &handle, &length);
        QString text;
        PEGetHandleString(handle, &text, length);
        if (error) {
            *error = text;
        }
        return {};
    }
    // A job that reports success must have added exactly one file, or the text below would be read
    // from the PDF of an earlier job.
    if (PEWrittenFiles().size() != before + 1) {
        return {};
    }
    return PdfText(PEWrittenFiles().last(), PdfBlanks::AsLaidOut);
}

void tst_Engine::reportsPrintIntoPdf_data() {
    // The strings in inOrder are looked for one after another in the PDF's text, so a row tests
    // the sequence as well as the presence of its pieces.
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("seed");
    QTest::addColumn<QStringList>("inOrder");
    QTest::newRow("person addresses")
        << 6
        << QStringList{"INSERT INTO TempDayPlannerPerson (FirstName, SpouseName, LastName, "
                       "AddressOne, AddressTwo, CityStateZipCountry, PhoneNumber1, PhoneType1, "
                       "RLetters, LLetters) VALUES "
                       "('Ann &', 'Bo', 'Abbot', '1 Elm St', 'Flat 2', 'Salem, OR  97301', '(555) "
                       "123-4567', '(H)', 'A/B', ''), "
                       "('Zoë', 'Brandt', '', '9 Oak Rd', NULL, 'Köln  50667  Germany', NULL, "
                       "NULL, 'A/B', '')"}
        << QStringList{"A/B",
                       "Ann & Bo Abbot",
                       "1 Elm St",
                       "Flat 2",
                       "Salem, OR  97301",
                       "(H) (555) 123-4567",
                       "Zoë Brandt",
                       "Köln"};
    QTest::newRow("business addresses")
        << 3
        << QStringList{"INSERT INTO TempDayPlannerBusiness (BusinessName, ContactPerson, "
                       "AccountNumber, AddressOne, CityStateZipCountry, LLetters, RLetters) VALUES "
                       "('Acme Tools', 'Pat', 'AC-1', '4 Main', 'Salem, OR', 'A/B', '')"}
        << QStringList{"Acme Tools", "Acct AC-1", "4 Main", "Contact: Pat"};
    // The entries are written out of order. March 4 must come before March 20, and on the same day
    // Aaron Zell before Ann Abbot although he was written later. Each person's day is expected
    // again, so "4" appears twice in the list.
    QTest::newRow("birthdays")
        << 10
        << QStringList{"INSERT INTO TempDayPlannerPerson (BirthMonth, BirthDate, BirthYear, "
                       "ConcatenatedName) VALUES ('March', 20, NULL, 'Tom Abbot'), ('March', 4, "
                       "'1960', "
                       "'Ann Abbot'), ('March', 4, '1971', 'Aaron Zell')"}
        << QStringList{"MARCH",     "4",    "Aaron Zell", "1971",     "4",
                       "Ann Abbot", "1960", "20",         "Tom Abbot"};
    QTest::newRow("notes")
        << 13
        << QStringList{"INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('Abbot, Ann', "
                       "'Allergic to cats.'), ('Smith, John', 'Call on Sundays.')"}
        << QStringList{"Miscellaneous Information", "Abbot, Ann", "Allergic to cats.",
                       "Smith, John", "Call on Sundays."};
    QTest::newRow("labels")
        << 35
        << QStringList{"INSERT INTO TempDayPlannerPerson (ID, ConcatenatedName, AddressOne, "
                       "AddressTwo, CityStateZipCountry) VALUES (1, 'Ann & Bo Abbot', '1 Elm St', "
                       "'Flat 2', 'Salem, OR  97301')"}
        << QStringList{"Ann & Bo Abbot", "1 Elm St", "Flat 2", "Salem, OR  97301"};
    // Planner and lined pages have no table behind them, so there is nothing to seed. For the
    // lined page no text is expected either, and its row is about the file being made without an
    // error.
    QTest::newRow("planner page") << 14 << QStringList{} << QStringList{"Date:", "7", "8", "12"};
    QTest::newRow("lined page") << 11 << QStringList{} << QStringList{};
}

void tst_Engine::reportsPrintIntoPdf() {
    QFETCH(int, number);
    QFETCH(QStringList, seed);
    QFETCH(QStringList, inOrder);
    Seed(*book, seed);
    QString error;
    // Runs of blanks come out of the PDF as one.
    const QString text = PrintToPdf(number, &error).simplified();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!PEWrittenFiles().isEmpty());
    QVERIFY(QFileInfo(PEWrittenFiles().last()).size() > 500);
    // ZUK_KEEP_PDF names a folder to keep the pages in, for looking at them.
    if (const QString keep = qEnvironmentVariable("ZUK_KEEP_PDF"); !keep.isEmpty()) {
        QFile::copy(PEWrittenFiles().last(),
                    QDir(keep).filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag())));
    }
    qsizetype at = 0;
    for (const QString& wanted : inOrder) {
        // The page's text had its runs of blanks reduced to one, so the wanted piece must be
        // treated the same way. Otherwise "Salem, OR  97301" with its two blanks could not be
        // found.
        const QString piece = wanted.simplified();
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(
            found >= 0,
            qPrintable(QStringLiteral("'%1' missing or out of order in:\n%2").arg(piece, text)));
        // The next search starts behind this piece. That makes the second "4" of the birthdays row
        // a different one from the first.
        at = found + piece.size();
    }
}

void tst_Engine::previewWindow() {
    Seed(*book, {QStringLiteral(
                    "INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('Abbot, Ann', 'x')")});
    const qint16 job = PEOpenPrintJob(TemplateFile(13));
    QVERIFY(PEOutputToWindow(job, QStringLiteral("Miscellaneous Information Printout"), 100, 100,
                             500, 300, 0, nullptr));
    PESetMargins(job, 1050, 0, 500, 3350);
    PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
    QCOMPARE(PEStartPrintJob(job, true), qint16(1));
    PreviewWindow* window = PEPreviewWindow(job);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Miscellaneous Information Printout"));
    QCOMPARE(window->geometry(), QRect(100, 100, 500, 300));
    QVERIFY(window->isVisible());
    QCOMPARE(window->PageCount(), 1);
    QCOMPARE(window->PageLabel->text(), QStringLiteral("Page 1 of 1"));
    // On the last page there is nothing to turn to, and with one page the first is also the last.
    QVERIFY(!window->NextButton->isEnabled());
    window->SetZoom(100);
    window->resize(900, 700);
    QVERIFY(!window->grab().isNull());
    // Print from the preview goes where printed jobs go.
    const int before = int(PEWrittenFiles().size());
    // init set a PDF folder, so the button writes a file there instead of asking for a printer.
    window->PrintButton->click();
    QCOMPARE(PEWrittenFiles().size(), before + 1);
    // The pointer turns null when the window is destroyed. It is checked right after the job is
    // closed, with no event loop in between, so the window has to be deleted at once and not by
    // deleteLater.
    QPointer<PreviewWindow> watched(window);
    QVERIFY(PEClosePrintJob(job));
    QVERIFY(watched.isNull());
    QCOMPARE(PEOpenJobCount(), 0);
}

// Counts the paints of a widget and whether each drew into a backing store of the whole window.
class PaintWatch : public QObject {
public:
    // Installs itself as the widget's event filter, so events can be counted without changing the
    // preview. QObject takes the filter away again when the watch is destroyed.
    explicit PaintWatch(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
    int paints = 0;
    int whole = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            // The filter runs ahead of the widget's own painting, when the backing store has
            // already been sized for it. A store smaller than the window would mean that just a
            // part was being drawn again.
            const QWidget* window = watched_->window();
            if (window->backingStore()->size() == window->size()) {
                ++whole;
            }
        }
        // False lets the event go on to the widget; returning true would swallow the paint.
        return false;
    }

private:
    QWidget* watched_;
};

// A preview that is not the active window gives back its pixels once drawn, and draws its
// sheet again in full when it is turned to another page or shown again.
void tst_Engine::inactivePreviewDrawsItselfAgain() {
    QStringList rows;
    // 40 notes need more than one page at these margins, so that there is a second page to turn
    // to.
    for (int i = 0; i < 40; ++i) {
        rows << QStringLiteral("INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('Abbot, "
                               "Ann %1', 'a note')")
                    .arg(i);
    }
    Seed(*book, rows);
    auto open = [this] {
        const qint16 job = PEOpenPrintJob(TemplateFile(13));
        PEOutputToWindow(job, QStringLiteral("Miscellaneous Information Printout"), 100, 100, 500,
                         300, 0, nullptr);
        PESetMargins(job, 1050, 0, 500, 3350);
        PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
        return PEStartPrintJob(job, true) == 1 ? PEPreviewWindow(job) : nullptr;
    };
    PreviewWindow* first = open();
    PreviewWindow* second = open();
    QVERIFY(first && second);
    QVERIFY(first->PageCount() > 1);
    // Activating the second window is what makes the first inactive, the state this test is about.
    second->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second));
    // Giving back the pixels happens later, from the event loop, so the test waits for it instead
    // of looking once.
    QTRY_VERIFY(first->backingStore()->size().isEmpty());

    // Set up after the pixels were released, so the first drawing of the window is not counted and
    // the numbers start from zero.
    PaintWatch watch(first->findChild<QScrollArea*>()->widget());
    first->NextButton->click();
    // Turning the page must cause exactly one paint, and that one into a store of the full window
    // size.
    QTRY_COMPARE(watch.paints, 1);
    QCOMPARE(watch.whole, 1);
    QCOMPARE(first->PageLabel->text(), QStringLiteral("Page 2 of %1").arg(first->PageCount()));
    QTRY_VERIFY(first->backingStore()->size().isEmpty());

    // Hidden and shown again, the released window has no pixels to put back, so it has to draw
    // itself once more in full.
    first->hide();
    first->show();
    QTRY_COMPARE(watch.paints, 2);
    QCOMPARE(watch.whole, 2);
}

// Every job reads the rows the book holds when it starts: rows written since the last job, and
// another file put in the book's place.
void tst_Engine::eachJobReadsTheBookAsItIsThen() {
    // Runs a whole new job each time and returns which of the three names stand on its first page,
    // in printed order. On failure it returns an empty list and puts the job's message into error;
    // on success error is left as it was.
    auto shown = [this](QString* error) {
        const qint16 job = PEOpenPrintJob(TemplateFile(13));
        PEOutputToWindow(job, QStringLiteral("Miscellaneous Information Printout"), 100, 100, 500,
                         300, 0, nullptr);
        PESetMargins(job, 1050, 0, 500, 3350);
        PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
        if (PEStartPrintJob(job, true) != 1) {
            quintptr handle = 0;
            qint16 length = 0;
            PEGetErrorText(job, &handle, &length);
            PEGetHandleString(handle, error, length);
            return QStringList();
        }
        QStringList names;
        for (const QString& text : Texts(PEPreviewWindow(job)->Pages().front())) {
            for (const char* name : {"Abbot", "Baker", "Cole"}) {
                if (text.contains(QLatin1String(name))) {
                    names << QLatin1String(name);
                }
            }
        }
        return names;
    };
    auto note = [](const char* name) {
        return QStringLiteral(
                   "INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('%1, Ann', 'x')")
            .arg(QLatin1String(name));
    };
    QString error;
    Seed(*book, {note("Abbot")});
    QCOMPARE(shown(&error), QStringList{"Abbot"});
    Seed(*book, {note("Baker")});
    QCOMPARE(shown(&error), (QStringList{"Abbot", "Baker"}));

    BookFixture other;
    Seed(other, {note("Cole")});
    // In write-ahead mode SQLite keeps recent changes in files next to the database. If the old
    // ones stayed behind, they would belong to a book that is no longer there and could be taken
    // for the new one's.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::remove(book->DbPath() + QLatin1String(suffix));
    }
    // QFile::copy refuses an existing target, so the book had to be removed first. It copies the
    // main database file alone, so the seeded note must already be in that file and not in a log
    // beside it.
    QVERIFY(QFile::copy(other.DbPath(), book->DbPath()));
    QCOMPARE(shown(&error), QStringList{"Cole"});

    QVERIFY(QFile::remove(book->DbPath()));
    // An empty list could also mean a book without notes, so the message is what shows that the
    // missing file was noticed.
    QCOMPARE(shown(&error), QStringList());
    QVERIFY2(error.contains(QStringLiteral("Could not find file")), qPrintable(error));
}

void tst_Engine::jobErrors_data() {
    QTest::addColumn<QString>("templateText"); // "" for no file at all
    QTest::addColumn<bool>("goodBook");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing template") << QString() << true << "was not found in the folder";
    QTest::newRow("broken template") << QStringLiteral("{ half") << true << "cannot be used";
    // This template is sound and loads; the missing table comes to light when the job looks for it
    // in the book.
    QTest::newRow("unknown table")
        << QStringLiteral(
               R"({"format": "quorvane-report-template", "kind": "notes", "table": "NoSuchTable", "content": {"width": 1440, "height": 1440}, "detail": {"height": 200, "items": [{"type": "field", "fields": ["Name"]}]}})")
        << true << "has no table NoSuchTable";
    // The expected text is left empty because the test then looks for the book's file name,
    // gone.mdb.
    QTest::newRow("unreadable book") << QString() << false << "";
}

void tst_Engine::jobErrors() {
    QFETCH(QString, templateText);
    QFETCH(bool, goodBook);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zuksrc99.dll"));
    // With a bad book the template is a real one, so that the book is the one thing wrong.
    // Otherwise the path either stays without a file or gets the row's text.
    if (!goodBook) {
        path = TemplateFile(13);
    } else if (!templateText.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(templateText.toUtf8());
    }
    const qint16 job = PEOpenPrintJob(path);
    // Opening gives a job number even when the template is missing or broken. The fault is
    // reported when the job starts, and the number is needed to ask for its text.
    QVERIFY(job > 0);
    PEOutputToPrinter(job, 1);
    PESetNthTableLocation(
        job, 0,
        MakeTableLocation(goodBook ? book->DbPath() : dir.filePath(QStringLiteral("gone.mdb"))));
    QCOMPARE(PEStartPrintJob(job, true), qint16(0));
    quintptr handle = 0;
    qint16 length = 0;
    QVERIFY(PEGetErrorText(job, &handle, &length));
    QString text;
    QVERIFY(PEGetHandleString(handle, &text, length));
    // The length handed out is the number of characters in the text, without anything added for an
    // ending.
    QCOMPARE(text.size(), length);
    QVERIFY2(text.contains(goodBook ? says : QStringLiteral("gone.mdb")), qPrintable(text));
    if (templateText.isEmpty() && goodBook) {
        QVERIFY(text.contains(QStringLiteral("zuksrc99.dll")));
    }
    // The failed job stays open until it is closed.
    QCOMPARE(PEOpenJobCount(), 1);
    QVERIFY(PEClosePrintJob(job));
    // The number is no longer valid after the first close, and a second close reports that by
    // returning false.
    QVERIFY(!PEClosePrintJob(job));
}

void tst_Engine::noPrinterSaysSo() {
    // On a machine with a printer the job would really print, so the test is left out there.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        QSKIP("this machine has a printer");
    }
    // Default options have no PDF folder, and without one the job goes to a printer. Template 11
    // is a lined page without a table, so no table location is needed.
    PESetOutputOptions(OutputOptions());
    const qint16 job = PEOpenPrintJob(TemplateFile(11));
    PEOutputToPrinter(job, 1);
    QCOMPARE(PEStartPrintJob(job, true), qint16(0));
    quintptr handle = 0;
    qint16 length = 0;
    PEGetErrorText(job, &handle, &length);
    QString text;
    PEGetHandleString(handle, &text, length);
    QVERIFY2(text.contains(QStringLiteral("No printer is set up")), qPrintable(text));
}

void tst_Engine::tableLocationCarriesTheWholePath() {
    // 5 + 300 + 8 = 313 characters, more than the fixed field of the structure can take.
    const QString longPath =
        QStringLiteral("/tmp/") + QString(300, QLatin1Char('d')) + QStringLiteral("/ZUK.mdb");
    const TableLocation location = MakeTableLocation(longPath);
    // 258 is the two bytes of the size field and the 256 of the location buffer. FullPath is not
    // part of that count.
    QCOMPARE(location.StructSize, quint16(258));
    // A length of 255 in a buffer of 256 shows that the shortened path still ends in a zero byte.
    // The path itself goes through in FullPath.
    QCOMPARE(int(qstrnlen(location.Location, 256)), 255);
    QCOMPARE(location.FullPath, longPath);

    // A book in a folder whose name is not plain ASCII is read whole.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Adressbücher é ß"));
    QVERIFY(QDir().mkpath(folder));
    const QString copy = QDir(folder).filePath(QStringLiteral("ZUK.mdb"));
    QVERIFY(QFile::copy(book->DbPath(), copy));
    const qint16 job = PEOpenPrintJob(TemplateFile(13));
    PEOutputToPrinter(job, 1);
    PESetNthTableLocation(job, 0, MakeTableLocation(copy));
    QCOMPARE(PEStartPrintJob(job, true), qint16(1));
    QVERIFY(QString::fromUtf8(location.Location, 10).startsWith(QLatin1String("/tmp/ddddd")));
}

void tst_Engine::plannerPageMustLieOnThePaper_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("a4");
    QTest::addColumn<bool>("rightSide");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<QString>("refusal"); // empty: it prints
    QTest::newRow("Large on Letter") << 25 << false << false << 1200 << QString();
    // In pagesThatDoNotFitAreRefused the same template with the same left margin prints on A4,
    // because there the content box alone has to fit. Here PESetPlannerPage brings in the whole
    // page, 8.5 inches wide, and A4 is narrower than that.
    QTest::newRow("Large on A4") << 25 << true << false << 1200
                                 << "The planner page (8.50 by 11.00 inches) is larger than A4";
    QTest::newRow("Classic right side on Letter") << 7 << false << true << 4600 << QString();
    // The page starts 280 twips left of its content, at 4320, and ends at 4320 + 7920 = 12240. A4
    // is 11906 twips wide, so 334 twips, or 0.23 inches, would run over.
    QTest::newRow("Classic right side on A4, Letter's margins")
        << 7 << true << true << 4600 << "it would run 0.23 inches past its right edge";
    // 4600 - 334 = 4266 puts the page's right edge exactly on the edge of the sheet, which counts
    // as fitting.
    QTest::newRow("Classic right side on A4, moved in") << 7 << true << true << 4266 << QString();
    // Classic's content lies 1050 twips from the page's left edge. With a margin of 900 that edge
    // would be 150 twips, or 0.10 inches, off the sheet.
    QTest::newRow("Classic left side pushed off the sheet")
        << 5 << false << false << 900 << "0.10 inches past its left edge";
    QTest::newRow("Mini right side on Letter") << 44 << false << true << 7175 << QString();
}

// A planner page that would not lie wholly on the paper is refused, whichever job asks, with
// what to change; a page that fits prints.
void tst_Engine::plannerPageMustLieOnThePaper() {
    QFETCH(int, number);
    QFETCH(bool, a4);
    QFETCH(bool, rightSide);
    QFETCH(int, leftMargin);
    QFETCH(QString, refusal);
    PrintOnPaper(a4);
    QString why;
    // Asks before any job exists. The answer has to agree with what the job then does, and the
    // refusal with the job's own error text, so that a caller may rely on either.
    QCOMPARE(
        PEReportFits(TemplateFile(number), qint16(leftMargin), 0, 500, 500, true, rightSide, &why),
        refusal.isEmpty());
    const int before = int(PEWrittenFiles().size());
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    PEOutputToPrinter(job, 1);
    // The last argument turns crop marks on or off; here they do not matter.
    PESetPlannerPage(job, rightSide, false);
    PESetMargins(job, qint16(leftMargin), 0, 500, 500);
    PESetNthTableLocation(job, 0, MakeTableLocation(book->DbPath()));
    QCOMPARE(PEStartPrintJob(job, true), qint16(refusal.isEmpty() ? 1 : 0));
    QCOMPARE(PEWrittenFiles().size(), before + (refusal.isEmpty() ? 1 : 0));
    if (!refusal.isEmpty()) {
        QVERIFY2(why.contains(refusal), qPrintable(why));
        QCOMPARE(ErrorOf(job), why);
        QVERIFY(why.contains(QLatin1String("Nothing was printed.")));
    }
}

void tst_Engine::cropMarksAtThePageCorners_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("a4");
    QTest::addColumn<bool>("rightSide");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<QRect>("page"); // where the planner page lies on the sheet, twips
    // Classic 5.5 by 8.5 inches, its content 1050 twips from the binder edge; Compact 4.25 by
    // 6.75, 725 from it; Mini 3.5 by 6, 650 from it; all 500 below the top edge.
    QTest::newRow("Classic left, Letter")
        << 11 << false << false << 1050 << QRect(0, 0, 7920, 12240);
    // The page ends at the sheet's right edge, so it starts at 12240 - 7920 = 4320, which is also
    // the margin of 4600 less the 280 twips to the content.
    QTest::newRow("Classic right, Letter")
        << 11 << false << true << 4600 << QRect(4320, 0, 7920, 12240);
    QTest::newRow("Classic left, A4") << 11 << true << false << 1050 << QRect(0, 0, 7920, 12240);
    // 4200 - 280 = 3920, and the page ends at 11840. That leaves 66 twips to the edge of A4: the
    // right edge is a cut as well, but there is no room beside it for a mark.
    QTest::newRow("Classic right, A4") << 11 << true << true << 4200 << QRect(3920, 0, 7920, 12240);
    QTest::newRow("Compact right, Letter")
        << 20 << false << true << 6300 << QRect(6120, 0, 6120, 9720);
    // Compact's content is 725 twips from the binder edge, so a margin of 1525 moves the page 800
    // twips in. Its left edge is then inside the sheet and has to be cut too.
    QTest::newRow("Compact left, A4, moved in")
        << 20 << true << false << 1525 << QRect(800, 0, 6120, 9720);
    QTest::newRow("Mini right, A4") << 51 << true << true << 6800 << QRect(6800, 0, 5040, 8640);
    QTest::newRow("Mini left, Letter") << 51 << false << false << 650 << QRect(0, 0, 5040, 8640);
}

// Crop marks, read back from the printed PDF: for every edge of the planner page that is cut
// (every edge not on the sheet's own edge), a short mark outside each of its corners where
// the sheet has room, in line with the edge to within 0.2 mm.
void tst_Engine::cropMarksAtThePageCorners() {
    QFETCH(int, number);
    QFETCH(bool, a4);
    QFETCH(bool, rightSide);
    QFETCH(int, leftMargin);
    QFETCH(QRect, page);
    PrintOnPaper(a4);
    // Letter and A4 in twips. The test uses these to decide which edges are cuts and where a mark
    // has room.
    const QSize sheet = a4 ? QSize(11906, 16838) : QSize(12240, 15840);
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    PEOutputToPrinter(job, 1);
    // The last argument asks for the crop marks.
    PESetPlannerPage(job, rightSide, true);
    PESetMargins(job, qint16(leftMargin), 0, 500, 500);
    QCOMPARE(PEStartPrintJob(job, true), qint16(1));
    const QString pdf = PEWrittenFiles().last();

    constexpr int dpi = 300;
    const QImage sheetImage = PdfPage(pdf, 1, dpi);
    QVERIFY2(!sheetImage.isNull(), "the page could not be rendered");
    // About 11.3 twips. At 300 dots to the inch one dot is 4.8 twips, so the tolerance is a little
    // more than two dots.
    constexpr double tolerance = 0.2 / 25.4 * 1440; // 0.2 mm in twips
    const int left = page.left();
    const int top = page.top();
    // Left plus width, because QRect::right() is one less than that and would put the cut a twip
    // off.
    const int right = page.left() + page.width();
    const int bottom = page.top() + page.height();
    // From twips to dots of the rendered page: 4320 twips are dot 900.
    const auto dot = [](int twips) { return int(std::lround(twips * dpi / 1440.0)); };
    int marks = 0;
    // The mark of a cut along x = cut (vertical) or y = cut (horizontal), in the strip from
    // `from` to `to` twips away from the page on the other axis: the mean of its dark dots.
    auto find = [&](bool vertical, int cut, int from, int to) {
        const int lo = std::min(from, to);
        const int hi = std::max(from, to);
        // A strip 400 twips wide, centred on the cut, so that a mark which is off is still found
        // and reported with its place.
        const QRect part =
            vertical ? QRect(cut - 200, lo, 400, hi - lo) : QRect(lo, cut - 200, hi - lo, 400);
        // The strip has to lie on the sheet completely. For a page at the top of the sheet the
        // strip above it would start at -560, so it is passed over and not counted as a missing
        // mark.
        if (part.left() < 0 || part.top() < 0 || part.right() >= sheet.width() ||
            part.bottom() >= sheet.height()) {
            return; // no room on the sheet: no mark expected
        }
        double sum = 0;
        int count = 0;
        for (int y = dot(part.top()); y < dot(part.bottom()); ++y) {
            for (int x = dot(part.left()); x < dot(part.right()); ++x) {
                if (qGray(sheetImage.pixel(x, y)) < 128) {
                    // Adds up the coordinate across the mark. The mean of its dark dots is the
                    // mark's centre line, whatever its thickness.
                    sum += vertical ? x : y;
                    ++count;
                }
            }
        }
        const QString where =
            QStringLiteral("%1 mark at %2 twips")
                .arg(vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"))
                .arg(cut);
        QVERIFY2(count > 0, qPrintable(where + QStringLiteral(": none")));
        // Half a dot is added to get to the middle of the dot. A mark in dot column 900 alone is
        // at 900.5 * 4.8 = 4322.4 twips, 2.4 from a cut at 4320.
        const double at = (sum / count + 0.5) * 1440.0 / dpi;
        QVERIFY2(std::abs(at - cut) <= tolerance,
                 qPrintable(where + QStringLiteral(": found at %1").arg(at)));
        ++marks;
    };
    // Marks start an eighth of an inch from the page and stop within half an inch of it.
    const int near = 60;
    const int far = 560;
    // An edge at 0 or at the sheet's own width is the paper's edge and needs no cut. The two
    // strips tried for each remaining edge lie beyond its two corners.
    for (const int x : {left, right}) {
        if (x > 0 && x < sheet.width()) {
            find(true, x, top - far, top - near);
            find(true, x, bottom + near, bottom + far);
        }
    }
    for (const int y : {top, bottom}) {
        if (y > 0 && y < sheet.height()) {
            find(false, y, left - far, left - near);
            find(false, y, right + near, right + far);
        }
    }
    // A failed check inside find returns from the lambda alone, so the loops above go on. This
    // stops the test before it judges a count that is already wrong.
    if (QTest::currentTestFailed()) {
        return;
    }
    // The plainest case has two. Classic left on Letter is cut at x = 7920 and y = 12240, with
    // room for a mark below the page and one to its right. If every strip had been passed over,
    // the checks above would have tested nothing.
    QVERIFY(marks >= 2);
    // Inside the page, beyond its content box, nothing: the marks stay outside.
    for (int y = dot(page.top() + 20); y < dot(page.top() + 220); ++y) {
        for (int x = dot(page.left() + 20); x < dot(page.left() + 220); ++x) {
            QVERIFY2(qGray(sheetImage.pixel(x, y)) >= 128, "a mark inside the page's corner");
        }
    }
}

// The jobs printed while a document is open come out as one PDF, titled, its pages in the
// order printed; a document without sheets makes nothing.
void tst_Engine::documentGathersItsJobs() {
    QVERIFY(PEBeginDocument(QStringLiteral("Lined Pages, ÅÉŁ")));
    QVERIFY(PEDocumentOpen());
    // The same template twice with another between them; none of the three has a table to read.
    for (int number : {11, 14, 11}) {
        const qint16 job = PEOpenPrintJob(TemplateFile(number));
        PEOutputToPrinter(job, 1);
        PESetMargins(job, 1050, 0, 500, 0);
        QCOMPARE(PEStartPrintJob(job, true), qint16(1));
    }
    const qint16 blank = PEOpenPrintJob(TemplateFile(11));
    PEOutputToPrinter(blank, 1);
    // A blank page counts as a sheet of the document although nothing is drawn on it, which makes
    // four.
    PESetBlankPage(blank);
    QCOMPARE(PEStartPrintJob(blank, true), qint16(1));
    QCOMPARE(PEDocumentSheets(), 4);
    const int before = int(PEWrittenFiles().size());
    QString error;
    QVERIFY2(PEEndDocument(&error), qPrintable(error));
    QVERIFY(!PEDocumentOpen());
    // Four jobs, but one more file: the sheets are written together when the document is ended.
    QCOMPARE(PEWrittenFiles().size(), before + 1);
    QCOMPARE(PdfInfo(PEWrittenFiles().last(), QStringLiteral("Pages")), QStringLiteral("4"));
    QCOMPARE(PdfInfo(PEWrittenFiles().last(), QStringLiteral("Title")),
             QStringLiteral("Lined Pages, ÅÉŁ"));
    QVERIFY(PdfText(PEWrittenFiles().last()).contains(QLatin1String("Date:")));

    QVERIFY(PEBeginDocument(QStringLiteral("Nothing")));
    // Ending a document without sheets is a success and not an error, and it adds no file.
    QVERIFY(PEEndDocument(&error));
    QCOMPARE(PEWrittenFiles().size(), before + 1);
}

namespace {

// Writes that fail once `room` bytes are taken.
long room = 0;
// Behaves as a full disk does: it takes what still fits and reports a short write, then fails the
// next call. With 20000 bytes of room, two writes of 16384 would give 16384 and then 3616, and a
// third would fail with ENOSPC. The room left is a global because a plain function pointer cannot
// carry it.
long FullDisk(int fd, const void* data, unsigned long size) {
    if (long(size) > room) {
        if (room > 0) {
            const long n = long(::write(fd, data, size_t(room)));
            room = 0;
            return n;
        }
        errno = ENOSPC;
        return -1;
    }
    // The size is taken off before the write, so the count is kept by what was asked for.
    room -= long(size);
    return long(::write(fd, data, size));
}

} // namespace

// The values are written with an L because the column's type is long and QFETCH demands that same
// type.
void tst_Engine::fullDiskLeavesNoFile_data() {
    QTest::addColumn<long>("space");
    QTest::newRow("full from the start") << 0L;
    QTest::newRow("full after the first page's bytes") << 20000L;
}

// A disk that fills while a PDF is written: the job fails saying the disk is full and naming
// the file, and the folder holds nothing, not even the hidden file it was written to.
void tst_Engine::fullDiskLeavesNoFile() {
    QFETCH(long, space);
    QTemporaryDir folder;
    OutputOptions options;
    options.pdfFolder = folder.path();
    PESetOutputOptions(options);
    // Set ahead of installing the function, so that the first write already meets the right limit.
    room = space;
    SetWriteFunctionForTests(&FullDisk);
    QVERIFY(PEBeginDocument(QStringLiteral("Lined Pages")));
    // 40 pages give the 20000 bytes every chance to run out. A job may fail along the way, or all
    // may succeed and the failure come with PEEndDocument; both are accepted.
    for (int n = 0; n < 40; ++n) {
        const qint16 job = PEOpenPrintJob(TemplateFile(14));
        PEOutputToPrinter(job, 1);
        PESetMargins(job, 1050, 0, 500, 0);
        if (PEStartPrintJob(job, true) != 1) {
            QVERIFY2(ErrorOf(job).startsWith(QLatin1String("The disk is full")),
                     qPrintable(ErrorOf(job)));
            break;
        }
    }
    QString error;
    const bool ended = PEEndDocument(&error);
    // The replacement applies to the whole process. It is taken back before the checks that
    // follow, since one that fails would leave the test at once and the full disk would stay for
    // the tests after it.
    SetWriteFunctionForTests(nullptr);
    QVERIFY(!ended);
    // The message names the file the user would have got, report-0001.pdf, since this folder is
    // new and nothing was written to it before.
    QCOMPARE(error, zuk::WriteFailureText(
                        ENOSPC, QDir(folder.path()).filePath(QStringLiteral("report-0001.pdf"))));
    QVERIFY(error.startsWith(QLatin1String("The disk is full")));
    // Without QDir::Hidden a leftover whose name starts with a dot would not be listed, and the
    // test would miss it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList());
}

// Under a file-size limit (ulimit -f) the PDF that would grow past it fails with the reason,
// in a process of its own that the limit would otherwise end with SIGXFSZ; no file is left.
void tst_Engine::fileSizeLimitIsAnError() {
    QTemporaryDir folder;
    OutputOptions options;
    options.pdfFolder = folder.path();
    PESetOutputOptions(options);
    int pipe[2];
    // The pipe has to exist before the fork so that both processes hold it; the child sends its
    // error text through it.
    QCOMPARE(::pipe(pipe), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The limit has to be set in a child because a lowered hard limit cannot be raised again
    // without privileges. The child leaves through _exit, so it does not run the parent's
    // destructors, which would remove the temporary folders, or go on with the other tests.
    if (child == 0) {
        ::close(pipe[0]);
        // 8192 bytes for both the soft and the hard limit. It applies to regular files, so the
        // error text still goes through the pipe.
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PEBeginDocument(QStringLiteral("Planner Pages"));
        for (int n = 0; n < 8; ++n) {
            const qint16 job = PEOpenPrintJob(TemplateFile(14));
            PEOutputToPrinter(job, 1);
            PESetMargins(job, 1050, 0, 500, 0);
            // The result is not looked at: the limit may be hit in any job or at the end, and
            // PEEndDocument has to report it in either case.
            PEStartPrintJob(job, true);
        }
        QString error;
        const bool ended = PEEndDocument(&error);
        const QByteArray text = error.toUtf8();
        [[maybe_unused]] const ssize_t written =
            ::write(pipe[1], text.constData(), size_t(text.size()));
        ::_exit(ended ? 0 : 3);
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[512];
    // Reads until every writing end is closed, which is why the parent closed its own copy first;
    // otherwise this would wait for ever. Reading comes before waitpid so that the child cannot
    // get stuck on a full pipe.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, int(n));
    }
    ::close(pipe[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Growing past the limit raises SIGXFSZ, which by default ends the process. A normal exit
    // shows that the signal was dealt with and the write returned an error instead.
    QVERIFY2(WIFEXITED(status), "the child ended by a signal");
    // The child exits with 3 when ending the document failed as it should, and with 0 when the PDF
    // was written in spite of the limit.
    QCOMPARE(WEXITSTATUS(status), 3);
    QVERIFY2(QString::fromUtf8(said).contains(QLatin1String("file-size limit")), said.constData());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList());
}

// Supplies main and the application object that the preview windows need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_Engine)
#include "tst_engine.moc"
