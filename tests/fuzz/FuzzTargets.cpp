/*
 * Turns raw fuzzer bytes into box edits, numbers, search patterns, report templates and settings
 * names, runs the program's rules on them, and aborts through Fail when a result breaks a stated
 * property. Template takes the bytes as JSON; the other targets draw choices from a Bytes reader,
 * so the order of reads is the input format, and changing it gives saved inputs another meaning.
 * The two box targets feed each result into the next edit, so later edits start from states the
 * rules produced. Search is compared with a plain matcher written here, and settings are read back
 * from disk. A table at the end maps names to targets.
 */
#include "FuzzTargets.h"

#include "app/SettingsStore.h"
#include "data/TextRules.h"
#include "details/DetailRules.h"
#include "engine/Layout.h"
#include "engine/Template.h"
#include "main/InputRules.h"
#include "print/PrintRules.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <tuple>

namespace fuzz {

// Counts the templates that parsed and were laid out without a failed check. Template raises it as
// its last step, so refused input leaves it unchanged.
long long Accepted = 0;
// A negative value means no number is known, and Fail then leaves it out of its message. Input 0
// is a valid number and is printed.
long long InputNumber = -1;

namespace {

// Reports the broken property and ends the process with abort, so a fuzzer sees a crash on the
// current input. Since it does not return, the checks that call it need no cleanup or return path
// of their own.
[[noreturn]] void Fail(const char* target, const QString& what) {
    if (InputNumber >= 0) {
        std::fprintf(stderr, "fuzz %s, input %lld: %s\n", target, InputNumber, qPrintable(what));
    } else {
        std::fprintf(stderr, "fuzz %s: %s\n", target, qPrintable(what));
    }
    std::fflush(stderr);
    std::abort();
}

QString Show(const QString& text) {
    QString out;
    for (const QChar c : text.left(80)) {
        out += c.unicode() >= 32 && c.unicode() < 127
                   ? QString(c)
                   : QStringLiteral("\\u") +
                         QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + out + (text.size() > 80 ? QStringLiteral("...\"") : "\"");
}

// Reads values off the fuzzer's bytes; past the end every read gives 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    unsigned Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Takes a single byte, so the result never exceeds 255 however large n is. An n of 0 gives 0
    // without reading; with a larger n the position moves on, and the loops that run until AtEnd
    // rely on that to finish.
    unsigned Below(unsigned n) { return n == 0 ? 0 : Byte() % n; }
    bool Flag() { return Byte() & 1; }
    // A text of up to maxLength characters drawn from the alphabet.
    QString Text(const QStringList& alphabet, int maxLength) {
        // The length counts pieces of the alphabet, not UTF-16 units: 40 pieces of "12345" make
        // 200 units. The loop also stops when the bytes run out, because reads past the end would
        // go on adding the alphabet's first piece.
        const unsigned length = Below(unsigned(maxLength) + 1);
        QString s;
        for (unsigned i = 0; i < length && !AtEnd(); ++i) {
            s += alphabet[int(Below(unsigned(alphabet.size())))];
        }
        return s;
    }

private:
    // Borrowed, not copied, so the caller's buffer must outlive the reader.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Pieces that the rules look at, and odd characters around them.
const QStringList& InputAlphabet() {
    // Several pieces test more than one rule. U+00DF and U+0149 become longer when upper-cased
    // (U+00DF turns into "SS"), U+0663, U+FF15 and U+1D7D8 are digits outside ASCII, and "1E3" and
    // "&H1F" are numbers in exponent and hex notation.
    static const QStringList a{
        QStringLiteral("0"),          QStringLiteral("1"),      QStringLiteral("5"),
        QStringLiteral("9"),          QStringLiteral("a"),      QStringLiteral("z"),
        QStringLiteral("U"),          QStringLiteral("e"),      QStringLiteral("E"),
        QStringLiteral("d"),          QStringLiteral("&"),      QStringLiteral("H"),
        QStringLiteral("h"),          QStringLiteral("o"),      QStringLiteral("F"),
        QStringLiteral("."),          QStringLiteral(","),      QStringLiteral("-"),
        QStringLiteral("+"),          QStringLiteral(" "),      QStringLiteral("\t"),
        QStringLiteral("("),          QStringLiteral(")"),      QString(QChar(0)),
        QString(QChar(0x1b)),         QStringLiteral("\u00df"), QStringLiteral("\u0149"),
        QStringLiteral("\u00e9"),     QStringLiteral("\u05d0"), QStringLiteral("\u202e"),
        QStringLiteral("\u0663"),     QStringLiteral("\uff15"), QStringLiteral("\U0001F600"),
        QStringLiteral("\U0001D7D8"), QStringLiteral("\u00a0"), QStringLiteral("ab"),
        QStringLiteral("12345"),      QStringLiteral("1E3"),    QStringLiteral("&H1F")};
    return a;
}

// One edit of a box: typing at a place, deleting a range, or a paste over everything.
QString Edit(Bytes& in, const QString& current) {
    const QStringList& alphabet = InputAlphabet();
    // The caret stands between characters, never inside a surrogate pair.
    auto whole = [&current](int n) {
        return n > 0 && n < current.size() && current[n].isLowSurrogate() ? n - 1 : n;
    };
    // Adding 1 to the size lets the caret stand after the last character. It also makes this read
    // take a byte when the box is empty, so a loop around Edit always moves forward.
    const int at = whole(int(in.Below(unsigned(current.size()) + 1)));
    switch (in.Below(4)) {
    case 0:
        return current.left(at) + alphabet[int(in.Below(unsigned(alphabet.size())))] +
               current.mid(at);
    case 1: {
        // Deletes one to four units from the caret. If the caret stands before a surrogate pair
        // and one unit is asked for, whole() pulls the end back onto the caret; the return below
        // then removes two units, the whole pair.
        const int end = whole(at + 1 + int(in.Below(4)));
        return current.left(at) + current.mid(end > at ? end : at + 2);
    }
    case 2:
        return in.Text(alphabet, 40);
    default: {
        // A paste of a long run, over the limits.
        const QString piece = alphabet[int(in.Below(unsigned(alphabet.size())))];
        // Inserts 1 to 64 copies at the caret, so the longest insertion is 64 times "12345", or
        // 320 units.
        return current.left(at) + piece.repeated(int(in.Below(64)) + 1) + current.mid(at);
    }
    }
}

// Lists the fields where InputRules must never see a text kept that IsNumeric accepts. City and
// State are among them only in American mode.
bool RefusesNumbers(zuk::TextField f, bool american) {
    using zuk::TextField;
    switch (f) {
    case TextField::FirstName:
    case TextField::MiddleName:
    case TextField::LastName:
    case TextField::ContactPerson:
        return true;
    case TextField::City:
    case TextField::State:
        return american;
    default:
        return false;
    }
}

// Names the exceptions, so a field added to TextField counts as having the capital rule unless it
// is listed here.
bool HasCapitalRule(zuk::TextField f) {
    using zuk::TextField;
    return f != TextField::AccountNumber && f != TextField::AddressOne &&
           f != TextField::AddressTwo && f != TextField::ZipCode;
}

} // namespace

// True when each high surrogate is directly followed by a low one and no low one stands alone. A
// high surrogate at the very end fails, since it has no partner.
bool WellFormed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) {
                return false;
            }
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// The first three bytes fix the mode, whether the phone box is tested (one value in eight) and the
// field; the rest become edits of that one box. The field byte is read for a phone run too, so the
// edits start at the same offset in both cases.
void InputRules(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const bool american = in.Flag();
    const bool phone = in.Below(8) == 0;
    // The cast is unchecked, so the 12 decides which TextField values are tried: 0 to 11.
    const auto field = zuk::TextField(in.Below(12));
    const int limit = phone ? zuk::PhoneLimit : zuk::FieldLimit(field);
    QString box; // what the box holds after each change
    while (!in.AtEnd()) {
        const QString typed = Edit(in, box);
        // An edit can leave the box as it was, for example by deleting at the end of the text.
        // That is no change, so the rules are not asked about it.
        if (typed == box) {
            continue;
        }
        const zuk::RuleResult r = phone ? zuk::ApplyPhoneRules(box, typed, american)
                                        : zuk::ApplyTextRules(field, box, typed, american);
        const QString why =
            QStringLiteral("%1 -> %2 gave %3").arg(Show(box), Show(typed), Show(r.text));
        if (r.text.size() > limit) {
            Fail("input", QStringLiteral("over the limit: ") + why);
        }
        // The flag has to be true exactly when the rule's text differs from what was typed. The
        // test fails when both sides are equal: flag set though the text is as typed, or flag
        // clear though it is not.
        if (r.replaced == (r.text == typed)) {
            Fail("input", QStringLiteral("replaced flag wrong: ") + why);
        }
        // The rule is blamed for a lone surrogate only if neither the old text nor the typed one
        // already had one.
        if (WellFormed(box) && WellFormed(typed) && !WellFormed(r.text)) {
            Fail("input", QStringLiteral("lone surrogate: ") + why);
        }
        if (phone) {
            const auto n = r.text.size();
            // American phone text must never come to rest at 1, 4 or 9 characters; the rule has to
            // leave a shorter or longer text instead.
            if (american && (n == 1 || n == 4 || n == 9)) {
                Fail("phone", QStringLiteral("unpunctuated length: ") + why);
            }
            // Covers a single typed character that the rule turned into a longer text with an
            // opening bracket. Typing "5" may give "(5", but "(a" fails because the second
            // character is no digit.
            if (american && n >= 2 && r.text.front() == u'(' && r.text != box &&
                typed.size() == 1 && !r.text[1].isDigit()) {
                Fail("phone", QStringLiteral("no digit first: ") + why);
            }
            // Where PhoneBackspace returns a text, it may only have cut from the end: the result
            // must be a prefix of the text before it, and the cut must not split a surrogate pair.
            if (auto back = zuk::PhoneBackspace(r.text, r.text, american)) {
                if (!r.text.startsWith(*back) || (WellFormed(r.text) && !WellFormed(*back))) {
                    Fail("phone", QStringLiteral("backspace gave ") + Show(*back));
                }
            }
        } else {
            if (RefusesNumbers(field, american) && zuk::IsNumeric(r.text)) {
                Fail("input", QStringLiteral("a number kept: ") + why);
            }
            // Only a one-unit text is checked. U+00DF cannot stay alone in such a field, because
            // its upper case is "SS" and the comparison fails.
            if (HasCapitalRule(field) && r.text.size() == 1 && r.text != r.text.toUpper()) {
                Fail("input", QStringLiteral("first letter not capital: ") + why);
            }
            if (american && field == zuk::TextField::ZipCode && !r.text.isEmpty() &&
                !(r.text.front() >= u'0' && r.text.front() <= u'9')) {
                Fail("input", QStringLiteral("postal code without a digit first: ") + why);
            }
            if (american && field == zuk::TextField::State && r.text.size() == 2 &&
                r.text != r.text.toUpper()) {
                Fail("input", QStringLiteral("two-letter state not upper-cased: ") + why);
            }
            // A text field's rule has three permitted answers: accept the typed text, put back the
            // last one, or return the typed text in capitals. A trimmed or partly corrected text
            // fails. Phone text is exempt, since its rule adds punctuation.
            if (r.text != typed && r.text != box && r.text != typed.toUpper()) {
                Fail("input", QStringLiteral("neither typed, last nor capitals: ") + why);
            }
        }
        box = r.text;
    }
}

// The first three bytes choose one of six rules, the American flag and a length limit from 1 to
// 60; the rest are edits. Each case states what its rule may leave in the box, and the checks
// after the switch hold for all six.
void DetailRules(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const unsigned kind = in.Below(6);
    const bool american = in.Flag();
    const int limit = int(in.Below(60)) + 1;
    QString box;
    while (!in.AtEnd()) {
        const QString typed = Edit(in, box);
        zuk::GuardResult r;
        bool ok = true;
        switch (kind) {
        case 0:
            r = zuk::DayRules(box, typed);
            // An empty box is allowed, since the user must be able to clear it. With "3" in the
            // box and "32" typed, 32 is above 31, so this check and the flag check below together
            // leave "3", marked as restored, as the only passing answer.
            ok = r.text.isEmpty() ||
                 (zuk::IsDecimalNumber(r.text) && r.text.size() <= 2 && r.text.toDouble() <= 31);
            break;
        case 1:
            r = zuk::YearRules(box, typed);
            ok = r.text.isEmpty() || (zuk::IsDecimalNumber(r.text) && r.text.size() <= 4);
            break;
        case 2:
            r = zuk::SsnRules(box, typed, american);
            ok = r.text.size() <= 9 &&
                 (!american || r.text.isEmpty() || zuk::IsDecimalNumber(r.text));
            break;
        case 3:
            r = zuk::NameRules(box, typed, limit);
            ok = r.text.size() <= limit && !zuk::IsDecimalNumber(r.text) &&
                 (r.text.size() != 1 || r.text == r.text.toUpper());
            break;
        case 4:
            r = zuk::CapitalRules(box, typed, limit);
            ok = r.text.size() <= limit && (r.text.size() != 1 || r.text == r.text.toUpper());
            break;
        default:
            r = zuk::LimitRules(box, typed, limit);
            ok = r.text.size() <= limit;
            break;
        }
        const QString why = QStringLiteral("rule %1: %2 -> %3 gave %4")
                                .arg(kind)
                                .arg(Show(box), Show(typed), Show(r.text));
        if (!ok) {
            Fail("details", QStringLiteral("refused text kept: ") + why);
        }
        // Restored: the text was put back or replaced, and the caret goes to the end.
        if (r.restored ? (r.text == typed || (r.text != box && r.text != typed.toUpper()))
                       : r.text != typed) {
            Fail("details", QStringLiteral("restored flag wrong: ") + why);
        }
        if (WellFormed(box) && WellFormed(typed) && !WellFormed(r.text)) {
            Fail("details", QStringLiteral("lone surrogate: ") + why);
        }
        box = r.text;
    }
}

// Checks on each number that NaN stays NaN, that rounding twice equals rounding once, and that a
// changed value has at most two decimals and lies close to the original.
void Rounding(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    while (!in.AtEnd()) {
        double x = 0;
        if (in.Flag()) {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) {
                // Eight bytes become the raw bit pattern of a double, which reaches infinities,
                // NaNs and the tiniest values that arithmetic on small integers would hardly give.
                bits = bits << 8 | in.Byte();
            }
            std::memcpy(&x, &bits, sizeof x);
        } else {
            // Decimals near the rounding edges: n / 1000 and twips / 1440.
            const std::int64_t n =
                std::int64_t(in.Byte() << 16 | in.Byte() << 8 | in.Byte()) - (1 << 23);
            // Here n runs from -8388608 to 8388607, so thousandths reach about 8388.6 either way
            // and twentieths of a point, at 1440 to the inch, about 5825.4. The optional power of
            // ten, up to 10 to the 11th, moves them to larger magnitudes.
            x = in.Flag() ? double(n) / 1000.0 : double(n) / 1440.0;
            if (in.Flag()) {
                x *= std::pow(10.0, double(in.Below(12)));
            }
        }
        const double r = zuk::RoundToHundredths(x);
        const QString why =
            QStringLiteral("%1 gave %2").arg(zuk::DecimalText(x), zuk::DecimalText(r));
        // NaN must be dealt with before the checks below: it is unequal to itself, so the
        // comparison of again with r would report a failure.
        if (std::isnan(x)) {
            if (!std::isnan(r)) {
                Fail("rounding", why);
            }
            continue;
        }
        const double again = zuk::RoundToHundredths(r);
        if (again != r) {
            Fail("rounding", QStringLiteral("not idempotent: ") + why + QStringLiteral(" then ") +
                                 zuk::DecimalText(again));
        }
        // An unchanged value needs no further check. This also takes out infinities returned as
        // they are, whose difference below would be NaN.
        if (r == x) {
            continue;
        }
        const QString text = zuk::DecimalText(r);
        const auto point = text.indexOf(QLatin1Char('.'));
        // Counts the characters after the point: "12.345" has size 6 and its point at 2, which
        // leaves 3 and fails.
        if (point >= 0 && text.size() - point - 1 > 2) {
            Fail("rounding", QStringLiteral("more than two decimals: ") + why);
        }
        // Half a hundredth is the furthest a correct rounding can move. The relative part allows
        // for the coarser spacing of large doubles: at x = 1000000000 it adds 1, for a limit of
        // 1.005.
        if (std::fabs(r - x) > 0.005 + 1e-9 * std::fabs(x)) {
            Fail("rounding", QStringLiteral("moved too far: ") + why);
        }
    }
}

namespace {

// The folded form of each character of the reference alphabet, as Unicode's case folding gives
// it (ASCII letters in lower case, the Turkish i's as a plain i).
QString ReferenceFold(uint c) {
    switch (c) {
    case 0xC9: // É
        return QStringLiteral("\u00E9");
    case 0xDF:   // ß
    case 0x1E9E: // ẞ
        return QStringLiteral("ss");
    case 0x3A3: // Σ
    case 0x3C2: // ς
        return QStringLiteral("\u03C3");
    case 0x130: // İ
    case 0x131: // ı
        return QStringLiteral("i");
    default: {
        const char32_t folded = c >= 'A' && c <= 'Z' ? c + 32 : c;
        return QString::fromUcs4(&folded, 1);
    }
    }
}

// The pattern's meaning over the text's characters, each folded on its own: "*" any run of
// folded characters, "?" all of one character's, anything else one folded character. A
// place in the text is a character and an offset into its folded form.
struct ReferenceMatch {
    QList<uint> pattern;     // "*", "?" or a folded character
    QList<bool> wildcard;    // whether pattern[i] is "*" or "?"
    QList<QList<uint>> text; // the folded characters of each character
    std::map<std::tuple<qsizetype, qsizetype, qsizetype>, bool> memo;

    ReferenceMatch(const QString& p, const QString& t) {
        // Composing first makes "e" followed by U+0301 the single character U+00E9, so both
        // spellings match each other and "?" takes either as one character.
        for (const uint c : p.normalized(QString::NormalizationForm_C).toUcs4()) {
            if (c == '*' || c == '?') {
                pattern << c;
                wildcard << true;
                continue;
            }
            for (const uint f : ReferenceFold(c).toUcs4()) {
                pattern << f;
                wildcard << false;
            }
        }
        for (const uint c : t.normalized(QString::NormalizationForm_C).toUcs4()) {
            text << ReferenceFold(c).toUcs4();
        }
    }
    // Tells whether the pattern from i on matches the text from character j, offset k, to its end.
    // Results are kept in memo, since patterns with several stars reach the same place by many
    // routes and would otherwise be worked out again each time.
    bool At(qsizetype i, qsizetype j, qsizetype k) {
        const auto key = std::make_tuple(i, j, k);
        if (const auto it = memo.find(key); it != memo.end()) {
            return it->second;
        }
        // Steps one folded character on. For U+00DF, folded to "ss", offset 0 goes to offset 1 and
        // then to the next character. It reads text[j], so it must not be called at the end of the
        // text.
        auto next = [&](qsizetype* nj, qsizetype* nk) {
            *nj = j;
            *nk = k + 1;
            if (*nk == text[j].size()) {
                ++*nj;
                *nk = 0;
            }
        };
        bool result = false;
        const bool atEnd = j == text.size();
        qsizetype nj = 0;
        qsizetype nk = 0;
        if (i == pattern.size()) {
            result = atEnd;
        } else if (wildcard[i] && pattern[i] == '*') {
            // The star first matches nothing; if that fails, it takes one folded character and
            // stays in force. So "*s" matches U+00DF: the star takes the first "s" and the letter
            // the second.
            result = At(i + 1, j, k);
            if (!result && !atEnd) {
                next(&nj, &nk);
                result = At(i, nj, nk);
            }
        } else if (wildcard[i]) {
            // A question mark needs a whole character, so it cannot start inside a folded form.
            // "s?" does not match U+00DF: after the "s", k is 1.
            result = !atEnd && k == 0 && At(i + 1, j + 1, 0);
        } else if (!atEnd && text[j][k] == pattern[i]) {
            next(&nj, &nk);
            result = At(i + 1, nj, nk);
        }
        memo[key] = result;
        return result;
    }
};

// Opened and given the text functions on first use, then shared by later calls for the rest of the
// process.
sqlite3* MemoryDb() {
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        if (sqlite3_open(":memory:", &handle) != SQLITE_OK ||
            !zuk::RegisterTextFunctions(handle, nullptr)) {
            Fail("match", QStringLiteral("no in-memory database"));
        }
        return handle;
    }();
    return db;
}

} // namespace

void SearchMatch(const std::uint8_t* data, std::size_t size) {
    // Besides "*" and "?", the alphabet holds "%", "_" and the backslash, which are special in SQL
    // LIKE patterns but must count as ordinary characters here, as they do in the reference.
    static const QStringList alphabet{
        QStringLiteral("a"),       QStringLiteral("A"),      QStringLiteral("b"),
        QStringLiteral("*"),       QStringLiteral("?"),      QStringLiteral("%"),
        QStringLiteral("_"),       QStringLiteral("\\"),     QStringLiteral("'"),
        QStringLiteral("["),       QStringLiteral("\u00e9"), QStringLiteral("\u00c9"),
        QStringLiteral("e\u0301"), QStringLiteral(" "),      QStringLiteral("\U0001F600"),
        QStringLiteral("s"),       QStringLiteral("S"),      QStringLiteral("\u00df"),
        QStringLiteral("\u1e9e"),  QStringLiteral("\u03a3"), QStringLiteral("\u03c3"),
        QStringLiteral("\u03c2"),  QStringLiteral("i"),      QStringLiteral("I"),
        QStringLiteral("\u0130"),  QStringLiteral("\u0131")};
    // Prepared once and reused for all inputs. The first parameter is the text and the second the
    // pattern.
    static sqlite3_stmt* stmt = [] {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(MemoryDb(), "SELECT zuk_matches(?, ?)", -1, &s, nullptr) !=
            SQLITE_OK) {
            Fail("match", QString::fromUtf8(sqlite3_errmsg(MemoryDb())));
        }
        return s;
    }();
    Bytes in(data, size);
    while (!in.AtEnd()) {
        const QString pattern = in.Text(alphabet, 12);
        const QString subject = in.Text(alphabet, 12);
        const bool direct = zuk::TextPattern(pattern).Matches(subject);
        const QByteArray s8 = subject.toUtf8();
        const QByteArray p8 = pattern.toUtf8();
        // The statement is still on its row from the previous round, and SQLite refuses new
        // bindings until it is reset.
        sqlite3_reset(stmt);
        // SQLITE_TRANSIENT makes SQLite copy the bytes. The arrays end with this round, while the
        // statement and its bindings live on.
        sqlite3_bind_text(stmt, 1, s8.constData(), int(s8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, p8.constData(), int(p8.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            Fail("match", QStringLiteral("zuk_matches failed for ") + Show(pattern) +
                              QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(MemoryDb())));
        }
        const bool sql = sqlite3_column_int(stmt, 0) != 0;
        const bool wanted = ReferenceMatch(pattern, subject).At(0, 0, 0);
        // The SQL function and the direct call are each held against the reference, so an error
        // that both share is found too.
        if (sql != wanted || direct != wanted) {
            Fail("match", QStringLiteral("%1 on %2: SQL says %3, the pattern %4")
                              .arg(Show(pattern), Show(subject))
                              .arg(sql)
                              .arg(direct));
        }
    }
}

void Template(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    zuk::engine::Template t;
    QString error;
    // A refusal is a normal outcome for mutated input, provided it comes with a reason.
    if (!zuk::engine::ParseTemplate(json, &t, &error)) {
        if (error.isEmpty()) {
            Fail("template", QStringLiteral("refused without a reason"));
        }
        return;
    }
    std::vector<zuk::engine::Row> rows;
    for (int i = 0; i < 5; ++i) {
        zuk::engine::Row row;
        for (const char* f : {"FirstName", "LastName", "LLetters", "RLetters", "AddressOne", "City",
                              "PhoneNumber1", "ID", "Company", "Letter"}) {
            // Keys go in lower case. The fourth row holds null values throughout, so layout also
            // meets missing data; the others contain an emoji, so that a text cut in the wrong
            // place shows up as a lone surrogate below.
            row.insert(QString::fromLatin1(f).toLower(),
                       i == 3 ? QVariant()
                              : QVariant(QStringLiteral("Value %1 \U0001F600").arg(i)));
        }
        rows.push_back(row);
    }
    const auto pages = zuk::engine::LayOut(t, rows);
    for (const auto& page : pages) {
        for (const auto& item : page.items) {
            if (!WellFormed(item.text)) {
                Fail("template", QStringLiteral("a lone surrogate laid out: ") + Show(item.text));
            }
        }
    }
    ++Accepted;
}

// Undoes SettingsStore::EncodeName independently of the store. A lone "_" stands for the empty
// name, and "_" with two hex digits for one byte. Bytes are gathered first and decoded as UTF-8 at
// the end, because a character may span several escapes: "_C3_A9" gives U+00E9.
QString DecodeName(const QString& encoded) {
    if (encoded == QLatin1String("_")) {
        return QString();
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == u'_' && i + 2 < encoded.size()) {
            bytes.append(char(encoded.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            bytes.append(char(encoded[i].unicode()));
        }
    }
    return QString::fromUtf8(bytes);
}

void SettingsNames(const std::uint8_t* data, std::size_t size) {
    // Holds characters with a meaning in INI files or paths, along with "General", a section name
    // that QSettings treats specially in the INI format.
    static const QStringList alphabet{
        QStringLiteral("a"),  QStringLiteral("Z"),          QStringLiteral("0"),
        QStringLiteral("_"),  QStringLiteral("-"),          QStringLiteral("."),
        QStringLiteral("/"),  QStringLiteral("\\"),         QStringLiteral("["),
        QStringLiteral("]"),  QStringLiteral("="),          QStringLiteral(";"),
        QStringLiteral("#"),  QStringLiteral("\""),         QStringLiteral("%"),
        QStringLiteral(" "),  QStringLiteral("\n"),         QStringLiteral("\r"),
        QString(QChar(0)),    QStringLiteral("\u00e9"),     QStringLiteral("\u202e"),
        QStringLiteral(".."), QStringLiteral("\U0001F600"), QStringLiteral("General")};
    static QTemporaryDir dir;
    Bytes in(data, size);
    std::map<std::tuple<QString, QString, QString>, QString> written;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    // The directory is shared by all inputs of the process, so keys left by the previous one must
    // go or the final count would be wrong.
    QFile::remove(path);
    {
        zuk::SettingsStore store(path);
        for (int n = 0; n < 8 && !in.AtEnd(); ++n) {
            const QString app = in.Text(alphabet, 6);
            const QString section = in.Text(alphabet, 4);
            const QString key = in.Text(alphabet, 6);
            QString value = in.Text(alphabet, 8);
            value.remove(QChar(0)); // a stored text ends at NUL in the INI format
            for (const QString& name : {app, section, key}) {
                const QString encoded = zuk::SettingsStore::EncodeName(name);
                for (const QChar c : encoded) {
                    // Letters and digits pass only if they are ASCII, so U+00E9 has to appear in
                    // escaped form.
                    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-' &&
                        c != u'.') {
                        Fail("settings",
                             QStringLiteral("%1 encodes to %2").arg(Show(name), Show(encoded)));
                    }
                }
                if (DecodeName(encoded) != name) {
                    Fail("settings", QStringLiteral("%1 does not come back from %2")
                                         .arg(Show(name), Show(encoded)));
                }
            }
            if (!store.SaveSetting(app, section, key, value)) {
                Fail("settings", QStringLiteral("not written"));
            }
            // Writing the same three names again replaces the value, so the map holds the last
            // value for each and its size is the number of distinct keys.
            written[{app, section, key}] = value;
        }
    }
    // The first store is gone by now, since its block has ended, so the values come through a
    // newly opened one.
    zuk::SettingsStore reread(path);
    for (const auto& [name, value] : written) {
        const auto& [app, section, key] = name;
        // The default begins with U+0001, which the alphabet lacks. It can never equal a written
        // value, so a lost key is reported even if its value was empty.
        const QString got = reread.GetSetting(app, section, key, QStringLiteral("\x01missing"));
        if (got != value) {
            Fail("settings", QStringLiteral("%1/%2/%3 holds %4, read %5")
                                 .arg(Show(app), Show(section), Show(key), Show(value), Show(got)));
        }
    }
    // The file holds exactly the keys written, each in its application's group.
    QSettings raw(path, QSettings::IniFormat);
    // Catches what reading back may not: two different names stored under one key give too few,
    // and stray entries too many.
    const int keys = int(raw.allKeys().size());
    if (keys != int(written.size())) {
        Fail("settings",
             QStringLiteral("%1 keys written, %2 in the file").arg(written.size()).arg(keys));
    }
}

namespace {

struct Named {
    const char* name;
    Target target;
    const char* rule;
};

// The one place where a target gets its name. Rule texts must stay within Latin-1, as RuleNamed
// decodes them that way.
const Named Targets[] = {
    {"input", InputRules,
     "main screen input rules of the text and phone boxes: limits, capitals, numbers, "
     "punctuation"},
    {"details", DetailRules,
     "detail screen box rules: day, year, SSN, name, capitals and length limits"},
    {"rounding", Rounding, "rounding to hundredths"},
    {"match", SearchMatch,
     "search patterns, caseless in every script, against a reference matcher"},
    {"template", Template, "report templates: parsing mutated templates and laying them out"},
    {"settings", SettingsNames, "settings names: encoding, writing and reading back"},
};

// Matches the exact name, case included, and returns a pointer into the static table, or null for
// an unknown name, which both callers check.
const Named* Find(const QByteArray& name) {
    for (const Named& named : Targets) {
        if (name == named.name) {
            return &named;
        }
    }
    return nullptr;
}

} // namespace

// Gives null for an unknown name, so the caller must test the result before calling it.
Target TargetNamed(const QByteArray& name) {
    const Named* named = Find(name);
    return named ? named->target : nullptr;
}

QString RuleNamed(const QByteArray& name) {
    const Named* named = Find(name);
    return named ? QString::fromLatin1(named->rule) : QString();
}

} // namespace fuzz
