#include "engine/Layout.h"

#include "engine/TextWrap.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <array>
#include <memory>
#include <unordered_map>

namespace zuk::engine {

namespace {

// The row keys of an item's fields, in lower case as the rows hold them.
struct ItemKeys {
    QStringList fields;
    QStringList when;
};

QStringList LowerCase(const QStringList& names) {
    QStringList lower;
    lower.reserve(names.size());
    for (const QString& name : names) {
        lower.append(name.toLower());
    }
    return lower;
}

QString FieldText(const Item& item, const QStringList& keys, const Row& row) {
    QStringList parts;
    for (const QString& key : keys) {
        const QVariant v = row.value(key);
        const QString text = v.isNull() ? QString() : v.toString();
        if (!text.trimmed().isEmpty()) {
            parts.append(text);
        }
    }
    QString value = parts.join(item.separator);
    if (item.heading && !value.isEmpty()) {
        value = QCoreApplication::translate("ReportTemplate", value.toUtf8().constData());
    }
    if (item.upper) {
        value = value.toUpper();
    }
    if (value.isEmpty() && item.hideEmpty) {
        return {};
    }
    return item.text + value;
}

bool AnyValue(const QStringList& keys, const Row& row) {
    for (const QString& key : keys) {
        const QVariant v = row.value(key);
        if (!v.isNull() && !v.toString().isEmpty()) {
            return true;
        }
    }
    return false;
}

// The advances of the characters from Basic Latin to Latin Extended-B in a font, each measured
// when first needed, kept for the whole run.
constexpr int SimpleCharacters = 0x0250;
using Advances = std::array<float, SimpleCharacters>;

std::shared_ptr<Advances> AdvancesOf(const FontSpec& spec) {
    static QHash<QString, std::shared_ptr<Advances>> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(spec.family)
                            .arg(spec.pointSize)
                            .arg(int(spec.bold))
                            .arg(int(spec.italic));
    std::shared_ptr<Advances>& advances = cache[key];
    if (!advances) {
        advances = std::make_shared<Advances>();
        advances->fill(-1);
    }
    return advances;
}

// An upper bound of the width of a one-line text: the sum of its characters' advances. -1 for
// a text with characters whose shaping may join or move them (beyond Latin, marks, controls);
// only kerning and ligatures, which narrow a text, are left out of the sum.
qreal CharacterSumWidth(Advances& advances, const QFontMetricsF& metrics, const QString& text) {
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= SimpleCharacters || (u >= 0x7f && u < 0xa0)) {
            return -1;
        }
        float& advance = advances[u];
        if (advance < 0) {
            advance = float(metrics.horizontalAdvance(c));
        }
        width += advance;
    }
    return width;
}

// The lines a growing field's text breaks into at its width, line breaks kept.
struct Wrapped {
    QStringList lines;
    qreal lineHeight = 0;
};

Wrapped WrapText(const Item& item, const QString& text, const QFont& font,
                 const QFontMetricsF& metrics) {
    Wrapped w;
    w.lineHeight = metrics.lineSpacing();
    QString flat = text;
    flat.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    flat.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(WrapModeFor(flat));
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(item.rect.width());
        QString piece = flat.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back() == ' ')) {
            piece.chop(1);
        }
        w.lines.append(piece);
    }
    layout.endLayout();
    return w;
}

// How far through each growing field of a band a row has been placed.
struct Growth {
    std::vector<Wrapped> wrapped; // by item index; empty for items that do not grow
    std::vector<int> next;        // the first line not yet placed
};

class PageBuilder {
public:
    explicit PageBuilder(const Template& t) : t_(t) {}

    std::vector<Page> pages;

    // An item's row keys, worked out once for the whole layout.
    const ItemKeys& Keys(const Item& item) {
        auto it = keys_.find(&item);
        if (it == keys_.end()) {
            it = keys_.emplace(&item, ItemKeys{LowerCase(item.fields), LowerCase(item.when)}).first;
        }
        return it->second;
    }

    // The font of a spec and its metrics, made once for the whole layout.
    struct Font {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
        std::shared_ptr<Advances> advances;
    };
    const Font& FontOf(const FontSpec& spec) {
        for (const auto& f : fonts_) {
            if (f->spec.pointSize == spec.pointSize && f->spec.bold == spec.bold &&
                f->spec.italic == spec.italic && f->spec.family == spec.family) {
                return *f;
            }
        }
        const QFont font = TwipFont(spec);
        fonts_.push_back(
            std::make_unique<Font>(Font{spec, font, QFontMetricsF(font), AdvancesOf(spec)}));
        return *fonts_.back();
    }

    // One line that never runs past its box: cut with an ellipsis where it would. It lies
    // inside its box when it is narrower by a margin for a slanted last letter and the font's
    // lines fit the box's height.
    void OneLine(const Item& item, const QString& text, const QRectF& rect, DrawItem* d) {
        const Font& font = FontOf(item.font);
        const qreal slant = item.font.italic ? item.font.pointSize * 20 * 0.25 : 0;
        const qreal sum = CharacterSumWidth(*font.advances, font.metrics, text);
        if (sum >= 0 && sum * 1.01 + 1 + slant <= rect.width()) {
            d->text = text;
            d->inside = font.metrics.height() <= rect.height() + 0.5;
            return;
        }
        d->text = font.metrics.elidedText(text, Qt::ElideRight, rect.width());
        d->inside = false;
    }

    // Places a band; growing fields show their lines from `growth->next` up to `upTo`.
    void PlaceBand(const Band& band, const Row& row, QPointF origin, const Growth* growth,
                   const std::vector<int>& upTo, bool continued) {
        Page& page = pages.back();
        for (std::size_t index = 0; index < band.items.size(); ++index) {
            const Item& item = band.items[index];
            if (!item.when.isEmpty() && !AnyValue(Keys(item).when, row)) {
                continue;
            }
            QRectF rect = QRectF(item.rect).translated(origin);
            DrawItem d;
            switch (item.type) {
            case Item::Type::Text:
            case Item::Type::Field: {
                if (item.grow && item.type == Item::Type::Field && growth) {
                    const Wrapped& w = growth->wrapped[index];
                    const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
                    for (int i = growth->next[index]; i < upTo[index]; ++i) {
                        if (w.lines[i].isEmpty()) {
                            continue;
                        }
                        DrawItem line;
                        line.kind = DrawItem::Kind::Text;
                        line.font = item.font;
                        line.flags = int(h | Qt::AlignTop);
                        line.text = w.lines[i];
                        line.rect = QRectF(rect.left(),
                                           rect.top() + (i - growth->next[index]) * w.lineHeight,
                                           rect.width(), w.lineHeight);
                        page.items.push_back(line);
                    }
                    continue;
                }
                d.kind = DrawItem::Kind::Text;
                d.font = item.font;
                d.flags = int(item.align);
                d.rect = rect;
                if (item.type == Item::Type::Text) {
                    if (item.text.isEmpty()) {
                        continue;
                    }
                    // A fixed text comes out the same wherever it is placed.
                    auto fixed = fixedTexts_.find(&item);
                    if (fixed == fixedTexts_.end()) {
                        DrawItem shown;
                        OneLine(item, item.text, rect, &shown);
                        fixed = fixedTexts_.emplace(&item, shown).first;
                    }
                    d.text = fixed->second.text;
                    d.inside = fixed->second.inside;
                    break;
                }
                QString text = FieldText(item, Keys(item).fields, row);
                if (text.isEmpty()) {
                    continue;
                }
                if (continued) {
                    text = QCoreApplication::translate("Layout", "%1 (continued)").arg(text);
                }
                OneLine(item, text, rect, &d);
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

    void PlaceFixedBand(const Band& band, const Row& row, QPointF origin) {
        PlaceBand(band, row, origin, nullptr, {}, false);
    }

    Growth Grow(const Band& band, const Row& row) {
        Growth g;
        g.wrapped.resize(band.items.size());
        g.next.assign(band.items.size(), 0);
        for (std::size_t i = 0; i < band.items.size(); ++i) {
            const Item& item = band.items[i];
            if (item.type == Item::Type::Field && item.grow) {
                const QString text = FieldText(item, Keys(item).fields, row);
                if (!text.isEmpty()) {
                    const Font& font = FontOf(item.font);
                    g.wrapped[i] = WrapText(item, text, font.font, font.metrics);
                }
            }
        }
        return g;
    }

    // The band's growth past its height when its growing fields show `upTo` lines.
    qreal Extra(const Band& band, const Growth& g, const std::vector<int>& upTo) const {
        qreal extra = 0;
        for (std::size_t i = 0; i < band.items.size(); ++i) {
            if (!g.wrapped[i].lines.isEmpty()) {
                extra = qMax(extra, (upTo[i] - g.next[i]) * g.wrapped[i].lineHeight -
                                        band.items[i].rect.height());
            }
        }
        return extra;
    }

    void NewPage(const Row& firstRow) {
        pages.emplace_back();
        PlaceFixedBand(t_.pageHeader, firstRow, QPointF(0, 0));
        PlaceFixedBand(t_.pageFooter, firstRow,
                       QPointF(0, t_.content.height() - t_.pageFooter.height));
        y_ = t_.pageHeader.height;
        rowsOnPage_ = 0;
    }

    qreal Room() const { return t_.content.height() - t_.pageFooter.height - y_; }
    qreal PageRoom() const {
        return t_.content.height() - t_.pageFooter.height - t_.pageHeader.height;
    }

    void AddRow(const Row& row, bool groupStarts) {
        const Band& band = t_.detail;
        const qreal group = groupStarts ? t_.groupHeader.height : 0;
        Growth g = Grow(band, row);
        std::vector<int> all(band.items.size(), 0);
        qreal smallest = 0; // the height of one line of the tallest growing field
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = int(g.wrapped[i].lines.size());
            smallest = qMax(smallest, g.wrapped[i].lineHeight);
        }
        const qreal needed = group + band.height + Extra(band, g, all);
        if (pages.empty()) {
            NewPage(row);
        } else if (rowsOnPage_ > 0 && needed > Room()) {
            // A row taller than a page starts where it is when its heading and two lines fit.
            if (needed <= PageRoom() || Room() < group + band.height + 2 * smallest) {
                NewPage(row);
            }
        }
        if (groupStarts) {
            PlaceFixedBand(t_.groupHeader, row, QPointF(0, y_));
            y_ += group;
        }
        bool continued = false;
        for (;;) {
            // The lines of each growing field that fit in the room left on this page.
            std::vector<int> upTo = all;
            bool rest = false;
            for (std::size_t i = 0; i < all.size(); ++i) {
                const Wrapped& w = g.wrapped[i];
                if (w.lines.isEmpty()) {
                    continue;
                }
                const qreal room = Room() - band.height + band.items[i].rect.height();
                const int fits = qMax(1, int((room + 0.01) / w.lineHeight));
                if (all[i] - g.next[i] > fits) {
                    upTo[i] = g.next[i] + fits;
                    rest = true;
                }
            }
            PlaceBand(band, row, QPointF(0, y_), &g, upTo, continued);
            y_ += band.height + Extra(band, g, upTo);
            ++rowsOnPage_;
            if (!rest) {
                return;
            }
            g.next = upTo;
            NewPage(row);
            continued = true;
        }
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
        PlaceFixedBand(t_.detail, row, origin);
    }

private:
    const Template& t_;
    qreal y_ = 0;
    int rowsOnPage_ = 0;
    std::unordered_map<const Item*, ItemKeys> keys_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::unordered_map<const Item*, DrawItem> fixedTexts_;
};

} // namespace

QFont TwipFont(const FontSpec& spec) {
    QFont font(spec.family);
    font.setPixelSize(qMax(1, qRound(spec.pointSize * 20)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Without shaping where a script does not need it, "ff", "fi" and "fl" are drawn as their
    // letters, not as ligatures: a PDF's text then reads back as stored, and a viewer's search
    // finds the names.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

std::vector<Page> LayOut(const Template& t, const std::vector<Row>& rows) {
    PageBuilder builder(t);
    if (t.table.isEmpty() || rows.empty()) {
        builder.NewPage(Row());
        return std::move(builder.pages);
    }
    QString group;
    const QString groupKey = t.groupField.toLower();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (t.grid) {
            builder.AddCell(rows[i], int(i));
            continue;
        }
        bool starts = false;
        if (!t.groupField.isEmpty()) {
            const QString value = rows[i].value(groupKey).toString();
            starts = i == 0 || value.compare(group, Qt::CaseInsensitive) != 0;
            group = value;
        }
        builder.AddRow(rows[i], starts);
    }
    return std::move(builder.pages);
}

int RowsPerPage(const Template& t) {
    if (t.table.isEmpty() || t.grid || t.detail.height <= 0) {
        return 0;
    }
    for (const Item& item : t.detail.items) {
        if (item.grow) {
            return 0;
        }
    }
    const int room = t.content.height() - t.pageHeader.height - t.pageFooter.height -
                     (t.groupField.isEmpty() ? 0 : t.groupHeader.height);
    return qMax(0, room / t.detail.height);
}

} // namespace zuk::engine
