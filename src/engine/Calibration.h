#pragma once

#include "engine/Layout.h"

#include <QPoint>
#include <QSize>
#include <vector>

namespace zuk::engine {

// The calibration page of a paper: crosses at known places and rulers counted from the paper's
// edges, for measuring how far a printer prints off its mark. It is drawn with no margins, so
// its content box is the whole sheet.

// Each corner cross lies this far from the two nearest edges of the paper (an inch).
inline constexpr int CalibrationInset = 1440;

// The centres of the crosses, in twips from the paper's top left: the four corners' (top left,
// top right, bottom left, bottom right), then the paper's middle.
std::vector<QPoint> CalibrationCrosses(const QSize& paper);

// The page for a paper of `size` twips; `paperName` names it in the heading ("Letter").
Page CalibrationPage(const QSize& size, const QString& paperName);

} // namespace zuk::engine
