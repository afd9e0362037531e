#include "engine/ui/harmonic_tab.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontDatabase>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/nonlinear/describing_function.h"
#include "engine/nonlinear/nonlinear_dynamics.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/report/harmonic_report.h"
#include "engine/report/text_format.h"
#include "engine/ui/chart_reading.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/equal_scales.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/reading_texts.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

const QColor kWl(0x1f, 0x77, 0xb4), kCurve(0xff, 0x7f, 0x0e), kStable(0x2c, 0xa0, 0x2c),
    kUnstable(0xd6, 0x27, 0x28), kAxes(0x7f, 0x7f, 0x7f), kLine(0x94, 0x67, 0xbd);

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width);
  pen.setStyle(style);
  return pen;
}

// A series on the chart's axes; one without a name stays out of the legend.
template <typename Series>
Series* Put(QChart* chart, Series* s, const std::string& name, const QList<QPointF>& points) {
  s->replace(points);
  chart->addSeries(s);
  for (QAbstractAxis* axis : chart->axes()) s->attachAxis(axis);
  if (name.empty())
    for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
  else
    s->setName(Q(name));
  return s;
}

QLineSeries* Curve(QChart* chart, const QList<QPointF>& points, const std::string& name,
                   const QPen& pen) {
  auto* s = new QLineSeries();
  s->setPen(pen);
  return Put(chart, s, name, points);
}

QScatterSeries* Marks(QChart* chart, const QList<QPointF>& points, const std::string& name,
                      const QColor& colour, double size = 9) {
  auto* s = new QScatterSeries();
  s->setMarkerSize(size);
  s->setColor(colour);
  s->setBorderColor(colour);
  return Put(chart, s, name, points);
}

// No title: the page's tab names the plot, and the room is the plot's on a
// projector's 800 x 600.
QChart* NewChart() {
  auto* chart = new QChart();
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

// The axes' labels are their ticks' own round values: the toolkit's sums
// would label the origin of a range from −0.8 as −5.55e−17.
void PlaneAxes(QChart* chart, const std::string& x, const std::string& y, double left, double right,
               double bottom, double top) {
  QValueAxis* ax = NewRoundAxis(chart);
  ax->setTitleText(Q(x));
  ax->setRange(left, right);
  chart->addAxis(ax, Qt::AlignBottom);
  QValueAxis* ay = NewRoundAxis(chart, false, 6);
  ay->setTitleText(Q(y));
  ay->setRange(bottom, top);
  chart->addAxis(ay, Qt::AlignLeft);
  // The axes of the plane, reaching past any zoom.
  const double far = 100 * std::max({std::abs(left), std::abs(right), std::abs(top)});
  Curve(chart, {QPointF(-far, 0), QPointF(far, 0)}, "", Pen(kAxes, 1));
  Curve(chart, {QPointF(0, -far), QPointF(0, far)}, "", Pen(kAxes, 1));
}

// The points in view, those far outside brought in to a radius of 50 R, so
// that the line between two of them runs outside the view too.
QList<QPointF> Clipped(const std::vector<Complex>& points, double radius) {
  QList<QPointF> out;
  for (Complex z : points) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) continue;
    const double r = std::abs(z);
    if (r > 50 * radius) z *= 50 * radius / r;
    out.append(QPointF(z.real(), z.imag()));
  }
  return out;
}

// Texts beside points of a chart, kept beside them through every zoom and
// resize, hidden while their point is out of the plot or where they would
// cover a text added before them on either side of their point (the earlier
// the more important).
class PointLabels : public QObject {
 public:
  PointLabels(QChart* chart, QAbstractSeries* series)
      : QObject(chart), chart_(chart), series_(series) {
    auto place = [this] {
      QMetaObject::invokeMethod(
          this, [this] { Place(); }, Qt::QueuedConnection);
    };
    connect(chart, &QChart::plotAreaChanged, this, place);
    for (QAbstractAxis* axis : chart->axes())
      if (auto* values = qobject_cast<QValueAxis*>(axis))
        connect(values, &QValueAxis::rangeChanged, this, place);
  }
  // `line` 0 stands just above the point, 1 a line higher, −1 just below,
  // −2 a line lower.
  void Add(QPointF value, const QString& text, int line = 0) {
    auto* item = new QGraphicsSimpleTextItem(text, chart_);
    item->setZValue(10);
    labels_.push_back({value, item, line});
    Place();
  }

 private:
  struct Label {
    QPointF Value;
    QGraphicsSimpleTextItem* Item;
    int Line;
  };
  void Place() {
    std::vector<QRectF> shown;
    for (const Label& l : labels_) {
      const QPointF at = chart_->mapToPosition(l.Value, series_);
      const QRectF own = l.Item->boundingRect();
      const double height = own.height();
      bool visible = false;
      // On its own side of the point, or else on the other one.
      for (int line : {l.Line, -1 - l.Line}) {
        const QPointF pos =
            at + QPointF(5, line >= 0 ? -(line + 1) * height - 2 : (-line - 1) * height + 2);
        // With a gap of a few pixels to its neighbours.
        const QRectF box = QRectF(pos, own.size()).adjusted(-4, 0, 4, 0);
        l.Item->setPos(pos);
        visible = chart_->plotArea().contains(at) &&
                  std::none_of(shown.begin(), shown.end(),
                               [&](const QRectF& r) { return r.intersects(box); });
        if (visible) {
          shown.push_back(box);
          break;
        }
      }
      l.Item->setVisible(visible);
    }
  }
  QChart* chart_;
  QAbstractSeries* series_;
  std::vector<Label> labels_;
};

// Whether −1/N(A) moves away from the origin as A grows there.
bool Away(const Characteristic& element, double amplitude) {
  return std::abs(-1.0 / DescribingAt(element, amplitude * 1.001)) >
         std::abs(-1.0 / DescribingAt(element, amplitude));
}

// The round amplitudes 1, 2, 5·10ᵏ over the curve's range whose points lie
// in the view, a sixth of the view apart from the marks before them on
// the same branch (a curve folded back on itself has its marks of the two
// branches labelled on opposite sides), and off the origin, where the
// АФЧХ ends and the axes cross.
std::vector<double> MarkAmplitudes(const HarmonicLinearisation& h, const Characteristic& element,
                                   double radius) {
  std::vector<double> marks;
  const std::vector<double>& a = h.Balance.Amplitudes;
  if (a.empty()) return marks;
  std::vector<std::pair<Complex, bool>> placed;
  for (int e = static_cast<int>(std::floor(std::log10(a.front())));
       e <= std::ceil(std::log10(a.back())) && marks.size() < 8; ++e)
    for (double m : {1.0, 2.0, 5.0}) {
      const double amplitude = m * std::pow(10.0, e);
      if (amplitude <= a.front() || amplitude >= a.back()) continue;
      const Complex n = DescribingAt(element, amplitude);
      if (n == 0.0) continue;
      const Complex z = -1.0 / n;
      const bool away = Away(element, amplitude);
      if (std::abs(z) > radius || std::abs(z) < radius / 10) continue;
      if (std::any_of(placed.begin(), placed.end(), [&](const std::pair<Complex, bool>& p) {
            return p.second == away && std::abs(z - p.first) < radius / 6;
          }))
        continue;
      marks.push_back(amplitude);
      placed.emplace_back(z, away);
    }
  return marks;
}

// Goldfarb's plane: the view holds the stable cycles (every cycle when
// none is), the АФЧХ's crossings of the negative real axis and the curve's
// nearest point to the origin.
QChart* GoldfarbChart(const HarmonicLinearisation& h) {
  QChart* chart = NewChart();
  const std::vector<Complex>& w = h.Linear.Frequency.Response;
  double radius = 0;
  const bool anyStable = std::any_of(h.Balance.Cycles.begin(), h.Balance.Cycles.end(),
                                     [](const SelfOscillation& c) { return c.Stable(); });
  for (const SelfOscillation& c : h.Balance.Cycles)
    if (c.Stable() || !anyStable) radius = std::max(radius, std::abs(c.Point));
  for (size_t i = 1; i < w.size(); ++i)
    if ((w[i - 1].imag() < 0) != (w[i].imag() < 0) && w[i].real() < 0)
      radius = std::max(radius, std::abs(w[i]));
  double nearest = 0;
  for (Complex z : h.Balance.Curve)
    if (nearest == 0 || std::abs(z) < nearest) nearest = std::abs(z);
  radius = 1.3 * std::max(radius, nearest);
  if (!(radius > 0)) radius = 1;
  PlaneAxes(chart, kAxisReWl, kAxisImWl, -radius, radius / 3, -2 * radius / 3, 2 * radius / 3);
  Curve(chart, Clipped(w, radius), kSeriesWl, Pen(kWl, 2));
  Curve(chart, Clipped(h.Balance.Curve, radius), kSeriesCurve, Pen(kCurve, 2.5));
  const std::unique_ptr<Characteristic> element = MakeCharacteristic(h.Element);
  QList<QPointF> marks;
  const std::vector<double> amplitudes = MarkAmplitudes(h, *element, radius);
  for (double a : amplitudes) {
    const Complex z = -1.0 / DescribingAt(*element, a);
    marks.append(QPointF(z.real(), z.imag()));
  }
  QScatterSeries* markSeries = Marks(chart, marks, kSeriesMarks, kCurve, 7);
  // The cycles' labels first: a mark's that would cover one stays hidden.
  auto* labels = new PointLabels(chart, markSeries);
  // The cycles: an unstable one as a ring, so that a stable one at the same
  // point (a single-valued characteristic's two cycles share ω and −1/N)
  // shows inside it; their labels under the point, a line each where they
  // share it.
  std::vector<Complex> labelled;
  for (bool stable : {false, true}) {
    QList<QPointF> points;
    std::vector<const SelfOscillation*> cycles;
    for (const SelfOscillation& c : h.Balance.Cycles)
      if (c.Stable() == stable) {
        points.append(QPointF(c.Point.real(), c.Point.imag()));
        cycles.push_back(&c);
      }
    if (points.isEmpty()) continue;
    QScatterSeries* s = Marks(chart, points, stable ? kSeriesCycleStable : kSeriesCycleUnstable,
                              stable ? kStable : kUnstable, stable ? 9 : 15);
    if (!stable) {
      s->setColor(Qt::transparent);
      s->setPen(Pen(kUnstable, 2.5));
    }
    for (qsizetype i = 0; i < points.size(); ++i) {
      const SelfOscillation& c = *cycles[static_cast<size_t>(i)];
      const int line =
          -1 - static_cast<int>(std::count_if(labelled.begin(), labelled.end(), [&](Complex z) {
            return std::abs(z - c.Point) <= 1e-6 * (1 + std::abs(z));
          }));
      labelled.push_back(c.Point);
      labels->Add(
          points[i],
          Q(kMarkA + Num(c.Amplitude) + kHarmonicOmega + Num(c.Frequency) + kHarmonicRadPerSecond),
          line);
    }
  }
  // Below the curve where −1/N(A) moves away from the origin as A grows,
  // above where it comes nearer: a curve folded back on itself (a
  // saturation with a dead zone) keeps its marks apart.
  for (qsizetype i = 0; i < marks.size(); ++i) {
    const double a = amplitudes[static_cast<size_t>(i)];
    labels->Add(marks[i], Q(kMarkA + Num(a)), Away(*element, a) ? -1 : 0);
  }
  return chart;
}

// The level −180° − arg N(A) on the branch of the unwrapped ЛФЧХ at ω.
double PhaseLevel(const HarmonicLinearisation& h, const SelfOscillation& c) {
  const double level = -180 - std::arg(c.N) * 180 / std::numbers::pi;
  const double at = PhaseDeg(h.Linear.Transfer, c.Frequency);
  return level + 360 * std::round((at - level) / 360);
}

// The logarithmic form: the ЛАЧХ (or the ЛФЧХ) of Wл and each cycle's level
// with its mark at ω*.
QChart* LogChart(const HarmonicLinearisation& h, bool phase) {
  const FrequencyTable& f = h.Linear.Frequency;
  QChart* chart = NewChart();
  auto* x = new QLogValueAxis();
  x->setBase(10);
  x->setLabelFormat("%g");
  x->setMinorTickCount(8);
  x->setTitleText(Q(kAxisOmega));
  x->setRange(f.Omega.front(), f.Omega.back());
  chart->addAxis(x, Qt::AlignBottom);
  const std::vector<double>& values = phase ? f.PhaseDeg : f.MagnitudeDb;
  double lo = phase ? -180 : 0, hi = lo;
  for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  std::vector<double> levels;
  for (const SelfOscillation& c : h.Balance.Cycles) {
    levels.push_back(phase ? PhaseLevel(h, c) : -20 * std::log10(std::abs(c.N)));
    lo = std::min(lo, levels.back()), hi = std::max(hi, levels.back());
  }
  const double pad = 0.05 * std::max(hi - lo, 1.0);
  // Four intervals at most: each plot of the pair is some hundred pixels
  // high on a projector's 800 x 600, too little for more labels.
  QValueAxis* y = NewRoundAxis(chart, phase, 4);
  y->setTitleText(Q(phase ? kAxisPhaseLevel : kAxisLevel));
  y->setRange(lo - pad, hi + pad);
  chart->addAxis(y, Qt::AlignLeft);
  QList<QPointF> points;
  for (size_t i = 0; i < f.Omega.size(); ++i) points.append(QPointF(f.Omega[i], values[i]));
  Curve(chart, points, phase ? kSeriesWlLfch : kSeriesWlLach, Pen(kWl, 2));
  for (size_t i = 0; i < levels.size(); ++i) {
    const SelfOscillation& c = h.Balance.Cycles[i];
    const QColor colour = c.Stable() ? kStable : kUnstable;
    Curve(chart, {QPointF(f.Omega.front(), levels[i]), QPointF(f.Omega.back(), levels[i])},
          (phase ? kSeriesPhaseLevel : kSeriesLevel) + ", " + kMarkA + Num(c.Amplitude),
          Pen(colour, 1.5, Qt::DashLine));
    Marks(chart, {QPointF(c.Frequency, levels[i])}, "", colour, 9);
  }
  return chart;
}

// Popov's plane: W*(jω), the line through (−1/k_P, j0), that point and the
// characteristic's own (−1/k, j0).
QChart* PopovChart(const HarmonicLinearisation& h) {
  const PopovFigures& p = h.PopovCriterion;
  QChart* chart = NewChart();
  double radius = std::isfinite(p.Sector) && p.Sector > 0 ? 1 / p.Sector : 0;
  if (std::isfinite(h.ElementSector) && h.ElementSector > 0)
    radius = std::max(radius, 1 / h.ElementSector);
  for (Complex m : p.Modified) radius = std::max(radius, -m.real());
  radius *= 1.5;
  if (!(radius > 0)) radius = 1;
  PlaneAxes(chart, kAxisX, kAxisY, -radius, radius / 2, -radius * 0.75, radius * 0.75);
  Curve(chart, Clipped(p.Modified, radius), kSeriesModified, Pen(kWl, 2));
  if (p.Sector > 0) {
    // X − qY + 1/k_P = 0.
    const double offset = std::isfinite(p.Sector) ? 1 / p.Sector : 0, far = 100 * radius;
    Curve(chart, {QPointF(p.Q * -far - offset, -far), QPointF(p.Q * far - offset, far)},
          kSeriesPopovLine, Pen(kLine, 2, Qt::DashLine));
    if (std::isfinite(p.Sector)) Marks(chart, {QPointF(-offset, 0)}, kSeriesPopovPoint, kLine);
  }
  if (std::isfinite(h.ElementSector) && h.ElementSector > 0)
    Marks(chart, {QPointF(-1 / h.ElementSector, 0)}, kSeriesOwnSector, kCurve);
  return chart;
}

// A view of the tab's plots, with its legend flowing under it.
QChartView* AddView(QChart* chart, QVBoxLayout* layout, QList<QChartView*>& views) {
  auto* view = new ZoomingChartView(chart);
  view->setMinimumSize(240, 120);
  layout->addWidget(view, 1);
  layout->addWidget(new LegendFlow(chart));
  views.append(view);
  return view;
}

QWidget* Page(QVBoxLayout*& layout) {
  auto* page = new QWidget();
  layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return page;
}

}  // namespace

HarmonicTab::HarmonicTab(const HarmonicLinearisation& h, QWidget* parent) : QWidget(parent), h_(h) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* report = new QPlainTextEdit(Q(FormatHarmonic(h)));
  report->setReadOnly(true);
  report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  report->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Without the method, or without a loop through the element (Wл ≡ 0:
  // no curve to draw), the report alone says why.
  if (h.Status != HarmonicLinearisation::State::Analysed || h.Linear.Zero()) {
    layout->addWidget(report);
    return;
  }
  // The plots over the report, the border between them movable.
  auto* split = new QSplitter(Qt::Vertical);
  pages_ = new QTabWidget();
  split->addWidget(pages_);
  split->addWidget(report);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  report->setMinimumHeight(60);
  layout->addWidget(split);

  QVBoxLayout* box = nullptr;
  QWidget* page = Page(box);
  goldfarb_ = AddView(GoldfarbChart(h), box, views_);
  KeepEqualScales(goldfarb_);
  ReadUnderMouse(goldfarb_, [this](QPointF, QPointF pixel) { return GoldfarbReading(pixel); });
  pages_->addTab(page, Q(kTabGoldfarb));

  page = Page(box);
  magnitude_ = AddView(LogChart(h, false), box, views_);
  phase_ = AddView(LogChart(h, true), box, views_);
  // The two share the frequency range: a zoom of one moves the other.
  auto* mx = qobject_cast<QLogValueAxis*>(magnitude_->chart()->axes(Qt::Horizontal).value(0));
  auto* px = qobject_cast<QLogValueAxis*>(phase_->chart()->axes(Qt::Horizontal).value(0));
  connect(mx, &QLogValueAxis::rangeChanged, px, [px](qreal lo, qreal hi) { px->setRange(lo, hi); });
  connect(px, &QLogValueAxis::rangeChanged, mx, [mx](qreal lo, qreal hi) { mx->setRange(lo, hi); });
  pages_->addTab(page, Q(kTabHarmonicBode));

  page = Page(box);
  if (h.PopovCriterion.Applies() && !h.PopovCriterion.Modified.empty()) {
    popov_ = AddView(PopovChart(h), box, views_);
    KeepEqualScales(popov_);
    ReadUnderMouse(popov_, [this](QPointF, QPointF pixel) { return PopovReading(pixel); });
  } else {
    auto* why = new QLabel(
        Q(h.PopovCriterion.Use == PopovUse::NotStatic ? kPopovNotStatic : kPopovUnstable));
    why->setWordWrap(true);
    box->addWidget(why);
    box->addStretch();
  }
  pages_->addTab(page, Q(kTabPopov));
}

QString HarmonicTab::ReadingAt(int view, QPointF value) const {
  return view >= 0 && view < views_.size() ? ReadAt(views_[view], value) : QString();
}

// A cycle's A and ω; else the nearer of the АФЧХ's point (ω, Re, Im) and
// the curve's (A).
QString HarmonicTab::GoldfarbReading(QPointF pixel) const {
  QList<QPointF> cycles;
  for (const SelfOscillation& c : h_.Balance.Cycles)
    cycles.append(QPointF(c.Point.real(), c.Point.imag()));
  const int cycle = NearestInPixels(goldfarb_, cycles, pixel);
  if (cycle >= 0) {
    const SelfOscillation& c = h_.Balance.Cycles[static_cast<size_t>(cycle)];
    return Q(kReadCycle + Num(c.Amplitude) + kHarmonicOmega + Num(c.Frequency) +
             kHarmonicRadPerSecond + (c.Stable() ? kHarmonicStable : kReadUnstable));
  }
  const std::vector<Complex>& w = h_.Linear.Frequency.Response;
  const std::vector<Complex>& curve = h_.Balance.Curve;
  QList<QPointF> wl, nl;
  for (Complex z : w) wl.append(QPointF(z.real(), z.imag()));
  for (Complex z : curve) nl.append(QPointF(z.real(), z.imag()));
  const int i = NearestInPixels(goldfarb_, wl, pixel), k = NearestInPixels(goldfarb_, nl, pixel);
  QChart* chart = goldfarb_->chart();
  auto distance = [&](QPointF p) {
    const QPointF at = chart->mapToPosition(p, chart->series().front());
    return std::hypot(at.x() - pixel.x(), at.y() - pixel.y());
  };
  if (k >= 0 && (i < 0 || distance(nl[k]) <= distance(wl[i]))) {
    const Complex z = curve[static_cast<size_t>(k)];
    return Q(kReadCurve + Num(h_.Balance.Amplitudes[static_cast<size_t>(k)]) + ": " + kReadRe +
             Num(z.real()) + ", " + kReadIm + Num(z.imag()));
  }
  if (i < 0) return {};
  const Complex z = w[static_cast<size_t>(i)];
  return Q(kReadOmega + Num(h_.Linear.Frequency.Omega[static_cast<size_t>(i)]) + kReadRadPerSecond +
           ": " + kReadRe + Num(z.real()) + ", " + kReadIm + Num(z.imag()));
}

QString HarmonicTab::PopovReading(QPointF pixel) const {
  const PopovFigures& p = h_.PopovCriterion;
  QList<QPointF> points;
  for (Complex z : p.Modified) points.append(QPointF(z.real(), z.imag()));
  const int i = NearestInPixels(popov_, points, pixel);
  if (i < 0) return {};
  const Complex z = p.Modified[static_cast<size_t>(i)];
  return Q(kReadOmega + Num(p.Omega[static_cast<size_t>(i)]) + kReadRadPerSecond +
           ": X = " + Num(z.real()) + ", Y = " + Num(z.imag()));
}

QStringList HarmonicTab::Figures() const {
  QStringList lines;
  for (const std::string& line : HarmonicPictureLines(h_)) lines << Q(line);
  return lines;
}

void HarmonicTab::ResetZoom() {
  for (QChartView* view : views_) view->chart()->zoomReset();
}

}  // namespace engine
