// Caseless matching, the order of names and letter groups for every script, as the C++ rules
// and as the SQL functions of a connection.
#include "data/Database.h"
#include "data/TextRules.h"

#include <QTest>
#include <algorithm>
#include <sqlite3.h>

using namespace zuk;

namespace {

// The position of a label is its group number, so the order must stay that of LetterGroupOf. A
// number outside the list gives an empty string from value(), which fails the comparison without
// an out-of-range access.
const QStringList Groups{"A/B", "C/D",   "E/F", "G/H", "I/J", "K/L",
                         "M/N", "O/P/Q", "R/S", "T/U", "V/W", "X/Y/Z"};

// One in-memory connection with the program's functions.
sqlite3* Connection() {
    // Opened and given its functions on the first call, then shared by the tests. An in-memory
    // database lasts as long as its connection, so tables made by one test are still there for the
    // next and need distinct names.
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        RegisterTextFunctions(handle, nullptr);
        return handle;
    }();
    return db;
}

// Runs one statement and returns the first column of its first row. The result is an invalid
// QVariant if the statement doesn't compile or gives no row, and toInt() turns that into 0.
QVariant SqlValue(const char* sql, const QVariantList& params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Connection(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        qWarning() << sqlite3_errmsg(Connection());
        return {};
    }
    Database::Bind(stmt, params, nullptr);
    QVariant value;
    // An INSERT also runs to its end in this one step; it reports no row, so the value stays
    // invalid. A column may be read only while the statement stands on a row, hence before the
    // finalize.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        value = Database::ColumnValue(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot it is named after, which then runs once per row.
class tst_TextRules : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void sameText_data();
    void sameText();
    void order();
    void asciiKeepsItsOrder();
    void letterGroup_data();
    void letterGroup();
    void sqlValuesOtherThanText();
};

void tst_TextRules::matches_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("ASCII case") << "ann*"
                                << "Ann" << true;
    QTest::newRow("accented capital") << "émile*"
                                      << "Émile" << true;
    QTest::newRow("accented, typed in capitals") << "ÖSTLUND*"
                                                 << "östlund" << true;
    QTest::newRow("accents still count") << "emile*"
                                         << "Émile" << false;
    // The text holds a plain E followed by a combining acute, the pattern a single é; both must
    // come to the same form before they are compared.
    QTest::newRow("decomposed in the book") << "émile*"
                                            << "E\u0301mile" << true;
    QTest::newRow("sharp s is ss") << "strasse*"
                                   << "Straße" << true;
    QTest::newRow("ss is sharp s") << "STRAßE*"
                                   << "STRASSE" << true;
    QTest::newRow("capital sharp s") << "straße*"
                                     << "STRAẞE" << true;
    // Folded, the text reads "strasse". A ? that took one folded letter would leave "se" where the
    // pattern wants "e", so it has to take both letters that came from the ß.
    QTest::newRow("? is the whole sharp s") << "stra?e*"
                                            << "Straße" << true;
    // Here the star must stop halfway through the ß: it takes "Stra" and the first s, leaving "se"
    // for the rest of the pattern.
    QTest::newRow("star inside a folded character") << "*se"
                                                    << "Straße" << true;
    QTest::newRow("Greek") << "οδυσσ*"
                           << "ΟΔΥΣΣΕΥΣ" << true;
    // Σ, σ and the final form ς count as one letter, wherever in the word they stand.
    QTest::newRow("Greek final sigma") << "*ς"
                                       << "ΟΔΥΣΣΕΥΣ" << true;
    QTest::newRow("Cyrillic") << "борис*"
                              << "БОРИС" << true;
    // Unicode's full case folding turns İ into i plus a combining dot above; the plain i of the
    // pattern has to match that too.
    QTest::newRow("Turkish dotted capital I") << "istanbul*"
                                              << "İstanbul" << true;
    // Default Unicode folding keeps ı apart from I, so this match and the next need a rule beyond
    // it.
    QTest::newRow("Turkish dotless i") << "ırmak*"
                                       << "Irmak" << true;
    QTest::newRow("Turkish capitals") << "IRMAK*"
                                      << "ırmak" << true;
    QTest::newRow("CJK") << "王*"
                         << "王小明" << true;
    QTest::newRow("ligature in the book") << "jeff*"
                                          << "Je\uFB00rey" << true;
    // The emoji is two UTF-16 units and four UTF-8 bytes. ? must take it whole, or x would be
    // compared with the remainder.
    QTest::newRow("? on a character outside the BMP") << "?x*"
                                                      << "\U0001F600x" << true;
    QTest::newRow("contains") << "*son*"
                              << "Anderson" << true;
    QTest::newRow("one character") << "Sm?th*"
                                   << "Smyth" << true;
    QTest::newRow("? needs a character") << "Sm?th*"
                                         << "Smth" << false;
    QTest::newRow("percent is literal") << "50%*"
                                        << "50% off" << true;
    // In SQL's LIKE a % would match here, as "50" is followed by more text. Only * and ? are
    // wildcards in these patterns.
    QTest::newRow("percent is no wildcard") << "50%*"
                                            << "500" << false;
    QTest::newRow("underscore is literal") << "a_b*"
                                           << "axb" << false;
    QTest::newRow("backslash is literal") << "c:\\x*"
                                          << "c:\\xy" << true;
    QTest::newRow("quotes") << "O\"N'*"
                            << "o\"n'eill" << true;
    // A pattern is tied to both ends of the text unless a star frees one: "mile*" doesn't look
    // further in, and "ann" below doesn't accept "Anne".
    QTest::newRow("prefix only") << "mile*"
                                 << "Émile" << false;
    QTest::newRow("star matches nothing") << "*"
                                          << "" << true;
    QTest::newRow("empty text") << "a*"
                                << "" << false;
    QTest::newRow("whole text without star") << "ann"
                                             << "ANN" << true;
    QTest::newRow("longer text without star") << "ann"
                                              << "Anne" << false;
}

void tst_TextRules::matches() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // Each row goes through three routes that must agree: UTF-16 text, UTF-8 bytes and the SQL
    // function.
    QCOMPARE(TextPattern(pattern).Matches(text), matches);
    const QByteArray utf8 = text.toUtf8();
    // The length is in bytes, not characters: "Émile" has five letters but six bytes.
    QCOMPARE(TextPattern(pattern).Matches(utf8.constData(), int(utf8.size())), matches);
    // The SQL function takes the text first and the pattern second.
    QCOMPARE(SqlValue("SELECT zuk_matches(?, ?)", {text, pattern}).toInt(), matches ? 1 : 0);
}

void tst_TextRules::sameText_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("ASCII") << "Smith"
                           << "SMITH" << true;
    QTest::newRow("accented") << "ÉMILE"
                              << "émile" << true;
    // Six characters against seven, so unequal lengths alone can't rule out a match.
    QTest::newRow("sharp s") << "Straße"
                             << "STRASSE" << true;
    QTest::newRow("Greek sigmas") << "ΣΟΦΟΣ"
                                  << "σοφος" << true;
    QTest::newRow("Turkish I") << "IŞIK"
                               << "ışık" << true;
    QTest::newRow("accent differs") << "Emile"
                                    << "Émile" << false;
    QTest::newRow("length differs") << "Ann"
                                    << "Anne" << false;
}

void tst_TextRules::sameText() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // The table lists a pair in one direction; comparing both ways shows that the order of the
    // arguments doesn't matter.
    QCOMPARE(SameTextIgnoringCase(a, b), same);
    QCOMPARE(SameTextIgnoringCase(b, a), same);
}

// One order for every script: the C++ comparison, the SQL key and the letter groups agree.
void tst_TextRules::order() {
    // Signs come first, then digits, other scripts and Latin letters, with Þ after Z. Æ sorts as
    // "ae", so "Ærø" (aero) precedes "Aerts". A space or apostrophe counts ahead of letters, which
    // puts "De Vries" before "Dean". Accents decide only between otherwise equal names: "Straße"
    // follows "Strasse" but precedes "Strassen".
    const QStringList sorted{
        "",          "-Dash",    "4Seasons", "Ωmega",  "Борис",    "王小明",   "Ærø",     "Aerts",
        "Andersson", "Ångström", "Berg",     "Çelik",  "Dalton",   "De Vries", "Dean",    "Emile",
        "Émile",     "Izmir",    "İzmir",    "Lukas",  "Łukasz",   "Müller",   "O'Brien", "Øberg",
        "Obrien",    "Östlund",  "Strasse",  "Straße", "Strassen", "Zola",     "Þór"};
    QStringList shuffled = sorted;
    // A fixed shuffle, so a failure repeats. "Émile" now stands before "Emile", and as stable_sort
    // leaves ties in place, a comparison that called them equal would fail.
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    std::stable_sort(shuffled.begin(), shuffled.end(),
                     [](const QString& a, const QString& b) { return CompareNames(a, b) < 0; });
    QCOMPARE(shuffled, sorted);

    sqlite3_exec(Connection(), "CREATE TABLE Names (Name TEXT)", nullptr, nullptr, nullptr);
    for (const QString& name : sorted) {
        SqlValue("INSERT INTO Names VALUES (?)", {name});
    }
    sqlite3_stmt* stmt = nullptr;
    // Names were inserted in the expected order, so rowid settles equal keys that way. Both keys
    // run descending, and prepending each row below turns the result round again.
    QCOMPARE(sqlite3_prepare_v2(Connection(),
                                "SELECT Name, zuk_letter_group(Name) FROM Names ORDER BY "
                                "zuk_sortkey(Name) DESC, rowid DESC",
                                -1, &stmt, nullptr),
             SQLITE_OK);
    QStringList fromSql;
    // One above the highest group number, so the first row, "Þór", passes; from there the number
    // may stay or fall, down to 0 for the empty name.
    int lastGroup = LetterGroupCount;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name = Database::ColumnValue(stmt, 0).toString();
        const int group = sqlite3_column_int(stmt, 1);
        QCOMPARE(group, LetterGroupOf(name));
        QVERIFY2(group <= lastGroup, qPrintable(name)); // groups follow the order
        lastGroup = group;
        fromSql.prepend(name);
    }
    sqlite3_finalize(stmt);
    QCOMPARE(fromSql, sorted);

    // Case alone makes no difference: the caller's next key decides.
    QCOMPARE(CompareNames("smith", "Smith"), 0);
    QVERIFY(CompareNames("Emile", "Émile") < 0);
}

// Texts in ASCII order as the book's own comparison of text orders them (letters without
// regard to case, signs by their codes), so ASCII books keep their order. "{", "|", "}" and
// "~" stay among the signs ahead of the digits.
void tst_TextRules::asciiKeepsItsOrder() {
    sqlite3_exec(Connection(), "CREATE TABLE Ascii (Text TEXT)", nullptr, nullptr, nullptr);
    // Space to z makes 91 characters. Each is tried before a small letter, before a capital, after
    // a letter and alone; "A" gives "Aa", "AB", "xA" and "A". Binding them as parameters spares
    // the quote signs any escaping.
    for (char c = ' '; c < '{'; ++c) {
        for (const QString& form : {QStringLiteral("%1a"), QStringLiteral("%1B"),
                                    QStringLiteral("x%1"), QStringLiteral("%1")}) {
            SqlValue("INSERT INTO Ascii VALUES (?)", {form.arg(QLatin1Char(c))});
        }
    }
    auto column = [](const char* sql) {
        QStringList texts;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(Connection(), sql, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            texts << Database::ColumnValue(stmt, 0).toString();
        }
        sqlite3_finalize(stmt);
        return texts;
    };
    // NOCASE compares letters as small ones, so "[" (91) comes ahead of "A", taken as "a" (97).
    // Texts differing in case alone tie, and rowid decides them alike in both queries.
    const QStringList byCodes =
        column("SELECT Text FROM Ascii ORDER BY Text COLLATE NOCASE, rowid");
    // Without this count, two empty results would compare equal and the test would pass on
    // nothing.
    QCOMPARE(byCodes.size(), 91 * 4);
    QCOMPARE(column("SELECT Text FROM Ascii ORDER BY zuk_sortkey(Text), rowid"), byCodes);
}

void tst_TextRules::letterGroup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::newRow("A") << "Adams"
                       << "A/B";
    QTest::newRow("lower case") << "zola"
                                << "X/Y/Z";
    QTest::newRow("A ring") << "Ångström"
                            << "A/B";
    QTest::newRow("A umlaut") << "Ärlig"
                              << "A/B";
    QTest::newRow("AE") << "Ærø"
                        << "A/B";
    QTest::newRow("C cedilla") << "Çelik"
                               << "C/D";
    // Đ, like Ł and Ø below, has no Unicode decomposition into a base letter and a mark, so
    // stripping accents isn't enough to find its group.
    QTest::newRow("D stroke") << "Đorđević"
                              << "C/D";
    QTest::newRow("E acute") << "Émile"
                             << "E/F";
    QTest::newRow("ligature") << "\uFB01sher"
                              << "E/F";
    QTest::newRow("dotted capital I") << "İzmir"
                                      << "I/J";
    QTest::newRow("dotless i") << "ırmak"
                               << "I/J";
    QTest::newRow("L stroke") << "Łukasz"
                              << "K/L";
    QTest::newRow("O umlaut") << "Ökologische Gärtnerei Müller"
                              << "O/P/Q";
    QTest::newRow("O stroke") << "Øberg"
                              << "O/P/Q";
    QTest::newRow("Q") << "Quinn"
                       << "O/P/Q";
    QTest::newRow("S caron") << "Šimek"
                             << "R/S";
    QTest::newRow("Z caron") << "Žižek"
                             << "X/Y/Z";
    // Þ has no group of its own and joins the last one, which keeps the groups in step with the
    // sort order.
    QTest::newRow("thorn, after Z") << "Þór"
                                    << "X/Y/Z";
    // Whatever sorts ahead of A, including digits, signs, other scripts and the empty name, falls
    // into the first group for the same reason.
    QTest::newRow("digit") << "4Seasons"
                           << "A/B";
    QTest::newRow("sign") << "@home"
                          << "A/B";
    QTest::newRow("Greek") << "Ωmega"
                           << "A/B";
    QTest::newRow("Cyrillic") << "Борис"
                              << "A/B";
    QTest::newRow("CJK") << "王小明"
                         << "A/B";
    QTest::newRow("empty") << ""
                           << "A/B";
}

void tst_TextRules::letterGroup() {
    QFETCH(QString, name);
    QFETCH(QString, group);
    QCOMPARE(Groups.value(LetterGroupOf(name)), group);
    QCOMPARE(Groups.value(SqlValue("SELECT zuk_letter_group(?)", {name}).toInt()), group);
}

// Numbers keep their own order under the key (a report may order by a number column), Null
// stays Null and matches nothing.
void tst_TextRules::sqlValuesOtherThanText() {
    QCOMPARE(SqlValue("SELECT zuk_sortkey(?)", {42}).toInt(), 42);
    QVERIFY(SqlValue("SELECT zuk_sortkey(?)", {QVariant()}).isNull());
    // As text, "10" would sort before "9"; the result 1 shows that numbers are compared as
    // numbers.
    QCOMPARE(SqlValue("SELECT zuk_sortkey(9) < zuk_sortkey(10)", {}).toInt(), 1);
    // A lone star matches even the empty text, so 0 here sets Null apart from an empty string.
    QCOMPARE(SqlValue("SELECT zuk_matches(?, '*')", {QVariant()}).toInt(), 0);
    QCOMPARE(SqlValue("SELECT zuk_letter_group(?)", {QVariant()}).toInt(), 0);
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_TextRules)
#include "tst_textrules.moc"
