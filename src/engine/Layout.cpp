#include "engine/Layout.h"

#include <QFont>
#include <QFontMetricsF>

namespace zuk::engine {

namespace {

QString FieldText(const Item& item, const Row& row) {
    QStringList parts;
    for (const QString& field : item.fields) {
        const QVariant v = row.value(field.toLower());
        const QString text = v.isNull() ? QString() : v.toString();
        if (!text.isEmpty()) {
            parts.append(text);
        }
    }
    QString value = parts.join(item.separator);
    if (item.upper) {
        value = value.toUpper();
    }
    if (value.isEmpty() && item.hideEmpty) {
        return {};
    }
    return item.text + value;
}

qreal WrappedHeight(const Item& item, const QString& text) {
    const QFontMetricsF metrics(TwipFont(item.font));
    return metrics
        .boundingRect(QRectF(0, 0, item.rect.width(), 1e6), int(item.align) | Qt::TextWordWrap,
                      text)
        .height();
}

class PageBuilder {
public:
    explicit PageBuilder(const Template& t) : t_(t) {}

    std::vector<Page> pages;

    void PlaceBand(const Band& band, const Row& row, QPointF origin, qreal extra) {
        Page& page = pages.back();
        for (const Item& item : band.items) {
            QRectF rect = QRectF(item.rect).translated(origin);
            DrawItem d;
            switch (item.type) {
            case Item::Type::Text:
            case Item::Type::Field: {
                const QString text =
                    item.type == Item::Type::Text ? item.text : FieldText(item, row);
                if (text.isEmpty()) {
                    continue;
                }
                d.kind = DrawItem::Kind::Text;
                d.font = item.font;
                d.flags = int(item.align);
                if (item.grow) {
                    rect.setHeight(rect.height() + extra);
                    d.flags |= Qt::TextWordWrap;
                    d.text = text;
                } else {
                    // One line that never runs past its box.
                    const QFontMetricsF metrics(TwipFont(item.font));
                    d.text = metrics.elidedText(text, Qt::ElideRight, rect.width());
                }
                d.rect = rect;
                break;
            }
            case Item::Type::Line:
                d.kind = DrawItem::Kind::Line;
                d.line = QLineF(rect.topLeft(), rect.bottomRight());
                d.pen = item.penWidth;
                break;
            case Item::Type::Box:
                d.kind = DrawItem::Kind::Box;
                d.rect = rect;
                d.pen = item.penWidth;
                d.fill = item.fill;
                break;
            case Item::Type::Lines:
                for (qreal y = rect.top(); y <= rect.bottom() + 0.5; y += item.step) {
                    DrawItem line;
                    line.kind = DrawItem::Kind::Line;
                    line.line = QLineF(rect.left(), y, rect.right(), y);
                    line.pen = item.penWidth;
                    page.items.push_back(line);
                }
                continue;
            }
            page.items.push_back(d);
        }
    }

    // The band's height for a row, grown to fit its growing fields.
    qreal Extra(const Band& band, const Row& row) const {
        qreal extra = 0;
        for (const Item& item : band.items) {
            if (item.type == Item::Type::Field && item.grow) {
                const QString text = FieldText(item, row);
                if (!text.isEmpty()) {
                    extra = qMax(extra, WrappedHeight(item, text) - item.rect.height());
                }
            }
        }
        return extra;
    }

    void NewPage(const Row& firstRow) {
        pages.emplace_back();
        PlaceBand(t_.pageHeader, firstRow, QPointF(0, 0), 0);
        PlaceBand(t_.pageFooter, firstRow, QPointF(0, t_.content.height() - t_.pageFooter.height),
                  0);
        y_ = t_.pageHeader.height;
        rowsOnPage_ = 0;
    }

    qreal Room() const { return t_.content.height() - t_.pageFooter.height - y_; }

    void AddRow(const Row& row, bool groupStarts) {
        const qreal group = groupStarts ? t_.groupHeader.height : 0;
        qreal extra = Extra(t_.detail, row);
        const qreal needed = group + t_.detail.height + extra;
        if (pages.empty() || (rowsOnPage_ > 0 && needed > Room())) {
            NewPage(row);
        }
        // A row taller than a whole page is cut at the page's end.
        extra = qMax<qreal>(0, qMin(extra, Room() - group - t_.detail.height));
        if (groupStarts) {
            PlaceBand(t_.groupHeader, row, QPointF(0, y_), 0);
            y_ += group;
        }
        PlaceBand(t_.detail, row, QPointF(0, y_), extra);
        y_ += t_.detail.height + extra;
        ++rowsOnPage_;
    }

    void AddCell(const Row& row, int index) {
        const Grid& g = *t_.grid;
        const int perPage = g.columns * g.rows;
        if (index % perPage == 0) {
            NewPage(row);
        }
        const int cell = index % perPage;
        const QPointF origin(cell % g.columns * (g.cellWidth + g.columnGap),
                             t_.pageHeader.height + cell / g.columns * (g.cellHeight + g.rowGap));
        PlaceBand(t_.detail, row, origin, 0);
    }

private:
    const Template& t_;
    qreal y_ = 0;
    int rowsOnPage_ = 0;
};

} // namespace

QFont TwipFont(const FontSpec& spec) {
    QFont font(spec.family);
    font.setPixelSize(qMax(1, qRound(spec.pointSize * 20)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

std::vector<Page> LayOut(const Template& t, const std::vector<Row>& rows) {
    PageBuilder builder(t);
    if (t.table.isEmpty() || rows.empty()) {
        builder.NewPage(Row());
        return std::move(builder.pages);
    }
    QString group;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (t.grid) {
            builder.AddCell(rows[i], int(i));
            continue;
        }
        bool starts = false;
        if (!t.groupField.isEmpty()) {
            const QString value = rows[i].value(t.groupField.toLower()).toString();
            starts = i == 0 || value.compare(group, Qt::CaseInsensitive) != 0;
            group = value;
        }
        builder.AddRow(rows[i], starts);
    }
    return std::move(builder.pages);
}

} // namespace zuk::engine
