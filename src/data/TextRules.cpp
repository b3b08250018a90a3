#include "data/TextRules.h"

#include "data/Error.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unordered_map>

namespace zuk {

namespace {

// ---- Case folding ----------------------------------------------------------------------

const UNormalizer2* CaseFolder() {
    static const UNormalizer2* folder = [] {
        UErrorCode e = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFKCCasefoldInstance(&e);
        return U_SUCCESS(e) ? n : nullptr;
    }();
    return folder;
}

const UNormalizer2* Composer() {
    static const UNormalizer2* composer = [] {
        UErrorCode e = U_ZERO_ERROR;
        const UNormalizer2* n = unorm2_getNFCInstance(&e);
        return U_SUCCESS(e) ? n : nullptr;
    }();
    return composer;
}

char32_t AsciiLower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The folded form of one character, worked out once per thread.
const std::u32string& FoldedPiece(char32_t c) {
    thread_local std::unordered_map<char32_t, std::u32string> pieces;
    const auto it = pieces.find(c);
    if (it != pieces.end()) {
        return it->second;
    }
    std::u32string piece;
    UChar source[2];
    int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, UChar32(c));
    std::array<UChar, 64> folded{};
    UErrorCode e = U_ZERO_ERROR;
    const int32_t length = CaseFolder()
                               ? unorm2_normalize(CaseFolder(), source, sourceLength, folded.data(),
                                                  int32_t(folded.size()), &e)
                               : 0;
    if (!CaseFolder() || U_FAILURE(e)) {
        piece.push_back(c);
    } else {
        for (int32_t i = 0; i < length;) {
            UChar32 f = 0;
            U16_NEXT(folded.data(), i, length, f);
            if (f == 0x131) { // dotless i
                f = 'i';
            } else if (f == 0x307 && !piece.empty() && piece.back() == U'i') {
                continue; // the dot of a dotted capital I
            }
            piece.push_back(char32_t(f));
        }
    }
    return pieces.emplace(c, std::move(piece)).first->second;
}

// The text in composed form (NFC): the text itself when it already is, else a buffer of the
// thread.
const UChar* Composed(const UChar* text, int32_t* length) {
    if (!Composer()) {
        return text;
    }
    UErrorCode e = U_ZERO_ERROR;
    if (unorm2_quickCheck(Composer(), text, *length, &e) == UNORM_YES && U_SUCCESS(e)) {
        return text;
    }
    thread_local std::vector<UChar> composed;
    composed.resize(size_t(*length) + 8);
    e = U_ZERO_ERROR;
    int32_t n =
        unorm2_normalize(Composer(), text, *length, composed.data(), int32_t(composed.size()), &e);
    if (e == U_BUFFER_OVERFLOW_ERROR) {
        composed.resize(size_t(n));
        e = U_ZERO_ERROR;
        n = unorm2_normalize(Composer(), text, *length, composed.data(), int32_t(composed.size()),
                             &e);
    }
    if (U_FAILURE(e)) {
        return text;
    }
    *length = n;
    return composed.data();
}

// Appends the folded form of one character.
void AppendFolded(char32_t c, std::vector<char32_t>* folded, std::vector<bool>* starts) {
    if (c < 0x80) {
        folded->push_back(AsciiLower(c));
        starts->push_back(true);
        return;
    }
    const std::u32string& piece = FoldedPiece(c);
    for (size_t k = 0; k < piece.size(); ++k) {
        folded->push_back(piece[k]);
        starts->push_back(k == 0);
    }
}

// A text's characters in composed form, each folded; starts marks the first folded character
// of each character of the text.
void FoldText(const UChar* text, int32_t length, std::vector<char32_t>* folded,
              std::vector<bool>* starts) {
    folded->clear();
    starts->clear();
    text = Composed(text, &length);
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(text, i, length, c);
        AppendFolded(char32_t(c), folded, starts);
    }
}

const UChar* Utf16(const QString& text) {
    return reinterpret_cast<const UChar*>(text.utf16());
}

bool IsAscii(const char* text, int size) {
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// UTF-8 from SQLite as UTF-16 in a buffer of the thread; a broken sequence reads as U+FFFD.
const UChar* FromUtf8(const char* text, int size, int32_t* length) {
    thread_local std::vector<UChar> buffer;
    buffer.resize(size_t(size) + 1);
    UErrorCode e = U_ZERO_ERROR;
    u_strFromUTF8WithSub(buffer.data(), int32_t(buffer.size()), length, text, size, 0xFFFD, nullptr,
                         &e);
    if (U_FAILURE(e)) {
        *length = 0;
    }
    return buffer.data();
}

// ---- Collation -------------------------------------------------------------------------

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// The ASCII signs in the order of their codes, as the book's own comparison of text orders
// them: those below "0" right after the blank, the others between "9" and the letters ("{",
// "|", "}" and "~" keep their place among the signs ahead of the digits, where the first
// letter group files them).
std::u16string AsciiSignRules() {
    std::u16string rules;
    auto append = [&](char c) {
        rules += u'<';
        if (c == '\'') {
            rules += u"''";
        } else {
            rules += u'\'';
            rules += char16_t(c);
            rules += u'\'';
        }
    };
    rules += u"&' '";
    for (char c = '!'; c <= '/'; ++c) {
        append(c);
    }
    rules += u"&9";
    for (char c = ':'; c <= '@'; ++c) {
        append(c);
    }
    for (char c = '['; c <= '`'; ++c) {
        append(c);
    }
    return rules;
}

// The root collation, the same for every user, so that names in ASCII keep the order they
// always had; other scripts are put ahead of the Latin letters, where the first letter group
// files them.
CollatorPtr OpenNameCollator(UColAttributeValue strength) {
    static const std::u16string rules = AsciiSignRules();
    UErrorCode e = U_ZERO_ERROR;
    UParseError where{};
    CollatorPtr collator(ucol_openRules(reinterpret_cast<const UChar*>(rules.data()),
                                        int32_t(rules.size()), UCOL_ON, strength, &where, &e));
    const int32_t codes[] = {UCOL_REORDER_CODE_OTHERS, USCRIPT_LATIN};
    ucol_setReorderCodes(collator.get(), codes, 2, &e);
    if (U_FAILURE(e)) {
        collator.reset();
    }
    return collator;
}

// Collators are used by one thread at a time; each thread gets its own.
struct Collators {
    CollatorPtr order = OpenNameCollator(UCOL_SECONDARY);
    CollatorPtr letters = OpenNameCollator(UCOL_PRIMARY);
};

Collators& ThreadCollators() {
    thread_local Collators collators;
    return collators;
}

// The sort key of a text, in a buffer of the thread that stays valid until the next key.
std::pair<const char*, qsizetype> SortKeyOf(const UChar* text, int32_t length) {
    thread_local std::vector<uint8_t> key(256);
    thread_local QByteArray fallback;
    UCollator* collator = ThreadCollators().order.get();
    if (!collator) {
        // Without the collation data: the caseless text in code point order.
        std::vector<char32_t> folded;
        std::vector<bool> starts;
        FoldText(text, length, &folded, &starts);
        fallback = QString::fromUcs4(folded.data(), qsizetype(folded.size())).toUtf8();
        return {fallback.constData(), fallback.size()};
    }
    int32_t n = ucol_getSortKey(collator, text, length, key.data(), int32_t(key.size()));
    if (n > int32_t(key.size())) {
        key.resize(size_t(n));
        n = ucol_getSortKey(collator, text, length, key.data(), int32_t(key.size()));
    }
    // The key ends in a zero byte that orders nothing.
    return {reinterpret_cast<const char*>(key.data()), qsizetype(std::max(0, n - 1))};
}

// The first letters of the groups after the first: a name at or above the letter (ignoring
// accents and case) and below the next one belongs to that letter's group.
constexpr std::array<char, LetterGroupCount - 1> GroupLetters{'c', 'e', 'g', 'i', 'k', 'm',
                                                              'o', 'r', 't', 'v', 'x'};

int GroupOfAsciiLetter(char letter) {
    int group = 0;
    while (group < int(GroupLetters.size()) && letter >= GroupLetters[size_t(group)]) {
        ++group;
    }
    return group;
}

// The group of a name whose first character is c (ASCII) or which the comparison places.
template <typename AtLeast> int LetterGroupBy(char32_t first, AtLeast atLeast) {
    if (first < 0x80) {
        const char32_t lower = AsciiLower(first);
        return lower >= 'a' && lower <= 'z' ? GroupOfAsciiLetter(char(lower)) : 0;
    }
    if (!ThreadCollators().letters) {
        return 0;
    }
    // The bound letters ascend: count those the name is not below.
    int low = 0;
    int high = int(GroupLetters.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (atLeast(GroupLetters[size_t(mid)])) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

int LetterGroupOfUtf16(const UChar* text, int32_t length) {
    if (length == 0) {
        return 0;
    }
    return LetterGroupBy(text[0], [&](char letter) {
        const UChar bound = UChar(letter);
        return ucol_strcoll(ThreadCollators().letters.get(), text, length, &bound, 1) != UCOL_LESS;
    });
}

int LetterGroupOfUtf8(const char* text, int size) {
    if (size == 0) {
        return 0;
    }
    return LetterGroupBy(static_cast<unsigned char>(text[0]), [&](char letter) {
        UErrorCode e = U_ZERO_ERROR;
        return ucol_strcollUTF8(ThreadCollators().letters.get(), text, size, &letter, 1, &e) !=
               UCOL_LESS;
    });
}

// ---- SQL functions ---------------------------------------------------------------------

const char* TextOf(sqlite3_value* value, int* size) {
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    *size = sqlite3_value_bytes(value);
    return text ? text : "";
}

void MatchesFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The pattern is read once per statement.
    auto* pattern = static_cast<TextPattern*>(sqlite3_get_auxdata(context, 1));
    if (!pattern) {
        int size = 0;
        const char* text = TextOf(argv[1], &size);
        pattern = new TextPattern(QString::fromUtf8(text, size));
        sqlite3_set_auxdata(context, 1, pattern,
                            [](void* p) { delete static_cast<TextPattern*>(p); });
        pattern = static_cast<TextPattern*>(sqlite3_get_auxdata(context, 1));
        if (!pattern) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    int size = 0;
    const char* text = TextOf(argv[0], &size);
    sqlite3_result_int(context, pattern->Matches(text, size) ? 1 : 0);
}

void SortKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    int size = 0;
    const char* text = TextOf(argv[0], &size);
    int32_t length = 0;
    const UChar* utf16 = FromUtf8(text, size, &length);
    const auto [key, bytes] = SortKeyOf(utf16, length);
    sqlite3_result_blob(context, key, int(bytes), SQLITE_TRANSIENT);
}

void LetterGroupFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    int size = 0;
    const char* text = TextOf(argv[0], &size);
    sqlite3_result_int(context, LetterGroupOfUtf8(text, size));
}

} // namespace

QString FoldCase(const QString& text) {
    std::vector<char32_t> folded;
    std::vector<bool> starts;
    FoldText(Utf16(text), int32_t(text.size()), &folded, &starts);
    return QString::fromUcs4(folded.data(), qsizetype(folded.size()));
}

bool SameTextIgnoringCase(const QString& a, const QString& b) {
    if (a.size() == b.size() &&
        a.compare(b, Qt::CaseInsensitive) == 0) { // equal by simple folding: equal by full
        return true;
    }
    return FoldCase(a) == FoldCase(b);
}

TextPattern::TextPattern(const QString& pattern) {
    int32_t length = int32_t(pattern.size());
    const UChar* text = Composed(Utf16(pattern), &length);
    std::vector<char32_t> folded;
    std::vector<bool> starts;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(text, i, length, c);
        if (c == '*') {
            if (tokens_.empty() || tokens_.back().kind != Kind::AnyRun) {
                tokens_.push_back({Kind::AnyRun, 0});
            }
            continue;
        }
        if (c == '?') {
            tokens_.push_back({Kind::AnyOne, 0});
            ++minimumLength_;
            continue;
        }
        folded.clear();
        starts.clear();
        AppendFolded(char32_t(c), &folded, &starts);
        for (const char32_t f : folded) {
            tokens_.push_back({Kind::Literal, f});
            asciiLiterals_ = asciiLiterals_ && f < 0x80;
            ++minimumLength_;
        }
    }
}

char32_t TextPattern::LeadingAsciiLiteral() const {
    if (tokens_.empty() || tokens_.front().kind != Kind::Literal || tokens_.front().c >= 0x80) {
        return 0;
    }
    return tokens_.front().c;
}

bool TextPattern::Matches(const QString& text) const {
    std::vector<char32_t> folded;
    std::vector<bool> starts;
    FoldText(Utf16(text), int32_t(text.size()), &folded, &starts);
    return MatchesFolded(folded, starts);
}

bool TextPattern::Matches(const char* utf8, int size) const {
    if (asciiLiterals_ && IsAscii(utf8, size)) {
        return MatchesAscii(utf8, size);
    }
    int32_t length = 0;
    const UChar* text = FromUtf8(utf8, size, &length);
    thread_local std::vector<char32_t> folded;
    thread_local std::vector<bool> starts;
    FoldText(text, length, &folded, &starts);
    return MatchesFolded(folded, starts);
}

// Every character is one folded character here, so the usual wildcard walk with one step back
// to the last "*" decides.
bool TextPattern::MatchesAscii(const char* text, int size) const {
    const int m = int(tokens_.size());
    int p = 0;
    int v = 0;
    int starP = -1;
    int starV = 0;
    while (v < size) {
        if (p < m && tokens_[size_t(p)].kind == Kind::AnyRun) {
            starP = p++;
            starV = v;
        } else if (p < m && (tokens_[size_t(p)].kind == Kind::AnyOne ||
                             tokens_[size_t(p)].c == AsciiLower(char32_t(text[v])))) {
            ++p;
            ++v;
        } else if (starP >= 0) {
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    while (p < m && tokens_[size_t(p)].kind == Kind::AnyRun) {
        ++p;
    }
    return p == m;
}

// A character may fold to several (ß to ss): "?" takes all of one character's, a literal one
// folded character and "*" any number of them. The places the pattern can reach are followed
// position by position, keeping only the rows a "?" can still jump to.
bool TextPattern::MatchesFolded(const std::vector<char32_t>& text,
                                const std::vector<bool>& starts) const {
    const size_t n = text.size();
    const size_t m = tokens_.size();
    if (minimumLength_ > n) {
        return false;
    }
    size_t longest = 1; // the most folded characters of one character
    for (size_t v = 0, run = 0; v < n; ++v) {
        run = starts[v] ? 1 : run + 1;
        longest = std::max(longest, run);
    }
    const size_t rows = longest + 1;
    thread_local std::vector<char> reach;
    reach.assign(rows * (m + 1), 0);
    auto row = [&](size_t v) { return reach.data() + (v % rows) * (m + 1); };
    auto mark = [&](size_t v, size_t t) {
        char* r = row(v);
        r[t] = 1;
        while (t < m && tokens_[t].kind == Kind::AnyRun) {
            r[++t] = 1; // "*" may also take nothing
        }
    };
    mark(0, 0);
    for (size_t v = 0; v < n; ++v) {
        char* here = row(v);
        for (size_t t = 0; t < m; ++t) {
            if (!here[t]) {
                continue;
            }
            const Token& token = tokens_[t];
            switch (token.kind) {
            case Kind::AnyRun:
                mark(v + 1, t);
                break;
            case Kind::Literal:
                if (text[v] == token.c) {
                    mark(v + 1, t + 1);
                }
                break;
            case Kind::AnyOne:
                if (starts[v]) {
                    size_t next = v + 1;
                    while (next < n && !starts[next]) {
                        ++next;
                    }
                    mark(next, t + 1);
                }
                break;
            }
        }
        std::fill(here, here + m + 1, 0); // the row of position v + rows from here on
    }
    return row(n)[m] != 0;
}

QByteArray NameSortKey(const QString& text) {
    const auto [key, size] = SortKeyOf(Utf16(text), int32_t(text.size()));
    return QByteArray(key, size);
}

int CompareNames(const QString& a, const QString& b) {
    const QByteArray ka = NameSortKey(a);
    const QByteArray kb = NameSortKey(b);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

int LetterGroupOf(const QString& name) {
    return LetterGroupOfUtf16(Utf16(name), int32_t(name.size()));
}

bool RegisterTextFunctions(sqlite3* db, Error* error) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Function {
        const char* name;
        int arguments;
        void (*body)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Function functions[] = {{"zuk_matches", 2, MatchesFunction},
                                             {"zuk_sortkey", 1, SortKeyFunction},
                                             {"zuk_letter_group", 1, LetterGroupFunction}};
    for (const Function& f : functions) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.arguments, flags, nullptr, f.body,
                                                  nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (error) {
                *error = Error(ErrorNumber::Generic,
                               QCoreApplication::translate("TextRules",
                                                           "The text rules could not be set up: %1")
                                   .arg(QString::fromUtf8(sqlite3_errstr(rc))));
            }
            return false;
        }
    }
    return true;
}

QString LetterGroupSql(const QString& name, const QString& column, int group) {
    if (group < 0 || group >= LetterGroupCount) {
        return QStringLiteral("0");
    }
    // Rows whose column begins with a letter of the group in either case, or with no ASCII
    // letter (a blank, a sign, a digit, another script, nothing), may be filed in the group.
    const char first = group == 0 ? 'a' : GroupLetters[size_t(group - 1)];
    const char end = group + 1 == LetterGroupCount ? '{' : GroupLetters[size_t(group)];
    return QStringLiteral("(%1 IS NULL OR %1 COLLATE NOCASE < 'a' OR %1 COLLATE NOCASE >= '{' "
                          "OR (%1 COLLATE NOCASE >= '%2' AND %1 COLLATE NOCASE < '%3')) AND "
                          "zuk_letter_group(%4) = %5")
        .arg(column, QString(QLatin1Char(first)), QString(QLatin1Char(end)), name,
             QString::number(group));
}

QString NameOrderSql(const QString& expression) {
    return QStringLiteral("zuk_sortkey(") + expression + QLatin1Char(')');
}

QString PersonFilingSql() {
    return QStringLiteral("coalesce(nullif(trim(LastName), ''), trim(FirstName))");
}

QString BusinessFilingSql() {
    return QStringLiteral("trim(BusinessName)");
}

QString PersonOrderSql() {
    const QString filing = PersonFilingSql();
    return QStringLiteral("zuk_letter_group(%1), %2, %3, %4, ID")
        .arg(filing, NameOrderSql(filing), NameOrderSql(QStringLiteral("FirstName")),
             NameOrderSql(QStringLiteral("Company")));
}

QString BusinessOrderSql() {
    const QString filing = BusinessFilingSql();
    return QStringLiteral("zuk_letter_group(%1), %2, %3, BusinessID")
        .arg(filing, NameOrderSql(filing), NameOrderSql(QStringLiteral("ContactPerson")));
}

} // namespace zuk
