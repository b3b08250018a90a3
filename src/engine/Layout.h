#pragma once

#include "engine/Template.h"

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QVariant>
#include <vector>

class QFont;

namespace zuk::engine {

// One row of a work table: field values by lower-case field name.
using Row = QHash<QString, QVariant>;

// A positioned mark on a page, in twips from the top left of the content box.
struct DrawItem {
    enum class Kind { Text, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    FontSpec font;
    int flags = 0; // Qt::AlignmentFlag and Qt::TextWordWrap
    qreal pen = 10;
    QColor fill;
    // A text that lies wholly inside its box: it needs no clip of its own.
    bool inside = false;
};

struct Page {
    std::vector<DrawItem> items;
};

// The pages of a template filled with rows. A page holds what fits in the content box: the
// page header and footer, group headers and as many rows (or label cells) as there is room.
std::vector<Page> LayOut(const Template& t, const std::vector<Row>& rows);

// How many rows one page of the template always holds (with one group header); 0 when its
// rows can grow, when it has no rows, or for a label grid.
int RowsPerPage(const Template& t);

// The font of a spec, sized in twips (a point is 20 twips), as layout and painting use it.
QFont TwipFont(const FontSpec& spec);

} // namespace zuk::engine
