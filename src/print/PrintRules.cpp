/*
 * Turns option indexes, typed texts and stored strings of the printing options into lists, setting
 * keys, defaults and checked numbers. Nothing here reads a widget or a setting: callers pass the
 * state in and apply what comes back. ReadsAsNumber guards the conversions: ToWhole32,
 * RecordsPerPageAccepted and ReadCorrection call it first, and ReadChoice gets it through
 * ToWhole32. DecimalText is the way back to text for margins and corrections. FactoryMargins makes
 * its keys with PlannerKeyPrefix, MarginKey and EdgeWords, so a key composed from those same
 * functions is found again by FactoryMarginOf.
 */
#include "print/PrintRules.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace zuk {

// Twelve entries cover the 26 letters: ten pairs and two groups of three, O/P/Q and X/Y/Z.
const QStringList& LetterGroups() {
    static const QStringList groups{
        QStringLiteral("A/B"), QStringLiteral("C/D"),   QStringLiteral("E/F"),
        QStringLiteral("G/H"), QStringLiteral("I/J"),   QStringLiteral("K/L"),
        QStringLiteral("M/N"), QStringLiteral("O/P/Q"), QStringLiteral("R/S"),
        QStringLiteral("T/U"), QStringLiteral("V/W"),   QStringLiteral("X/Y/Z")};
    return groups;
}

const QStringList& MonthNames() {
    static const QStringList months{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return months;
}

qint16 DefaultRecordsPerPage(const QString& kind, int plannerIndex) {
    // What a page of each size holds with one address line, and birthdays.
    static constexpr std::array<qint16, PlannerCount> address{12, 12, 11, 7};
    static constexpr std::array<qint16, PlannerCount> birthday{47, 50, 48, 49};
    // Checked before either table is read, since -1 (no size selected) would index outside the
    // arrays.
    if (plannerIndex < 0 || plannerIndex >= PlannerCount) {
        return 0;
    }
    if (kind == QLatin1String("Address")) {
        return address[size_t(plannerIndex)];
    }
    if (kind == QLatin1String("Birthday")) {
        return birthday[size_t(plannerIndex)];
    }
    return 0;
}

int MaxRecordsPerPage(const QString& kind) {
    return kind == QLatin1String("Birthday") ? 99 : 25;
}

bool RecordsPerPageAccepted(const QString& text, int maximum) {
    if (!ReadsAsNumber(text)) {
        return false;
    }
    // The C locale reads the point as the decimal sign whatever the system's language is. With a
    // maximum of 25, "2.5" and "25" pass, while "0.5" and "25.5" do not.
    const double n = QLocale::c().toDouble(text);
    return n >= 1 && n <= maximum;
}

QString RecordsPerPageKey(const QString& kind, int plannerIndex) {
    return QStringLiteral("Number of %1 Records For %2").arg(kind).arg(plannerIndex);
}

bool ReadsAsNumber(const QString& text) {
    // The first branch takes "5", "5." and "5.25", the second ".5"; an empty text, a lone sign or
    // a lone point matches neither, so a digit is always there.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return number.match(text).hasMatch();
}

WholeResult ToWhole32(const QString& text, int multiplier, qint32* value) {
    // The bound keeps the fraction product in 64 bits: a fraction below 10^15 times 9000 stays
    // below 9 x 10^18, and qint64 reaches about 9.22 x 10^18.
    Q_ASSERT(multiplier > 0 && multiplier <= 9000);
    if (!ReadsAsNumber(text)) {
        return WholeResult::NotANumber;
    }
    // front() is allowed here because a text that passed ReadsAsNumber is not empty. The sign is
    // taken off and put back after rounding, so "-2.5" rounds as "2.5" does and gives -2.
    QStringView digits(text);
    bool negative = false;
    if (digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-')) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QStringView whole = point < 0 ? digits : digits.left(point);
    const QStringView fraction = point < 0 ? QStringView() : digits.mid(point + 1);
    // Leading zeros go first so that the length test below counts significant digits;
    // "0000000000000005" is 5, not an overflow.
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0')) {
        whole = whole.mid(1);
    }
    // Twelve digits times 9000 still fit in 64 bits; a longer whole part is beyond 32 bits for any
    // multiplier, so nothing is lost by stopping here.
    if (whole.size() > 12) {
        return WholeResult::Overflow;
    }
    qint64 wholeValue = 0;
    for (const QChar c : whole) {
        wholeValue = wholeValue * 10 + c.digitValue();
    }
    // Fifteen fraction digits keep the product within 64 bits; any further digit other than
    // 0 only decides a tie.
    constexpr int fractionDigits = 15;
    constexpr qint64 scale = 1'000'000'000'000'000;
    qint64 fractionValue = 0;
    bool beyond = false;
    // Missing digits count as 0, so the fraction is always in units of 10^-15: "0.5" gives
    // 500000000000000.
    for (qsizetype k = 0; k < fractionDigits; ++k) {
        fractionValue = fractionValue * 10 + (k < fraction.size() ? fraction[k].digitValue() : 0);
    }
    for (qsizetype k = fractionDigits; k < fraction.size(); ++k) {
        beyond = beyond || fraction[k] != QLatin1Char('0');
    }
    const qint64 product = fractionValue * multiplier;
    qint64 result = wholeValue * multiplier + product / scale;
    const qint64 twiceRest = (product % scale) * 2;
    // Comparing twice the remainder with the scale avoids halving. With multiplier 1, "2.5" is a
    // tie on the even 2 and stays 2, while "3.5" goes from the odd 3 to 4.
    if (twiceRest > scale || (twiceRest == scale && (beyond || result % 2 != 0))) {
        ++result;
    }
    if (negative) {
        result = -result;
    }
    // Tested after the sign is applied, because the negative range reaches one further:
    // -2147483648 fits and 2147483648 does not. *value is written only past this point.
    if (result < std::numeric_limits<qint32>::min() ||
        result > std::numeric_limits<qint32>::max()) {
        return WholeResult::Overflow;
    }
    *value = qint32(result);
    return WholeResult::Ok;
}

// Fractions are rounded before the range test: with count 2, "0.5" is a tie that gives 0, while
// "1.5" gives 2 and is out of range. *value keeps its old content unless the result is Ok.
ChoiceResult ReadChoice(const QString& text, int count, int* value) {
    qint32 n = 0;
    switch (ToWhole32(text, 1, &n)) {
    case WholeResult::NotANumber:
        return ChoiceResult::NotANumber;
    case WholeResult::Overflow:
        return ChoiceResult::OutOfRange;
    case WholeResult::Ok:
        break;
    }
    if (n < 0 || n >= count) {
        return ChoiceResult::OutOfRange;
    }
    *value = n;
    return ChoiceResult::Ok;
}

QString DecimalText(double x) {
    if (x == 0) {
        return QStringLiteral("0"); // also for -0
    }
    // The shortest text that reads back as the same double, so 0.1 stays "0.1" with no trailing
    // binary noise.
    return QString::number(x, 'f', QLocale::FloatingPointShortest);
}

// Works on the shortest text because the binary value may lie just below a half: 1.005 is stored
// slightly lower, yet its text has the third digit 5 and gives 1.01.
double RoundToHundredths(double x) {
    const QString text = DecimalText(x);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Without a point there is nothing to round. The position counts a minus sign too, so
    // 1234567.5 is rounded but -1234567.5 comes back as it is.
    if (point < 0 || point >= 8) {
        return x;
    }
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype start = negative ? 1 : 0;
    qint64 whole = 0;
    for (qsizetype k = start; k < point; ++k) {
        whole = whole * 10 + text[k].digitValue();
    }
    auto digitAfterPoint = [&](qsizetype n) {
        const qsizetype at = point + n;
        return at < text.size() ? text[at].digitValue() : 0;
    };
    qint64 hundredths = whole * 100 + digitAfterPoint(1) * 10 + digitAfterPoint(2);
    // Digits after the third cannot change the outcome, so one digit decides: 0.729166 gives 73
    // hundredths because the third digit is 9.
    if (digitAfterPoint(3) >= 5) {
        const qint64 carried = hundredths + 1;
        // From 1000 on, a carry that reaches the thousands digit is not made.
        if (whole >= 1000 && carried / 100000 != hundredths / 100000) {
            // 1999.996 has 199999 hundredths; the carry to 200000 would change the thousands digit
            // from 1 to 2, so x is returned. 999.996 is below the limit and becomes 1000.
            return x;
        }
        hundredths = carried;
    }
    const double rounded = double(hundredths) / 100.0;
    return negative ? -rounded : rounded;
}

QString MarginInchesText(qint32 twips, bool tinyAsTenth) {
    if (tinyAsTenth && twips < 144 && twips != 0) {
        return QStringLiteral("0.1");
    }
    // 1050 / 1440 is 0.7291..., shown as "0.73"; 0 is shown as "0" with or without tinyAsTenth.
    return DecimalText(RoundToHundredths(twips / 1440.0));
}

const std::array<QString, EdgeCount>& EdgeWords() {
    static const std::array<QString, EdgeCount> words{
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TOP"),
        QStringLiteral("BOTTOM")};
    return words;
}

QString PlannerKeyPrefix(int plannerIndex) {
    static const std::array<QString, PlannerCount> prefixes{
        QStringLiteral("LA_"), QStringLiteral("CL_"), QStringLiteral("CM_"), QStringLiteral("MI_")};
    if (plannerIndex < 0 || plannerIndex >= PlannerCount) {
        return {};
    }
    return prefixes[size_t(plannerIndex)];
}

// Prefix "CL_", side "RIGHT" and edge "BOTTOM" give "CL_RIGHT_BOTTOMMARGIN". The labels drop the
// prefix, so one set of label margins serves all planner sizes: "LABELS_TOPMARGIN".
QString MarginKey(const QString& prefix, const QString& sideWord, const QString& edgeWord) {
    const bool labels = sideWord == QLatin1String("LABELS");
    return (labels ? QString() : prefix) + sideWord + QLatin1Char('_') + edgeWord +
           QStringLiteral("MARGIN");
}

const std::vector<FactoryMargin>& FactoryMargins() {
    static const std::vector<FactoryMargin> table = [] {
        // Per planner size: the left margin of each side, then the top and bottom that both
        // sides share; the right margin is 0 everywhere.
        struct Planner {
            qint32 leftSideLeft, rightSideLeft, top, bottom;
        };
        static constexpr std::array<Planner, PlannerCount> planners{{
            {1200, 540, 500, 500},   // Large
            {1050, 4600, 500, 3350}, // Classic
            {725, 6300, 500, 5800},  // Compact
            {650, 7175, 500, 6975},  // Mini
        }};
        std::vector<FactoryMargin> out;
        for (int p = 0; p < PlannerCount; ++p) {
            const Planner& v = planners[size_t(p)];
            for (const QString& side : {QStringLiteral("LEFT"), QStringLiteral("RIGHT")}) {
                const qint32 left =
                    side == QLatin1String("LEFT") ? v.leftSideLeft : v.rightSideLeft;
                // The order must be that of MarginEdge and EdgeWords, as the loop below pairs
                // values and words by index.
                const std::array<qint32, EdgeCount> edges{left, 0, v.top, v.bottom};
                for (int e = 0; e < EdgeCount; ++e) {
                    out.push_back({MarginKey(PlannerKeyPrefix(p), side, EdgeWords()[size_t(e)]),
                                   edges[size_t(e)]});
                }
            }
        }
        const std::array<qint32, EdgeCount> labels{270, 0, 720, 720};
        for (int e = 0; e < EdgeCount; ++e) {
            out.push_back({MarginKey({}, QStringLiteral("LABELS"), EdgeWords()[size_t(e)]),
                           labels[size_t(e)]});
        }
        return out;
    }();
    return table;
}

// A linear search is enough for so short a table. The 0 for an unknown key cannot be told from the
// right margins, whose factory value is 0 as well.
qint32 FactoryMarginOf(const QString& key) {
    for (const FactoryMargin& m : FactoryMargins()) {
        if (m.key == key) {
            return m.twips;
        }
    }
    return 0;
}

Availability ReportTypeAvailability(int reportType, bool batchChecked) {
    Availability a;
    switch (reportType) {
    case Addresses:
    case Birthdays:
        a.changes = true;
        a.list = !batchChecked;
        a.bothFields = reportType == Addresses;
        a.side = batchChecked ? SideRule::LeftOnly : SideRule::RightAvailable;
        break;
    case PlannerPages:
    case LinedPages:
        // The values follow the member order of Availability: changes, then filter, batch, list
        // and bothFields off, then the side rule.
        a = {true, false, false, false, false, SideRule::LeftOnly};
        break;
    case MiscInformation:
        a = {true, false, false, false, false, SideRule::RightAvailable};
        break;
    case Labels:
        a.changes = true;
        a.list = !batchChecked;
        a.side = SideRule::LeftOnly;
        break;
    default: // Calendar, or nothing selected
        break;
    }
    return a;
}

// A checked box gives the same answer for each report type. Unchecked, Labels give the list back
// but leave the side alone, because ReportTypeAvailability holds labels to the left side.
Availability BatchAvailability(bool batchChecked, int reportType) {
    Availability a;
    if (batchChecked) {
        a.changes = true;
        a.list = false;
        a.side = SideRule::LeftOnly;
    } else if (reportType == Addresses || reportType == Birthdays) {
        a.changes = true;
        a.side = SideRule::RightAvailable;
    } else if (reportType == Labels) {
        a.changes = true;
        a.side = SideRule::Unchanged;
    }
    return a;
}

QString CorrectionKey(bool down, const QString& printer) {
    return (down ? QStringLiteral("Shift Down For ") : QStringLiteral("Shift Right For ")) +
           (printer.isEmpty() ? QStringLiteral("Default Printer") : printer);
}

bool ReadCorrection(const QString& text, bool inches, double* mm) {
    if (!ReadsAsNumber(text)) {
        return false;
    }
    const double value = QLocale::c().toDouble(text) * (inches ? 25.4 : 1);
    // The small allowance lets a value right at the limit pass when the conversion from inches
    // rounds a little above 25.4.
    if (std::abs(value) > MaxCorrectionMm + 1e-9) {
        return false;
    }
    *mm = value;
    return true;
}

QString CorrectionText(double mm, bool inches) {
    // 10 mm is 0.3937 inches and shows as "0.394".
    const double value = inches ? std::round(mm / 25.4 * 1000) / 1000 : std::round(mm * 100) / 100;
    return DecimalText(value);
}

} // namespace zuk
