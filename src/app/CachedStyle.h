#pragma once

#include <QProxyStyle>

namespace zuk {

// The platform's style, with text-box frames and group boxes drawn once per look and size
// and then copied: showing a record repaints every box and the group boxes behind them, and
// the smoothed frames and measured titles are the costly part of that.
class CachedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Puts the cached style in place of the application's style.
void UseCachedStyle();

} // namespace zuk
