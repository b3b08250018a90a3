// The report engine: templates, layout, PDF output read back as text, the preview window and
// the job calls with their errors.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "engine/Layout.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "engine/Template.h"

#include <QDir>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zuk::engine;

namespace {

QString TemplateDir() {
    return qEnvironmentVariable("ZUK_TEMPLATE_DIR");
}

QString TemplateFile(int number) {
    return QDir(TemplateDir())
        .filePath(QStringLiteral("zuksrc%1.dll").arg(number, 2, 10, QLatin1Char('0')));
}

Template Load(int number) {
    Template t;
    QString error;
    if (!LoadTemplate(TemplateFile(number), &t, &error)) {
        qWarning("%s", qPrintable(error));
    }
    return t;
}

QStringList Texts(const Page& page) {
    QStringList texts;
    for (const DrawItem& item : page.items) {
        if (item.kind == DrawItem::Kind::Text) {
            texts << item.text;
        }
    }
    return texts;
}

Row MakeRow(std::initializer_list<std::pair<const char*, QVariant>> values) {
    Row row;
    for (const auto& [name, value] : values) {
        row.insert(QString::fromLatin1(name).toLower(), value);
    }
    return row;
}

QString PdfText(const QString& path) {
    QProcess process;
    process.start(qEnvironmentVariable("ZUK_PDFTOTEXT", QStringLiteral("pdftotext")),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page sizes in twips by the catalogue's prefix, and the largest factory left margin of a
// side: the content box must fit the page and lie on a Letter sheet at either side.
struct PlannerSize {
    int width;
    int height;
    int leftMarginLeft;
    int leftMarginRight;
    int top;
    int bottom;
    qreal minimumType;
};

} // namespace

class tst_Engine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void templateErrors_data();
    void templateErrors();
    void everyCatalogueFileFitsItsPage();
    void layoutFlowsRowsOntoPages();
    void layoutGroupsAndGrows();
    void layoutFillsLabelCells();
    void reportsPrintIntoPdf_data();
    void reportsPrintIntoPdf();
    void previewWindow();
    void jobErrors_data();
    void jobErrors();
    void noPrinterSaysSo();
    void tableLocationCarriesTheWholePath();

private:
    // A job on the fixture's book, printed into the PDF folder; the PDF's text or "" on failure.
    QString PrintToPdf(int number, QString* error = nullptr);

    std::unique_ptr<BookFixture> book;
    QTemporaryDir pdfDir;
};

void tst_Engine::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    PEOpenEngine();
    OutputOptions options;
    options.pdfFolder = pdfDir.path();
    PESetOutputOptions(options);
}

void tst_Engine::cleanup() {
    PECloseEngine();
    book.reset();
}

void tst_Engine::templateErrors_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("says");
    const QByteArray head = R"("format": "quorvane-report-template", )";
    QTest::newRow("not json") << QByteArray("{ nope") << "not a report template";
    QTest::newRow("other format") << QByteArray(R"({"format": "x"})") << "not a report template of";
    QTest::newRow("unknown kind")
        << QByteArray("{" + head +
                      R"("kind": "poster", "content": {"width": 1440, "height": 1440}})")
        << "kind 'poster'";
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
    QVERIFY(!ParseTemplate(json, &t, &error));
    QVERIFY2(error.contains(says), qPrintable(error));
}

// Every file of the catalogue is a template whose content box fits its planner page, lies on
// a Letter sheet at the factory margins of both sides, and whose type is readable.
void tst_Engine::everyCatalogueFileFitsItsPage() {
    const QHash<QString, PlannerSize> sizes{
        {QStringLiteral("la"), {12240, 15840, 1200, 540, 500, 500, 7}},
        {QStringLiteral("cl"), {7920, 12240, 1050, 4600, 500, 3350, 7}},
        {QStringLiteral("cm"), {6120, 9720, 725, 6300, 500, 5800, 6}},
        {QStringLiteral("mi"), {5040, 8640, 650, 7175, 500, 6975, 6}},
        {QStringLiteral("labels"), {12240, 15840, 270, 270, 720, 720, 7}}};
    for (int n = 1; n <= 55; ++n) {
        Template t;
        QString error;
        QVERIFY2(LoadTemplate(TemplateFile(n), &t, &error), qPrintable(error));
        QFile file(TemplateFile(n));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString name = QString::fromUtf8(file.readAll())
                                 .section(QLatin1String("\"name\": \""), 1)
                                 .section(QLatin1Char('"'), 0, 0);
        const QString prefix =
            t.kind == QLatin1String("labels") ? QStringLiteral("labels") : name.left(2);
        QVERIFY2(sizes.contains(prefix), qPrintable(name));
        const PlannerSize s = sizes.value(prefix);
        const QString what = QStringLiteral("zuksrc%1 (%2)").arg(n).arg(name);
        QVERIFY2(t.content.width() <= s.width && t.content.height() <= s.height, qPrintable(what));
        for (int left : {s.leftMarginLeft, s.leftMarginRight}) {
            QVERIFY2(left + t.content.width() <= 12240,
                     qPrintable(what + QStringLiteral(" is off the sheet's side")));
        }
        QVERIFY2(s.top + t.content.height() <=
                     15840 - (prefix == QLatin1String("labels") ? 0 : s.bottom),
                 qPrintable(what + QStringLiteral(" runs past the bottom margin")));
        for (const Band* band : {&t.pageHeader, &t.groupHeader, &t.detail, &t.pageFooter}) {
            for (const Item& item : band->items) {
                if (item.type == Item::Type::Text || item.type == Item::Type::Field) {
                    QVERIFY2(item.font.pointSize >= s.minimumType,
                             qPrintable(what + QStringLiteral(" has small type")));
                }
                const int width = t.grid ? t.grid->cellWidth : t.content.width();
                QVERIFY2(item.rect.left() >= 0 && item.rect.left() + item.rect.width() <= width,
                         qPrintable(what + QStringLiteral(" has an item outside its box")));
            }
        }
    }
}

void tst_Engine::layoutFlowsRowsOntoPages() {
    const Template t = Load(7); // Classic person addresses, right side
    QVERIFY(!t.table.isEmpty());
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) {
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
    QCOMPARE(names.size(), 40);
    QCOMPARE(names.first(), QStringLiteral("Name00 Last"));
    QCOMPARE(names.last(), QStringLiteral("Name39 Last"));
    QVERIFY(std::is_sorted(names.begin(), names.end()));
    // A text longer than its box is cut with an ellipsis.
    QVERIFY(Texts(pages[0]).filter(QStringLiteral("1 Long Road")).first().endsWith(QChar(0x2026)));
}

void tst_Engine::layoutGroupsAndGrows() {
    const Template birthdays = Load(10);
    std::vector<Row> rows{
        MakeRow({{"BirthMonth", "May"}, {"BirthDate", 3}, {"ConcatenatedName", "Ann Lee"}}),
        MakeRow({{"BirthMonth", "May"}, {"BirthDate", 9}, {"ConcatenatedName", "Bo Lee"}}),
        MakeRow({{"BirthMonth", "June"}, {"ConcatenatedName", " "}})};
    const QStringList texts = Texts(LayOut(birthdays, rows).front());
    QCOMPARE(texts.count(QStringLiteral("MAY")), 1);
    QCOMPARE(texts.count(QStringLiteral("JUNE")), 1);
    QVERIFY(texts.indexOf(QStringLiteral("Ann Lee")) < texts.indexOf(QStringLiteral("JUNE")));

    // A long memo grows its row and pushes the next one down.
    const Template notes = Load(13);
    const QString memo = QStringLiteral("word ").repeated(200).trimmed();
    const std::vector<Page> pages =
        LayOut(notes, {MakeRow({{"Name", "Lee, Ann"}, {"Memo", memo}}),
                       MakeRow({{"Name", "Moe, Bo"}, {"Memo", "short"}})});
    qreal memoBottom = 0;
    qreal nextTop = 0;
    for (const DrawItem& item : pages.front().items) {
        if (item.text == memo) {
            QVERIFY(item.flags & Qt::TextWordWrap);
            memoBottom = item.rect.bottom();
        }
        if (item.text == QLatin1String("Moe, Bo")) {
            nextTop = item.rect.top();
        }
    }
    QVERIFY(memoBottom > 0);
    QVERIFY(nextTop >= memoBottom);
}

void tst_Engine::layoutFillsLabelCells() {
    const Template labels = Load(34);
    QVERIFY(labels.grid);
    std::vector<Row> rows;
    for (int i = 0; i < 31; ++i) {
        rows.push_back(MakeRow({{"ConcatenatedName", QStringLiteral("Person %1").arg(i)}}));
    }
    const std::vector<Page> pages = LayOut(labels, rows);
    QCOMPARE(pages.size(), size_t(2));
    auto cellOf = [&](const Page& page, const QString& name) {
        for (const DrawItem& item : page.items) {
            if (item.text == name) {
                return QPoint(int(item.rect.left()) /
                                  (labels.grid->cellWidth + labels.grid->columnGap),
                              int(item.rect.top()) / labels.grid->cellHeight);
            }
        }
        return QPoint(-1, -1);
    };
    QCOMPARE(cellOf(pages[0], QStringLiteral("Person 0")), QPoint(0, 0));
    QCOMPARE(cellOf(pages[0], QStringLiteral("Person 4")), QPoint(1, 1));
    QCOMPARE(cellOf(pages[0], QStringLiteral("Person 29")), QPoint(2, 9));
    QCOMPARE(cellOf(pages[1], QStringLiteral("Person 30")), QPoint(0, 0));
}

QString tst_Engine::PrintToPdf(int number, QString* error) {
    const qint16 job = PEOpenPrintJob(TemplateFile(number));
    PEOutputToPrinter(job, 1);
    PESetMargins(job, 1050, 0, 500, 3350);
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
    if (PEWrittenFiles().size() != before + 1) {
        return {};
    }
    return PdfText(PEWrittenFiles().last());
}

void tst_Engine::reportsPrintIntoPdf_data() {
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
        << QStringList{"Acme Tools", "Acct AC-1", "Contact: Pat", "4 Main"};
    QTest::newRow("birthdays")
        << 10
        << QStringList{"INSERT INTO TempDayPlannerPerson (BirthMonth, BirthDate, BirthYear, "
                       "ConcatenatedName) VALUES ('March', 4, '1960', 'Ann Abbot'), ('March', 20, "
                       "NULL, 'Tom Abbot')"}
        << QStringList{"MARCH", "4", "Ann Abbot", "1960", "20", "Tom Abbot"};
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
        const QString piece = wanted.simplified();
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(
            found >= 0,
            qPrintable(QStringLiteral("'%1' missing or out of order in:\n%2").arg(piece, text)));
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
    QVERIFY(!window->NextButton->isEnabled());
    window->SetZoom(100);
    window->resize(900, 700);
    QVERIFY(!window->grab().isNull());
    // Print from the preview goes where printed jobs go.
    const int before = int(PEWrittenFiles().size());
    window->PrintButton->click();
    QCOMPARE(PEWrittenFiles().size(), before + 1);
    QPointer<PreviewWindow> watched(window);
    QVERIFY(PEClosePrintJob(job));
    QVERIFY(watched.isNull());
    QCOMPARE(PEOpenJobCount(), 0);
}

void tst_Engine::jobErrors_data() {
    QTest::addColumn<QString>("templateText"); // "" for no file at all
    QTest::addColumn<bool>("goodBook");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing template") << QString() << true << "was not found in the folder";
    QTest::newRow("broken template") << QStringLiteral("{ half") << true << "cannot be used";
    QTest::newRow("unknown table")
        << QStringLiteral(
               R"({"format": "quorvane-report-template", "kind": "notes", "table": "NoSuchTable", "content": {"width": 1440, "height": 1440}, "detail": {"height": 200, "items": [{"type": "field", "fields": ["Name"]}]}})")
        << true << "has no table NoSuchTable";
    QTest::newRow("unreadable book") << QString() << false << "";
}

void tst_Engine::jobErrors() {
    QFETCH(QString, templateText);
    QFETCH(bool, goodBook);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("zuksrc99.dll"));
    if (!goodBook) {
        path = TemplateFile(13);
    } else if (!templateText.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(templateText.toUtf8());
    }
    const qint16 job = PEOpenPrintJob(path);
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
    QCOMPARE(text.size(), length);
    QVERIFY2(text.contains(goodBook ? says : QStringLiteral("gone.mdb")), qPrintable(text));
    if (templateText.isEmpty() && goodBook) {
        QVERIFY(text.contains(QStringLiteral("zuksrc99.dll")));
    }
    // The failed job stays open until it is closed.
    QCOMPARE(PEOpenJobCount(), 1);
    QVERIFY(PEClosePrintJob(job));
    QVERIFY(!PEClosePrintJob(job));
}

void tst_Engine::noPrinterSaysSo() {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        QSKIP("this machine has a printer");
    }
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
    const QString longPath =
        QStringLiteral("/tmp/") + QString(300, QLatin1Char('d')) + QStringLiteral("/ZUK.mdb");
    const TableLocation location = MakeTableLocation(longPath);
    QCOMPARE(location.StructSize, quint16(258));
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

QTEST_MAIN(tst_Engine)
#include "tst_engine.moc"
