/*
 * Works out what a text or phone box should show after a change, without touching a widget or
 * keeping state. The caller passes the new text with the last accepted one, and a rule that
 * refuses the change answers with that older text. RuleOf supplies a row of settings per field,
 * and ApplyTextRules applies it in a fixed order, each step seeing the previous result. Phone
 * boxes are punctuated by length, and PhoneBackspace steps back over that punctuation.
 */
#include "main/InputRules.h"

#include <QRegularExpression>

namespace zuk {

namespace {

enum class NumberRule { None, Refused, American };
enum class AmericanRule { None, UpperTwoLetters, DigitFirst };

struct Rule {
    bool capital;
    NumberRule number;
    AmericanRule american;
    int limit;
};

Rule RuleOf(TextField field) {
    switch (field) {
    case TextField::FirstName:
    case TextField::MiddleName:
    case TextField::LastName:
        return {true, NumberRule::Refused, AmericanRule::None, 15};
    case TextField::BusinessName:
        return {true, NumberRule::None, AmericanRule::None, 50};
    case TextField::ContactPerson:
        return {true, NumberRule::Refused, AmericanRule::None, 50};
    case TextField::AccountNumber:
    case TextField::AddressOne:
    case TextField::AddressTwo:
        return {false, NumberRule::None, AmericanRule::None, 50};
    case TextField::City:
        return {true, NumberRule::American, AmericanRule::None, 30};
    case TextField::State:
        return {true, NumberRule::American, AmericanRule::UpperTwoLetters, 30};
    case TextField::ZipCode:
        return {false, NumberRule::None, AmericanRule::DigitFirst, 30};
    case TextField::Country:
        return {true, NumberRule::None, AmericanRule::None, 30};
    }
    return {false, NumberRule::None, AmericanRule::None, 50};
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool IsNumeric(const QString& text) {
    // After any sign, a digit or a point with a digit must follow, so "5." and ".5" pass while "."
    // fails. Commas may stand anywhere between the first digit and the point, and D serves as an
    // exponent letter like E.
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*[+-]?\\s*(\\d[\\d,]*\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?\\s*$"));
    static const QRegularExpression hexOrOctal(
        QStringLiteral("^\\s*&([hH][0-9a-fA-F]+|[oO][0-7]+)\\s*$"));
    return decimal.match(text).hasMatch() || hexOrOctal.match(text).hasMatch();
}

int FieldLimit(TextField field) {
    return RuleOf(field).limit;
}

RuleResult ApplyTextRules(TextField field, const QString& last, const QString& typed,
                          bool american) {
    const Rule rule = RuleOf(field);
    RuleResult r{typed, false};
    // The flag stays set once a step has changed the text; putting in the same text, as when "A"
    // is made upper case, leaves it alone.
    auto replace = [&r](const QString& text) {
        r.replaced = r.replaced || text != r.text;
        r.text = text;
    };
    if (rule.capital && r.text.size() == 1) {
        replace(r.text.toUpper());
    }
    if (american) {
        if (rule.american == AmericanRule::UpperTwoLetters && r.text.size() == 2) {
            replace(r.text.toUpper());
        } else if (rule.american == AmericanRule::DigitFirst && !r.text.isEmpty() &&
                   !IsDigit(r.text.front())) {
            replace(last);
        }
    }
    const bool numberRefused =
        rule.number == NumberRule::Refused || (rule.number == NumberRule::American && american);
    if (numberRefused && IsNumeric(r.text)) {
        replace(last);
    }
    if (r.text.size() > rule.limit) {
        replace(last);
    }
    return r;
}

RuleResult ApplyPhoneRules(const QString& last, const QString& typed, bool american) {
    RuleResult r{typed, false};
    auto replace = [&r](const QString& text) {
        r.replaced = r.replaced || text != r.text;
        r.text = text;
    };
    // Typing ten fives turns "5" into "(5", "(555" into "(555) " and "(555) 555" into "(555)
    // 555-", ending at 14 units, exactly PhoneLimit. No added piece gives a length that a later
    // step waits for.
    if (american) {
        if (r.text.size() == 1) {
            replace(IsDigit(r.text.front()) ? QStringLiteral("(") + r.text : last);
        }
        if (r.text.size() == 4) {
            replace(r.text + QStringLiteral(") "));
        }
        if (r.text.size() == 9) {
            replace(r.text + QStringLiteral("-"));
        }
    }
    if (r.text.size() > PhoneLimit) {
        replace(last);
    }
    return r;
}

namespace {

// The first n UTF-16 units of a text, one fewer when the cut would split a surrogate pair.
QString LeftWhole(const QString& text, qsizetype n) {
    QString left = text.left(n);
    if (!left.isEmpty() && left.back().isHighSurrogate()) {
        left.chop(1);
    }
    return left;
}

} // namespace

std::optional<QString> PhoneBackspace(const QString& current, const QString& last, bool american) {
    if (!american) {
        return std::nullopt;
    }
    // From "(555) 555-" the box goes to "(555) 55": a plain Backspace would leave nine units, and
    // ApplyPhoneRules would put the hyphen straight back. "(5" becomes empty because a lone "("
    // would be refused.
    switch (current.size()) {
    case 2:
        return QString();
    case 6:
        return LeftWhole(last, 3);
    case 10:
        return LeftWhole(last, 8);
    default:
        return std::nullopt;
    }
}

} // namespace zuk
