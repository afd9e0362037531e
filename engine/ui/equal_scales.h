// Equal scales on a plane where geometry matters (the АФЧХ with its unit
// circle, the map of the roots with its rays of equal damping): as many
// pixels per unit across as up, kept so through every zoom and resize by
// widening the range of the axis whose unit came out longer, about its
// middle.
#pragma once

class QChartView;

namespace engine {

void KeepEqualScales(QChartView* view);

// Pixels per unit of the horizontal and of the vertical axis of the view's
// chart now (0 without value axes).
double PixelsPerUnitAcross(QChartView* view);
double PixelsPerUnitUp(QChartView* view);

}  // namespace engine
