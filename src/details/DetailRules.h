#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zuk {

// The month list of a birthday: twelve names and an empty entry (index 12).
QStringList MonthEntries();
inline constexpr int EmptyMonthIndex = 12;

// What a guarded box shows after a change: the text, and where the caret goes when the
// change was undone (at the end, or at the start for the SSN under American formatting).
struct GuardResult {
    QString text;
    bool restored = false;
    bool caretAtStart = false;
    bool operator==(const GuardResult&) const = default;
};

// A decimal number: digits with at most one decimal point, an optional leading sign, blanks
// around. Not the empty text.
bool IsDecimalNumber(const QString& text);

// The rules of the detail screens' guarded boxes, from the last accepted text to the new one.
GuardResult DayRules(const QString& last, const QString& typed);
GuardResult YearRules(const QString& last, const QString& typed);
GuardResult SsnRules(const QString& last, const QString& typed, bool american);
// A name box: one character upper-cased, a number refused, at most `limit` characters.
GuardResult NameRules(const QString& last, const QString& typed, int limit);
// A box with a capital first letter and a limit, as Company.
GuardResult CapitalRules(const QString& last, const QString& typed, int limit);
// A box with only a limit.
GuardResult LimitRules(const QString& last, const QString& typed, int limit);

// The age in whole years on `today` of a birthday given as the month list's index (-1 none
// selected, 12 the empty entry), the day box and the year box; nullopt when no age can be
// shown (an empty, unreadable or future birthday).
std::optional<int> AgeOn(const QDate& today, int monthIndex, const QString& day,
                         const QString& year);

// The lowest positive number that is not one of the ascending IDs.
qint32 NextFreeDependentId(const std::vector<qint32>& ascendingIds);

} // namespace zuk
