#pragma once

#include "engine/Layout.h"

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
    QRectF ContentArea() const;
};

// Whether a content box placed at the sheet's left and top margins ends inside its right and
// bottom margins; when not, `why` says by how much and what to do.
bool FitsSheet(const QSize& content, const Sheet& sheet, const QString& paperName, QString* why);

// Draws one page with the painter's unit being one twip, at the content box's origin.
void PaintPage(QPainter& painter, const Page& page);

// Draws pages onto sheets of a device of `dpi` dots per inch; `newSheet` is called between
// sheets and returns false to stop.
void PaintSheets(QPainter& painter, qreal dpi, const Sheet& sheet, const std::vector<Page>& pages,
                 const std::function<bool()>& newSheet);

} // namespace zuk::engine
