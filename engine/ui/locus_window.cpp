#include "engine/ui/locus_window.h"

#include <QChart>
#include <QChartView>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/lab_report/report_figures.h"
#include "engine/report/text_format.h"
#include "engine/study/study_report.h"
#include "engine/study/study_texts.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/figure_texts.h"
#include "engine/ui/help_page.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/picture_with_figures.h"
#include "engine/ui/reading_texts.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

// The branches' colours, one after another.
const QColor kBranchColours[] = {{0x1f, 0x77, 0xb4}, {0xff, 0x7f, 0x0e}, {0x2c, 0xa0, 0x2c},
                                 {0xd6, 0x27, 0x28}, {0x94, 0x67, 0xbd}, {0x8c, 0x56, 0x4b},
                                 {0xe3, 0x77, 0xc2}, {0x7f, 0x7f, 0x7f}, {0xbc, 0xbd, 0x22},
                                 {0x17, 0xbe, 0xcf}};
// Serves both as the side of the drawn image and as the marker size of the series that use it; the
// two have to agree.
constexpr int kMarkerSize = 13;

// A marker drawn as the map of poles and zeros draws them: × for a pole,
// ○ for a zero.
QImage Marker(bool cross, QColor colour) {
  QImage image(kMarkerSize, kMarkerSize, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, which would show around the symbol.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 2));
  // The inset leaves room for the pen: lines run from 2 to 11, and half of the 2-pixel pen goes 1
  // pixel further, inside the 13-pixel image.
  const double m = 2, e = kMarkerSize - 2;
  if (cross) {
    p.drawLine(QPointF(m, m), QPointF(e, e));
    p.drawLine(QPointF(m, e), QPointF(e, m));
  } else {
    p.drawEllipse(QRectF(m, m, e - m, e - m));
  }
  return image;
}

// The series has no owner until the caller adds it to a chart.
QScatterSeries* Points(const PoleList& poles, const std::string& name) {
  auto* s = new QScatterSeries();
  s->setName(Q(name));
  for (auto p : poles) s->append(p.real(), p.imag());
  return s;
}

// A chart view that zooms with a rubber band and the wheel and reports
// where the mouse is.
class LocusView : public QChartView {
 public:
  LocusView(QChart* chart, LocusWindow* window) : QChartView(chart), window_(window) {
    setRubberBand(QChartView::RectangleRubberBand);
    // Moves without a button reach the view through its viewport.
    viewport()->setMouseTracking(true);
  }

 protected:
  void wheelEvent(QWheelEvent* e) override { WheelZoom(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override {
    // The base class handles the move first, as the rubber band follows the mouse there.
    QChartView::mouseMoveEvent(e);
    window_->HoverAt(e->position().toPoint());
  }

 private:
  LocusWindow* window_;
};

}  // namespace

QChart* MakeLocusChart(const LocusStudy& s, const std::string& parameter) {
  auto* chart = new QChart();
  QValueAxis* axisX = NewRoundAxis(chart);
  QValueAxis* axisY = NewRoundAxis(chart);
  axisX->setTitleText(Q(kLocusAxisRe));
  axisY->setTitleText(Q(kLocusAxisIm));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  auto add = [&](QXYSeries* series) {
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
  };

  // The real axis first, under the branches that run along it.
  auto* real = new QLineSeries();
  real->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1));
  add(real);

  size_t k = 0;
  for (const LocusBranch& b : s.Locus.Branches) {
    auto* line = new QLineSeries();
    line->setName(Q(kLocusSeriesBranches));
    line->setPen(QPen(kBranchColours[k++ % std::size(kBranchColours)], 2));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(b.Points.size()));
    for (const LocusPoint& p : b.Points) points.append(QPointF(p.Pole.real(), p.Pole.imag()));
    line->replace(points);
    add(line);
  }
  // The view holds the branches that move, and what lies near them; a pole
  // that no value moves is drawn all the same, and the wheel shows it.
  const LocusExtent view = ExtentOfLocus(s);
  const PlaneBox& box = view.View;
  const PlaneBox& all = view.All;

  // The plane's extent: every point in view, the imaginary axis
  // symmetric about the real one.
  double dx = std::max(box.X1 - box.X0, 1e-9), pad = 0.06;
  double ymax = std::max({std::abs(box.Y0), std::abs(box.Y1), 0.25 * dx, 1e-9});
  axisX->setRange(box.X0 - pad * dx, box.X1 + pad * dx);
  axisY->setRange(-(1 + pad) * ymax, (1 + pad) * ymax);
  axisX->applyNiceNumbers();
  axisY->applyNiceNumbers();

  // The imaginary axis, bold, and the real axis, thin.
  auto* imaginary = new QLineSeries();
  imaginary->setName(Q(kLocusSeriesAxis));
  imaginary->setPen(QPen(Qt::black, 2.5));
  const double tall = std::max({2 * ymax, std::abs(all.Y0), std::abs(all.Y1)});
  imaginary->append(0, -tall);
  imaginary->append(0, tall);
  add(imaginary);
  real->append(all.X0 - 2 * dx, 0);
  real->append(all.X1 + 2 * dx, 0);

  if (s.CurrentPoles.Ok) {
    QScatterSeries* now =
        Points(s.CurrentPoles.Poles, kLocusSeriesCurrent + parameter + " = " + Num(s.Current));
    now->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    now->setMarkerSize(10);
    now->setColor(QColor(0xd6, 0x27, 0x28));
    now->setBorderColor(Qt::black);
    add(now);
  }

  if (s.LoopGain) {
    QScatterSeries* poles = Points(s.OpenPoles, kLocusSeriesOpenPoles);
    poles->setLightMarker(Marker(true, Qt::black));
    poles->setMarkerSize(kMarkerSize);
    poles->setColor(Qt::black);  // the legend's square
    add(poles);
    QScatterSeries* zeros = Points(s.OpenZeros, kLocusSeriesOpenZeros);
    zeros->setLightMarker(Marker(false, Qt::black));
    zeros->setMarkerSize(kMarkerSize);
    zeros->setColor(Qt::white);
    zeros->setBorderColor(Qt::black);
    add(zeros);
  }
  PoleList crossings;
  for (const CriticalValue& c : s.Locus.Critical) {
    if (c.ThroughInfinity) continue;  // no point of the axis is crossed
    crossings.push_back({0, c.Frequency});
    if (c.Frequency != 0) crossings.push_back({0, -c.Frequency});
  }
  // No entry of crossings where the branches cross nowhere.
  if (!crossings.empty()) {
    QScatterSeries* cross = Points(crossings, kLocusSeriesCrossings);
    cross->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    cross->setMarkerSize(9);
    cross->setColor(QColor(0xff, 0xd7, 0x00));
    cross->setBorderColor(Qt::black);
    add(cross);
  }
  // One legend entry for all the branches; none for the real axis.
  bool first = true;
  for (QAbstractSeries* series : chart->series()) {
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    if (series == real || (series->name() == Q(kLocusSeriesBranches) && !first))
      for (QLegendMarker* m : markers) m->setVisible(false);
    if (series->name() == Q(kLocusSeriesBranches)) first = false;
  }
  chart->legend()->setAlignment(Qt::AlignRight);
  // The open loop's × and ○ in the legend as on the plane.
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  chart->setTitle(Q(kLocusTitle + parameter));
  return chart;
}

LocusWindow::LocusWindow(const LocusStudy& locus, const std::string& parameter, QWidget* parent)
    : QWidget(parent), locus_(locus), parameter_(parameter) {
  setWindowTitle(Q(kLocusWindowTitle));
  view_ = new LocusView(MakeLocusChart(locus, parameter), this);
  view_->setRenderHint(QPainter::Antialiasing);
  // The plot shrinks before the report and the buttons leave a projector's
  // 800 x 600.
  view_->setMinimumSize(320, 240);

  auto* report = new QPlainTextEdit(Q(FormatLocusReport(locus, parameter)));
  report->setReadOnly(true);
  report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  report->setMinimumWidth(200);
  report->setMaximumWidth(460);

  hover_ = new QLabel(Q(kLocusHoverHint));
  // A long hover text wraps rather than widen the window.
  hover_->setWordWrap(true);
  ExportRow row;
  row.ResetZoom = [this] { view_->chart()->zoomReset(); };
  row.PngName = kLocusPngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  row.Lead = hover_;
  QHBoxLayout* buttons = MakeExportRow(this, row).Layout;
  AddWindowKeys(this, [this] { ShowHelp(); });
  // The legend under the plane wraps, its entries whole at any width.
  legend_ = new LegendFlow(view_->chart());
  auto* plot = new QVBoxLayout();
  plot->addWidget(view_, 1);
  plot->addWidget(legend_);
  auto* top = new QHBoxLayout();
  top->addLayout(plot, 3);
  top->addWidget(report, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  ResizeWithinScreen(this, 1260, 700);
}

QString LocusWindow::HoverText(QPointF value, double reach) const {
  QChart* chart = view_->chart();
  auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
  auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
  QRectF area = chart->plotArea();
  if (x == nullptr || y == nullptr || area.isEmpty()) return {};
  // Pixels per unit of each axis: the nearest point as the eye sees it.
  const double sx = area.width() / (x->max() - x->min()),
               sy = area.height() / (y->max() - y->min());
  const LocusPoint* best = nullptr;
  double bestDistance = reach * reach;
  for (const LocusBranch& b : locus_.Locus.Branches)
    for (const LocusPoint& p : b.Points) {
      double dx = (p.Pole.real() - value.x()) * sx, dy = (p.Pole.imag() - value.y()) * sy;
      double d = dx * dx + dy * dy;
      if (d <= bestDistance) {
        bestDistance = d;
        best = &p;
      }
    }
  if (best == nullptr) return {};
  // With the damping ratio the pole's natural frequency ωn = |λ|.
  return Q(parameter_ + " = " + Num(best->Value) + ", " + kLocusPole + PoleText(best->Pole) + ", " +
           kLocusDamping + Fmt("%.3f", DampingRatio(best->Pole)) + ", " + kReadNatural +
           Num(std::abs(best->Pole)) + kReadPerSecond);
}

void LocusWindow::HoverAt(QPoint viewPosition) {
  QChart* chart = view_->chart();
  // From the view's pixels to the scene, to the chart, to axis values; no series need be named
  // because all share the same two axes.
  QPointF value = chart->mapToValue(chart->mapFromScene(view_->mapToScene(viewPosition)));
  QString text = HoverText(value);
  hover_->setText(text.isEmpty() ? Q(kLocusHoverHint) : text);
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(view_->mapToGlobal(viewPosition), text, view_);
  }
}

QString LocusWindow::ShownHover() const { return hover_->text(); }

QStringList LocusWindow::PictureFigures() const {
  QStringList lines;
  for (const CriticalValue& c : locus_.Locus.Critical)
    lines << Q(kPictureCritical + parameter_ + " = " + Num(c.Value) + ": " + CriticalEvent(c));
  if (lines.isEmpty()) lines << Q(kPictureNoCritical);
  return lines;
}

bool LocusWindow::ExportPng(const QString& path, QString& error) const {
  return SavePng(PictureWithFigures(view_, legend_, PictureFigures()), path, error);
}

void LocusWindow::ShowHelp() { ShowHelpPage(this, help_, kHelpLocusPage); }

}  // namespace engine
