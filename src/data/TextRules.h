#pragma once

// How the program compares, matches and orders the texts of a book, for every script: caseless
// comparison by Unicode case folding, search patterns with "*" and "?", one order of names by
// the Unicode collation, and the letter group a name is filed in. The same rules are offered
// to SQL as functions registered on each connection the program opens (never stored in the
// book, so any other SQLite program still reads it).

#include <QByteArray>
#include <QString>
#include <vector>

struct sqlite3;

namespace zuk {

struct Error;

// The caseless form of a text: compatibility-normalised and case-folded by Unicode's full
// folding (É and é, ß and ss, Σ, σ and ς alike), with the Turkish dotted and dotless i read as
// a plain i.
QString FoldCase(const QString& text);
// Whether two texts are the same without regard to case.
bool SameTextIgnoringCase(const QString& a, const QString& b);

// A search pattern: "*" stands for any run of characters, "?" for one character, every other
// character for itself without regard to case ("%", "_" and "\" included).
class TextPattern {
public:
    explicit TextPattern(const QString& pattern);
    bool Matches(const QString& text) const;
    bool Matches(const char* utf8, int size) const;
    // The ASCII character every match begins with (folded), or 0 when the pattern begins with
    // a wildcard or another character.
    char32_t LeadingAsciiLiteral() const;

private:
    enum class Kind : char { Literal, AnyOne, AnyRun };
    struct Token {
        Kind kind;
        char32_t c; // a folded character of a literal
    };
    bool MatchesFolded(const std::vector<char32_t>& text, const std::vector<bool>& starts) const;
    bool MatchesAscii(const char* text, int size) const;

    std::vector<Token> tokens_;
    bool asciiLiterals_ = true;
    size_t minimumLength_ = 0; // folded characters a match needs at least
};

// The order of names: the Unicode collation without regard to case (accents count after the
// letters, so Émile sorts with Emile), digits and other scripts ahead of the Latin letters.
// Texts whose keys are equal compare equal; callers break such ties themselves.
QByteArray NameSortKey(const QString& text);
int CompareNames(const QString& a, const QString& b);

// The letter group a name is filed in, as an index into "A/B", "C/D", ... "X/Y/Z": the group
// of its first letter with accents and marks taken off (Å and Ä in A/B, Ø and Ö in O/P/Q,
// Ł in K/L). A name that begins with no Latin letter (a digit, a sign, another script, or
// nothing) is filed in the first group, ahead of A. Groups follow the order of names.
int LetterGroupOf(const QString& name);
inline constexpr int LetterGroupCount = 12;

// The SQL of those rules, for the program's own connections:
//   zuk_matches(text, pattern)  1 when the text matches the search pattern, else 0
//   zuk_sortkey(value)          a key that orders texts as names (other values unchanged)
//   zuk_letter_group(name)      the letter group index of a name
bool RegisterTextFunctions(sqlite3* db, Error* error);

// The condition that a name (an SQL expression) is filed in the letter group of the index.
// column is the stored text the name begins with unless it is blank: the rows whose column
// begins with another ASCII letter are passed over first, by its index.
QString LetterGroupSql(const QString& name, const QString& column, int group);
// "zuk_sortkey(<expression>)", for an ORDER BY in the order of names.
QString NameOrderSql(const QString& expression);
// The name a person is filed and ordered under: the last name, or the first name when the last
// name is empty, without leading blanks.
QString PersonFilingSql();
// The name a business is filed and ordered under.
QString BusinessFilingSql();
// The order of persons or businesses by name (a list for an ORDER BY): by letter group, the
// filing name, then the first name and company (a person) or the contact person (a business),
// then the ID. The address pages, the labels and the export list records in it.
QString PersonOrderSql();
QString BusinessOrderSql();

} // namespace zuk
