/*
 * Maps the choices of the printing screen to a report template in two steps: ComposeReportName
 * builds a name from the planner size, table, side letter and address lines, and CatalogueFile
 * looks that name up for the numbered file. The side letter has to be settled first, by
 * SingleSideLetter for one page or BatchSideLetter for a batch pass. A combination without a
 * template shows up as an empty string, not as an error, so callers need to test for it.
 */
#include "print/ReportCatalogue.h"

#include "print/PrintRules.h"

#include <QCoreApplication>
#include <QHash>

namespace zuk {

namespace {

// Positions in the order Large, Classic, Compact, Mini. These two sizes are the ones with
// side-lettered templates in the catalogue below.
constexpr int ClassicSize = 1;
constexpr int MiniSize = 3;

} // namespace

QString ComposeReportName(int reportType, int plannerSize, const QString& printTable,
                          const QString& sideLetter, bool bothLines) {
    static const char* const prefixes[] = {"la", "cl", "cm", "mi"};
    // A size outside 0 to 3 leaves the prefix out; planner names then miss the catalogue, while
    // label names do not use it.
    const QString prefix = plannerSize >= 0 && plannerSize < 4
                               ? QString::fromLatin1(prefixes[plannerSize])
                               : QString();
    const QString kind = printTable == QLatin1String("Person")     ? QStringLiteral("p")
                         : printTable == QLatin1String("Business") ? QStringLiteral("b")
                                                                   : QString();
    const QString both = bothLines ? QStringLiteral("2") : QString();
    const QString rpt = QStringLiteral(".rpt");
    // Each type uses just the parts its templates differ by. Labels for "Business" with both lines
    // give "labelsb2.rpt" for any planner size or side, and Planner Pages on Large give
    // "laplnnr.rpt" whatever the side letter is.
    switch (reportType) {
    case Addresses:
        return prefix + QStringLiteral("adr") + kind + sideLetter + both + rpt;
    case Birthdays:
        return prefix + QStringLiteral("bday") + sideLetter + rpt;
    case PlannerPages:
        return prefix + QStringLiteral("plnnr") + rpt;
    case LinedPages:
        return prefix + QStringLiteral("lined") + rpt;
    case MiscInformation:
        return prefix + QStringLiteral("note") + sideLetter + rpt;
    case Labels:
        return QStringLiteral("labels") + kind + both + rpt;
    default:
        return {};
    }
}

QString CatalogueFile(const QString& reportName) {
    // The names must match what ComposeReportName builds, letter for letter, as the lookup is
    // case-sensitive. Number 31 is left out because it is LargePlannerRight, which has no report
    // name of its own and follows number 30.
    static const QHash<QString, int> catalogue{
        {"cladrbl.rpt", 1},  {"cladrbl2.rpt", 2},  {"cladrb.rpt", 3},   {"cladrb2.rpt", 4},
        {"cladrpl.rpt", 5},  {"cladrpl2.rpt", 6},  {"cladrp.rpt", 7},   {"cladrp2.rpt", 8},
        {"clbdayl.rpt", 9},  {"clbday.rpt", 10},   {"cllined.rpt", 11}, {"clnotel.rpt", 12},
        {"clnote.rpt", 13},  {"clplnnr.rpt", 14},  {"cmadrb.rpt", 15},  {"cmadrb2.rpt", 16},
        {"cmadrp.rpt", 17},  {"cmadrp2.rpt", 18},  {"cmbday.rpt", 19},  {"cmlined.rpt", 20},
        {"cmnote.rpt", 21},  {"cmplnnr.rpt", 22},  {"laadrb.rpt", 23},  {"laadrb2.rpt", 24},
        {"laadrp.rpt", 25},  {"laadrp2.rpt", 26},  {"labday.rpt", 27},  {"lalined.rpt", 28},
        {"lanote.rpt", 29},  {"laplnnr.rpt", 30},  {"labelsb.rpt", 32}, {"labelsb2.rpt", 33},
        {"labelsp.rpt", 34}, {"labelsp2.rpt", 35}, {"miadrbl.rpt", 36}, {"miadrbl2.rpt", 37},
        {"miadrbr.rpt", 38}, {"miadrbr2.rpt", 39}, {"miadrb.rpt", 40},  {"miadrb2.rpt", 41},
        {"miadrpl.rpt", 42}, {"miadrpl2.rpt", 43}, {"miadrpr.rpt", 44}, {"miadrpr2.rpt", 45},
        {"miadrp.rpt", 46},  {"miadrp2.rpt", 47},  {"mibdayl.rpt", 48}, {"mibdayr.rpt", 49},
        {"mibday.rpt", 50},  {"milined.rpt", 51},  {"minotel.rpt", 52}, {"minoter.rpt", 53},
        {"minote.rpt", 54},  {"miplnnr.rpt", 55}};
    // 0 can mean "not found" because the numbers start at 1. The number is padded to two digits:
    // "cladrb2.rpt" is 4 and gives "zuksrc04.dll".
    const int number = catalogue.value(reportName, 0);
    return number ? QStringLiteral("zuksrc%1.dll").arg(number, 2, 10, QLatin1Char('0')) : QString();
}

QString ReportTitleOf(int reportType) {
    switch (reportType) {
    case Addresses:
        return QCoreApplication::translate("ReportCatalogue", "Day Planner Address Printout");
    case Birthdays:
        return QCoreApplication::translate("ReportCatalogue", "Birthday Printout");
    case PlannerPages:
        return QCoreApplication::translate("ReportCatalogue", "Planner Page Printout");
    case LinedPages:
        return QCoreApplication::translate("ReportCatalogue", "Lined Page Printout");
    case MiscInformation:
        return QCoreApplication::translate("ReportCatalogue", "Miscellaneous Information Printout");
    case Labels:
        return QCoreApplication::translate("ReportCatalogue", "Labels Printout");
    default:
        return {};
    }
}

QString SingleSideLetter(int reportType, int plannerSize, bool leftSide,
                         const std::function<bool()>& wantTrimLines) {
    // The report type need not be tested: ComposeReportName ignores the letter for planner pages,
    // lined pages and labels. Classic on the right side gets no letter and so uses the plain
    // template, such as "cladrb.rpt".
    if (leftSide && plannerSize == ClassicSize) {
        return QStringLiteral("l");
    }
    if (plannerSize == MiniSize &&
        (reportType == Addresses || reportType == Birthdays || reportType == MiscInformation)) {
        // An empty std::function would throw when called, so it is tested first and counts as "no
        // trim lines".
        if (wantTrimLines && wantTrimLines()) {
            return leftSide ? QStringLiteral("l") : QStringLiteral("r");
        }
    }
    return {};
}

QString BatchSideLetter(bool withSideLetter, bool leftPage, int plannerSize) {
    if (!withSideLetter) {
        return {};
    }
    // Classic has no "r" templates, so "r" is kept to the right pages of Mini. For Large and
    // Compact a letter would make a name that CatalogueFile does not find; withSideLetter must be
    // false there.
    return plannerSize == MiniSize && !leftPage ? QStringLiteral("r") : QStringLiteral("l");
}

} // namespace zuk
