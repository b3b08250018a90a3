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

// What the sheet view draws over a planner page, in twips from the sheet's top left: where the
// page lies and is cut, where the binder holes go and where its crop marks go, printed or not.
struct SheetGuides {
    QRect plannerPage; // empty for a report without a planner page (labels)
    bool rightSide = false;
    std::vector<QRectF> holes;
    std::vector<QLineF> cropMarks;
};
// The guides of the template's planner page on the sheet, as a left-side or right-side page.
SheetGuides GuidesFor(const Template& t, const Sheet& sheet, bool rightSide);

// A page placed on one side of a sheet: which of the pages it is, the margins and marks it is
// drawn with, its guides, and the name that a warning about it gives.
struct Placement {
    int page = 0;
    Sheet sheet;
    SheetGuides guides;
    QString name;
};
// One side of a sheet of paper: the pages drawn on it together, each at its own place.
struct SheetSide {
    std::vector<Placement> placements;
};

// How far the page's marks, drawn as PaintSheet draws them, reach into a border of the sheet
// that the printer cannot print: for each edge (left, top, right, bottom) the depth in twips,
// 0 where they keep clear of it.
QMargins LostToBorder(const Page& page, const Sheet& sheet, const QMargins& border);

// Draws one page with the painter's unit being one twip, at the content box's origin, clipped
// to `clip` (the content box as the page sees it). Marks that lie wholly outside `visible` are
// left out; an empty `visible` draws them all.
void PaintPage(QPainter& painter, const Page& page, const QRectF& clip,
               const QRectF& visible = QRectF());

// Draws one page onto a sheet of a device of `dpi` dots per inch, at the painter's origin.
// `visible`, in the painter's device units, leaves out the marks wholly outside it.
void PaintSheet(QPainter& painter, qreal dpi, const Sheet& sheet, const Page& page,
                const QRectF& visible = QRectF());

// Draws every page of a side onto a sheet of a device of `dpi` dots per inch, at the painter's
// origin.
void PaintSide(QPainter& painter, qreal dpi, const SheetSide& side, const std::vector<Page>& pages,
               const QRectF& visible = QRectF());

// Draws pages onto sheets of a device of `dpi` dots per inch; `newSheet` is called between
// sheets and returns false to stop.
void PaintSheets(QPainter& painter, qreal dpi, const Sheet& sheet, const std::vector<Page>& pages,
                 const std::function<bool()>& newSheet);

} // namespace zuk::engine
