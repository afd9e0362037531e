// The analysis window's tab of the closed loop: its amplitude response A(ω)
// on a logarithmic frequency axis with the resonance peak M at ωр and the
// bandwidth ωп marked, and below it the transient function h(t) with the
// weight function w(t) on an axis of its own. Earlier analyses can be laid
// over both, each in its own colour.
#pragma once

#include <QColor>
#include <QWidget>
#include <string>
#include <vector>

#include "engine/analysis/closed_loop_response.h"

class QAbstractSeries;
class QChartView;

namespace engine {

class ClosedLoopPage : public QWidget {
 public:
  explicit ClosedLoopPage(const ClosedLoopResponse& r, QWidget* parent = nullptr);

  QChartView* AmplitudeView() const { return amplitude_; }
  QChartView* TimeView() const { return time_; }
  // An earlier analysis's A(ω), h(t) and w(t) over the present ones; the
  // series added, for RemoveOverlay.
  std::vector<QAbstractSeries*> Overlay(const ClosedLoopResponse& earlier, const QColor& colour,
                                        const std::string& name);
  void RemoveOverlay(const std::vector<QAbstractSeries*>& series);
  void ResetZoom();

 private:
  ClosedLoopResponse r_;
  QChartView* amplitude_ = nullptr;
  QChartView* time_ = nullptr;
};

}  // namespace engine
