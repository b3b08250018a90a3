#pragma once

// The rules of the printing options that need no window: lists, defaults, setting keys, the
// availability of the controls by report type, and the number rules of the margin boxes.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zuk {

// optReportType indexes
enum ReportType {
    Addresses = 0,
    Birthdays = 1,
    PlannerPages = 2,
    LinedPages = 3,
    MiscInformation = 4,
    Labels = 5,
    Calendar = 6,
};
inline constexpr int ReportTypeCount = 7;
inline constexpr int PlannerCount = 4; // Large, Classic, Compact, Mini

inline const QString PrintSettingsSection = QStringLiteral("Print Settings");
inline const QString DefaultsSection = QStringLiteral("Defaults");

// Error numbers of the print rules, as the error box shows them.
namespace PrintError {
inline constexpr int Overflow = 6;
inline constexpr int OutOfRange = 9;
inline constexpr int TypeMismatch = 13;
} // namespace PrintError

// The two lists of cboPrint, in list order.
const QStringList& LetterGroups();
const QStringList& MonthNames();

// Records per page. kind is "Address" or "Birthday"; plannerIndex 0..3, -1 when none is
// selected. 0 for any other kind or no planner size.
qint16 DefaultRecordsPerPage(const QString& kind, int plannerIndex);
// 25 for "Address", 99 for "Birthday"
int MaxRecordsPerPage(const QString& kind);
// The text stays in the box: it reads as a number from 1 to maximum (fractions included).
bool RecordsPerPageAccepted(const QString& text, int maximum);
// "Number of Address Records For 1"
QString RecordsPerPageKey(const QString& kind, int plannerIndex);

// A decimal number as typed: optional sign, digits with at most one '.', at least one digit.
// No blanks, no exponent, the point always '.'.
bool ReadsAsNumber(const QString& text);

// The text times multiplier, rounded to the nearest whole number (halves to the even
// neighbour), computed exactly on the decimal digits.
enum class WholeResult { Ok, NotANumber, Overflow };
WholeResult ToWhole32(const QString& text, int multiplier, qint32* value);

// A stored option index or check-box value: a number that rounds to 0 .. count - 1.
enum class ChoiceResult { Ok, NotANumber, OutOfRange };
ChoiceResult ReadChoice(const QString& text, int count, int* value);

// x rounded to two decimals on its decimal text (half up below 1000; at 1000 and above a
// carry into the thousands digit leaves x as it is; no point among the first 8 characters
// returns x).
double RoundToHundredths(double x);
// Shortest decimal form without exponent: 0.5, 0, 1000.
QString DecimalText(double x);
// A margin shown in inches: "0.1" for a value below 144 other than 0 when tinyAsTenth,
// otherwise the hundredths of value / 1440.
QString MarginInchesText(qint32 twips, bool tinyAsTenth);

// Margin keys: planner prefix + side word + "_" + edge word + "MARGIN".
inline constexpr int EdgeCount = 4;
enum MarginEdge { LeftEdge = 0, RightEdge = 1, TopEdge = 2, BottomEdge = 3 };
const std::array<QString, EdgeCount>& EdgeWords(); // LEFT, RIGHT, TOP, BOTTOM
// "LA_", "CL_", "CM_", "MI_"; "" when no planner size (or an unknown index) is selected.
QString PlannerKeyPrefix(int plannerIndex);
// sideWord "LEFT", "RIGHT" or "LABELS"; label keys take no prefix.
QString MarginKey(const QString& prefix, const QString& sideWord, const QString& edgeWord);

struct FactoryMargin {
    QString key;
    qint32 twips;
};
// The 36 factory margins in the order they are written: per prefix LEFT_ then RIGHT_ keys,
// edges LEFT, RIGHT, TOP, BOTTOM; then the four label keys.
const std::vector<FactoryMargin>& FactoryMargins();
// The factory value of a key; 0 for a key that is not a margin key.
qint32 FactoryMarginOf(const QString& key);

// A printer's correction: how far everything printed for it moves so that it lands on its mark,
// in millimetres to the right and down (left and up below 0), at most an inch either way.
inline constexpr double MaxCorrectionMm = 25.4;
// "Shift Right For <printer>" or "Shift Down For <printer>"; an empty printer, the system's
// default, is "Default Printer".
QString CorrectionKey(bool down, const QString& printer);
// A correction as typed, in inches or millimetres: its millimetres. False for a text that is no
// number, or more than an inch.
bool ReadCorrection(const QString& text, bool inches, double* mm);
// A correction as a box shows it: millimetres to two decimals, inches to three.
QString CorrectionText(double mm, bool inches);

// What a report type or the "Print All Pages" box does to the other controls.
enum class SideRule {
    Unchanged,
    LeftOnly,      // left selected, right unavailable
    RightAvailable // right available, the selection stays
};
struct Availability {
    bool changes = false; // false: nothing below applies
    bool filter = true;   // "Report Filter" frame
    bool batch = true;    // chkBatchReport
    bool list = true;     // cboPrint
    bool bothFields = true;
    SideRule side = SideRule::Unchanged;
};
Availability ReportTypeAvailability(int reportType, bool batchChecked);
// Only changes, list and side apply.
Availability BatchAvailability(bool batchChecked, int reportType);

} // namespace zuk
