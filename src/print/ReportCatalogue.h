#pragma once

#include <QString>
#include <functional>

namespace zuk {

// The report name for the screen's choices, e.g. "cladrpl2.rpt"; empty for Calendar, which
// has no template. plannerSize: 0 Large, 1 Classic, 2 Compact, 3 Mini.
QString ComposeReportName(int reportType, int plannerSize, const QString& printTable,
                          const QString& sideLetter, bool bothLines);
// The template file of a report name ("zuksrc06.dll"), or empty when the catalogue has none.
QString CatalogueFile(const QString& reportName);
// The two halves of the Large planner page: the left half's template, and the right half's
// that is printed after it.
inline const QString LargePlannerLeft = QStringLiteral("zuksrc30.dll");
inline const QString LargePlannerRight = QStringLiteral("zuksrc31.dll");
// The preview window's title of a report type; empty for Calendar.
QString ReportTitleOf(int reportType);

// The side letter of a single page: "l" for Classic on the left side; for Mini addresses,
// birthdays and notes "l"/"r" by side when trim lines are wanted (asked through
// `wantTrimLines`, only then); nothing otherwise.
QString SingleSideLetter(int reportType, int plannerSize, bool leftSide,
                         const std::function<bool()>& wantTrimLines);
// The side letter of a batch pass.
QString BatchSideLetter(bool withSideLetter, bool leftPage, int plannerSize);

} // namespace zuk
