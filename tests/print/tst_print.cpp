// The printing options: the pure rules as tables, the screen's load, rules and margins against
// a real settings file, and the Print command that opens it.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "main/frmMain.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace zuk;

using SettingsMap = QMap<QString, QString>;
// The alias is needed here: the macro splits its arguments at commas, so QMap<QString, QString>
// could not be written in it directly.
Q_DECLARE_METATYPE(SettingsMap)

namespace {

// The application name under which the settings are kept. The frame's AppName has to be the same
// text, or the form would read and write a different group than Store, Stored and Section do.
const QString Book = QStringLiteral("Print Book");

// "LA_LEFT_LEFTMARGIN" ... in the order they are written, with their factory values.
SettingsMap FactoryDefaults() {
    // QMap sorts its keys, so this map can vouch for the values but not for the order in which
    // they are written. keysAndFactoryMargins builds the order as a list of its own.
    SettingsMap map;
    // Eight twip values per planner size: left, right, top and bottom for the left page, then the
    // same four edges for the right page. In the CL_ row, index 4 is 4600, which becomes
    // CL_RIGHT_LEFTMARGIN.
    const std::array<std::pair<const char*, std::array<int, 8>>, 4> planners{{
        {"LA_", {1200, 0, 500, 500, 540, 0, 500, 500}},
        {"CL_", {1050, 0, 500, 3350, 4600, 0, 500, 3350}},
        {"CM_", {725, 0, 500, 5800, 6300, 0, 500, 5800}},
        {"MI_", {650, 0, 500, 6975, 7175, 0, 500, 6975}},
    }};
    const char* edges[] = {"LEFT", "RIGHT", "TOP", "BOTTOM"};
    for (const auto& [prefix, values] : planners) {
        // The first half of the row belongs to the LEFT page and the second half to RIGHT, while i
        // % 4 picks the edge. For example i = 7 gives RIGHT and BOTTOM.
        for (int i = 0; i < 8; ++i) {
            map.insert(QStringLiteral("%1%2_%3MARGIN")
                           .arg(QLatin1String(prefix),
                                i < 4 ? QStringLiteral("LEFT") : QStringLiteral("RIGHT"),
                                QLatin1String(edges[i % 4])),
                       QString::number(values[size_t(i)]));
        }
    }
    // Labels have one set of margins, with neither planner prefix nor page side, which brings the
    // table to 4 * 8 + 4 = 36 entries.
    map.insert(QStringLiteral("LABELS_LEFTMARGIN"), QStringLiteral("270"));
    map.insert(QStringLiteral("LABELS_RIGHTMARGIN"), QStringLiteral("0"));
    map.insert(QStringLiteral("LABELS_TOPMARGIN"), QStringLiteral("720"));
    map.insert(QStringLiteral("LABELS_BOTTOMMARGIN"), QStringLiteral("720"));
    return map;
}

// What the first opening of a new application stores in "Print Settings".
SettingsMap FirstOpening() {
    // Just the four CL_LEFT margins appear, because a margin is stored when its box changes, and
    // the first opening shows the left page of planner size 1. The other sizes and the right page
    // stay in the defaults section until they are shown.
    return {{"Planner Type", "1"},
            {"Number of Address Records For 1", "12"},
            {"Number of Birthday Records For 1", "50"},
            {"Margin Edit", "0"},
            {"CL_LEFT_LEFTMARGIN", "1050"},
            {"CL_LEFT_RIGHTMARGIN", "0"},
            {"CL_LEFT_TOPMARGIN", "500"},
            {"CL_LEFT_BOTTOMMARGIN", "3350"}};
}

SettingsMap With(SettingsMap map, const SettingsMap& more) {
    // QMap::insert replaces the value of a key that is already there, so an entry in more wins
    // over the same key in map. settingsAfterSteps relies on this to turn "Planner Type" from 1
    // into 3.
    for (auto it = more.begin(); it != more.end(); ++it) {
        map.insert(it.key(), it.value());
    }
    return map;
}

} // namespace

// Drives the form through its public controls and then compares what the boxes show with what the
// settings hold. Qt Test runs the private slots in the order declared here and calls a slot once
// per row of the _data slot with the same name. Objects are shared through the three members at
// the end; init makes a new fixture for each run and cleanup takes everything down again.
class tst_Print : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // pure rules
    void roundToHundredths_data();
    void roundToHundredths();
    void toWhole32_data();
    void toWhole32();
    void recordsPerPageRules_data();
    void recordsPerPageRules();
    void keysAndFactoryMargins();
    void availability_data();
    void availability();

    // the screen
    void designState_data();
    void designState();
    void firstOpening();
    void businessWithBirthdaysSaved();
    void letterGroupsAndMonths();
    void reportTypeRulesBySettingOnly_data();
    void reportTypeRulesBySettingOnly();
    void printAllPages();
    void recordsPerPage_data();
    void recordsPerPage();
    void recordsPerPageTyped();
    void recordsPerPageBySize();
    void calendarNeverSelected();
    void loadStopsAtFirstFailure_data();
    void loadStopsAtFirstFailure();
    void restoresSavedChoices();
    void storedRightSideWhereUnavailable();

    // margins
    void marginsInTwipsAndInches();
    void marginLabelsBesideTheirBoxes();
    void labelMargins();
    void smallMarginShownAsTenth();
    void marginBoxInput_data();
    void marginBoxInput();
    void marginBoxTyping();
    void marginTooLarge();
    void defaultSettingsMiniRight();
    void plannerSizeShowsItsMargins();
    void jobMargins_data();
    void jobMargins();
    void settingsAfterSteps();

    // buttons and the Print command
    void helpByTab_data();
    void helpByTab();
    void closeAndEscape();
    void printCommandOpensTheScreen();

private:
    // Builds the frame and a loaded form on the fixture's settings. What a test wants the form to
    // find must be stored before this call, since Load reads it. A test that opens twice resets
    // form first, because assigning app destroys the frame the old form was built on. The form
    // stays owned by the member; the returned pointer is just for convenience.
    frmPrint* Open() {
        app = book->MakeFrame();
        app->AppName = Book;
        app->MainIcon = QIcon(QStringLiteral(":/icons/app.svg"));
        form = std::make_unique<frmPrint>(*app);
        form->Load();
        return form.get();
    }
    // Writes to the settings without going through the form, so none of the form's rules apply to
    // the value. QVERIFY returns from this helper and not from its caller: after a failed save the
    // test is marked as failed but runs on.
    void Store(const QString& section, const QString& key, const QString& value) {
        QVERIFY(book->Settings().SaveSetting(Book, section, key, value));
    }
    // The two-argument form goes to the section where the screen keeps its choices. Pass the
    // section explicitly to change a default margin, as smallMarginShownAsTenth does.
    void Store(const QString& key, const QString& value) {
        Store(PrintSettingsSection, key, value);
    }
    QString Stored(const QString& key) const {
        return book->Settings().GetSetting(Book, PrintSettingsSection, key,
                                           QStringLiteral("<none>"));
    }
    // A section of the book's settings as the file holds it, keys decoded by matching.
    SettingsMap Section(const QString& section, const QStringList& names) const {
        // Reads the file through a QSettings of its own, so the check covers the complete set of
        // keys in the section. Stored asks for one key at a time and would not notice an extra
        // one.
        QSettings file(book->SettingsPath(), QSettings::IniFormat);
        file.beginGroup(SettingsStore::EncodeName(Book) + QLatin1Char('/') +
                        SettingsStore::EncodeName(section));
        // Names are encoded in the file, so the candidates are encoded as well and looked up the
        // other way round, from encoded to plain.
        QHash<QString, QString> decode;
        for (const QString& name : names) {
            decode.insert(SettingsStore::EncodeName(name), name);
        }
        SettingsMap map;
        for (const QString& key : file.childKeys()) {
            // A key that matches no candidate is kept with a "?" in front. It then makes the
            // comparison of the maps fail and shows up in the message, instead of being dropped.
            map.insert(decode.value(key, QStringLiteral("?") + key), file.value(key).toString());
        }
        return map;
    }
    // Every key this screen may write, for decoding the file.
    static QStringList KnownKeys() {
        // The margin keys have the same names in the defaults section and in the print settings,
        // so this one list decodes both. A new key written by the form must be added here, or
        // Section reports it with a "?".
        QStringList names = FactoryDefaults().keys();
        names << "Report Type"
              << "BatchReport"
              << "BothAddressFields"
              << "Page Side"
              << "Planner Type"
              << "Measurement"
              << "UseLabelMargins"
              << "Margin Edit";
        for (int i = 0; i < 4; ++i) {
            names << RecordsPerPageKey("Address", i) << RecordsPerPageKey("Birthday", i);
        }
        return names;
    }
    // The boxes come in the order left, right, top, bottom, which is the order of the expected
    // lists in the margin tests. The first opening gives 1050, 0, 500, 3350.
    QStringList MarginTexts() const {
        QStringList texts;
        for (QLineEdit* box : form->MarginBoxes()) {
            texts << box->text();
        }
        return texts;
    }
    // Picks the error boxes out of all recorded message boxes. Tests that store bad values reset
    // the prompter first, so the count covers what the form reported afterwards.
    QList<PromptCall> Errors() const {
        QList<PromptCall> errors;
        for (const PromptCall& box : book->prompter.Boxes()) {
            if (box.icon == Icon::Critical) {
                errors << box;
            }
        }
        return errors;
    }

    // The order of these members matters: the frame comes from the book and the form from the
    // frame. Members are destroyed in reverse order, so the form goes first, just as cleanup does
    // it by hand.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<AppFrame> app;
    std::unique_ptr<frmPrint> form;
};

// Runs before each test function and each of its data rows, so no row sees settings left by
// another. If it fails, Qt Test skips the test itself.
void tst_Print::init() {
    book = std::make_unique<BookFixture>(BookFixture::Contents::EmptyDirectory);
    QVERIFY(book->IsValid());
}

void tst_Print::cleanup() {
    // The test object lives through the whole run, so the members have to be emptied here, from
    // the form back to the book it depends on.
    form.reset();
    app.reset();
    book.reset();
    // Override cursors form a stack in Qt, and closing the form leaves an hourglass on it. Without
    // this loop the pointer would carry over and break later checks that expect none, such as the
    // one in firstOpening.
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// ---- pure rules ----

void tst_Print::roundToHundredths_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("shown");
    // The rows fall into groups: plain rounding, carries that lengthen the whole part (9.995 to
    // 10), values that come from twips, and the limits of the rule. From twips, 1050 / 1440 is
    // 0.7291..., shown as 0.73, and 20 / 1440 is 0.0138..., shown as 0.01.
    QTest::newRow("0.375") << 0.375 << 0.38 << "0.38";
    QTest::newRow("4.84375") << 4.84375 << 4.84 << "4.84";
    QTest::newRow("0.5 stays short") << 0.5 << 0.5 << "0.5";
    QTest::newRow("0.995 carries") << 0.995 << 1.0 << "1";
    QTest::newRow("2.999") << 2.999 << 3.0 << "3";
    QTest::newRow("9.995") << 9.995 << 10.0 << "10";
    QTest::newRow("99.999") << 99.999 << 100.0 << "100";
    QTest::newRow("199.995") << 199.995 << 200.0 << "200";
    QTest::newRow("999.995") << 999.995 << 1000.0 << "1000";
    QTest::newRow("0") << 0.0 << 0.0 << "0";
    QTest::newRow("whole") << 3.0 << 3.0 << "3";
    QTest::newRow("0.004 down") << 0.004 << 0.0 << "0";
    QTest::newRow("1050 twips") << 1050 / 1440.0 << 0.73 << "0.73";
    QTest::newRow("3350 twips") << 3350 / 1440.0 << 2.33 << "2.33";
    // One twip is about 0.00069 inch. Printed with an exponent it could not be read back, since
    // ToWhole32 refuses exponents; rounding makes it a plain 0.
    QTest::newRow("1 twip, no exponent") << 1 / 1440.0 << 0.0 << "0";
    QTest::newRow("20 twips") << 20 / 1440.0 << 0.01 << "0.01";
    QTest::newRow("1234.567") << 1234.567 << 1234.57 << "1234.57";
    // This row and the next two fix where rounding ends. 1009.995 carries up to 1010, while
    // 1999.995 and 12345678.987 come back as they went in, with their three decimals.
    QTest::newRow("1009.995") << 1009.995 << 1010.0 << "1010";
    QTest::newRow("1999.995 no carry into thousands") << 1999.995 << 1999.995 << "1999.995";
    QTest::newRow("no point among 8 characters") << 12345678.987 << 12345678.987 << "12345678.987";
}

void tst_Print::roundToHundredths() {
    QFETCH(double, x);
    QFETCH(double, expected);
    QFETCH(QString, shown);
    const double rounded = RoundToHundredths(x);
    // QCOMPARE allows a tiny relative difference between doubles. The text comparison that follows
    // is exact and covers what the user sees in the box.
    QCOMPARE(rounded, expected);
    QCOMPARE(DecimalText(rounded), shown);
}

void tst_Print::toWhole32_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("result"); // WholeResult
    QTest::addColumn<int>("value");
    // The results travel as int, a type Qt Test can already store and print in a column, and are
    // cast back for the comparison.
    const int ok = int(WholeResult::Ok);
    const int nan = int(WholeResult::NotANumber);
    const int over = int(WholeResult::Overflow);
    QTest::newRow("twips") << "1050" << 1 << ok << 1050;
    // Inches are multiplied by 1440 and rounded to whole twips: 0.73 * 1440 = 1051.2 gives 1051,
    // and 2.33 * 1440 = 3355.2 gives 3355. The margin tests further down expect the same numbers
    // in the settings.
    QTest::newRow("0.73 in") << "0.73" << 1440 << ok << 1051;
    QTest::newRow("0.35 in") << "0.35" << 1440 << ok << 504;
    QTest::newRow("2.33 in") << "2.33" << 1440 << ok << 3355;
    QTest::newRow("0.83 in") << "0.83" << 1440 << ok << 1195;
    QTest::newRow("0.1 in") << "0.1" << 1440 << ok << 144;
    QTest::newRow("0.") << "0." << 1440 << ok << 0;
    QTest::newRow(".5") << ".5" << 1 << ok << 0;
    // Exact halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2, and .5 in the row
    // above to 0. The smallest amount over the half rounds up, as 2.5000001 does.
    QTest::newRow("half to even down") << "2.5" << 1 << ok << 2;
    QTest::newRow("half to even up") << "3.5" << 1 << ok << 4;
    QTest::newRow("negative half") << "-2.5" << 1 << ok << -2;
    QTest::newRow("above half") << "2.5000001" << 1 << ok << 3;
    // 0.003125 * 1440 is exactly 4.5 and goes to the even 4. The next row adds a far digit that
    // lifts the product just above 4.5, so it must give 5. A calculation in double could lose that
    // digit, so the decimals of the text have to count exactly.
    QTest::newRow("exact half in inches") << "0.003125" << 1440 << ok << 4;
    QTest::newRow("just above, far digits") << "0.0031250000000000001" << 1440 << ok << 5;
    QTest::newRow("plus sign, zeros") << "+000720" << 1 << ok << 720;
    QTest::newRow("largest") << "2147483647" << 1 << ok << 2147483647;
    QTest::newRow("one beyond") << "2147483648" << 1 << over << 0;
    // The limit applies to the product and not to the typed number. 1491308 * 1440 = 2147483520
    // would still fit in 32 bits, but 1491309 * 1440 = 2147484960 is above 2147483647.
    QTest::newRow("inches beyond") << "1491309" << 1440 << over << 0;
    QTest::newRow("many digits") << "99999999999999999999" << 1 << over << 0;
    // The accepted form is an optional sign and digits with at most one point, and at least one
    // digit. "0." and ".5" pass, whereas a lone point, a lone sign, blanks, letters and exponents
    // do not.
    QTest::newRow("empty") << "" << 1 << nan << 0;
    QTest::newRow("point alone") << "." << 1 << nan << 0;
    QTest::newRow("letter") << "12a" << 1 << nan << 0;
    QTest::newRow("exponent") << "1e3" << 1 << nan << 0;
    QTest::newRow("blank") << " 12" << 1 << nan << 0;
    QTest::newRow("two points") << "1.2.3" << 1 << nan << 0;
    QTest::newRow("sign alone") << "-" << 1 << nan << 0;
}

void tst_Print::toWhole32() {
    QFETCH(QString, text);
    QFETCH(int, multiplier);
    QFETCH(int, result);
    QFETCH(int, value);
    qint32 out = 0;
    QCOMPARE(int(ToWhole32(text, multiplier, &out)), result);
    // ReadsAsNumber must agree with ToWhole32 about what a number is. A number that is too large
    // still reads as one, so Overflow counts as true here.
    QCOMPARE(ReadsAsNumber(text), result != int(WholeResult::NotANumber));
    // The value column is a filler in the rows that expect an error, so what is left in out is
    // compared for Ok alone.
    if (result == int(WholeResult::Ok)) {
        QCOMPARE(out, value);
    }
}

void tst_Print::recordsPerPageRules_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Accepted values run from 1 to 25 for Address and from 1 to 99 for Birthday. Fractions are
    // allowed inside the range, so 12.5 passes and 25.5 fails for being over the limit. The text
    // 26 appears for both kinds to show that the limit depends on the kind.
    QTest::newRow("0") << "Address"
                       << "0" << false;
    QTest::newRow("1") << "Address"
                       << "1" << true;
    QTest::newRow("25") << "Address"
                        << "25" << true;
    QTest::newRow("25.5") << "Address"
                          << "25.5" << false;
    QTest::newRow("26") << "Address"
                        << "26" << false;
    QTest::newRow("fraction stays") << "Address"
                                    << "12.5" << true;
    QTest::newRow("empty") << "Address"
                           << "" << false;
    QTest::newRow("negative") << "Address"
                              << "-3" << false;
    QTest::newRow("letters") << "Address"
                             << "ab" << false;
    QTest::newRow("birthday 99") << "Birthday"
                                 << "99" << true;
    QTest::newRow("birthday 100") << "Birthday"
                                  << "100" << false;
    QTest::newRow("birthday 26") << "Birthday"
                                 << "26" << true;
}

void tst_Print::recordsPerPageRules() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(RecordsPerPageAccepted(text, MaxRecordsPerPage(kind)), accepted);
}

void tst_Print::keysAndFactoryMargins() {
    // Defaults by size, and 0 for anything else.
    const QList<std::array<int, 2>> defaults{{12, 47}, {12, 50}, {11, 48}, {7, 49}};
    for (int size = 0; size < 4; ++size) {
        QCOMPARE(int(DefaultRecordsPerPage("Address", size)), defaults[size][0]);
        QCOMPARE(int(DefaultRecordsPerPage("Birthday", size)), defaults[size][1]);
    }
    QCOMPARE(int(DefaultRecordsPerPage("Address", -1)), 0);
    QCOMPARE(int(DefaultRecordsPerPage("Label", 1)), 0);
    QCOMPARE(RecordsPerPageKey("Address", 3), QStringLiteral("Number of Address Records For 3"));
    QCOMPARE(RecordsPerPageKey("Birthday", 0), QStringLiteral("Number of Birthday Records For 0"));

    const QStringList prefixes{"LA_", "CL_", "CM_", "MI_", "", ""};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(PlannerKeyPrefix(i), prefixes[i]);
    }
    // A size outside 0 to 3 gives an empty prefix instead of an index out of range, so -1 and 4
    // are the two nearest misses.
    QCOMPARE(PlannerKeyPrefix(-1), QString());
    QCOMPARE(PlannerKeyPrefix(4), QString());
    QCOMPARE(MarginKey("MI_", "RIGHT", "BOTTOM"), QStringLiteral("MI_RIGHT_BOTTOMMARGIN"));
    // With LABELS as the side the planner prefix is dropped, so all planner sizes share one set of
    // label margins. An empty prefix, as in the next line, simply leaves the key without one.
    QCOMPARE(MarginKey("CL_", "LABELS", "TOP"), QStringLiteral("LABELS_TOPMARGIN"));
    QCOMPARE(MarginKey("", "LEFT", "LEFT"), QStringLiteral("LEFT_LEFTMARGIN"));

    // The factory table, in the order it is written.
    const SettingsMap expected = FactoryDefaults();
    // The writing order is nested: planner size outermost, then page side, then edge, with the
    // four label keys last. The list is built here by hand because the sorted map cannot show it.
    QStringList order;
    for (const char* prefix : {"LA_", "CL_", "CM_", "MI_"}) {
        for (const char* side : {"LEFT", "RIGHT"}) {
            for (const char* edge : {"LEFT", "RIGHT", "TOP", "BOTTOM"}) {
                order << QStringLiteral("%1%2_%3MARGIN").arg(prefix, side, edge);
            }
        }
    }
    order << "LABELS_LEFTMARGIN"
          << "LABELS_RIGHTMARGIN"
          << "LABELS_TOPMARGIN"
          << "LABELS_BOTTOMMARGIN";
    const std::vector<FactoryMargin>& table = FactoryMargins();
    QCOMPARE(int(table.size()), 36);
    for (size_t i = 0; i < table.size(); ++i) {
        QCOMPARE(table[i].key, order[int(i)]);
        // A key unknown to the expected map gives an empty text, which never equals a number, so a
        // misspelt key fails here too.
        QCOMPARE(QString::number(table[i].twips), expected.value(table[i].key));
    }
}

void tst_Print::availability_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("batchChecked");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("enabled"); // filter, batch, list, both fields as 1/0
    QTest::addColumn<int>("side");        // SideRule
    const int same = int(SideRule::Unchanged);
    const int left = int(SideRule::LeftOnly);
    const int right = int(SideRule::RightAvailable);
    // The four digits stand for filter, batch box, list and both address fields. With all pages
    // checked the list digit turns 0, and for Addresses and Birthdays the right side goes as well.
    // Types 2 to 4 have no filter at all, so the batch flag makes no difference to them.
    QTest::newRow("Addresses") << 0 << false << true << "1111" << right;
    QTest::newRow("Addresses, all pages") << 0 << true << true << "1101" << left;
    QTest::newRow("Birthdays") << 1 << false << true << "1110" << right;
    QTest::newRow("Birthdays, all pages") << 1 << true << true << "1100" << left;
    QTest::newRow("Planner Pages") << 2 << false << true << "0000" << left;
    QTest::newRow("Lined Pages, all pages") << 3 << true << true << "0000" << left;
    QTest::newRow("Misc Information") << 4 << true << true << "0000" << right;
    QTest::newRow("Labels") << 5 << false << true << "1111" << left;
    QTest::newRow("Labels, all pages") << 5 << true << true << "1101" << left;
    // Calendar reports no change. The caller leaves the controls as they are, and the remaining
    // columns are just the values that come with such an answer.
    QTest::newRow("Calendar") << 6 << true << false << "1111" << same;
}

void tst_Print::availability() {
    QFETCH(int, type);
    QFETCH(bool, batchChecked);
    QFETCH(bool, changes);
    QFETCH(QString, enabled);
    QFETCH(int, side);
    const Availability a = ReportTypeAvailability(type, batchChecked);
    QCOMPARE(a.changes, changes);
    const QString got = QStringLiteral("%1%2%3%4")
                            .arg(int(a.filter))
                            .arg(int(a.batch))
                            .arg(int(a.list))
                            .arg(int(a.bothFields));
    QCOMPARE(got, enabled);
    QCOMPARE(int(a.side), side);

    // "Print All Pages": checked takes the list and the right side away; cleared, Labels
    // keeps the left side only.
    const Availability checked = BatchAvailability(true, type);
    QVERIFY(checked.changes && !checked.list && checked.side == SideRule::LeftOnly);
    const Availability cleared = BatchAvailability(false, type);
    QCOMPARE(cleared.changes, type == Addresses || type == Birthdays || type == Labels);
    if (cleared.changes) {
        QVERIFY(cleared.list);
        // Clearing the box gives the right side back to Addresses and Birthdays. Labels never had
        // it, so the side must stay Unchanged there, or clearing the box would open the right side
        // for a label sheet.
        QCOMPARE(cleared.side, type == Labels ? SideRule::Unchanged : SideRule::RightAvailable);
    }
}

// ---- the screen ----

void tst_Print::designState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The names are the object names under which findChild looks up the controls, and the
    // ampersands mark the keyboard shortcuts. Renaming an object in the form therefore fails here
    // even when its caption is still the same.
    const QList<std::pair<const char*, const char*>> rows{
        {"optRecords_0", "Pers&onal Records"},
        {"optRecords_1", "B&usiness Records"},
        {"fraReportType", "Report Type"},
        {"optReportType_0", "&Addresses"},
        {"optReportType_1", "Birthda&ys"},
        {"optReportType_2", "Planner Pa&ges"},
        {"optReportType_3", "&Lined Pages"},
        {"optReportType_4", "Misc Informatio&n"},
        {"optReportType_5", "La&bels"},
        {"optReportType_6", "Cal&endar"},
        {"fraFilter", "Report Filter"},
        {"chkBatchReport", "Print All Pages"},
        {"chkPrintBothAddressFields", "Use Both Addr Fields"},
        {"fraDefaultMargins", "Side of page to print on"},
        {"optSideOfPage_0", "Le&ft side"},
        {"optSideOfPage_1", "R&ight side"},
        {"fraPlannerSize", "Day Planner Size"},
        {"optPlannerType_0", "&1:  Large"},
        {"optPlannerType_1", "&2:  Classic"},
        {"optPlannerType_2", "&3:  Compact"},
        {"optPlannerType_3", "&4:  Mini"},
        {"lblNumberOfAddressRecords", "Number of Address Records per page:"},
        {"lblNumberOfBirthdayRecords", "Number of Birthday Records per page:"},
        {"fraSetMargins", "Margins"},
        {"optPageSide_0", "Lef&t side of page"},
        {"optPageSide_1", "Right si&de of page"},
        {"lblLeftMargin", "Left:"},
        {"lblTopMargin", "Top:"},
        {"lblRightMargin", "Right:"},
        {"lblBottomMargin", "Bottom:"},
        {"cmdDefaults", "Use Default Settings"},
        {"chkLabelMargins", "Labels"},
        {"chkMeasurement", "Display in Inches"},
        {"lblMarginNote", "(One inch = 1440)"},
        {"cmdPrint", "&Print"},
        {"cmdPreview", "Pre&view"},
        {"cmdPrintHelp", "&Help"},
        {"cmdClose", "&Close"},
    };
    for (const auto& [name, caption] : rows) {
        QTest::newRow(name) << name << caption;
    }
}

void tst_Print::designState() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    app = book->MakeFrame();
    app->AppName = Book;
    // Load is left out on purpose: it would replace the built choices with stored ones. The form
    // lives on the stack, so it is gone before cleanup destroys the frame it was built on.
    frmPrint screen(*app); // not loaded: the state it is built with
    QWidget* control = screen.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QString text;
    // Push buttons, check boxes and radio buttons share the QAbstractButton text, while a group
    // box has a title instead. A control of some other kind would leave text empty and fail the
    // comparison.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        text = frame->title();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
    }
    QCOMPARE(text, caption);

    // The function runs once per caption row. Tying these checks to a single row keeps them from
    // being repeated for all the others.
    if (name == QLatin1String("cmdPrint")) { // the rest of the built state, once
        QCOMPARE(screen.windowTitle(), QStringLiteral("Printing Options"));
        QVERIFY(!(screen.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(screen.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(screen.cmdPrint->isDefault());
        QCOMPARE(screen.tabReports->count(), 3);
        QCOMPARE(screen.tabReports->tabText(0), QStringLiteral("&Report Type"));
        QCOMPARE(screen.tabReports->tabText(1), QStringLiteral("Day Planner Si&ze"));
        QCOMPARE(screen.tabReports->tabText(2), QStringLiteral("Page &Settings"));
        QCOMPARE(screen.tabReports->currentIndex(), 1);
        QVERIFY(screen.optRecords[0]->isChecked());
        QVERIFY(screen.optReportType[Addresses]->isChecked());
        QVERIFY(!screen.optReportType[Calendar]->isEnabled());
        // The built state has size 2 selected, whereas the first opening selects size 1.
        // loadStopsAtFirstFailure depends on this difference to tell a size that was loaded from
        // one that was never reached.
        QVERIFY(screen.optPlannerType[2]->isChecked());
        QVERIFY(screen.optSideOfPage[0]->isChecked() && screen.optPageSide[0]->isChecked());
        QVERIFY(!screen.chkBatchReport->isChecked() && !screen.chkLabelMargins->isChecked());
        QVERIFY(screen.txtNumberOfAddressRecords->text().isEmpty());
        QVERIFY(screen.cboPrint->count() == 0 && !screen.cboPrint->isEditable());
        // The id in the button group equals the array index, and that number is also what goes
        // into "Report Type". Labels is 5 in all three places.
        QCOMPARE(screen.optReportTypeGroup->id(screen.optReportType[5]), 5);
        QVERIFY(book->prompter.calls.isEmpty());
        // Building writes nothing.
        QVERIFY(!QFile::exists(book->SettingsPath()) ||
                Section(PrintSettingsSection, KnownKeys()).isEmpty());
    }
}

void tst_Print::firstOpening() {
    Open();
    QVERIFY(book->prompter.calls.isEmpty());
    QVERIFY(form->optPlannerType[1]->isChecked());
    QCOMPARE(form->txtNumberOfAddressRecords->text(), QStringLiteral("12"));
    QCOMPARE(form->txtNumberOfBirthdayRecords->text(), QStringLiteral("50"));
    QVERIFY(form->optReportType[Addresses]->isChecked());
    // The letter list and the month list both have 12 entries, so the count alone cannot tell them
    // apart. The current text and ListHoldsMonths do.
    QCOMPARE(form->cboPrint->count(), 12);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("A/B"));
    QVERIFY(!form->ListHoldsMonths());
    QVERIFY(form->optSideOfPage[0]->isChecked() && form->optSideOfPage[1]->isEnabled());
    QCOMPARE(form->PrintTable(), QStringLiteral("Person"));
    QVERIFY(form->optReportType[Birthdays]->isEnabled());
    QCOMPARE(MarginTexts(), QStringList({"1050", "0", "500", "3350"}));
    QCOMPARE(form->LastMarginText(TopEdge), QStringLiteral("500"));
    QVERIFY(!form->LabelsCancelled() && form->OpenJobCount == 0 && form->OpenJobs.empty());
    // Equal cache keys mean that both icons share the same data, so the form took its icon from
    // the frame.
    QCOMPARE(form->windowIcon().cacheKey(), app->MainIcon.cacheKey());
    // The hourglass must be gone once Load returns.
    QVERIFY(!QGuiApplication::overrideCursor());

    // The file holds the factory margins and exactly what the rules stored.
    QCOMPARE(Section(DefaultsSection, KnownKeys()), FactoryDefaults());
    QCOMPARE(Section(PrintSettingsSection, KnownKeys()), FirstOpening());
}

// Does not use Open, because CurrentTable has to be set before the form is built and loaded. The
// stored Birthdays cannot be applied to Business records, so Addresses stays selected while the
// stored 1 is left alone.
void tst_Print::businessWithBirthdaysSaved() {
    Store("Report Type", "1");
    book->prompter.Reset();
    app = book->MakeFrame();
    app->AppName = Book;
    app->CurrentTable = QStringLiteral("Business");
    form = std::make_unique<frmPrint>(*app);
    form->Load();
    QVERIFY(book->prompter.calls.isEmpty());
    QCOMPARE(form->PrintTable(), QStringLiteral("Business"));
    QVERIFY(form->optRecords[1]->isChecked());
    QVERIFY(form->optReportType[Addresses]->isChecked());
    QVERIFY(!form->optReportType[Birthdays]->isEnabled());
    QCOMPARE(Stored("Report Type"), QStringLiteral("1")); // only a pick changes it

    // Personal records make Birthdays available again; Business with Birthdays selected
    // falls back to Addresses, whose rule stores it.
    form->optRecords[0]->setChecked(true);
    QCOMPARE(form->PrintTable(), QStringLiteral("Person"));
    QVERIFY(form->optReportType[Birthdays]->isEnabled());
    form->optReportType[Birthdays]->setChecked(true);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("January"));
    // With Birthdays selected, the change to Business forces a real move to Addresses. The rule
    // for Addresses then runs as it does for a pick: the list goes back to letters and 0 is
    // stored.
    form->optRecords[1]->setChecked(true);
    QVERIFY(form->optReportType[Addresses]->isChecked());
    QVERIFY(!form->optReportType[Birthdays]->isEnabled());
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("A/B"));
    QCOMPARE(Stored("Report Type"), QStringLiteral("0"));
}

void tst_Print::letterGroupsAndMonths() {
    Open();
    QCOMPARE(form->cboPrint->itemText(7), QStringLiteral("O/P/Q"));
    QCOMPARE(form->cboPrint->itemText(11), QStringLiteral("X/Y/Z"));
    // Addresses and Labels share the letter list, so moving between them must not refill it. The
    // third entry, E/F, therefore stays selected in both directions.
    form->cboPrint->setCurrentIndex(2);
    form->optReportType[Labels]->setChecked(true);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("E/F"));
    form->optReportType[Addresses]->setChecked(true);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("E/F"));

    form->optReportType[Birthdays]->setChecked(true);
    QVERIFY(form->ListHoldsMonths());
    QCOMPARE(form->cboPrint->count(), 12);
    QCOMPARE(form->cboPrint->itemText(0), QStringLiteral("January"));
    QCOMPARE(form->cboPrint->itemText(11), QStringLiteral("December"));
    // Any entry but the first will do: it makes the jump to January by the next report type
    // visible.
    form->cboPrint->setCurrentIndex(4);
    // A report without a list selects its first entry and keeps the months.
    form->optReportType[LinedPages]->setChecked(true);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("January"));
    // The list still holds months at this point, so it has to be refilled with letters, and that
    // puts the selection on the first group.
    form->optReportType[Addresses]->setChecked(true);
    QCOMPARE(form->cboPrint->currentText(), QStringLiteral("A/B"));
    QCOMPARE(Stored("Report Type"), QStringLiteral("0"));
}

void tst_Print::reportTypeRulesBySettingOnly_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("startRight"); // the right side selected before
    QTest::addColumn<QString>("enabled"); // filter, batch, list, both fields, right side
    QTest::addColumn<bool>("leftSelected");
    // The fifth digit is the right side of the page. Types that take it away must also move the
    // selection to the left; Misc Information loses the filter but keeps the right side and its
    // selection.
    QTest::newRow("Addresses") << 0 << false << true << "11111" << false;
    QTest::newRow("Birthdays") << 1 << false << true << "11101" << false;
    QTest::newRow("Planner Pages") << 2 << false << true << "00000" << true;
    QTest::newRow("Lined Pages") << 3 << false << true << "00000" << true;
    QTest::newRow("Misc Information keeps the side") << 4 << false << true << "00001" << false;
    QTest::newRow("Labels") << 5 << false << true << "11110" << true;
    QTest::newRow("Labels, all pages") << 5 << true << false << "11010" << true;
    QTest::newRow("Birthdays, all pages") << 1 << true << false << "11000" << true;
}

void tst_Print::reportTypeRulesBySettingOnly() {
    QFETCH(int, type);
    QFETCH(bool, batch);
    QFETCH(bool, startRight);
    QFETCH(QString, enabled);
    QFETCH(bool, leftSelected);
    Open();
    // Addresses is selected after opening, and checking a button that is already checked emits
    // nothing, so its row would test nothing. Coming from Misc Information also keeps the right
    // side available for the rows that start on it.
    form->optReportType[MiscInformation]->setChecked(true); // from a type that changes it all
    // The rows with all pages checked do not start on the right side, because checking this box
    // takes that side away.
    form->chkBatchReport->setChecked(batch);
    if (startRight) {
        form->optSideOfPage[1]->setChecked(true);
        QCOMPARE(Stored("Page Side"), QStringLiteral("1"));
    }
    form->optReportType[type]->setChecked(true);
    auto on = [](const QWidget* w) { return w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'); };
    const QString got = QString() + on(form->fraFilter) + on(form->chkBatchReport) +
                        on(form->cboPrint) + on(form->chkPrintBothAddressFields) +
                        on(form->optSideOfPage[1]);
    QCOMPARE(got, enabled);
    QCOMPARE(form->optSideOfPage[0]->isChecked(), leftSelected);
    // Stored only when a rule moved the side.
    QCOMPARE(Stored("Page Side"),
             startRight ? QString::number(leftSelected ? 0 : 1) : QStringLiteral("<none>"));
    QCOMPARE(Stored("Report Type"), QString::number(type));
    QVERIFY(book->prompter.calls.isEmpty());
}

void tst_Print::printAllPages() {
    Open();
    // Starting on the right side makes the forced move visible. Checking the box selects the left
    // side and stores 0 over the 1 that this click stored.
    form->optSideOfPage[1]->setChecked(true);
    form->chkBatchReport->setChecked(true);
    QCOMPARE(Stored("BatchReport"), QStringLiteral("1"));
    QVERIFY(form->optSideOfPage[0]->isChecked() && !form->optSideOfPage[1]->isEnabled());
    QVERIFY(!form->cboPrint->isEnabled());
    QCOMPARE(Stored("Page Side"), QStringLiteral("0"));

    form->chkBatchReport->setChecked(false);
    QCOMPARE(Stored("BatchReport"), QStringLiteral("0"));
    QVERIFY(form->cboPrint->isEnabled() && form->optSideOfPage[1]->isEnabled());

    // Labels: clearing gives the list back, the right side stays unavailable.
    form->optReportType[Labels]->setChecked(true);
    form->chkBatchReport->setChecked(true);
    QVERIFY(!form->cboPrint->isEnabled());
    form->chkBatchReport->setChecked(false);
    QVERIFY(form->cboPrint->isEnabled());
    QVERIFY(form->optSideOfPage[0]->isChecked() && !form->optSideOfPage[1]->isEnabled());

    // A disabled box keeps its check mark.
    form->chkBatchReport->setChecked(true);
    form->optReportType[PlannerPages]->setChecked(true);
    QVERIFY(form->chkBatchReport->isChecked() && !form->chkBatchReport->isEnabled());

    // Planner Pages disables this box for the user, but setChecked works on a disabled box too,
    // and the change is still stored.
    form->chkPrintBothAddressFields->setChecked(true);
    QCOMPARE(Stored("BothAddressFields"), QStringLiteral("1"));
    form->chkPrintBothAddressFields->setChecked(false);
    QCOMPARE(Stored("BothAddressFields"), QStringLiteral("0"));
}

void tst_Print::recordsPerPage_data() {
    QTest::addColumn<int>("planner");
    QTest::addColumn<bool>("birthday");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << 1 << false << "0"
                       << "12";
    QTest::newRow("26") << 1 << false << "26"
                        << "12";
    QTest::newRow("cleared") << 1 << false << ""
                             << "12";
    QTest::newRow("letters") << 1 << false << "x"
                             << "12";
    QTest::newRow("25") << 1 << false << "25"
                        << "25";
    QTest::newRow("fraction") << 1 << false << "12.5"
                              << "12.5";
    QTest::newRow("Mini 0") << 3 << false << "0"
                            << "7";
    QTest::newRow("birthday 99") << 1 << true << "99"
                                 << "99";
    QTest::newRow("birthday 100") << 1 << true << "100"
                                  << "50";
    QTest::newRow("Large birthday 0") << 0 << true << "0"
                                      << "47";
}

void tst_Print::recordsPerPage() {
    QFETCH(int, planner);
    QFETCH(bool, birthday);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Open();
    // For size 1, which is already selected, this line changes nothing. The other sizes load their
    // own numbers into the two boxes before the test types.
    form->optPlannerType[planner]->setChecked(true);
    QLineEdit* box = birthday ? form->txtNumberOfBirthdayRecords : form->txtNumberOfAddressRecords;
    // A valid value first, so that the typed text is a real change and the result shows where the
    // box falls back to. With size 1 a rejected text gives the default 12 and not the 7 accepted
    // just before.
    box->setText(QStringLiteral("7"));
    box->setText(typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(Stored(RecordsPerPageKey(birthday ? "Birthday" : "Address", planner)), shown);
    QVERIFY(book->prompter.calls.isEmpty()); // no message for a rejected value
}

void tst_Print::recordsPerPageTyped() {
    Open();
    form->show();
    form->tabReports->setCurrentIndex(1);
    form->activateWindow();
    // Focus and key events need an active window; without the wait the text might not be selected
    // yet when the first key arrives.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* box = form->txtNumberOfAddressRecords;
    box->setFocus();
    QCOMPARE(box->selectedText(), QStringLiteral("12")); // the whole text on focus
    // The key replaces the selected 12, and 2 is valid by itself. The following 6 makes 26, which
    // is over 25, so the default 12 comes back while the user is still typing.
    QTest::keyClicks(box, QStringLiteral("2"));
    QCOMPARE(box->text(), QStringLiteral("2"));
    QTest::keyClicks(box, QStringLiteral("6"));
    QCOMPARE(box->text(), QStringLiteral("12"));
    // The first Backspace leaves 1, which is accepted. The second empties the box, and an empty
    // text is rejected like any other invalid one.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("12")); // cleared, the default is back at once
    QCOMPARE(Stored(RecordsPerPageKey("Address", 1)), QStringLiteral("12"));
}

void tst_Print::recordsPerPageBySize() {
    Open();
    form->txtNumberOfAddressRecords->setText(QStringLiteral("20"));
    form->txtNumberOfBirthdayRecords->setText(QStringLiteral("60"));
    // The numbers are kept per planner size. Size 0 has none stored yet and shows its defaults 12
    // and 47, while the 20 and 60 typed for size 1 stay under their own keys and return when that
    // size is selected again.
    form->optPlannerType[0]->setChecked(true);
    QCOMPARE(Stored("Planner Type"), QStringLiteral("0"));
    QCOMPARE(form->txtNumberOfAddressRecords->text(), QStringLiteral("12"));
    QCOMPARE(form->txtNumberOfBirthdayRecords->text(), QStringLiteral("47"));
    form->txtNumberOfAddressRecords->setText(QStringLiteral("15"));
    form->optPlannerType[1]->setChecked(true);
    QCOMPARE(form->txtNumberOfAddressRecords->text(), QStringLiteral("20"));
    QCOMPARE(form->txtNumberOfBirthdayRecords->text(), QStringLiteral("60"));
    form->optPlannerType[0]->setChecked(true);
    QCOMPARE(form->txtNumberOfAddressRecords->text(), QStringLiteral("15"));
    QCOMPARE(Stored(RecordsPerPageKey("Address", 1)), QStringLiteral("20"));
    QCOMPARE(Stored(RecordsPerPageKey("Address", 0)), QStringLiteral("15"));
    QCOMPARE(Stored(RecordsPerPageKey("Birthday", 1)), QStringLiteral("60"));
    // A stored value that is no longer valid is replaced by the default on showing.
    Store(RecordsPerPageKey("Address", 3), "abc");
    form->optPlannerType[3]->setChecked(true);
    QCOMPARE(form->txtNumberOfAddressRecords->text(), QStringLiteral("7"));
    QCOMPARE(Stored(RecordsPerPageKey("Address", 3)), QStringLiteral("7"));
}

void tst_Print::calendarNeverSelected() {
    Open();
    form->show();
    form->tabReports->setCurrentIndex(0);
    // The tab has to be in front so that the click lands on a visible button. The button is
    // disabled, so the selection must not move.
    QTest::mouseClick(form->optReportType[Calendar], Qt::LeftButton);
    QVERIFY(form->optReportType[Addresses]->isChecked());
    form->optReportType[Labels]->setChecked(true);
    // Changing the record table enables and disables Birthdays. Going there and back shows that
    // this switching does not enable Calendar along the way.
    form->optRecords[1]->setChecked(true);
    form->optRecords[0]->setChecked(true);
    QVERIFY(!form->optReportType[Calendar]->isEnabled());
    QCOMPARE(Stored("Report Type"), QStringLiteral("5"));

    // A stored Calendar is refused like any other value that is no choice.
    form.reset();
    Store("Report Type", "6");
    book->prompter.Reset();
    Open();
    QVERIFY(form->optReportType[Addresses]->isChecked());
    const QList<PromptCall> errors = Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].title, QStringLiteral("ZUK"));
    // Error 9 is the one for a number that is not among the choices; a text that is no number
    // gives error 13 instead. Although 6 is a button index, it counts as out of range.
    QVERIFY2(errors[0].text.startsWith(QStringLiteral("Error 9: ")), qPrintable(errors[0].text));
}

void tst_Print::loadStopsAtFirstFailure_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("measurementApplied");
    QTest::addColumn<bool>("reportTypeApplied");
    QTest::addColumn<bool>("plannerApplied");
    // The three flags follow the order in which Load applies the settings: batch box, measurement,
    // label margins, report type, planner size, margin side. A failure keeps what came before it
    // and skips the rest, so each row breaks a later setting and has more flags true.
    QTest::newRow("Measurement not a number")
        << "Measurement"
        << "x"
        << "Error 13: The print setting \"Measurement\" holds \"x\", which is not a number."
        << false << false << false;
    QTest::newRow("check box value 2")
        << "UseLabelMargins"
        << "2"
        << "Error 9: The print setting \"UseLabelMargins\" holds 2, which is not one of its "
           "choices (0 to 1)."
        << true << false << false;
    QTest::newRow("planner 7")
        << "Planner Type"
        << "7"
        << "Error 9: The print setting \"Planner Type\" holds 7, which is not one of its "
           "choices (0 to 3)."
        << true << true << false;
    QTest::newRow("margin side") << "Margin Edit"
                                 << "left"
                                 << "Error 13: The print setting \"Margin Edit\" holds \"left\", "
                                    "which is not a number."
                                 << true << true << true;
}

void tst_Print::loadStopsAtFirstFailure() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(bool, measurementApplied);
    QFETCH(bool, reportTypeApplied);
    QFETCH(bool, plannerApplied);
    // Each of these values differs from the built state, so a setting that was applied can be told
    // from one that was skipped. The row's bad value is stored last and replaces one of them or
    // adds its own key.
    Store("BatchReport", "1");
    Store("Measurement", "1");
    Store("Report Type", "4");
    Store("Planner Type", "3");
    Store("Margin Edit", "1");
    Store(key, value);
    book->prompter.Reset();
    Open();
    const QList<PromptCall> errors = Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].text, error);
    QVERIFY(form->chkBatchReport->isChecked()); // before the failure
    QCOMPARE(form->chkMeasurement->isChecked(), measurementApplied);
    QCOMPARE(form->optReportType[MiscInformation]->isChecked(), reportTypeApplied);
    // After the failure the choices keep the state they were built with.
    QCOMPARE(form->optPlannerType[3]->isChecked(), plannerApplied);
    QCOMPARE(form->optPlannerType[2]->isChecked(), !plannerApplied);
    // The numbers per page are filled in when a planner size is applied. If Load stops earlier,
    // the boxes are still empty as built.
    QCOMPARE(form->txtNumberOfAddressRecords->text().isEmpty(), !plannerApplied);
    // "Margin Edit" is the last setting in the order, so in each row Load stops before or at it,
    // and the left side stays selected even where 1 is stored.
    QVERIFY(form->optPageSide[0]->isChecked());
    // The hourglass must also be taken away when Load ends with an error.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Print::restoresSavedChoices() {
    Open();
    form->chkBatchReport->setChecked(true);
    form->chkPrintBothAddressFields->setChecked(true);
    form->optReportType[Labels]->setChecked(true);
    form->optPlannerType[3]->setChecked(true);
    form->txtNumberOfBirthdayRecords->setText(QStringLiteral("30"));
    form->optPageSide[1]->setChecked(true);
    // Switching to inches rewrites the margins: 7175 shows as 4.98 and is stored as 7171. When the
    // next form reads 7171 it shows 4.98 again, so the rounding happens once and does not creep
    // further with each opening.
    form->chkMeasurement->setChecked(true);
    // The list entry is the one choice here that is not saved. The second form starts at index 0
    // again.
    form->cboPrint->setCurrentIndex(5);
    form->cmdClose->click();
    form.reset();

    // The same frame is used again, so the second form can know the choices of the first one
    // through the settings alone.
    app->CurrentTable = QStringLiteral("Person");
    form = std::make_unique<frmPrint>(*app);
    form->Load();
    QVERIFY(book->prompter.calls.isEmpty());
    QVERIFY(form->chkBatchReport->isChecked() && form->chkPrintBothAddressFields->isChecked());
    QVERIFY(form->optReportType[Labels]->isChecked());
    QCOMPARE(form->cboPrint->currentIndex(), 0); // the list starts at its first entry
    QVERIFY(!form->cboPrint->isEnabled());
    QVERIFY(form->optPlannerType[3]->isChecked());
    QCOMPARE(form->txtNumberOfAddressRecords->text(), QStringLiteral("7"));
    QCOMPARE(form->txtNumberOfBirthdayRecords->text(), QStringLiteral("30"));
    QVERIFY(form->chkMeasurement->isChecked());
    QVERIFY(form->optPageSide[1]->isChecked());
    // Mini right side in inches: 7175 / 1440 = 4.98, 500 -> 0.35, 6975 -> 4.84.
    QCOMPARE(MarginTexts(), QStringList({"4.98", "0", "0.35", "4.84"}));
}

void tst_Print::storedRightSideWhereUnavailable() {
    // A job on the right side stores "Page Side" 1 while "Print All Pages" stays checked.
    Store("BatchReport", "1");
    Store("Page Side", "1");
    Open();
    // The batch rule wins over the stored side: the right side is disabled and cannot be selected,
    // and the mismatch is no reason for a message.
    QVERIFY(form->optSideOfPage[0]->isChecked() && !form->optSideOfPage[1]->isEnabled());
    QVERIFY(book->prompter.calls.isEmpty());
}

// ---- margins ----

void tst_Print::marginsInTwipsAndInches() {
    Open();
    QCOMPARE(MarginTexts(), QStringList({"1050", "0", "500", "3350"}));
    form->optPageSide[1]->setChecked(true);
    QCOMPARE(Stored("Margin Edit"), QStringLiteral("1"));
    QCOMPARE(MarginTexts(), QStringList({"4600", "0", "500", "3350"}));
    form->optPageSide[0]->setChecked(true);

    // Changing the unit rewrites the boxes, and each changed box stores its new text converted
    // back to twips. 1050 shows as 0.73 and is stored as 1051, 500 becomes 0.35 and 504, 3350
    // becomes 2.33 and 3355.
    form->chkMeasurement->setChecked(true);
    QCOMPARE(Stored("Measurement"), QStringLiteral("1"));
    QCOMPARE(MarginTexts(), QStringList({"0.73", "0", "0.35", "2.33"}));
    QCOMPARE(Stored("CL_LEFT_LEFTMARGIN"), QStringLiteral("1051"));
    QCOMPARE(Stored("CL_LEFT_RIGHTMARGIN"), QStringLiteral("0"));
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("504"));
    QCOMPARE(Stored("CL_LEFT_BOTTOMMARGIN"), QStringLiteral("3355"));
    QCOMPARE(form->LastMarginText(LeftEdge), QStringLiteral("0.73"));

    // Back in twips the rounded values show.
    form->chkMeasurement->setChecked(false);
    QCOMPARE(Stored("Measurement"), QStringLiteral("0"));
    QCOMPARE(MarginTexts(), QStringList({"1051", "0", "504", "3355"}));
    QVERIFY(book->prompter.calls.isEmpty());
}

// Each margin box right after the labels of its column: the page's spare room lies between the
// two columns of pairs, not between a label and its box.
void tst_Print::marginLabelsBesideTheirBoxes() {
    Open();
    // The page must be the current tab and the window exposed before measuring; until then the
    // layout has not given the controls their final positions.
    form->tabReports->setCurrentIndex(2);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Two columns with two rows each: left above right, and top above bottom. The boxes of a
    // column line up, so both are measured against the longer of its two labels.
    const std::pair<QLabel*, QLineEdit*> columns[][2] = {
        {{form->lblLeftMargin, form->txtLeftMargin}, {form->lblRightMargin, form->txtRightMargin}},
        {{form->lblTopMargin, form->txtTopMargin}, {form->lblBottomMargin, form->txtBottomMargin}}};
    for (const auto& column : columns) {
        int textEnd = 0;
        for (const auto& [label, box] : column) {
            // Measured from the width of the text and not of the label widget, since a layout may
            // stretch a label far beyond its text and hide the gap this test looks for.
            textEnd = std::max(textEnd,
                               label->x() + label->fontMetrics().horizontalAdvance(label->text()));
        }
        for (const auto& [label, box] : column) {
            // The box must start after the longest label text, but at most 24 pixels after it.
            QVERIFY2(box->x() > textEnd && box->x() - textEnd <= 24,
                     qPrintable(QStringLiteral("the labels end at %1, the box of %2 begins at %3")
                                    .arg(textEnd)
                                    .arg(label->text())
                                    .arg(box->x())));
            QCOMPARE(box->geometry().center().y(), label->geometry().center().y());
        }
    }
}

void tst_Print::labelMargins() {
    Open();
    // Starts from the right page, so that checking Labels can be seen moving the selection to the
    // left. Label margins do not differ by page side.
    form->optPageSide[1]->setChecked(true);
    form->chkLabelMargins->setChecked(true);
    QCOMPARE(Stored("UseLabelMargins"), QStringLiteral("1"));
    QVERIFY(form->optPageSide[0]->isChecked() && !form->optPageSide[1]->isEnabled());
    QCOMPARE(MarginTexts(), QStringList({"270", "0", "720", "720"}));
    // While the box is checked, typing goes to the LABELS_ keys, and the planner margin of the
    // same edge stays at 500.
    form->txtTopMargin->setText(QStringLiteral("700"));
    QCOMPARE(Stored("LABELS_TOPMARGIN"), QStringLiteral("700"));
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("500"));
    form->txtTopMargin->setText(QStringLiteral("720"));
    // 270 / 1440 = 0.1875 shows as 0.19, and 0.19 * 1440 = 273.6 is stored as 274. 720 is exactly
    // half an inch and survives unchanged.
    form->chkMeasurement->setChecked(true);
    QCOMPARE(MarginTexts(), QStringList({"0.19", "0", "0.5", "0.5"}));
    QCOMPARE(Stored("LABELS_LEFTMARGIN"), QStringLiteral("274"));

    // The planner margins come back in the unit now in use. The right side becomes available again
    // but is not selected again.
    form->chkLabelMargins->setChecked(false);
    QCOMPARE(Stored("UseLabelMargins"), QStringLiteral("0"));
    QVERIFY(form->optPageSide[1]->isEnabled() && form->optPageSide[0]->isChecked());
    QCOMPARE(MarginTexts(), QStringList({"0.73", "0", "0.35", "2.33"}));
}

void tst_Print::smallMarginShownAsTenth() {
    // 100 twips are 0.069 inch, which would round to 0.07. On loading, a margin this small is
    // raised to 0.1 and stored as 144, while a margin of exactly 0 stays 0.
    Store("CL_LEFT_TOPMARGIN", "100");
    Store("CL_LEFT_LEFTMARGIN", "0");
    Store("Measurement", "1");
    book->prompter.Reset();
    Open();
    QCOMPARE(MarginTexts(), QStringList({"0", "0", "0.1", "2.33"}));
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("144"));
    QCOMPARE(Stored("CL_LEFT_LEFTMARGIN"), QStringLiteral("0"));
    // The defaults button shows hundredths without that rule.
    Store(DefaultsSection, "CL_LEFT_TOPMARGIN", "100");
    form->cmdDefaults->click();
    QCOMPARE(MarginTexts(), QStringList({"0.73", "0", "0.07", "2.33"}));
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("101"));
}

void tst_Print::marginBoxInput_data() {
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("twips") << false << "1200"
                           << "1200"
                           << "1200";
    // The box keeps the text as typed while the settings get whole twips, which is why shown and
    // stored are separate columns. The half rule of ToWhole32 applies: 2.5 is stored as 2 and 3.5
    // as 4.
    QTest::newRow("half to even down") << false << "2.5"
                                       << "2.5"
                                       << "2";
    QTest::newRow("half to even up") << false << "3.5"
                                     << "3.5"
                                     << "4";
    QTest::newRow("inches") << true << "0.83"
                            << "0.83"
                            << "1195";
    // A lone point is the start of a number such as .5, so it is completed to "0." instead of
    // being refused.
    QTest::newRow("point alone") << false << "."
                                 << "0."
                                 << "0";
    QTest::newRow("point alone in inches") << true << "."
                                           << "0."
                                           << "0";
    // Text that does not read as a number is replaced by the last accepted one. In these rows that
    // is the 1050 shown on opening, not 0 and not empty.
    QTest::newRow("letter") << false << "x"
                            << "1050"
                            << "1050";
    QTest::newRow("empty") << false << ""
                           << "1050"
                           << "1050";
    QTest::newRow("exponent") << false << "1e3"
                              << "1050"
                              << "1050";
}

void tst_Print::marginBoxInput() {
    QFETCH(bool, inches);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    Open();
    form->chkMeasurement->setChecked(inches);
    form->txtLeftMargin->setText(text);
    QCOMPARE(form->txtLeftMargin->text(), shown);
    // The form may have replaced the text, so the cursor has to be put at the end; otherwise the
    // next key would land in the wrong place.
    QCOMPARE(form->txtLeftMargin->cursorPosition(), int(shown.size()));
    QCOMPARE(Stored("CL_LEFT_LEFTMARGIN"), stored);
    QCOMPARE(form->LastMarginText(LeftEdge), form->txtLeftMargin->text());
    QVERIFY(book->prompter.calls.isEmpty());
}

void tst_Print::marginBoxTyping() {
    Open();
    form->show();
    form->tabReports->setCurrentIndex(2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QLineEdit* box = form->txtTopMargin;
    box->setFocus();
    QCOMPARE(box->selectedText(), QStringLiteral("500"));
    // The first key replaces the selected 500. The letter gives "7a", which is refused, so the 7
    // comes back and the following 20 completes 720.
    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClicks(box, QStringLiteral("a"));
    QCOMPARE(box->text(), QStringLiteral("7"));
    QTest::keyClicks(box, QStringLiteral("20"));
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("720"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("."));
    QCOMPARE(box->text(), QStringLiteral("0."));
    // The cursor stands behind the point that was completed to "0.", so the 5 typed next gives 0.5
    // and not 50 or 5.
    QCOMPARE(box->cursorPosition(), 2);
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("0"));
    QTest::keyClicks(box, QStringLiteral("5"));
    QCOMPARE(box->text(), QStringLiteral("0.5"));
    // In twips 0.5 is a half and goes to the even 0, although the box still shows 0.5.
    QCOMPARE(Stored("CL_LEFT_TOPMARGIN"), QStringLiteral("0"));
    // The three keys leave "0.", then "0", then nothing. The "0" was the last text accepted, so it
    // fills the empty box.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("0")); // an empty box takes the last accepted text
    QVERIFY(book->prompter.calls.isEmpty());
}

void tst_Print::marginTooLarge() {
    Open();
    form->txtBottomMargin->setText(QStringLiteral("99999999999"));
    const QList<PromptCall> errors = Errors();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].text, QStringLiteral("Error 6: The margin 99999999999 is too large."));
    QCOMPARE(errors[0].title, QStringLiteral("ZUK"));
    // A value too large for 32 bits gives one error box and is stored as 0. It differs from
    // letters, which bring back the previous margin without a message.
    QCOMPARE(Stored("CL_LEFT_BOTTOMMARGIN"), QStringLiteral("0"));
    // A stored margin that does not read as a number shows as 0 after the error box.
    book->prompter.Reset();
    // Stored for the right page while the left one is showing, so it is read for the first time
    // when the page side changes.
    Store("CL_RIGHT_TOPMARGIN", "wide");
    form->optPageSide[1]->setChecked(true);
    QCOMPARE(Errors().size(), 1);
    QCOMPARE(form->txtTopMargin->text(), QStringLiteral("0"));
    QCOMPARE(Stored("CL_RIGHT_TOPMARGIN"), QStringLiteral("0"));
}

void tst_Print::defaultSettingsMiniRight() {
    Open();
    form->optPlannerType[3]->setChecked(true);
    form->optPageSide[1]->setChecked(true);
    form->txtLeftMargin->setText(QStringLiteral("7000"));
    form->txtTopMargin->setText(QStringLiteral("300"));
    QCOMPARE(Stored("MI_RIGHT_LEFTMARGIN"), QStringLiteral("7000"));
    form->cmdDefaults->click();
    QCOMPARE(MarginTexts(), QStringList({"7175", "0", "500", "6975"}));
    QCOMPARE(Stored("MI_RIGHT_LEFTMARGIN"), QStringLiteral("7175"));
    QCOMPARE(Stored("MI_RIGHT_TOPMARGIN"), QStringLiteral("500"));
    // The button resets the set that is showing, here size 3 on the right page. The left page
    // keeps the 650 stored when that size was selected.
    QCOMPARE(Stored("MI_LEFT_LEFTMARGIN"), QStringLiteral("650"));
    // In inches, and for the labels.
    form->chkMeasurement->setChecked(true);
    // A typed 1 inch moves the box away from its default, so the following click has something to
    // undo in this unit. The default 7175 then shows as 4.98.
    form->txtLeftMargin->setText(QStringLiteral("1"));
    form->cmdDefaults->click();
    QCOMPARE(MarginTexts(), QStringList({"4.98", "0", "0.35", "4.84"}));
    // With Labels checked the same button restores the label margins: 270 shows as 0.19 and is
    // stored as 274.
    form->chkLabelMargins->setChecked(true);
    form->txtLeftMargin->setText(QStringLiteral("1"));
    form->cmdDefaults->click();
    QCOMPARE(MarginTexts(), QStringList({"0.19", "0", "0.5", "0.5"}));
    QCOMPARE(Stored("LABELS_LEFTMARGIN"), QStringLiteral("274"));
}

void tst_Print::plannerSizeShowsItsMargins() {
    Open();
    form->optPageSide[1]->setChecked(true);
    // Size 1 comes last because it is selected after opening, and checking it again first would
    // change nothing. Each size shows the second half of its row in FactoryDefaults, since the
    // right page is selected.
    const QList<std::pair<int, QStringList>> sizes{
        {0, {"540", "0", "500", "500"}},
        {2, {"6300", "0", "500", "5800"}},
        {3, {"7175", "0", "500", "6975"}},
        {1, {"4600", "0", "500", "3350"}},
    };
    for (const auto& [size, texts] : sizes) {
        form->optPlannerType[size]->setChecked(true);
        QCOMPARE(MarginTexts(), texts);
    }
    form->optPageSide[0]->setChecked(true);
    form->optPlannerType[2]->setChecked(true);
    QCOMPARE(MarginTexts(), QStringList({"725", "0", "500", "5800"}));
    QCOMPARE(Stored("CM_LEFT_LEFTMARGIN"), QStringLiteral("725"));
}

void tst_Print::jobMargins_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("labelBox");
    QTest::addColumn<QList<int>>("margins");
    QTest::newRow("Addresses left") << 0 << 0 << false << QList<int>{1050, 0, 500, 3350};
    QTest::newRow("Addresses right") << 0 << 1 << false << QList<int>{4600, 0, 500, 3350};
    // The report type decides which margins a job uses, not the Labels box, which just chooses
    // what the margin page shows. Misc Information gets the planner margins with the box checked,
    // and Labels gets the label margins with it clear and with side 1 requested.
    QTest::newRow("Misc right, Labels box checked")
        << 4 << 1 << true << QList<int>{4600, 0, 500, 3350};
    QTest::newRow("Labels, box clear") << 5 << 1 << false << QList<int>{270, 0, 720, 720};
}

void tst_Print::jobMargins() {
    QFETCH(int, type);
    QFETCH(int, side);
    QFETCH(bool, labelBox);
    QFETCH(QList<int>, margins);
    Open();
    form->chkLabelMargins->setChecked(labelBox);
    form->optReportType[type]->setChecked(true);
    // Selects the opposite side first, so that the "Page Side" checked afterwards can come from
    // LoadJobMargins alone.
    form->optSideOfPage[1 - side]->setChecked(true);
    form->LoadJobMargins(side);
    QCOMPARE(Stored("Page Side"), QString::number(side));
    QCOMPARE((QList<int>{form->JobLeftMargin(), form->JobRightMargin(), form->JobTopMargin(),
                         form->JobBottomMargin()}),
             margins);
    // The side click runs it too, with what was typed last.
    if (type != Labels) {
        // Left and then right makes sure the right button really changes, whichever side the row
        // ended on.
        form->optSideOfPage[0]->setChecked(true);
        form->optSideOfPage[1]->setChecked(true);
        // With the Labels box checked the right page cannot be selected for editing, so nothing is
        // typed and the job keeps the default 4600. Otherwise the typed 4650 must reach the next
        // job.
        if (!labelBox) {
            form->optPageSide[1]->setChecked(true);
            form->txtLeftMargin->setText(QStringLiteral("4650"));
        }
        form->optSideOfPage[0]->setChecked(true);
        form->optSideOfPage[1]->setChecked(true);
        QCOMPARE(form->JobLeftMargin(), labelBox ? 4600 : 4650);
    }
}

void tst_Print::settingsAfterSteps() {
    // Open, look at the right side in inches, switch to Mini and to Birthdays, then close.
    Open();
    form->optPageSide[1]->setChecked(true);
    form->chkMeasurement->setChecked(true);
    form->optPlannerType[3]->setChecked(true);
    form->optReportType[Birthdays]->setChecked(true);
    form->cmdClose->click();
    QVERIFY(book->prompter.calls.isEmpty());

    // Keys that are missing here matter as much as those listed. A box whose text did not change
    // stores nothing, so there is no CL_RIGHT_RIGHTMARGIN, and no MI_RIGHT_TOPMARGIN because 0.35
    // was already showing. The stored twips come from the rounded inches: 3.19 * 1440 = 4593.6
    // gives 4594, and 4.98 * 1440 = 7171.2 gives 7171.
    SettingsMap expected =
        With(FirstOpening(), {
                                 // The right side in twips changed only the left
                                 // box (4600); in inches it shows 3.19, 0, 0.35, 2.33.
                                 {"Margin Edit", "1"},
                                 {"Measurement", "1"},
                                 {"CL_RIGHT_LEFTMARGIN", "4594"},
                                 {"CL_RIGHT_TOPMARGIN", "504"},
                                 {"CL_RIGHT_BOTTOMMARGIN", "3355"},
                                 // Mini: 4.98, 0, 0.35, 4.84
                                 {"Planner Type", "3"},
                                 {"Number of Address Records For 3", "7"},
                                 {"Number of Birthday Records For 3", "49"},
                                 {"MI_RIGHT_LEFTMARGIN", "7171"},
                                 {"MI_RIGHT_BOTTOMMARGIN", "6970"},
                                 {"Report Type", "1"},
                             });
    QCOMPARE(Section(PrintSettingsSection, KnownKeys()), expected);
    QCOMPARE(Section(DefaultsSection, KnownKeys()), FactoryDefaults());
    // Nothing under any other application name but the book's own.
    QSettings file(book->SettingsPath(), QSettings::IniFormat);
    QCOMPARE(file.childGroups(), QStringList{SettingsStore::EncodeName(Book)});
}

// ---- buttons and the Print command ----

void tst_Print::helpByTab_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("context");
    // Each tab has a help context of its own, 12 plus the tab index, so moving or inserting a tab
    // changes what Help opens.
    QTest::newRow("Report Type") << 0 << 12;
    QTest::newRow("Day Planner Size") << 1 << 13;
    QTest::newRow("Page Settings") << 2 << 14;
}

void tst_Print::helpByTab() {
    QFETCH(int, tab);
    QFETCH(int, context);
    Open();
    form->tabReports->setCurrentIndex(tab);
    form->cmdPrintHelp->click();
    QCOMPARE(book->help.Contexts(), QList<int>{context});
    QCOMPARE(book->help.calls[0].file, app->HelpFile());
}

void tst_Print::closeAndEscape() {
    Open();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    // QDialog normally answers Escape with Rejected. Accepted shows that the key takes the same
    // way out as the Close button.
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // Close leaves the hourglass for the main screen to take away.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

void tst_Print::printCommandOpensTheScreen() {
    // Replaces the empty directory from init with the default contents of the fixture, since the
    // main screen needs a book with records to load.
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(Book);
    Seed(*book, {Persons({2, 4})});
    app = book->MakeFrame();
    frmMain main(*app);
    QVERIFY(main.Load());
    main.show();

    // Unsaved edits: Cancel keeps the screen shut.
    main.txtMiddleName->setText(QStringLiteral("Q"));
    book->prompter.QueueAnswer(Answer::Cancel);
    main.PrintButton->trigger();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    // The cancelled command must not leave its flag set behind it.
    QVERIFY(!main.SaveCancelled);

    // No: the screen opens modally over the main screen, loaded, with the normal pointer.
    bool opened = false;
    // Has to be set up before the command: a modal screen holds up trigger() until it closes, so
    // the checks and the Close click must run from inside. Without that click the call would not
    // return.
    WhenModal<frmPrint>(this, [&](frmPrint* screen) {
        opened = true;
        QCOMPARE(screen->parentWidget(), static_cast<QWidget*>(&main));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(screen->txtNumberOfAddressRecords->text(), QStringLiteral("12"));
        QCOMPARE(screen->PrintTable(), QStringLiteral("Person"));
        screen->cmdClose->click();
    });
    // Cancel left the edit in place, so the menu entry asks the same question again, which makes
    // two boxes in total.
    book->prompter.QueueAnswer(Answer::No);
    main.mnuPrint->trigger();
    // The checks inside the callback count for nothing if the screen never opened; this flag makes
    // that case fail.
    QVERIFY(opened);
    QCOMPARE(book->prompter.Boxes().size(), 2);
    QCOMPARE(book->Settings().GetSetting(Book, PrintSettingsSection, "Planner Type"),
             QStringLiteral("1"));
}

// Supplies main with an application object and runs the test class. The generated moc file has to
// be included below it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_Print)
#include "tst_print.moc"
