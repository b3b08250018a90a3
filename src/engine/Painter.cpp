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

void PaintPage(QPainter& painter, const Page& page) {
    for (const DrawItem& item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Text:
            painter.save();
            painter.setClipRect(item.rect, Qt::IntersectClip);
            painter.setFont(TwipFont(item.font));
            painter.setPen(Qt::black);
            painter.drawText(item.rect, item.flags, item.text);
            painter.restore();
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

void PaintSheets(QPainter& painter, qreal dpi, const Sheet& sheet, const std::vector<Page>& pages,
                 const std::function<bool()>& newSheet) {
    const QRectF area = sheet.ContentArea();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && newSheet && !newSheet()) {
            return;
        }
        painter.save();
        painter.scale(dpi / 1440.0, dpi / 1440.0);
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        PaintPage(painter, pages[i]);
        painter.restore();
    }
}

} // namespace zuk::engine
