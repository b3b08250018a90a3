/*
 * Draws line edit panels and group boxes through QPixmapCache and leaves other elements to the
 * wrapped style. Each override builds a key from the option's look, and DrawCached paints on a
 * miss, then copies the pixmap into place. A hit shows whatever was stored under the key, so a new
 * influence on the picture has to be added to the key as well.
 */
#include "app/CachedStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <functional>

namespace zuk {

namespace {

// Draws through the cache: the picture of one look and size is drawn once at the origin,
// kept, and copied to the rectangle afterwards.
void DrawCached(const QString& key, const QRect& rect, QPainter* painter,
                const std::function<void(QPainter*, const QRect&)>& draw) {
    const qreal ratio = painter->device()->devicePixelRatio();
    // A 200x24 rectangle at ratio 2 adds "-200x24@2" and gets a pixmap of 400x48 device pixels.
    // The arg calls act on this suffix alone, so a percent sign in the key stays as it is.
    const QString fullKey =
        key + QStringLiteral("-%1x%2@%3").arg(rect.width()).arg(rect.height()).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(fullKey, &pixmap)) {
        pixmap = QPixmap(rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's pixels are undefined, and areas the style leaves unpainted must let the
        // background through.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // A new painter starts with defaults, so hints, font and pen are carried over from the
        // real one.
        p.setRenderHints(painter->renderHints());
        p.setFont(painter->font());
        p.setPen(painter->pen());
        draw(&p, QRect(QPoint(0, 0), rect.size()));
        p.end();
        QPixmapCache::insert(fullKey, pixmap);
    }
    painter->drawPixmap(rect.topLeft(), pixmap);
}

// The palette's cache key changes when the palette is modified, so pictures in old colours are not
// found again.
QString LookKey(const QStyleOption& option) {
    return QStringLiteral("%1-%2-%3")
        .arg(uint(option.state))
        .arg(option.palette.cacheKey())
        .arg(uint(option.direction));
}

} // namespace

void CachedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // The tests run in order: a null option makes frame null, so option->rect is read only after
    // that check.
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty() || !painter->device()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QString key = QStringLiteral("zuk-edit-%1-%2-%3-%4")
                            .arg(LookKey(*option))
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(uint(frame->features));
    DrawCached(key, option->rect, painter, [&](QPainter* p, const QRect& at) {
        // The copy moves the rectangle to the pixmap's origin without changing the caller's
        // option.
        QStyleOptionFrame moved(*frame);
        moved.rect = at;
        QProxyStyle::drawPrimitive(element, &moved, p, widget);
    });
}

void CachedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || option->rect.isEmpty() || !painter->device()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The title goes in with the last arg, so a "%1" inside it isn't taken for a placeholder. Font
    // and shortcut underlining are included because they change how the title looks.
    const QString key = QStringLiteral("zuk-group-%1-%2-%3-%4-%5-%6-%7-%8-%9")
                            .arg(LookKey(*option))
                            .arg(uint(box->subControls))
                            .arg(uint(box->activeSubControls))
                            .arg(uint(box->features))
                            .arg(box->lineWidth)
                            .arg(box->midLineWidth)
                            .arg(int(box->textAlignment))
                            .arg(box->textColor.rgba())
                            .arg(painter->font().key() + QLatin1Char('-') +
                                 QString::number(styleHint(SH_UnderlineShortcut, option, widget)) +
                                 QLatin1Char('-') + box->text);
    DrawCached(key, option->rect, painter, [&](QPainter* p, const QRect& at) {
        QStyleOptionGroupBox moved(*box);
        moved.rect = at;
        QProxyStyle::drawComplexControl(control, &moved, p, widget);
    });
}

void UseCachedStyle() {
    // The proxy gets a fresh style of the same name, because setStyle deletes the application's
    // previous one.
    QApplication::setStyle(new CachedStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace zuk
