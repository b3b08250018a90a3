#include "engine/Painter.h"

#include <QPainter>

namespace zuk::engine {

QRectF Sheet::ContentArea() const {
    return QRectF(margins.left(), margins.top(),
                  qMax(0, size.width() - margins.left() - margins.right()),
                  qMax(0, size.height() - margins.top() - margins.bottom()));
}

bool FitsSheet(const QSize& content, const Sheet& sheet, const QString& paperName, QString* why) {
    const QMargins& m = sheet.margins;
    const int pastRight = m.left() + content.width() - (sheet.size.width() - m.right());
    const int pastBottom = m.top() + content.height() - (sheet.size.height() - m.bottom());
    if (pastRight <= 0 && pastBottom <= 0) {
        return true;
    }
    if (why) {
        auto inches = [](int twips) { return QString::number(twips / 1440.0, 'f', 2); };
        QStringList over;
        if (pastRight > 0) {
            over << QStringLiteral("%1 inches past the right margin").arg(inches(pastRight));
        }
        if (pastBottom > 0) {
            over << QStringLiteral("%1 inches past the bottom margin").arg(inches(pastBottom));
        }
        *why = QStringLiteral("The report's page (%1 by %2 inches) does not fit on %3 paper "
                              "at the margins left %4, right %5, top %6 and bottom %7 twips: it "
                              "would run %8. Nothing was printed. Make the margins smaller or "
                              "print on larger paper.")
                   .arg(inches(content.width()), inches(content.height()), paperName)
                   .arg(m.left())
                   .arg(m.right())
                   .arg(m.top())
                   .arg(m.bottom())
                   .arg(over.join(QStringLiteral(" and ")));
    }
    return false;
}

namespace {

// What a mark may cover: a text stays inside its box, a line or a box spreads by half its pen.
QRectF Bounds(const DrawItem& item) {
    switch (item.kind) {
    case DrawItem::Kind::Text:
        return item.rect;
    case DrawItem::Kind::Line: {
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

bool SameFont(const FontSpec& a, const FontSpec& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic &&
           a.family == b.family;
}

} // namespace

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
            painter.setClipRect(box, Qt::ReplaceClip);
            clipIsContent = false;
            if (!font || !SameFont(*font, item.font)) {
                painter.setFont(TwipFont(item.font));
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
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(item.line);
            break;
        }
        case DrawItem::Kind::Box: {
            QPen pen(Qt::black, item.pen);
            pen.setJoinStyle(Qt::MiterJoin);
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
    painter.scale(dpi / 1440.0, dpi / 1440.0);
    painter.translate(area.topLeft());
    painter.setClipRect(clip);
    // Two device dots of room for smoothed edges.
    const QRectF shown =
        visible.isEmpty() ? QRectF()
                          : painter.transform().inverted().mapRect(visible.adjusted(-2, -2, 2, 2));
    PaintPage(painter, page, clip, shown);
    painter.restore();
}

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
