// The wheel's zoom of the module's plots: about the point under the mouse,
// which stays where it is, as the user expects of an instrument's plot
// (zooming about the plot's centre would carry the curve under the mouse
// out of view).
#pragma once

#include <QChartView>

class QBoxLayout;
class QWheelEvent;

namespace engine {

// One step of the wheel: in by 1.25 away from the user, out by 0.8 towards
// the user; a turn of the wheel outside the plot area zooms about its centre.
void WheelZoom(QChartView* view, QWheelEvent* event);

// The hint of how to zoom, first in a window's row of buttons, and the space
// after it; the hint wraps before the buttons are squeezed.
void AddZoomHint(QBoxLayout* buttons);

// A plot's view that zooms by a rubber band and by the wheel (WheelZoom),
// drawn with smooth edges.
class ZoomingChartView : public QChartView {
 public:
  explicit ZoomingChartView(QChart* chart);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace engine
