#pragma once

#include "engine/Layout.h"

#include <QLineF>
#include <QMargins>
#include <QSize>
#include <functional>

class QPainter;

namespace zuk::engine {

// Where pages go on a sheet of paper: the sheet's size and the job's margins, in twips. The
// content box starts at the left and top margins; nothing is drawn past the right and bottom
// margins.
struct Sheet {
    QSize size{12240, 15840}; // Letter
    QMargins margins;         // left, top, right, bottom
    // Marks outside the content box, such as crop marks, in the content box's twips; drawn
    // unclipped, as thin lines.
    std::vector<QLineF> marks;
    QRectF ContentArea() const;
};

// Whether a content box placed at the sheet's left and top margins ends inside its right and
// bottom margins; when not, `why` says by how much and what to do.
bool FitsSheet(const QSize& content, const Sheet& sheet, const QString& paperName, QString* why);

// Where the template's planner page lies on the sheet, in twips from the sheet's top left: placed
// by its content box, which the margins put on the sheet, as a left-side or right-side page. An
// empty rectangle for a template without a planner page.
QRect PlannerPageRect(const Template& t, const Sheet& sheet, bool rightSide);
// Whether the planner page lies wholly on the sheet; when not, `why` says by how much and what
// to do. True for a template without a planner page.
bool PlannerPageFits(const Template& t, const Sheet& sheet, bool rightSide,
                     const QString& paperName, QString* why);

// The crop marks of a planner page on the sheet, in content-box twips: short lines outside its
// corners in line with each edge that is cut, that is, each edge not on the sheet's own edge,
// wherever there is room for them on the sheet.
std::vector<QLineF> CropMarks(const QRect& page, const Sheet& sheet);
inline constexpr int CropMarkLength = 360; // a quarter inch
inline constexpr int CropMarkGap = 120;    // from the corner
inline constexpr int CropMarkPen = 5;

// Draws one page with the painter's unit being one twip, at the content box's origin, clipped
// to `clip` (the content box as the page sees it). Marks that lie wholly outside `visible` are
// left out; an empty `visible` draws them all.
void PaintPage(QPainter& painter, const Page& page, const QRectF& clip,
               const QRectF& visible = QRectF());

// Draws one page onto a sheet of a device of `dpi` dots per inch, at the painter's origin.
// `visible`, in the painter's device units, leaves out the marks wholly outside it.
void PaintSheet(QPainter& painter, qreal dpi, const Sheet& sheet, const Page& page,
                const QRectF& visible = QRectF());

// Draws pages onto sheets of a device of `dpi` dots per inch; `newSheet` is called between
// sheets and returns false to stop.
void PaintSheets(QPainter& painter, qreal dpi, const Sheet& sheet, const std::vector<Page>& pages,
                 const std::function<bool()>& newSheet);

} // namespace zuk::engine
