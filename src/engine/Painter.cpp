/*
 * Places report pages on sheets of paper and paints them, in twips (1440 to the inch), and works
 * out beforehand whether they fit and what a printer's border would cut off. Sheet coordinates
 * start at the paper's corner; a page's items and the marks kept with a sheet start at the corner
 * of the content box, inside the left and top margins. The fit checks and guides work in sheet
 * coordinates. Painting goes from a run of sheets, or a side with placements, to one sheet, which
 * sets scale, origin and clip, and from there to the page's items.
 */
#include "engine/Painter.h"

#include "app/Translations.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

namespace zuk::engine {

namespace {

// The parts, each a whole phrase, joined by "and": "a and b and c".
QString JoinedWithAnd(const QStringList& parts) {
    // An empty list gives an empty string here, where parts[0] would be out of range.
    QString joined = parts.value(0);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // The two-argument arg() fills both places in one pass, so a percent sign inside a part is
        // not taken for a place marker.
        joined = QCoreApplication::translate("Painter", "%1 and %2").arg(joined, parts[i]);
    }
    return joined;
}

// A length in twips as inches, written as the language of the texts writes numbers.
QString Inches(int twips) {
    // 720 twips become "0.50", or "0,50" in a language with a decimal comma.
    return TextLocale().toString(twips / 1440.0, 'f', 2);
}

} // namespace

// Margins that together exceed the sheet give a width or height of 0, not a negative one.
QRectF Sheet::ContentArea() const {
    return QRectF(margins.left(), margins.top(),
                  qMax(0, size.width() - margins.left() - margins.right()),
                  qMax(0, size.height() - margins.top() - margins.bottom()));
}

// Measures from the raw margins and not from ContentArea(), whose size stops at 0 and would hide
// part of an overrun. On a sheet 12240 wide with side margins of 1440, content 11440 wide ends at
// 12880 against a limit of 10800, so it is 2080 twips, or 1.44 inches, past. Content that ends
// exactly on the margin fits. `why` may be null and is written only on failure.
bool FitsSheet(const QSize& content, const Sheet& sheet, const QString& paperName, QString* why) {
    const QMargins& m = sheet.margins;
    const int pastRight = m.left() + content.width() - (sheet.size.width() - m.right());
    const int pastBottom = m.top() + content.height() - (sheet.size.height() - m.bottom());
    if (pastRight <= 0 && pastBottom <= 0) {
        return true;
    }
    if (why) {
        QStringList over;
        if (pastRight > 0) {
            over << QCoreApplication::translate("Painter", "%1 inches past the right margin")
                        .arg(Inches(pastRight));
        }
        if (pastBottom > 0) {
            over << QCoreApplication::translate("Painter", "%1 inches past the bottom margin")
                        .arg(Inches(pastBottom));
        }
        *why = QCoreApplication::translate(
                   "Painter",
                   "The report's page (%1 by %2 inches) does not fit on %3 paper at the margins "
                   "left %4, right %5, top %6 and bottom %7 twips: it would run %8. Nothing was "
                   "printed. Make the margins smaller or print on larger paper.")
                   .arg(Inches(content.width()), Inches(content.height()), paperName,
                        QString::number(m.left()), QString::number(m.right()),
                        QString::number(m.top()), QString::number(m.bottom()), JoinedWithAnd(over));
    }
    return false;
}

// Works back from the content, which stays at the sheet's margins, to where the planner page
// around it must lie, in sheet coordinates. On a right side the horizontal offset is mirrored: for
// a page 8000 wide with content 6000 wide at offset 1200, the offset becomes 8000 - 6000 - 1200 =
// 800. With a left margin of 1440 the page then starts at 640, against 240 on a left side. The
// result may start at a negative coordinate; it is empty when the template has no planner page.
QRect PlannerPageRect(const Template& t, const Sheet& sheet, bool rightSide) {
    if (!t.page) {
        return QRect();
    }
    const PlannerPage& page = *t.page;
    const int offsetX = rightSide ? page.size.width() - t.content.width() - page.contentOffset.x()
                                  : page.contentOffset.x();
    return QRect(
        QPoint(sheet.margins.left() - offsetX, sheet.margins.top() - page.contentOffset.y()),
        page.size);
}

bool PlannerPageFits(const Template& t, const Sheet& sheet, bool rightSide,
                     const QString& paperName, QString* why) {
    const QRect page = PlannerPageRect(t, sheet, rightSide);
    // Without a planner page there is nothing that could run off the sheet.
    if (page.isEmpty()) {
        return true;
    }
    const int pastLeft = -page.left();
    const int pastTop = -page.top();
    // QRect::right() is left + width - 1, so the edge is computed from the width to avoid being
    // one twip short.
    const int pastRight = page.left() + page.width() - sheet.size.width();
    const int pastBottom = page.top() + page.height() - sheet.size.height();
    if (pastLeft <= 0 && pastTop <= 0 && pastRight <= 0 && pastBottom <= 0) {
        return true;
    }
    if (why) {
        const QString size = QCoreApplication::translate("Painter", "%1 by %2 inches")
                                 .arg(Inches(page.width()), Inches(page.height()));
        // No margin can make a page fit that is larger than the paper, so this case has its own
        // text and returns before the margins are blamed. Past this point the page is no wider or
        // taller than the sheet, so it can overrun at most one of left and right and one of top
        // and bottom.
        if (page.width() > sheet.size.width() || page.height() > sheet.size.height()) {
            *why =
                QCoreApplication::translate(
                    "Painter",
                    "The planner page (%1) is larger than %2 paper (%3 by %4 inches). Nothing was "
                    "printed. Choose larger paper in Printer Setup, or a smaller planner size.")
                    .arg(size, paperName, Inches(sheet.size.width()), Inches(sheet.size.height()));
            return false;
        }
        QStringList over;
        if (pastLeft > 0) {
            over << QCoreApplication::translate("Painter", "%1 inches past its left edge")
                        .arg(Inches(pastLeft));
        }
        if (pastRight > 0) {
            over << QCoreApplication::translate("Painter", "%1 inches past its right edge")
                        .arg(Inches(pastRight));
        }
        if (pastTop > 0) {
            over << QCoreApplication::translate("Painter", "%1 inches past its top edge")
                        .arg(Inches(pastTop));
        }
        if (pastBottom > 0) {
            over << QCoreApplication::translate("Painter", "%1 inches past its bottom edge")
                        .arg(Inches(pastBottom));
        }
        // When the page overruns both ways, the left margin is the one named, while the list of
        // overruns still gives both.
        const bool horizontal = pastLeft > 0 || pastRight > 0;
        // One whole text for each side and each margin to change.
        static const char* const texts[2][2] = {
            {QT_TRANSLATE_NOOP("Painter",
                               "The planner page (%1) does not fit on the %2 sheet as the left "
                               "side's margins place it: it would run %3. Nothing was printed. "
                               "Change the left side's top margin on the Page Settings tab, or "
                               "print on other paper."),
             QT_TRANSLATE_NOOP("Painter",
                               "The planner page (%1) does not fit on the %2 sheet as the left "
                               "side's margins place it: it would run %3. Nothing was printed. "
                               "Change the left side's left margin on the Page Settings tab, or "
                               "print on other paper.")},
            {QT_TRANSLATE_NOOP("Painter",
                               "The planner page (%1) does not fit on the %2 sheet as the right "
                               "side's margins place it: it would run %3. Nothing was printed. "
                               "Change the right side's top margin on the Page Settings tab, or "
                               "print on other paper."),
             QT_TRANSLATE_NOOP("Painter",
                               "The planner page (%1) does not fit on the %2 sheet as the right "
                               "side's margins place it: it would run %3. Nothing was printed. "
                               "Change the right side's left margin on the Page Settings tab, or "
                               "print on other paper.")}};
        *why = QCoreApplication::translate("Painter", texts[rightSide ? 1 : 0][horizontal ? 1 : 0])
                   .arg(size, paperName, JoinedWithAnd(over));
    }
    return false;
}

// Takes the page in sheet coordinates and returns the marks relative to the content box, the
// origin PaintSheet draws them from. An empty page gives no marks.
std::vector<QLineF> CropMarks(const QRect& page, const Sheet& sheet) {
    std::vector<QLineF> marks;
    if (page.isEmpty()) {
        return marks;
    }
    const qreal left = page.left();
    const qreal top = page.top();
    const qreal right = page.left() + page.width();
    const qreal bottom = page.top() + page.height();
    const qreal w = sheet.size.width();
    const qreal h = sheet.size.height();
    const qreal near = CropMarkGap;
    const qreal far = CropMarkGap + CropMarkLength;
    // A cut along x: marks above and below the page, where the sheet has room.
    auto vertical = [&](qreal x) {
        // A mark is drawn whole or not at all: it is left out when its far end would fall off the
        // sheet.
        if (top - far >= 0) {
            marks.emplace_back(x, top - far, x, top - near);
        }
        if (bottom + far <= h) {
            marks.emplace_back(x, bottom + near, x, bottom + far);
        }
    };
    // A cut along y: marks left and right of the page.
    auto horizontal = [&](qreal y) {
        if (left - far >= 0) {
            marks.emplace_back(left - far, y, left - near, y);
        }
        if (right + far <= w) {
            marks.emplace_back(right + near, y, right + far, y);
        }
    };
    // A page edge that lies on or beyond the paper's edge needs no cut, so it gets no marks.
    if (left > 0) {
        vertical(left);
    }
    if (right < w) {
        vertical(right);
    }
    if (top > 0) {
        horizontal(top);
    }
    if (bottom < h) {
        horizontal(bottom);
    }
    const QPointF origin(sheet.margins.left(), sheet.margins.top());
    for (QLineF& mark : marks) {
        mark.translate(-origin);
    }
    return marks;
}

namespace {

// What a mark may cover: a text stays inside its box, a line or a box spreads by half its pen.
QRectF Bounds(const DrawItem& item) {
    switch (item.kind) {
    case DrawItem::Kind::Text:
        return item.rect;
    case DrawItem::Kind::Line: {
        // The outset of at least 1 also gives a horizontal or vertical line a box with an area;
        // with a height or width of 0, intersects() would be false and the line would be skipped
        // in painting.
        const qreal half = qMax<qreal>(1, item.pen / 2.0); // a pen of 0 is one dot wide
        return QRectF(item.line.p1(), item.line.p2())
            .normalized()
            .adjusted(-half, -half, half, half);
    }
    case DrawItem::Kind::Box: {
        const qreal half = qMax<qreal>(1, item.pen / 2.0);
        return item.rect.normalized().adjusted(-half, -half, half, half);
    }
    }
    return item.rect;
}

// Where a text's letters may go: a one-line text only as far as its advance reaches from the
// side it is aligned to, a wrapped text anywhere in its box.
QRectF InkBounds(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Text || (item.flags & Qt::TextWordWrap)) {
        return Bounds(item);
    }
    // The letters are measured in the font PaintPage draws with, and the result is capped at the
    // box because the drawing is clipped there. A text 500 wide, aligned right in a box from 0 to
    // 2000, gives ink from 1500 to 2000.
    const QFontMetricsF metrics(TwipFont(item.font));
    const qreal width = qMin(item.rect.width(), metrics.horizontalAdvance(item.text));
    const qreal height = qMin(item.rect.height(), metrics.height());
    QRectF ink(item.rect.topLeft(), QSizeF(width, height));
    if (item.flags & Qt::AlignRight) {
        ink.moveRight(item.rect.right());
    } else if (item.flags & Qt::AlignHCenter) {
        ink.moveLeft(item.rect.center().x() - width / 2);
    }
    if (item.flags & Qt::AlignBottom) {
        ink.moveBottom(item.rect.bottom());
    } else if (item.flags & Qt::AlignVCenter) {
        ink.moveTop(item.rect.center().y() - height / 2);
    }
    return ink;
}

bool SameFont(const FontSpec& a, const FontSpec& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.family == b.family;
}

} // namespace

// Gives the planner page, its holes and its crop marks in sheet coordinates. The side is recorded
// even when there is no planner page.
SheetGuides GuidesFor(const Template& t, const Sheet& sheet, bool rightSide) {
    SheetGuides guides;
    guides.plannerPage = PlannerPageRect(t, sheet, rightSide);
    guides.rightSide = rightSide;
    if (guides.plannerPage.isEmpty()) {
        return guides;
    }
    // PlannerPageRect is empty whenever t.page is unset, so the return above guards this
    // dereference.
    const PlannerPage& page = *t.page;
    const qreal diameter = page.holeDiameter;
    for (const QPoint& centre : page.holes) {
        // Holes are mirrored on a right side: a centre 400 from the left of a page 8000 wide lands
        // at 7600.
        const qreal x = rightSide ? guides.plannerPage.left() + page.size.width() - centre.x()
                                  : guides.plannerPage.left() + centre.x();
        const qreal y = guides.plannerPage.top() + centre.y();
        guides.holes.emplace_back(x - diameter / 2, y - diameter / 2, diameter, diameter);
    }
    const QPointF origin(sheet.margins.left(), sheet.margins.top());
    // CropMarks returns positions relative to the content box; adding the margins back puts them
    // on the sheet like the other guides.
    for (QLineF mark : CropMarks(guides.plannerPage, sheet)) {
        mark.translate(origin);
        guides.cropMarks.push_back(mark);
    }
    return guides;
}

// Returns, for each edge, the furthest that anything drawn reaches into the printer's border, in
// twips; 0 where nothing is lost.
QMargins LostToBorder(const Page& page, const Sheet& sheet, const QMargins& border) {
    const QRectF area = sheet.ContentArea();
    const QRectF printable(border.left(), border.top(),
                           sheet.size.width() - border.left() - border.right(),
                           sheet.size.height() - border.top() - border.bottom());
    QMargins lost;
    auto account = [&](const QRectF& drawn) {
        if (drawn.isEmpty() || printable.contains(drawn)) {
            return;
        }
        // Rounding up counts a part of a twip as lost: with a border of 360 and a mark starting at
        // 300.5, the loss is 60. Negative differences fall away because `lost` starts at 0.
        lost.setLeft(qMax(lost.left(), qCeil(printable.left() - drawn.left())));
        lost.setTop(qMax(lost.top(), qCeil(printable.top() - drawn.top())));
        lost.setRight(qMax(lost.right(), qCeil(drawn.right() - printable.right())));
        lost.setBottom(qMax(lost.bottom(), qCeil(drawn.bottom() - printable.bottom())));
    };
    // Marks are cut to the content box as they are drawn; only a mark whose box reaches the
    // border is measured closer.
    for (const DrawItem& item : page.items) {
        // Items move from content to sheet coordinates before they are compared with the border.
        // The plain box is tried first, so fonts are measured only for texts near the border.
        const QRectF box = Bounds(item).translated(area.topLeft()).intersected(area);
        if (!box.isEmpty() && !printable.contains(box)) {
            account(InkBounds(item).translated(area.topLeft()).intersected(area));
        }
    }
    const qreal half = CropMarkPen / 2.0;
    // Crop marks are not cut to the content box, since they are painted with clipping off.
    for (const QLineF& mark : sheet.marks) {
        account(QRectF(mark.p1(), mark.p2())
                    .normalized()
                    .adjusted(-half, -half, half, half)
                    .translated(area.topLeft()));
    }
    return lost;
}

// Every text is clipped to its box within the content box; lines and boxes to the content box
// alone. The clip, font and pen are set only when they change, so a PDF page does not repeat
// the graphics state for every mark.
void PaintPage(QPainter& painter, const Page& page, const QRectF& clip, const QRectF& visible) {
    const QPen textPen(Qt::black);
    bool clipIsContent = true;
    const FontSpec* font = nullptr;
    for (const DrawItem& item : page.items) {
        if (!visible.isEmpty() && !visible.intersects(Bounds(item))) {
            continue;
        }
        if (item.kind == DrawItem::Kind::Text) {
            const QRectF box = item.rect.intersected(clip);
            if (box.isEmpty()) {
                continue; // nothing of it would show
            }
            // Only a text marked `inside` whose box lies wholly in the content box can share the
            // content clip; any other text gets a clip of its own.
            if (!item.inside || box != item.rect) {
                painter.setClipRect(box, Qt::ReplaceClip);
                clipIsContent = false;
            } else if (!clipIsContent) {
                painter.setClipRect(clip, Qt::ReplaceClip);
                clipIsContent = true;
            }
            if (!font || !SameFont(*font, item.font)) {
                painter.setFont(TwipFont(item.font));
                // The pointer refers into page.items, so the page must stay unchanged while it is
                // painted.
                font = &item.font;
            }
            painter.setPen(textPen);
            painter.drawText(item.rect, item.flags, item.text);
            continue;
        }
        if (!clipIsContent) {
            painter.setClipRect(clip, Qt::ReplaceClip);
            clipIsContent = true;
        }
        switch (item.kind) {
        case DrawItem::Kind::Text: // drawn above
            break;
        case DrawItem::Kind::Line: {
            QPen pen(Qt::black, item.pen);
            // A flat cap ends the line exactly at its end points; Qt's default square cap would
            // lengthen it by half the pen at each end.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(item.line);
            break;
        }
        case DrawItem::Kind::Box: {
            QPen pen(Qt::black, item.pen);
            pen.setJoinStyle(Qt::MiterJoin);
            // A pen of 0 means no outline for a box, whereas a line with a pen of 0 is still
            // drawn, one dot wide.
            painter.setPen(item.pen > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(item.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        }
    }
}

void PaintSheet(QPainter& painter, qreal dpi, const Sheet& sheet, const Page& page,
                const QRectF& visible) {
    const QRectF area = sheet.ContentArea();
    const QRectF clip(QPointF(0, 0), area.size());
    painter.save();
    // The scale comes before the translation, so the margins are given in twips as well. At 96
    // dpi, 1440 twips become 96 dots; at 1440 dpi the scale is 1.
    painter.scale(dpi / 1440.0, dpi / 1440.0);
    painter.translate(area.topLeft());
    painter.setClipRect(clip);
    // Two device dots of room for smoothed edges.
    const QRectF shown =
        visible.isEmpty() ? QRectF()
                          : painter.transform().inverted().mapRect(visible.adjusted(-2, -2, 2, 2));
    PaintPage(painter, page, clip, shown);
    if (!sheet.marks.empty()) {
        // The marks lie outside the content box, so its clip would hide them. restore() below
        // brings back the caller's clip and transform.
        painter.setClipping(false);
        QPen pen(Qt::black, CropMarkPen);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (const QLineF& mark : sheet.marks) {
            painter.drawLine(mark);
        }
    }
    painter.restore();
}

void PaintSide(QPainter& painter, qreal dpi, const SheetSide& side, const std::vector<Page>& pages,
               const QRectF& visible) {
    for (const Placement& placement : side.placements) {
        // A placement whose page number is negative or past the end leaves its place blank. The
        // sign is tested first because the cast would turn a negative number into a huge one.
        if (placement.page >= 0 && size_t(placement.page) < pages.size()) {
            PaintSheet(painter, dpi, placement.sheet, pages[size_t(placement.page)], visible);
        }
    }
}

// newSheet is called between pages and not before the first: three pages make two calls. When it
// returns false the remaining pages are not painted; without a callback all pages are painted onto
// the same sheet.
void PaintSheets(QPainter& painter, qreal dpi, const Sheet& sheet, const std::vector<Page>& pages,
                 const std::function<bool()>& newSheet) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && newSheet && !newSheet()) {
            return;
        }
        PaintSheet(painter, dpi, sheet, pages[i]);
    }
}

} // namespace zuk::engine
