// The analysis window's tab «Гармоническая линеаризация»: Goldfarb's method
// (the АФЧХ Wл(jω) and the curve −1/N(A) with marks of A, every cycle
// marked), its logarithmic form (the ЛАЧХ and ЛФЧХ of Wл with the levels
// −20 lg|N(A)| and −180° − arg N(A) of each cycle) and Popov's criterion (the
// modified hodograph W*(jω) with the Popov line through (−1/k_P, j0)); under
// them the section of the report. With more than one element, or a model
// that could not be built, the report alone says why.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine/nonlinear/harmonic_linearisation.h"

class QChartView;
class QTabWidget;

namespace engine {

class HarmonicTab : public QWidget {
  Q_OBJECT
 public:
  explicit HarmonicTab(const HarmonicLinearisation& h, QWidget* parent = nullptr);

  // The plots: Goldfarb's, the magnitude and the phase, Popov's (those
  // there are; none without an analysis).
  QList<QChartView*> Views() const { return views_; }
  QTabWidget* Pages() const { return pages_; }
  // The reading of a view under the mouse at a place of its chart's values.
  QString ReadingAt(int view, QPointF value) const;
  // The figures the exported picture carries: the cycles, the comparison
  // with the simulation, the sectors.
  QStringList Figures() const;
  void ResetZoom();

 private:
  QString GoldfarbReading(QPointF pixel) const;
  QString PopovReading(QPointF pixel) const;

  const HarmonicLinearisation& h_;
  QTabWidget* pages_ = nullptr;
  QChartView* goldfarb_ = nullptr;
  QChartView* magnitude_ = nullptr;
  QChartView* phase_ = nullptr;
  QChartView* popov_ = nullptr;
  QList<QChartView*> views_;
};

}  // namespace engine
