/*
 * Holds the input rules and small calculations of the detail screens as plain functions without
 * any widgets. A rule gets the last accepted text and the new one and answers with the text the
 * box is to show: the new text, a corrected one, or the last one again. NameRules builds on
 * CapitalRules, and the day, year, SSN and name rules share IsDecimalNumber. AgeOn and
 * NextFreeDependentId stand apart from the rules and serve the age panel and the adding of a
 * dependent.
 */
#include "details/DetailRules.h"

#include <QRegularExpression>

namespace zuk {

namespace {

GuardResult Accept(const QString& typed) {
    return {typed, false, false};
}

GuardResult Restore(const QString& last) {
    return {last, true, false};
}

// Plain digits, blanks around allowed; the value, or nullopt.
std::optional<int> PlainNumber(const QString& text) {
    const QString t = text.trimmed();
    // Nine digits are at most 999999999, which fits an int, so toInt below cannot overflow.
    if (t.isEmpty() || t.size() > 9) {
        return std::nullopt;
    }
    for (QChar c : t) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    return t.toInt();
}

} // namespace

QStringList MonthEntries() {
    return {QStringLiteral("January"),
            QStringLiteral("February"),
            QStringLiteral("March"),
            QStringLiteral("April"),
            QStringLiteral("May"),
            QStringLiteral("June"),
            QStringLiteral("July"),
            QStringLiteral("August"),
            QStringLiteral("September"),
            QStringLiteral("October"),
            QStringLiteral("November"),
            QStringLiteral("December"),
            QString()};
}

bool IsDecimalNumber(const QString& text) {
    // Lets through half-typed numbers such as "5." and ".5", but not a lone "." or "+", since at
    // least one digit is needed.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

GuardResult DayRules(const QString& last, const QString& typed) {
    if (!typed.isEmpty() && !IsDecimalNumber(typed)) {
        return Restore(last);
    }
    if (!typed.isEmpty() && typed.trimmed().toDouble() > 31) {
        return Restore(last);
    }
    if (typed.size() > 2) {
        return Restore(last);
    }
    return Accept(typed);
}

GuardResult YearRules(const QString& last, const QString& typed) {
    if ((!typed.isEmpty() && !IsDecimalNumber(typed)) || typed.size() > 4) {
        return Restore(last);
    }
    return Accept(typed);
}

GuardResult SsnRules(const QString& last, const QString& typed, bool american) {
    // Under American formatting a text with dashes, such as "123-45", is undone with the caret at
    // the start; without it, only the length is checked.
    if (american && !typed.isEmpty() && !IsDecimalNumber(typed)) {
        return {last, true, true};
    }
    if (typed.size() > 9) {
        return Restore(last);
    }
    return Accept(typed);
}

GuardResult CapitalRules(const QString& last, const QString& typed, int limit) {
    GuardResult r = Accept(typed);
    // Acts on a text of one character, so a pasted "anna" stays as it is. The limit is checked
    // afterwards because upper-casing can lengthen a text: "ß" becomes "SS".
    if (r.text.size() == 1 && r.text != r.text.toUpper()) {
        r = {r.text.toUpper(), true, false};
    }
    if (r.text.size() > limit) {
        return Restore(last);
    }
    return r;
}

GuardResult NameRules(const QString& last, const QString& typed, int limit) {
    GuardResult r = CapitalRules(last, typed, limit);
    if (IsDecimalNumber(r.text)) {
        return Restore(last);
    }
    return r;
}

GuardResult LimitRules(const QString& last, const QString& typed, int limit) {
    return typed.size() > limit ? Restore(last) : Accept(typed);
}

std::optional<int> AgeOn(const QDate& today, int monthIndex, const QString& day,
                         const QString& year) {
    if (day.isEmpty() || year.isEmpty() || !today.isValid()) {
        return std::nullopt;
    }
    const auto birthDay = PlainNumber(day);
    const auto typedYear = PlainNumber(year);
    if (!birthDay || !typedYear) {
        return std::nullopt;
    }
    int birthYear = *typedYear;
    if (year.trimmed().size() < 4) {
        // Short years: the most recent year with those last two digits that is not ahead.
        const int lastTwo = birthYear % 100;
        // With 2024 as the current year, "24" gives 2024, while "85" first gives 2085, which lies
        // ahead, and so becomes 1985.
        birthYear = today.year() / 100 * 100 + lastTwo;
        if (birthYear > today.year()) {
            birthYear -= 100;
        }
    }
    // The plain difference of years is one too many until the birthday has come: for 20 June 2000,
    // 10 June 2024 gives 24 - 1 = 23, and 20 June 2024 gives 24.
    int age = today.year() - birthYear;
    const int month = monthIndex + 1; // the empty entry counts as month 13
    if (today.month() == month) {
        if (today.day() < *birthDay) {
            --age;
        }
    } else if (today.month() < month) {
        --age;
    }
    if (age < 0) {
        return std::nullopt;
    }
    return age;
}

qint32 NextFreeDependentId(const std::vector<qint32>& ascendingIds) {
    const auto n = qint32(ascendingIds.size());
    // In a list without gaps the ID at position i is i, so the first larger one shows a gap: 1, 2,
    // 4 gives 3, while 1, 2, 3 gives 4 and an empty list gives 1. The IDs must be ascending,
    // positive and without duplicates.
    for (qint32 i = 1; i <= n; ++i) {
        if (i < ascendingIds[size_t(i - 1)]) {
            return i;
        }
    }
    return n + 1;
}

} // namespace zuk
