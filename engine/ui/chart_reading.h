// What a plot reads under the mouse: while the mouse moves over a chart
// view, a reading function turns the place into a text (the values of the
// curve's point nearest to it), which is shown beside the mouse and kept as
// the view's last reading. The nearest point is the nearest as the eye sees
// it, in pixels of the plot.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

class QChartView;

namespace engine {

// The text for a place of the plot, given in the chart's values of its
// first series' axes and in the plot's pixels; empty where nothing is near.
using ChartReading = std::function<QString(QPointF value, QPointF pixel)>;

// Reads `view` under the mouse from now on.
void ReadUnderMouse(QChartView* view, ChartReading reading);
// Reads it at a place of the chart's values, as the mouse would there; the
// text shown, also kept as the last reading.
QString ReadAt(QChartView* view, QPointF value);
// The last reading shown (empty after the mouse left the plot).
QString LastReading(QChartView* view);

// The index of the point of `points` (chart values of the view's first
// series' axes) nearest to `pixel` within `reach` pixels, or -1.
int NearestInPixels(QChartView* view, const QList<QPointF>& points, QPointF pixel,
                    double reach = 14);

}  // namespace engine
