/*
 * Draws a loop analysis as tabs of charts and tables beside its text report. Free functions build
 * each chart from the LoopAnalysis, and the window wraps them in views and wires the mouse
 * readings, the export and the zoom. The two Bode charts are rebuilt whole by RebuildBode whenever
 * the frequency unit changes or an overlay is removed, so overlays are kept as data in overlays_
 * and drawn again on the new charts. Pages added from outside take part in the zoom, the help and
 * the picture's figures through their hooks.
 */
#include "engine/ui/analysis_window.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/analysis/analysis_texts.h"
#include "engine/analysis/closed_loop_texts.h"
#include "engine/analysis/frequency_response.h"
#include "engine/lab_report/report_figures.h"
#include "engine/lab_report/report_session.h"
#include "engine/report/analysis_files.h"
#include "engine/report/analysis_report.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/ui/chart_reading.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/closed_loop_page.h"
#include "engine/ui/equal_scales.h"
#include "engine/ui/figure_texts.h"
#include "engine/ui/help_page.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/picture_with_figures.h"
#include "engine/ui/reading_texts.h"
#include "engine/ui/report_dialog.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

// Green stands for the gain crossover and the phase margin read there, red for the phase crossover
// and the gain margin, so the two Bode charts can be read together.
const QColor kBlue(0x1f, 0x77, 0xb4), kOrange(0xff, 0x7f, 0x0e), kGreen(0x2c, 0xa0, 0x2c),
    kRed(0xd6, 0x27, 0x28), kPurple(0x94, 0x67, 0xbd), kGrey(0x7f, 0x7f, 0x7f);

// A chart view of this window: a rubber band and the wheel zoom it. Small
// enough that the window with its report fits a projector's 800 x 600: the
// plots shrink before the panels go off the screen.
class PlotView : public ZoomingChartView {
 public:
  explicit PlotView(QChart* chart) : ZoomingChartView(chart) { setMinimumSize(240, 140); }
};

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width);
  pen.setStyle(style);
  return pen;
}

// A series on the chart's two axes; without a name it stays out of the legend.
template <typename Series>
Series* Add(QChart* chart, Series* s, const std::string& name, QAbstractAxis* x, QAbstractAxis* y) {
  // The series has to be in the chart before it is attached to the axes, and its legend marker
  // exists only from then on, which is why the name and the hiding of the marker come last. The
  // chart owns the series from here.
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
  if (name.empty()) {
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
  } else {
    s->setName(Q(name));
  }
  return s;
}

QLineSeries* Line(QChart* chart, const QList<QPointF>& points, const std::string& name,
                  const QPen& pen, QAbstractAxis* x, QAbstractAxis* y) {
  auto* s = new QLineSeries();
  s->setPen(pen);
  // replace sets all the points in one step, without a signal and a redraw for each point as
  // appending them singly would cause.
  s->replace(points);
  return Add(chart, s, name, x, y);
}

QScatterSeries* Markers(QChart* chart, const QList<QPointF>& points, const std::string& name,
                        const QColor& colour, QAbstractAxis* x, QAbstractAxis* y, double size = 9) {
  auto* s = new QScatterSeries();
  s->setMarkerSize(size);
  s->setColor(colour);
  s->setBorderColor(colour);
  s->replace(points);
  return Add(chart, s, name, x, y);
}

// The markers of the roots in the colour: × for a pole, ○ (a ring, its
// inside empty) for a zero.
QImage Symbol(const QColor& colour, bool ring) {
  // 13 pixels square with the drawing kept two pixels or so from the edges, so the pen's width
  // isn't cut off. Symbols asks for markers of the same size.
  QImage image(13, 13, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Pen(colour, 2));
  if (ring) {
    p.drawEllipse(2, 2, 9, 9);
  } else {
    p.drawLine(2, 2, 10, 10);
    p.drawLine(2, 10, 10, 2);
  }
  return image;
}

QScatterSeries* Symbols(QChart* chart, const std::vector<Complex>& roots, const std::string& name,
                        const QImage& symbol, QAbstractAxis* x, QAbstractAxis* y) {
  QList<QPointF> points;
  for (Complex r : roots) points.append(QPointF(r.real(), r.imag()));
  // Given a transparent colour because the image set below is what shows at each point; 13 is the
  // side of that image.
  auto* s = Markers(chart, points, name, Qt::transparent, x, y, 13);
  s->setLightMarker(symbol);
  return s;
}

QValueAxis* ValueAxis(QChart* chart, const std::string& title, Qt::Alignment side, double lo,
                      double hi, bool degrees = false) {
  QValueAxis* axis = NewRoundAxis(chart, degrees);
  axis->setTitleText(Q(title));
  axis->setRange(lo, hi);
  // The axis joins the chart here, since Add can attach a series only to axes the chart already
  // has.
  chart->addAxis(axis, side);
  return axis;
}

// [lo, hi] of the values with a twentieth of their spread on each side.
std::pair<double, double> Padded(double lo, double hi) {
  // Equal bounds would give an axis of no length, so 0 and 0 become −1 and 1. The negated test
  // catches a NaN too. Otherwise −40 and 60, with a spread of 100, become −45 and 65.
  if (!(hi > lo)) return {lo - 1, hi + 1};
  double pad = 0.05 * (hi - lo);
  return {lo - pad, hi + pad};
}

QLogValueAxis* FrequencyAxis(QChart* chart, const FrequencyTable& f, bool hertz) {
  // 0.5/π is 1/2π, the factor from rad/s to Hz: ω = 6.283 is shown at 1 Hz.
  const double scale = hertz ? 0.5 / std::numbers::pi : 1.0;
  auto* axis = new QLogValueAxis();
  axis->setBase(10);
  axis->setLabelFormat("%g");
  axis->setMinorTickCount(8);
  axis->setTitleText(Q(hertz ? kAxisHertz : kAxisOmega));
  // A logarithmic axis needs positive bounds, so the table's first frequency has to be above zero.
  // An empty table leaves the axis at its default range.
  if (!f.Omega.empty()) axis->setRange(f.Omega.front() * scale, f.Omega.back() * scale);
  chart->addAxis(axis, Qt::AlignBottom);
  return axis;
}

QChart* NewChart(const std::string& title) {
  auto* chart = new QChart();
  chart->setTitle(Q(title));
  chart->legend()->setAlignment(Qt::AlignBottom);
  // Each entry shows its series as drawn: a line as a line of its dashes,
  // a mark as its shape.
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  return chart;
}

// A chart of one characteristic against the frequency: its axes, and the
// frequency's scale (1 for rad/s, 1/2π for Hz).
struct FrequencyChart {
  QChart* Chart = nullptr;
  QLogValueAxis* X = nullptr;
  QValueAxis* Y = nullptr;
  double Scale = 1;

  QList<QPointF> Curve(const std::vector<double>& omega, const std::vector<double>& y) const {
    QList<QPointF> points;
    // `y` is read by the index of `omega`, so it must hold at least as many values.
    for (size_t i = 0; i < omega.size(); ++i) points.append(QPointF(omega[i] * Scale, y[i]));
    return points;
  }
};

// The vertical range holds the values and `level` (0 dB, −180°).
FrequencyChart MakeFrequencyChart(const std::string& title, const FrequencyTable& f,
                                  const std::vector<double>& values, double level,
                                  const std::string& axisTitle, bool hertz, bool degrees) {
  FrequencyChart c;
  c.Chart = NewChart(title);
  c.Scale = hertz ? 0.5 / std::numbers::pi : 1.0;
  c.X = FrequencyAxis(c.Chart, f, hertz);
  double lo = level, hi = level;
  // Starting from the level keeps it in view: values from −60 to −20 dB with level 0 give −60 to
  // 0, padded to −63 and 3. A NaN among the values moves neither bound, as its comparisons are
  // false.
  for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  auto [ylo, yhi] = Padded(lo, hi);
  c.Y = ValueAxis(c.Chart, axisTitle, Qt::AlignLeft, ylo, yhi, degrees);
  return c;
}

QChart* MagnitudeChart(const LoopAnalysis& a, bool hertz) {
  const FrequencyTable& f = a.Frequency;
  FrequencyChart c =
      MakeFrequencyChart(kSeriesLach, f, f.MagnitudeDb, 0, kAxisMagnitude, hertz, false);
  QChart* chart = c.Chart;
  // An empty table leaves a chart with axes and no curves. The axes are still there for
  // RebuildBode to link and for an overlay to use.
  if (f.Omega.empty()) return chart;
  const double first = f.Omega.front(), last = f.Omega.back();
  Line(chart, c.Curve({first, last}, {0, 0}), "", Pen(kGrey, 1, Qt::DashLine), c.X, c.Y);
  // The asymptote is straight between its corners on the logarithmic axis.
  std::vector<double> at{first}, corners;
  for (const Corner& k : a.Lines.Corners)
    if (k.Frequency > first && k.Frequency < last) {
      // The corners strictly inside the range join its two ends: with a range of 0.1 to 1000 and
      // corners at 2 and 50, `at` becomes 0.1, 2, 50, 1000. They are taken in the order given, so
      // they must rise in frequency for the line to run left to right.
      at.push_back(k.Frequency);
      corners.push_back(k.Frequency);
    }
  at.push_back(last);
  auto asymptote = [&](const std::vector<double>& w) {
    std::vector<double> db;
    for (double x : w) db.push_back(a.Lines.At(x));
    return c.Curve(w, db);
  };
  // Drawn over the exact ЛАЧХ, which it meets far from the corners.
  Line(chart, c.Curve(f.Omega, f.MagnitudeDb), kSeriesLach, Pen(kBlue, 2), c.X, c.Y);
  Line(chart, asymptote(at), kSeriesAsymptote, Pen(kOrange, 1.5, Qt::DashLine), c.X, c.Y);
  // The corners as open squares, apart from the asymptote's dashes.
  if (!corners.empty()) {
    QScatterSeries* marks =
        Markers(chart, asymptote(corners), kSeriesCorners, Qt::white, c.X, c.Y, 8);
    marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    marks->setBorderColor(kOrange);
    marks->setPen(Pen(kOrange, 2));
  }

  const Margins& m = a.Margin;
  if (a.MainLoopClosed && std::isfinite(m.GainCrossoverFrequency))
    Markers(chart, c.Curve({m.GainCrossoverFrequency}, {0}), "", kGreen, c.X, c.Y);
  // The segment goes from the loop's level at the phase crossover up to 0 dB: a margin of 12 dB
  // starts at −12. A negative margin puts it above the zero line. The frequency test keeps a
  // crossover at zero off the logarithmic axis.
  if (a.MainLoopClosed && std::isfinite(m.GainMargin) && m.PhaseCrossoverFrequency > 0) {
    const double w = m.PhaseCrossoverFrequency;
    Line(chart, c.Curve({w, w}, {-m.GainMargin, 0}), kSeriesGainMargin, Pen(kRed, 3), c.X, c.Y);
    // Its ends as marks of a fixed size: a margin of a few decibels on a
    // range of two hundred is still seen.
    QScatterSeries* ends =
        Markers(chart, c.Curve({w, w}, {-m.GainMargin, 0}), "", kRed, c.X, c.Y, 9);
    ends->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
  }
  return chart;
}

QChart* PhaseChart(const LoopAnalysis& a, bool hertz) {
  const FrequencyTable& f = a.Frequency;
  FrequencyChart c = MakeFrequencyChart(kSeriesLfch, f, f.PhaseDeg, -180, kAxisPhase, hertz, true);
  QChart* chart = c.Chart;
  if (f.Omega.empty()) return chart;
  // The level lines below span these two frequencies. On an axis from −600 to 20 the first k is
  // ceil(−420/360) = −1, so they stand at −540 and −180. The levels are whole numbers, so the
  // comparison with −180 is exact, and that line alone is named, which keeps the legend to one
  // entry.
  const double first = f.Omega.front(), last = f.Omega.back();
  // −180° + 360°·k across the range of the phase.
  for (double level = -180 + 360 * std::ceil((c.Y->min() + 180) / 360); level <= c.Y->max();
       level += 360)
    Line(chart, c.Curve({first, last}, {level, level}), level == -180 ? kSeriesMinus180 : "",
         Pen(kGrey, 1, Qt::DashLine), c.X, c.Y);
  Line(chart, c.Curve(f.Omega, f.PhaseDeg), kSeriesLfch, Pen(kBlue, 2), c.X, c.Y);

  const Margins& m = a.Margin;
  if (!a.MainLoopClosed) return chart;
  if (std::isfinite(m.GainCrossoverFrequency)) {
    // The phase is worked out from the loop at the crossover itself, which may fall between two
    // frequencies of the table. With −135° there and a margin of 45° the segment runs from −180 to
    // −135.
    const double w = m.GainCrossoverFrequency, phase = PhaseDeg(a.Loop, w);
    Line(chart, c.Curve({w, w}, {phase - m.PhaseMargin, phase}), kSeriesPhaseMargin, Pen(kGreen, 3),
         c.X, c.Y);
  }
  // Marks the phase crossovers above zero frequency, however many there are, while the ЛАЧХ draws
  // the one gain margin held in Margin.
  std::vector<double> at, levels;
  for (const PhaseCrossover& k : m.Phase)
    if (k.Frequency > 0) {
      at.push_back(k.Frequency);
      levels.push_back(PhaseDeg(a.Loop, k.Frequency));
    }
  if (!at.empty()) Markers(chart, c.Curve(at, levels), "", kRed, c.X, c.Y);
  return chart;
}

// The arrowhead at `at` pointing along `along`, `size` long, as a polyline.
QList<QPointF> Arrow(QPointF at, QPointF along, double size) {
  double length = std::hypot(along.x(), along.y());
  // A direction of zero length can't be normalised, so no arrow is drawn. Otherwise `u` is the
  // unit direction and `v` its normal: at the origin, along (2, 0) with size 1, the points are
  // (−1, 0.5), (0, 0) and (−1, −0.5).
  if (length == 0) return {};
  QPointF u = along / length, v(-u.y(), u.x());
  return {at - size * u + 0.5 * size * v, at, at - size * u - 0.5 * size * v};
}

QChart* NyquistChart(const LoopAnalysis& a) {
  QChart* chart = NewChart(kTabNyquist);
  const FrequencyTable& f = a.Frequency;
  // The view holds the unit circle, (−1, j0) and the curve's crossings of
  // the real axis, and the start of a curve that starts at a finite point.
  double R = 1.5;
  // A gain margin in decibels gives the distance of the crossing from the origin as
  // 10^(−margin/20). A margin of −20 dB means a crossing at −10, and R grows to 12.
  for (const PhaseCrossover& c : a.Margin.Phase)
    R = std::max(R, 1.2 * std::pow(10.0, -c.GainMargin / 20));
  // A curve with Type above zero runs off towards infinity at low frequencies, so its first point
  // would only stretch the view.
  if (a.Type <= 0 && !f.Response.empty()) R = std::max(R, 1.2 * std::abs(f.Response.front()));
  double largest = 0;
  for (Complex w : f.Response) largest = std::max(largest, std::abs(w));
  // The view is cut back to a little more than the curve itself: if it starts at its largest
  // modulus, 10, the line above asks for 12 and this leaves 11. The unit circle still fits, as R
  // doesn't go below 1.5.
  R = std::min(R, std::max(1.5, 1.1 * largest));
  QValueAxis* x = ValueAxis(chart, kAxisReW, Qt::AlignBottom, -R, R);
  QValueAxis* y = ValueAxis(chart, kAxisImW, Qt::AlignLeft, -R, R);

  QList<QPointF> circle;
  // Steps of 2°, with k = 180 repeating the first point so that the circle closes.
  for (int k = 0; k <= 180; ++k) {
    double t = 2 * std::numbers::pi * k / 180;
    circle.append(QPointF(std::cos(t), std::sin(t)));
  }
  Line(chart, circle, kSeriesUnitCircle, Pen(kGrey, 1, Qt::DotLine), x, y);
  // The axis lines reach a hundred times past the view, so that they still cross the plot when it
  // is zoomed out or moved.
  Line(chart, {QPointF(-R * 100, 0), QPointF(R * 100, 0)}, "", Pen(kGrey, 1), x, y);
  Line(chart, {QPointF(0, -R * 100), QPointF(0, R * 100)}, "", Pen(kGrey, 1), x, y);

  // Points far outside the view are brought in to a radius of 50 R, so that
  // the line between two of them runs outside the view too.
  QList<QPointF> curve, mirror;
  for (Complex w : f.Response) {
    double r = std::abs(w);
    // Scaling by 50 R / r changes the modulus and keeps the argument: with R = 1.5 a point at 3000
    // is drawn at 75 in its own direction.
    if (r > 50 * R) w *= 50 * R / r;
    curve.append(QPointF(w.real(), w.imag()));
    mirror.prepend(QPointF(w.real(), -w.imag()));
  }
  Line(chart, curve, kSeriesAfch, Pen(kBlue, 2), x, y);
  Line(chart, mirror, kSeriesMirror, Pen(kBlue, 1.5, Qt::DashLine), x, y);
  // Arrows of increasing ω at a quarter, a half and three quarters of the
  // length of the part in view, on both branches.
  std::vector<size_t> visible;
  std::vector<double> length{0};
  // The first and last points are left out because the direction is taken from both neighbours
  // below. Writing i + 1 < size also keeps an empty response from wrapping round.
  for (size_t i = 1; i + 1 < f.Response.size(); ++i) {
    if (std::abs(f.Response[i]) >= 0.9 * R) continue;
    // length starts with the 0 of the first visible point and grows from the second on, so it has
    // one element for each element of `visible`, and an index found in one is good for the other.
    // Where the curve leaves the view and returns, the gap counts as a straight line.
    if (!visible.empty())
      length.push_back(length.back() + std::abs(f.Response[i] - f.Response[visible.back()]));
    visible.push_back(i);
  }
  for (int k = 1; k <= 3 && visible.size() > 2; ++k) {
    size_t at =
        std::lower_bound(length.begin(), length.end(), length.back() * k / 4) - length.begin();
    // With lengths 0, 1, 2, 4 the targets 1, 2 and 3 find the indices 1, 2 and 3: the first point
    // at or past each quarter. The min holds the index inside `visible`.
    size_t i = visible[std::min(at, visible.size() - 1)];
    Complex d = f.Response[i + 1] - f.Response[i - 1];
    for (double sign : {1.0, -1.0}) {
      // The mirror, conj W(jω) with ω from −∞ up to 0, runs the other way.
      QPointF along = sign > 0 ? QPointF(d.real(), d.imag()) : QPointF(-d.real(), d.imag());
      Line(chart,
           Arrow(QPointF(f.Response[i].real(), sign * f.Response[i].imag()), along, 0.06 * R),
           k == 1 && sign > 0 ? kSeriesDirection : "", Pen(kBlue, 2), x, y);
    }
  }
  Markers(chart, {QPointF(-1, 0)}, kSeriesCritical, kRed, x, y, 10);
  return chart;
}

QChart* MikhailovChart(const LoopAnalysis& a) {
  QChart* chart = NewChart(kTabMikhailov);
  const MikhailovFigures& m = a.MikhailovCurve;
  // The radius as lg(1 + |D|/|D(0)|): the turn about the origin is the
  // curve's own, and every quadrant it passes keeps a share of the view
  // however far apart the roots lie.
  double start = 0;
  // The scale is the first point that isn't zero, so a curve that starts at the origin still gets
  // one.
  for (Complex d : m.Points)
    if (start == 0) start = std::abs(d);
  QList<QPointF> curve;
  double R = 0;
  for (Complex d : m.Points) {
    // The argument is kept and the modulus compressed: a point as far out as the start lands at lg
    // 2 ≈ 0.3, one nine times as far at lg 10 = 1. The tiny floor prevents a division by zero when
    // all the points are zero.
    Complex p = std::polar(std::log10(1 + std::abs(d) / std::max(start, 1e-300)), std::arg(d));
    curve.append(QPointF(p.real(), p.imag()));
    R = std::max(R, std::abs(p));
  }
  // A curve without extent still needs axes of some length, hence the 1.
  R = R > 0 ? 1.1 * R : 1;
  QValueAxis* x = ValueAxis(chart, kAxisReD, Qt::AlignBottom, -R, R);
  QValueAxis* y = ValueAxis(chart, kAxisImD, Qt::AlignLeft, -R, R);
  Line(chart, {QPointF(-R * 100, 0), QPointF(R * 100, 0)}, "", Pen(kGrey, 1), x, y);
  Line(chart, {QPointF(0, -R * 100), QPointF(0, R * 100)}, "", Pen(kGrey, 1), x, y);
  Line(chart, curve, kSeriesMikhailov, Pen(kPurple, 2), x, y);
  Markers(chart, {QPointF(0, 0)}, kSeriesOrigin, kGrey, x, y, 7);
  return chart;
}

QChart* RootsChart(const LoopAnalysis& a) {
  // Open-loop and closed-loop roots go into one list, so that a single view is chosen for both and
  // they can be compared on the same scale.
  std::vector<Complex> all = a.ClosedPoles;
  all.insert(all.end(), a.Loop.Poles.begin(), a.Loop.Poles.end());
  all.insert(all.end(), a.Loop.Zeros.begin(), a.Loop.Zeros.end());
  const RootsView view = ViewOfRoots(all);
  double left = view.Left, right = view.Right, top = view.Top, extent = view.Extent;
  const int beyond = view.Beyond;
  // When roots fall outside the view the title says how many, so that the plot isn't taken for the
  // full set.
  QChart* chart =
      NewChart(beyond == 0 ? kTabRoots
                           : kTabRoots + kRootsBeyond + std::to_string(beyond) + kRootsBeyondHint);
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  double width = right - left;
  QValueAxis* x =
      ValueAxis(chart, kAxisReRoot, Qt::AlignBottom, left - 0.1 * width, right + 0.1 * width);
  QValueAxis* y = ValueAxis(chart, kAxisImRoot, Qt::AlignLeft, -1.2 * top, 1.2 * top);
  // The axes and the lines reach past every root, in view or not.
  top = extent;
  // From here the variables measure how far the lines reach and no longer what is shown, so the
  // axis ranges have to be set before this point.
  left = -extent;
  right = extent;
  Line(chart, {QPointF(0, -top * 100), QPointF(0, top * 100)}, "", Pen(kGrey, 1), x, y);
  Line(chart, {QPointF(left * 100, 0), QPointF(right * 100, 0)}, "", Pen(kGrey, 1), x, y);
  // The dashed vertical at Re λ = −η is drawn for a positive finite η alone; at zero it would lie
  // on the imaginary axis.
  const double eta = a.StabilityDegree;
  if (std::isfinite(eta) && eta > 0)
    Line(chart, {QPointF(-eta, -top * 100), QPointF(-eta, top * 100)}, kSeriesStabilityDegree,
         Pen(kGreen, 1.5, Qt::DashLine), x, y);
  const double mu = a.OscillationIndex;
  if (std::isfinite(mu) && mu > 0) {
    // The rays Im λ = ±μ·Re λ bound every closed-loop pole.
    const double reach = 100 * std::max(-left, top);
    // Dividing by √(1 + μ²) makes the ray itself `reach` long whatever its slope: with a reach of
    // 100 and μ = 0.75, `along` is 80 and the ends are (−80, ±60).
    double along = reach / std::hypot(1.0, mu);
    for (double sign : {1.0, -1.0})
      Line(chart, {QPointF(0, 0), QPointF(-along, sign * mu * along)},
           sign > 0 ? kSeriesOscillation : "", Pen(kPurple, 1, Qt::DashDotLine), x, y);
  }
  // With the main feedback open, the roots of Loop belong to the forward path and are named so in
  // the legend.
  const bool loop = a.MainLoopClosed;
  Symbols(chart, a.Loop.Poles, loop ? kSeriesOpenPoles : kSeriesForwardPoles, Symbol(kBlue, false),
          x, y);
  Symbols(chart, a.Loop.Zeros, loop ? kSeriesOpenZeros : kSeriesForwardZeros, Symbol(kBlue, true),
          x, y);
  Symbols(chart, a.ClosedPoles, kSeriesClosedPoles, Symbol(kRed, false), x, y);
  return chart;
}

QString Cell(const std::string& text, bool head = false) {
  // Escaped because the texts go into HTML, where a '<' or '&' would be read as markup.
  return (head ? "<th>" : "<td align=\"right\">") + Q(text).toHtmlEscaped() +
         (head ? "</th>" : "</td>");
}

QString Trimmed(const std::string& text) { return Q(text).trimmed().toHtmlEscaped(); }

// Hurwitz's criterion and Routh's table as a page of tables.
QString HurwitzPage(const LoopAnalysis& a) {
  const HurwitzFigures& h = a.HurwitzCriterion;
  const RouthFigures& r = a.RouthTable;
  QString html = "<h3>" + Q(kHurwitzCoefficients).toHtmlEscaped() + "</h3>";
  html += "<p>D(s) = " + Q(PolynomialText(a.Characteristic)).toHtmlEscaped() + "</p>";
  html += "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr>";
  for (size_t k = 0; k < a.Characteristic.size(); ++k)
    html += "<th>a<sub>" + QString::number(k) + "</sub></th>";
  html += "</tr><tr>";
  for (double c : a.Characteristic) html += Cell(Num(c));
  html += "</tr></table>";
  if (h.SignsTurned) html += "<p>" + Trimmed(kAnalysisSignsTurned) + "</p>";

  html += "<h3>" + Q(kHurwitzDeterminants).toHtmlEscaped() + "</h3>";
  html += "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr>" + Cell("", true) +
          Cell(kHurwitzValue, true) + Cell(kHurwitzSign, true) + "</tr>";
  for (size_t k = 0; k < h.Determinants.size(); ++k) {
    // The sign comes from the criterion's own result and not from the printed value. Signs is read
    // by the same index, so it must be as long as Determinants.
    const char* sign = h.Signs[k] == Sign::Positive   ? "+"
                       : h.Signs[k] == Sign::Negative ? "−"
                                                      : "0";
    html += "<tr><th>Δ<sub>" + QString::number(k + 1) + "</sub></th>" +
            Cell(DeterminantText(h, k)) + Cell(sign) + "</tr>";
  }
  html += "</table><p><b>" + Trimmed(h.Stable ? kAnalysisHurwitzStable : kAnalysisHurwitzUnstable) +
          "</b></p>";

  html += "<h3>" + Q(kHurwitzRouthTable).toHtmlEscaped() + "</h3>";
  html += "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">";
  // The head has one cell for the first column and one spanning the rest: rows of 3 entries give a
  // colspan of 2, and a single entry gives no second cell, since a colspan of 0 would not mean
  // one.
  if (!r.Rows.empty() && r.Rows.front().Entries.size() > 0)
    html +=
        "<tr>" + Cell(kHurwitzRow, true) + Cell(kHurwitzFirstColumn, true) +
        (r.Rows.front().Entries.size() > 1
             ? "<th colspan=\"" + QString::number(r.Rows.front().Entries.size() - 1) + "\"></th>"
             : QString()) +
        "</tr>";
  // The rows are labelled with falling powers: four rows run from s³ to s⁰. Signed, so that an
  // empty table gives −1 and the loop doesn't run.
  const int top = static_cast<int>(r.Rows.size()) - 1;
  for (int i = 0; i <= top; ++i) {
    const RouthRow& row = r.Rows[static_cast<size_t>(i)];
    html += "<tr><th>s<sup>" + QString::number(top - i) + "</sup></th>";
    for (size_t j = 0; j < row.Entries.size(); ++j) {
      // Where ε stands in for a zero in the first column the symbol is shown in its place; the
      // number used for it follows once under the table.
      QString text =
          Q(j == 0 && row.Epsilon ? kAnalysisEpsilon : Num(row.Entries[j])).toHtmlEscaped();
      html += j == 0 ? "<td align=\"right\"><b>" + text + "</b></td>"
                     : "<td align=\"right\">" + text + "</td>";
    }
    html += "</tr>";
  }
  html += "</table>";
  if (r.Epsilon != 0) html += "<p>" + Trimmed(kAnalysisRouthEpsilon + Num(r.Epsilon)) + "</p>";
  bool auxiliary = false;
  for (const RouthRow& row : r.Rows) auxiliary |= row.Auxiliary;
  if (auxiliary) html += "<p>" + Trimmed(kAnalysisRouthAuxiliary) + "</p>";
  // A polynomial normally gives as many rows as it has coefficients. With 6 coefficients and 4
  // rows the note reports 2, the amount by which the table is shorter.
  if (r.Rows.size() < a.Characteristic.size())
    html +=
        "<p>" +
        Trimmed(kAnalysisRouthReduced + std::to_string(a.Characteristic.size() - r.Rows.size())) +
        "</p>";
  html += "<p><b>" + Trimmed(kAnalysisRouthChanges + std::to_string(r.SignChanges)) + "</b></p>";
  if (r.ImaginaryAxisRoots > 0)
    html +=
        "<p><b>" + Trimmed(kAnalysisRouthAxis + std::to_string(r.ImaginaryAxisRoots)) + "</b></p>";
  return html;
}

}  // namespace

AnalysisWindow::AnalysisWindow(const LoopAnalysis& a, QWidget* parent) : QWidget(parent), a_(a) {
  setWindowTitle(Q(kAnalysisWindowTitle));
  tabs_ = new QTabWidget();
  magnitude_ = new PlotView(MagnitudeChart(a, false));
  phase_ = new PlotView(PhaseChart(a, false));
  // Their legends under them wrap, whole at any width; the planes' too.
  QList<LegendFlow*> bodeLegends;
  tabs_->addTab(PlotsWithLegends({magnitude_, phase_}, &bodeLegends), Q(kTabBode));
  // The legends come back in the order of the views passed, the ЛАЧХ's first.
  magnitudeLegend_ = bodeLegends[0];
  phaseLegend_ = bodeLegends[1];
  nyquist_ = new PlotView(NyquistChart(a));
  tabs_->addTab(PlotWithLegend(nyquist_), Q(kTabNyquist));
  mikhailov_ = new PlotView(MikhailovChart(a));
  tabs_->addTab(PlotWithLegend(mikhailov_), Q(kTabMikhailov));
  roots_ = new PlotView(RootsChart(a));
  tabs_->addTab(PlotWithLegend(roots_), Q(kTabRoots));
  auto* hurwitz = new QTextBrowser();
  hurwitz->setHtml(HurwitzPage(a));
  tabs_->addTab(hurwitz, Q(kTabHurwitz));
  closed_ = new ClosedLoopPage(a.Closed);
  // The Bode charts are read by the value on the frequency axis; the planes below by the pixel,
  // since there the nearest point on the screen is wanted.
  for (QChartView* view : {magnitude_, phase_})
    ReadUnderMouse(view, [this](QPointF value, QPointF) { return BodeReading(value.x()); });
  ReadUnderMouse(nyquist_, [this](QPointF, QPointF pixel) { return NyquistReading(pixel); });
  ReadUnderMouse(roots_, [this](QPointF, QPointF pixel) { return RootsReading(pixel); });
  // The unit circle a circle, the rays of equal damping at their angles.
  KeepEqualScales(nyquist_);
  KeepEqualScales(roots_);
  tabs_->addTab(closed_, Q(kTabClosedLoop));
  // Called although both charts exist already: it links their frequency axes, which the first
  // charts lack. It has to follow the taking of the two legends, so that they are handed the new
  // charts.
  RebuildBode();

  auto* report = new QPlainTextEdit(Q(FormatAnalysis(a)));
  report->setReadOnly(true);
  report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  report->setMinimumWidth(220);

  auto* hertz = new QCheckBox(Q(kHertzOption));
  connect(hertz, &QCheckBox::toggled, this, &AnalysisWindow::SetHertz);
  ExportRow row;
  row.ResetZoom = [this] { ResetZoom(); };
  row.CsvName = kFreqCsvName;
  row.WriteCsv = [this](const QString& path, QString& error) { return ExportCsv(path, error); };
  row.PngName = kAnalysisPngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  row.Extra = {hertz, ReportButton(this, [this] { MakeReport(); })};
  QHBoxLayout* buttons = MakeExportRow(this, row).Layout;
  AddWindowKeys(this, [this] { ShowHelp(); });
  auto* top = new QHBoxLayout();
  top->addWidget(tabs_, 3);
  // Kept as a member so that AddSidePanel can put further panels under the report once the window
  // is built.
  side_ = new QVBoxLayout();
  side_->addWidget(report, 3);
  top->addLayout(side_, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  ResizeWithinScreen(this, 1280, 760);
}

QList<QChartView*> AnalysisWindow::Views() const {
  return {magnitude_, phase_, nyquist_, mikhailov_, roots_};
}

void AnalysisWindow::RebuildBode() {
  for (QChartView* view : {magnitude_, phase_}) {
    // setChart gives the ownership of the previous chart back to the caller, so it has to be
    // deleted here, and after the view has let go of it.
    QChart* old = view->chart();
    view->setChart(view == magnitude_ ? MagnitudeChart(a_, hertz_) : PhaseChart(a_, hertz_));
    delete old;
  }
  // The legends live outside the charts and outlast them, so each has to be pointed at its view's
  // new one.
  if (magnitudeLegend_ != nullptr) magnitudeLegend_->SetChart(magnitude_->chart());
  if (phaseLegend_ != nullptr) phaseLegend_->SetChart(phase_->chart());
  // The two characteristics share the frequency range: a zoom of one moves
  // the other.
  auto* mx = qobject_cast<QLogValueAxis*>(magnitude_->chart()->axes(Qt::Horizontal).value(0));
  auto* px = qobject_cast<QLogValueAxis*>(phase_->chart()->axes(Qt::Horizontal).value(0));
  if (mx == nullptr || px == nullptr) return;
  // The links run both ways and still come to rest, because an axis that already has the range
  // doesn't signal again. With the other axis as context, a connection ends when either axis is
  // deleted with its chart, so rebuilding leaves none behind.
  connect(mx, &QLogValueAxis::rangeChanged, px, [px](qreal lo, qreal hi) { px->setRange(lo, hi); });
  connect(px, &QLogValueAxis::rangeChanged, mx, [mx](qreal lo, qreal hi) { mx->setRange(lo, hi); });
  // The new charts know nothing of the overlays, so each is drawn again, in the unit now shown.
  for (const Overlay& o : overlays_) DrawBodeOverlay(o);
}

QString AnalysisWindow::ReadingAt(int view, QPointF value) const {
  const QList<QChartView*> views = Views();
  // The index follows Views(): 0 is the ЛАЧХ, 1 the ЛФЧХ, 2 the АФЧХ, 3 Mikhailov's curve, 4 the
  // roots. An index outside these gives an empty text.
  return view >= 0 && view < views.size() ? ReadAt(views[view], value) : QString();
}

// At the grid's frequency nearest (on the logarithmic axis) to the one
// under the mouse: ω, L and φ there.
QString AnalysisWindow::BodeReading(double shown) const {
  const FrequencyTable& f = a_.Frequency;
  const double scale = hertz_ ? 0.5 / std::numbers::pi : 1.0;
  // Brought back from the unit of the axis to rad/s, in which the table is kept.
  const double omega = shown / scale;
  if (f.Omega.empty() || !(omega > 0)) return {};
  auto at = std::lower_bound(f.Omega.begin(), f.Omega.end(), omega);
  size_t i = static_cast<size_t>(at - f.Omega.begin());
  // Nearest on a logarithmic axis means the smaller ratio. Between 1 and 10, ω = 3 gives 3 against
  // 3.33 and takes 1, while ω = 4 gives 4 against 2.5 and takes 10. Past the last frequency the
  // last one is used.
  if (i == f.Omega.size() || (i > 0 && omega / f.Omega[i - 1] < f.Omega[i] / omega)) --i;
  const double w = f.Omega[i];
  std::string text = kReadOmega + Num(w) + kReadRadPerSecond;
  if (hertz_) text += " (f = " + Num(w * scale) + kReadHertz + ")";
  text += ", " + kReadMagnitude + Num(f.MagnitudeDb[i]) + kReadDecibel + ", " + kReadPhase +
          Num(f.PhaseDeg[i]) + kReadDegree;
  return Q(text);
}

// The АФЧХ's point nearest to the mouse: its ω, Re, Im and |W|.
QString AnalysisWindow::NyquistReading(QPointF pixel) const {
  const FrequencyTable& f = a_.Frequency;
  QList<QPointF> points;
  // The true values are used here and not those the chart drew in towards the view. The order is
  // that of the table, so the index found serves for Response and Omega alike.
  for (std::complex<double> w : f.Response) points.append(QPointF(w.real(), w.imag()));
  const int i = NearestInPixels(nyquist_, points, pixel);
  if (i < 0) return {};
  const std::complex<double> w = f.Response[static_cast<size_t>(i)];
  return Q(kReadOmega + Num(f.Omega[static_cast<size_t>(i)]) + kReadRadPerSecond + ": " + kReadRe +
           Num(w.real()) + ", " + kReadIm + Num(w.imag()) + ", " + kReadModulus + Num(std::abs(w)));
}

// The root nearest to the mouse: which it is, its damping ratio
// ζ = −Re λ/|λ| and its natural frequency ωn = |λ|.
QString AnalysisWindow::RootsReading(QPointF pixel) const {
  struct Root {
    std::complex<double> Value;
    const std::string* Kind;
  };
  std::vector<Root> roots;
  // The points below are made in the order of this list, so the index found leads back to the root
  // and its kind. Where roots coincide, the ones listed earlier come first.
  for (auto p : a_.ClosedPoles) roots.push_back({p, &kReadClosedPole});
  for (auto p : a_.Loop.Poles) roots.push_back({p, &kReadOpenPole});
  for (auto z : a_.Loop.Zeros) roots.push_back({z, &kReadOpenZero});
  QList<QPointF> points;
  for (const Root& r : roots) points.append(QPointF(r.Value.real(), r.Value.imag()));
  const int i = NearestInPixels(roots_, points, pixel);
  if (i < 0) return {};
  const std::complex<double> r = roots[static_cast<size_t>(i)].Value;
  // For λ = −3 + 4j the modulus is 5, so ζ = 0.6 and ωn = 5. A root to the right of the imaginary
  // axis gets a negative ζ, and one at the origin a dash, as the ratio would divide by zero.
  const double modulus = std::abs(r);
  std::string text = *roots[static_cast<size_t>(i)].Kind + Num(r.real());
  // The sign is written apart from the modulus of the imaginary part, so that it stands between
  // blanks; a real root has no such part.
  if (r.imag() != 0) text += (r.imag() > 0 ? " + " : " − ") + Num(std::abs(r.imag())) + "j";
  text += ": " + kReadDamping + (modulus > 0 ? Num(-r.real() / modulus) : std::string("—")) + ", " +
          kReadNatural + Num(modulus) + kReadPerSecond;
  return Q(text);
}

// Its share of the height is 2 against the report's 3.
void AnalysisWindow::AddSidePanel(QWidget* panel) { side_->addWidget(panel, 2); }

// The earlier ЛАЧХ and ЛФЧХ on the present charts' axes, in the unit of
// frequency they show; the vertical ranges widened to hold them.
void AnalysisWindow::DrawBodeOverlay(const Overlay& o) {
  const double scale = hertz_ ? 0.5 / std::numbers::pi : 1.0;
  const AnalysisCurves& c = o.Curves;
  for (auto [view, values] : {std::pair{magnitude_, &c.MagnitudeDb}, {phase_, &c.PhaseDeg}}) {
    QChart* chart = view->chart();
    const QList<QAbstractAxis*> xs = chart->axes(Qt::Horizontal), ys = chart->axes(Qt::Vertical);
    if (xs.isEmpty() || ys.isEmpty()) continue;
    QList<QPointF> points;
    auto* y = qobject_cast<QValueAxis*>(ys.front());
    // Starting from the present bounds means that an overlay can widen the vertical range and not
    // narrow it. The frequency range stays as it is, so parts of an earlier curve beyond it are
    // not in view.
    double lo = y != nullptr ? y->min() : 0, hi = y != nullptr ? y->max() : 0;
    for (size_t i = 0; i < c.Omega.size() && i < values->size(); ++i) {
      // A zero or negative frequency has no place on the logarithmic axis, and a value that isn't
      // finite would spoil the range.
      if (!(c.Omega[i] > 0) || !std::isfinite((*values)[i])) continue;
      points.append(QPointF(c.Omega[i] * scale, (*values)[i]));
      lo = std::min(lo, (*values)[i]), hi = std::max(hi, (*values)[i]);
    }
    Line(chart, points, o.Name, Pen(o.Colour, 1.8), xs.front(), ys.front());
    if (y != nullptr) y->setRange(lo, hi);
  }
}

int AnalysisWindow::AddOverlay(const AnalysisCurves& curves, const QColor& colour,
                               const std::string& name) {
  Overlay o;
  // Ids come from a counter and not from the position in overlays_, so removing one overlay leaves
  // the ids held by callers valid.
  o.Id = nextOverlay_++;
  o.Curves = curves;
  o.Colour = colour;
  o.Name = name;
  // The closed loop's page keeps its own overlays under its own ids; this one is stored so that
  // RemoveOverlay can clear both places.
  o.Closed = closed_->Overlay(curves.Closed, colour, name);
  DrawBodeOverlay(o);
  overlays_.push_back(std::move(o));
  return overlays_.back().Id;
}

void AnalysisWindow::RemoveOverlay(int id) {
  auto it = std::find_if(overlays_.begin(), overlays_.end(),
                         [id](const Overlay& o) { return o.Id == id; });
  if (it == overlays_.end()) return;
  // Taken off the page before the erase, which invalidates the iterator. An unknown id has already
  // returned above without a change.
  closed_->RemoveOverlay(it->Closed);
  overlays_.erase(it);
  // The overlay's series aren't remembered, so the charts are rebuilt from the data. This also
  // brings the vertical ranges back to what the remaining curves need, and drops any zoom of the
  // two charts.
  RebuildBode();
}

void AnalysisWindow::AddPage(QWidget* page, const QString& title, Page hooks) {
  tabs_->addTab(page, title);
  // ResetZoom and Figures of the hooks are called without a test, so a page has to supply both.
  pages_.emplace_back(page, std::move(hooks));
}

const AnalysisWindow::Page* AnalysisWindow::ShownPage() const {
  for (const auto& [page, hooks] : pages_)
    if (page == tabs_->currentWidget()) return &hooks;
  // Null stands for the window's own tabs; callers then use the analysis's own help page and
  // figures.
  return nullptr;
}

void AnalysisWindow::ShowHelp() {
  const Page* page = ShownPage();
  ShowHelpPage(this, help_, page != nullptr ? page->HelpAnchor : kHelpAnalysisPage);
}

bool AnalysisWindow::MakeReport(const std::function<int(ReportDialog&)>& run) {
  ReportMaterial material;
  material.Analysis = a_;
  material.HasAnalysis = true;
  return MakeLabReport(this, material, ReadReportSession(CurrentSession()), ReportRequest(), run);
}

void AnalysisWindow::SetHertz(bool hertz) {
  // Setting the unit already shown returns early, because a rebuild would throw away the zoom.
  if (hertz == hertz_) return;
  hertz_ = hertz;
  RebuildBode();
}

void AnalysisWindow::ResetZoom() {
  for (QChartView* view : Views()) view->chart()->zoomReset();
  closed_->ResetZoom();
  // The added pages are reset whether shown or not, as are the window's own charts, so no tab
  // keeps an old zoom.
  for (const auto& [page, hooks] : pages_) hooks.ResetZoom();
}

bool AnalysisWindow::ExportCsv(const QString& path, QString& error) const {
  std::string why;
  // FreqCsv is given the analysis alone, so neither the unit chosen on the charts nor the overlays
  // affect what is exported.
  if (!WriteTextFile(path.toStdString(), FreqCsv(a_), why, FileKind::User)) {
    error = Q(why);
    return false;
  }
  return true;
}

QStringList AnalysisWindow::PictureFigures() const {
  // An added page supplies its own lines, and the analysis's figures below are then left out.
  if (const Page* page = ShownPage()) return page->Figures();
  QStringList lines;
  const Margins& m = a_.Margin;
  if (a_.MainLoopClosed) {
    for (const PhaseCrossover& k : m.Phase)
      if (k.Frequency > 0)
        lines << Q(kPictureGainMargin + Num(k.GainMargin) + kPictureDecibel + kPictureAtOmega +
                   Num(k.Frequency) + kPictureRadPerSecond);
    for (const GainCrossover& k : m.Gain)
      lines << Q(kPicturePhaseMargin + Num(k.PhaseMargin) + kPictureDegree + kPictureAtOmega +
                 Num(k.Frequency) + kPictureRadPerSecond);
  }
  const ClosedLoopResponse& r = a_.Closed;
  // The line is built from what is known: a peak at zero frequency is given without ωр, and a
  // bandwidth that isn't finite is left out.
  if (std::isfinite(r.ResonancePeak)) {
    std::string closed = "M = " + Num(r.ResonancePeak);
    if (r.ResonanceFrequency > 0)
      closed += ", ωр = " + Num(r.ResonanceFrequency) + kPictureRadPerSecond;
    if (std::isfinite(r.Bandwidth)) closed += ", ωп = " + Num(r.Bandwidth) + kPictureRadPerSecond;
    lines << Q(closed);
  }
  lines << Q(a_.Verdict == Stability::Stable ? kReportStable : kReportUnstable);
  return lines;
}

bool AnalysisWindow::ExportPng(const QString& path, QString& error) const {
  // The picture is of the tab now shown, and PictureFigures asks for the same tab, so the figures
  // belong to what is seen.
  return SavePng(PictureWithFigures(tabs_->currentWidget(), nullptr, PictureFigures()), path,
                 error);
}

}  // namespace engine
