#pragma once

#include <QProxyStyle>

namespace zuk {

// The platform's style, with the frames of text boxes drawn once per look and size and then
// copied: showing a record repaints every box, and the rounded, smoothed frame is the
// costly part of that.
class CachedStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Puts the cached style in place of the application's style.
void UseCachedStyle();

} // namespace zuk
