/*
 * Lays out a test sheet as a list of DrawItems measured in twips from the paper's corner.
 * CalibrationPage takes the cross centres from CalibrationCrosses, draws two lines through each,
 * has Ruler append a scale along both axes, and ends with a heading and instructions below the
 * middle cross. Each helper returns or appends items to the one Page, and nothing is kept between
 * calls. The offsets depend on each other: crosses, ruler numbers and text stay apart only while
 * their distances are changed together.
 */
#include "engine/Calibration.h"

#include <QCoreApplication>

namespace zuk::engine {

namespace {

// A twip is 1/1440 inch, so a millimetre is about 56.69 twips. It stays fractional because
// rounding to 57 would put the 100 mm mark about half a millimetre off.
constexpr qreal TwipsPerMm = 1440 / 25.4;
// With the centre 1440 twips in, the arms of a corner cross span 1008 to 1872 twips, short of the
// ruler's numbers, which begin at 2080.
constexpr int CrossArm = 432; // 0.3 inch each way from the centre
// The rulers lie two inches in from the edges, clear of the crosses.
constexpr int RulerOffset = 2880;
// In twips, 0.3 point; the ruler's ticks are drawn thinner, at 4.
constexpr int Pen = 6;

// Fields that a line does not use keep their DrawItem defaults.
DrawItem Line(qreal x1, qreal y1, qreal x2, qreal y2, qreal pen = Pen) {
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.line = QLineF(x1, y1, x2, y2);
    item.pen = pen;
    return item;
}

// The text is not measured here, so `inside` stays false and makes no promise that the text fits
// its box.
DrawItem Text(const QRectF& rect, const QString& text, qreal points, int align, bool bold = false) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font.pointSize = points;
    item.font.bold = bold;
    item.flags = align;
    return item;
}

// A ruler along one axis, from `from` to `to` twips from the paper's edge, its line `at` twips in
// from the other edge: millimetres on one side of the line, eighths of an inch on the other, each
// numbered from the paper's edge.
void Ruler(Page& page, bool horizontal, int at, int from, int to) {
    // Metric ticks point down or right from the ruler's line, inch ticks up or left, so the two
    // scales never overlap.
    auto tick = [&](qreal along, qreal length, bool metric) {
        const qreal out = metric ? length : -length;
        page.items.push_back(horizontal ? Line(along, at, along, at + out, 4)
                                        : Line(at, along, at + out, along, 4));
    };
    // The box starts 200 twips off the line, beyond the longest tick of 170. On the vertical ruler
    // the text is aligned towards the line, so that numbers of different lengths keep the same
    // gap.
    auto number = [&](qreal along, const QString& text, bool metric) {
        const qreal w = 600;
        const qreal h = 160;
        const qreal gap = 200;
        const QRectF rect = horizontal
                                ? QRectF(along - w / 2, metric ? at + gap : at - gap - h, w, h)
                                : QRectF(metric ? at + gap : at - gap - w, along - h / 2, w, h);
        const int align = horizontal ? Qt::AlignCenter
                                     : (metric ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        page.items.push_back(Text(rect, text, 5, align));
    };
    page.items.push_back(horizontal ? Line(from, at, to, at) : Line(at, from, at, to));
    // Counting starts at the first whole millimetre inside the ruler: 720 twips is 12.7 mm, so the
    // first tick is 13 and the first number 20. Each position is worked out from `mm` itself, so
    // no rounding error builds up along the ruler.
    for (int mm = qCeil(from / TwipsPerMm); mm * TwipsPerMm <= to; ++mm) {
        const qreal along = mm * TwipsPerMm;
        // The lengths are about 3 mm at each ten, 2 mm at each five and 1 mm elsewhere.
        tick(along, mm % 10 == 0 ? 170 : mm % 5 == 0 ? 113 : 57, true);
        if (mm % 10 == 0) {
            number(along, QString::number(mm), true);
        }
    }
    // An eighth of an inch is exactly 180 twips, and adding 179 rounds the division up: 720 gives
    // 4, the half-inch tick. The first number comes at eighth 8, one inch.
    for (int eighth = (from + 179) / 180; eighth * 180 <= to; ++eighth) {
        const qreal along = eighth * 180.0;
        tick(along, eighth % 8 == 0 ? 170 : eighth % 4 == 0 ? 113 : 57, false);
        if (eighth % 8 == 0) {
            number(along, QString::number(eighth / 8), false);
        }
    }
}

} // namespace

// For Letter, 12240 by 15840 twips, the bottom right centre is (10800, 14400) and the middle one
// (6120, 7920). An odd size loses half a twip in the middle.
std::vector<QPoint> CalibrationCrosses(const QSize& paper) {
    const int w = paper.width();
    const int h = paper.height();
    const int in = CalibrationInset;
    return {{in, in}, {w - in, in}, {in, h - in}, {w - in, h - in}, {w / 2, h / 2}};
}

Page CalibrationPage(const QSize& size, const QString& paperName) {
    Page page;
    const std::vector<QPoint> crosses = CalibrationCrosses(size);
    for (const QPoint& c : crosses) {
        page.items.push_back(Line(c.x() - CrossArm, c.y(), c.x() + CrossArm, c.y()));
        page.items.push_back(Line(c.x(), c.y() - CrossArm, c.x(), c.y() + CrossArm));
    }
    const int w = size.width();
    const int h = size.height();
    // Both rulers stop half an inch short of the paper's edges.
    Ruler(page, true, RulerOffset, 720, w - 720);
    Ruler(page, false, RulerOffset, 720, h - 720);

    const QStringList lines{
        QCoreApplication::translate(
            "Calibration", "Each corner cross is printed 25.4 mm (1 in) from the two nearest edges "
                           "of the paper; the middle cross lies at its centre."),
        QCoreApplication::translate(
            "Calibration", "Measure from the paper's left edge and from its top edge to the centre "
                           "of the top left cross."),
        QCoreApplication::translate(
            "Calibration", "Enter how far the print must move to land on its mark under Printer "
                           "correction on the Page Settings tab:"),
        QCoreApplication::translate(
            "Calibration",
            "a cross 23.4 mm from the left edge and 24.4 mm from the top needs 2 mm to "
            "the right and 1 mm down."),
        QCoreApplication::translate(
            "Calibration",
            "The rulers count millimetres and inches from the paper's edges; 100 mm on "
            "them must measure 100 mm, or the printer scales the page."),
    };
    // The vertical ruler's millimetre numbers reach 800 twips to the right of its line, so 900
    // keeps the text clear of them.
    const qreal left = RulerOffset + 900;
    const qreal width = w - left - 900;
    // The text starts 400 twips below the lower arm of the middle cross. On Letter the heading is
    // at 8752 and the last paragraph ends at 12272, above the bottom crosses, whose arms begin at
    // 13968.
    qreal y = h / 2.0 + CrossArm + 400;
    page.items.push_back(Text(
        QRectF(left, y, width, 320),
        QCoreApplication::translate("Calibration", "Calibration page: %1 paper").arg(paperName), 12,
        Qt::AlignLeft | Qt::AlignVCenter, true));
    y += 480;
    for (const QString& line : lines) {
        page.items.push_back(Text(QRectF(left, y, width, 560), line, 8,
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
        // The step is fixed and the wrapped height is not measured, so each wording, translated
        // ones included, has to fit its 560 twips at 8 points.
        y += 620;
    }
    return page;
}

} // namespace zuk::engine
