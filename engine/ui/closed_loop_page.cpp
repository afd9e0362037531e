/*
 * Builds two charts from one closed-loop response, amplitude over frequency and transient with
 * weight over time, and stacks them with their legends in a widget. Each chart gets its axes
 * first, because Curve attaches a series to axes the chart already holds. The page keeps its own
 * copy of the response, and the readings under the mouse are looked up in that table, not in the
 * drawn series. Overlay draws another response on the same axes and returns the series it made;
 * RemoveOverlay takes that list to detach and free them.
 */
#include "engine/ui/closed_loop_page.h"

#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/analysis/closed_loop_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/ui/chart_reading.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/reading_texts.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"

namespace engine {

namespace {

const QColor kBlue(0x1f, 0x77, 0xb4), kRed(0xd6, 0x27, 0x28), kGreen(0x2c, 0xa0, 0x2c),
    kGrey(0x7f, 0x7f, 0x7f);

// The plots shrink to fit a projector's screen with the window's report.
class ZoomView : public ZoomingChartView {
 public:
  explicit ZoomView(QChart* chart) : ZoomingChartView(chart) { setMinimumSize(240, 140); }
};

// The chart takes ownership of the returned series. It must be added before its axes are attached,
// and both axes must already belong to the same chart. An empty name keeps the curve out of the
// legend.
QLineSeries* Curve(QChart* chart, const std::vector<double>& x, const std::vector<double>& y,
                   const QPen& pen, const std::string& name, QAbstractAxis* ax, QAbstractAxis* ay) {
  auto* s = new QLineSeries();
  s->setPen(pen);
  // Non-finite values are dropped, and so are x ≤ 0 on a logarithmic axis, which has no place for
  // them. The line then joins the neighbours across the gap. If x and y differ in length, the
  // surplus is ignored.
  QList<QPointF> points;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (std::isfinite(y[i]) && (x[i] > 0 || ax->type() != QAbstractAxis::AxisTypeLogValue))
      points.append(QPointF(x[i], y[i]));
  s->replace(points);
  chart->addSeries(s);
  s->attachAxis(ax);
  s->attachAxis(ay);
  // Legend markers exist only once the series is in the chart, so they can't be hidden earlier.
  if (name.empty()) {
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
  } else {
    s->setName(Q(name));
  }
  return s;
}

// The limits of v's finite values with 5 % added at each end, starting from lo and hi, which
// therefore always stay inside. From 0, 0 the values {0.2, 1.2} give −0.06 to 1.26.
std::pair<double, double> Range(const std::vector<double>& v, double lo, double hi) {
  for (double x : v)
    if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
  // A constant or empty v leaves no width to pad; 0, 0 becomes −1 to 1, so the axis never gets a
  // range of zero length.
  if (!(hi > lo)) return {lo - 1, hi + 1};
  const double pad = 0.05 * (hi - lo);
  return {lo - pad, hi + pad};
}

QChart* AmplitudeChart(const ClosedLoopResponse& r) {
  auto* chart = new QChart();
  chart->setTitle(Q(kClosedAmplitudeTitle));
  chart->legend()->setAlignment(Qt::AlignBottom);
  auto* x = new QLogValueAxis();
  x->setBase(10);
  x->setLabelFormat("%g");
  x->setMinorTickCount(8);
  x->setTitleText(Q(kAxisOmega));
  if (!r.Omega.empty()) x->setRange(r.Omega.front(), r.Omega.back());
  chart->addAxis(x, Qt::AlignBottom);
  QValueAxis* y = NewRoundAxis(chart);
  y->setTitleText(Q(kAxisClosedAmplitude));
  // Up to the peak, or to A(0) and a little above where A falls.
  double top = 0;
  for (double a : r.Amplitude)
    if (std::isfinite(a)) top = std::max(top, a);
  // A static gain that is not finite is left out, since it would spoil the maximum.
  const double reach = std::isfinite(r.StaticGain) ? std::max(top, r.StaticGain) : top;
  // A peak of 3 over a gain of 2 gives a top of 3.3. The cap keeps a near-singular peak from
  // pushing the axis beyond 1.1e6, and a reach of 0 falls back to 1.
  y->setRange(0, reach > 0 && std::isfinite(reach) ? 1.1 * std::min(reach, 1e6) : 1);
  chart->addAxis(y, Qt::AlignLeft);
  // The axes are in place even without data, so Overlay can still draw here; the bandwidth line
  // below needs a first frequency.
  if (r.Omega.empty()) return chart;
  Curve(chart, r.Omega, r.Amplitude, QPen(kBlue, 2), kSeriesClosedAmplitude, x, y);
  if (std::isfinite(r.ResonancePeak) && r.ResonanceFrequency > 0) {
    auto* peak = new QScatterSeries();
    peak->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    peak->setMarkerSize(11);
    peak->setColor(kRed);
    peak->setBorderColor(kRed);
    // The peak is held relative to the static gain, while the axis shows A itself: a peak of 1.5
    // with a gain of 2 is marked at 3.
    peak->append(r.ResonanceFrequency, r.ResonancePeak * r.StaticGain);
    peak->setName(
        Q(kSeriesResonance + " = " + Num(r.ResonancePeak) + ", ωр = " + Num(r.ResonanceFrequency)));
    chart->addSeries(peak);
    peak->attachAxis(x);
    peak->attachAxis(y);
  }
  if (std::isfinite(r.Bandwidth) && r.Bandwidth > 0) {
    // The bandwidth ends where A has fallen to A(0)/√2, about 1.414 for a gain of 2. The dashed
    // line runs along that level to ωп, then drops to the axis.
    const double level = r.StaticGain / std::sqrt(2.0);
    Curve(chart, {r.Omega.front(), r.Bandwidth, r.Bandwidth}, {level, level, 0},
          QPen(kGreen, 1.5, Qt::DashLine), kSeriesBandwidth + " ωп = " + Num(r.Bandwidth), x, y);
  }
  return chart;
}

QChart* TimeChart(const ClosedLoopResponse& r) {
  auto* chart = new QChart();
  chart->setTitle(Q(kClosedTimeTitle));
  chart->legend()->setAlignment(Qt::AlignBottom);
  QValueAxis* t = NewRoundAxis(chart);
  t->setTitleText(Q(kAxisTime));
  t->setRange(0, r.Time.empty() ? 1 : r.Time.back());
  chart->addAxis(t, Qt::AlignBottom);
  // Starting from 0, 0 keeps the zero line in view for h, and likewise for w below.
  auto [hlo, hhi] = Range(r.Transient, 0, 0);
  QValueAxis* h = NewRoundAxis(chart);
  h->setTitleText(Q(kAxisTransient));
  h->setRange(hlo, hhi);
  chart->addAxis(h, Qt::AlignLeft);
  auto [wlo, whi] = Range(r.Weight, 0, 0);
  QValueAxis* w = NewRoundAxis(chart);
  w->setTitleText(Q(kAxisWeight));
  w->setRange(wlo, whi);
  w->setLabelsColor(kRed);
  w->setTitleBrush(kRed);
  w->setGridLineVisible(false);
  // Added after h's axis: Overlay picks the vertical axes by this order, h first and w second.
  chart->addAxis(w, Qt::AlignRight);
  Curve(chart, r.Time, r.Transient, QPen(kBlue, 2), kSeriesTransient, t, h);
  Curve(chart, r.Time, r.Weight, QPen(kRed, 1.5), kSeriesWeight, t, w);
  if (std::isfinite(r.StaticGain))
    Curve(chart, {0, r.Time.empty() ? 1 : r.Time.back()}, {r.StaticGain, r.StaticGain},
          QPen(kGrey, 1, Qt::DashLine), "", t, h);
  return chart;
}

// The axes of a chart: the horizontal one and the vertical ones in order.
QList<QAbstractAxis*> Axes(QChart* chart, Qt::Orientation o) { return chart->axes(o); }

// The grid point nearest to x (on a logarithmic axis when `log`).
size_t Nearest(const std::vector<double>& grid, double x, bool log) {
  // The grid must be ascending and not empty; both callers return early on an empty table.
  auto at = std::lower_bound(grid.begin(), grid.end(), x);
  size_t i = static_cast<size_t>(at - grid.begin());
  if (i == grid.size()) return i - 1;
  // On a logarithmic axis distance is a ratio. For x = 4 between 1 and 10, 4/1 exceeds 10/4, so 10
  // is nearer; linearly 3 is less than 6, so 1 is.
  if (i > 0 && (log ? x / grid[i - 1] < grid[i] / x : x - grid[i - 1] < grid[i] - x)) --i;
  return i;
}

}  // namespace

ClosedLoopPage::ClosedLoopPage(const ClosedLoopResponse& r, QWidget* parent)
    : QWidget(parent), r_(r) {
  amplitude_ = new ZoomView(AmplitudeChart(r));
  time_ = new ZoomView(TimeChart(r));
  // Under the mouse: A at the nearest frequency of the table, h and w at
  // the nearest instant.
  ReadUnderMouse(amplitude_, [this](QPointF value, QPointF) {
    // The ratios in Nearest need a positive frequency; the negated test also turns away NaN.
    if (r_.Omega.empty() || !(value.x() > 0)) return QString();
    const size_t i = Nearest(r_.Omega, value.x(), true);
    return Q(kReadOmega + Num(r_.Omega[i]) + kReadRadPerSecond + ", " + kReadAmplitude +
             Num(r_.Amplitude[i]));
  });
  ReadUnderMouse(time_, [this](QPointF value, QPointF) {
    if (r_.Time.empty()) return QString();
    const size_t i = Nearest(r_.Time, value.x(), false);
    return Q(kReadTime + Num(r_.Time[i]) + kReadSeconds + ", " + kReadTransient +
             Num(r_.Transient[i]) + ", " + kReadWeight + Num(r_.Weight[i]));
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(amplitude_, 1);
  layout->addWidget(new LegendFlow(amplitude_->chart()));
  layout->addWidget(time_, 1);
  layout->addWidget(new LegendFlow(time_->chart()));
}

std::vector<QAbstractSeries*> ClosedLoopPage::Overlay(const ClosedLoopResponse& e,
                                                      const QColor& colour,
                                                      const std::string& name) {
  std::vector<QAbstractSeries*> added;
  QChart* a = amplitude_->chart();
  const QList<QAbstractAxis*> ax = Axes(a, Qt::Horizontal), ay = Axes(a, Qt::Vertical);
  if (!ax.isEmpty() && !ay.isEmpty())
    added.push_back(Curve(a, e.Omega, e.Amplitude, QPen(colour, 1.8), name, ax[0], ay[0]));
  QChart* t = time_->chart();
  const QList<QAbstractAxis*> tx = Axes(t, Qt::Horizontal), ty = Axes(t, Qt::Vertical);
  // Both vertical axes are needed, h's at 0 and w's at 1.
  if (!tx.isEmpty() && ty.size() >= 2) {
    added.push_back(Curve(t, e.Time, e.Transient, QPen(colour, 1.8), name, tx[0], ty[0]));
    added.push_back(Curve(t, e.Time, e.Weight, QPen(colour, 1.2, Qt::DashLine), "", tx[0], ty[1]));
    // Widened so that the earlier curves are seen whole.
    auto widen = [](QAbstractAxis* axis, const std::vector<double>& v) {
      auto* value = qobject_cast<QValueAxis*>(axis);
      if (value == nullptr) return;
      // Starting from the present limits, the range can grow but not shrink.
      auto [lo, hi] = Range(v, value->min(), value->max());
      value->setRange(std::min(lo, value->min()), std::max(hi, value->max()));
    };
    widen(ty[0], e.Transient);
    widen(ty[1], e.Weight);
    if (!e.Time.empty()) widen(tx[0], {0.0, e.Time.back()});
  }
  return added;
}

void ClosedLoopPage::RemoveOverlay(const std::vector<QAbstractSeries*>& series) {
  for (QAbstractSeries* s : series) {
    // Removing a series hands its ownership back from the chart, hence the delete. The caller's
    // pointers are dead afterwards.
    if (QChart* chart = s->chart()) chart->removeSeries(s);
    delete s;
  }
}

void ClosedLoopPage::ResetZoom() {
  amplitude_->chart()->zoomReset();
  time_->chart()->zoomReset();
}

}  // namespace engine
