#include "engine/ui/phase_portrait_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <string>

#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/help_page.h"
#include "engine/ui/phase_texts.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

constexpr int kArrows = 12;

class PhaseView : public QChartView {
 public:
  using QChartView::QChartView;

 protected:
  void wheelEvent(QWheelEvent* e) override { WheelZoom(this, e); }
};

void Attach(QChart* chart, QAbstractSeries* s, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
}

}  // namespace

PhasePortraitWindow::PhasePortraitWindow(const Calculation& c, QWidget* parent)
    : QWidget(parent), c_(c) {
  setWindowTitle(Q(kPhaseTitle));
  view_ = new PhaseView(new QChart());
  view_->setRubberBand(QChartView::RectangleRubberBand);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumSize(400, 300);
  choice_ = new QComboBox();
  choice_->addItem(Q(kPhasePlaneError));
  choice_->addItem(Q(kPhasePlaneCoordinate));
  connect(choice_, &QComboBox::currentIndexChanged, this, [this](int index) {
    ShowPlane(index == 1 ? PhasePlane::Coordinate : PhasePlane::Error);
  });
  auto* lead = new QWidget();
  auto* leadLayout = new QHBoxLayout(lead);
  leadLayout->setContentsMargins(0, 0, 0, 0);
  leadLayout->addWidget(new QLabel(Q(kPhasePlaneLabel)));
  leadLayout->addWidget(choice_);
  leadLayout->addStretch(1);
  ExportRow row;
  row.ResetZoom = [this] { view_->chart()->zoomReset(); };
  row.CsvName = kPhaseCsvName;
  row.WriteCsv = [this](const QString& path, QString& error) { return ExportCsv(path, error); };
  row.PngName = kPhasePngName;
  row.WritePng = [this](const QString& path, QString& error) {
    return SaveWidgetPng(view_, path, error);
  };
  row.Lead = lead;
  QHBoxLayout* buttons = MakeExportRow(this, row).Layout;
  AddWindowKeys(this, [this] { ShowHelpPage(this, help_, kHelpResultsPage); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  ShowPlane(PhasePlane::Error);
  ResizeWithinScreen(this, 720, 600);
}

void PhasePortraitWindow::ShowPlane(PhasePlane plane) {
  plane_ = plane;
  auto* chart = new QChart();
  const PhaseTrajectory p = TrajectoryOf(c_, plane);
  const std::string unit = kAngleUnitNames[c_.Settings.AngleUnit];
  const bool error = plane == PhasePlane::Error;
  auto* x = new QValueAxis();
  auto* y = new QValueAxis();
  x->setTitleText(Q((error ? kPhaseError : kPhaseCoordinate) + ", " + unit));
  y->setTitleText(Q((error ? kPhaseErrorRate : kPhaseVelocity) + ", " + unit + kVelocitySuffix));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  auto* trajectory = new QLineSeries();
  trajectory->setName(Q(kPhaseTrajectory));
  trajectory->setPen(QPen(QColor(0x00, 0x40, 0xa0), 2));
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(p.X.size()));
  for (size_t i = 0; i < p.X.size(); ++i) points.append(QPointF(p.X[i], p.Y[i]));
  trajectory->replace(points);
  Attach(chart, trajectory, x, y);
  if (!p.X.empty()) {
    const auto [xlo, xhi] = std::minmax_element(p.X.begin(), p.X.end());
    const auto [ylo, yhi] = std::minmax_element(p.Y.begin(), p.Y.end());
    auto pad = [](double lo, double hi) {
      const double d = hi > lo ? 0.05 * (hi - lo) : std::max(1e-9, 0.05 * std::abs(hi));
      return std::pair<double, double>(lo - d, hi + d);
    };
    const auto [x0, x1] = pad(*xlo, *xhi);
    const auto [y0, y1] = pad(*ylo, *yhi);
    x->setRange(x0, x1);
    y->setRange(y0, y1);
    x->applyNiceNumbers();
    y->applyNiceNumbers();
    auto* start = new QScatterSeries();
    start->setName(Q(kPhaseStart + Num(c_.Result.Time.front()) + kReportSeconds));
    start->setMarkerSize(10);
    start->setColor(QColor(0xc0, 0x00, 0x00));
    start->append(p.X.front(), p.Y.front());
    Attach(chart, start, x, y);
  }
  bool named = false;
  for (const PhaseArrow& a : DirectionMarks(p, kArrows)) {
    auto* arrow = new QLineSeries();
    arrow->setPen(QPen(QColor(0xc0, 0x00, 0x00), 2));
    arrow->append(a.LeftX, a.LeftY);
    arrow->append(a.TipX, a.TipY);
    arrow->append(a.RightX, a.RightY);
    Attach(chart, arrow, x, y);
    if (!named) {
      arrow->setName(Q(kPhaseDirection));
      named = true;
    } else {
      for (QLegendMarker* marker : chart->legend()->markers(arrow)) marker->setVisible(false);
    }
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setTitle(Q(error ? kPhasePlaneError : kPhasePlaneCoordinate));
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
}

bool PhasePortraitWindow::ExportCsv(const QString& path, QString& error) const {
  const PhaseTrajectory p = TrajectoryOf(c_, plane_);
  std::string text = kPhaseCsvHeader + "\n";
  for (size_t i = 0; i < p.X.size(); ++i)
    text += Fmt("%.15g,%.15g,%.15g\n", c_.Result.Time[i], p.X[i], p.Y[i]);
  std::string why;
  if (!WriteTextFile(path.toStdString(), text, why, FileKind::User)) {
    error = Q(why);
    return false;
  }
  return true;
}

}  // namespace engine
