#include "engine/ui/results_window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/lab_report/report_session.h"
#include "engine/model/model_texts.h"
#include "engine/report/figure_summary.h"
#include "engine/report/plot_points.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/figure_texts.h"
#include "engine/ui/help_page.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/overlay_colours.h"
#include "engine/ui/phase_portrait_texts.h"
#include "engine/ui/phase_portrait_window.h"
#include "engine/ui/picture_with_figures.h"
#include "engine/ui/report_dialog.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

// The samples the plot draws, as points.
QList<QPointF> Points(const std::vector<double>& t, const std::vector<double>& y) {
  QList<QPointF> out;
  const std::vector<size_t> shown = PlotIndices(y);
  out.reserve(static_cast<qsizetype>(shown.size()));
  for (size_t i : shown) out.append(QPointF(t[i], y[i]));
  return out;
}

}  // namespace

namespace {

// A dashed line of the step figures, kept out of the legend.
QLineSeries* AddFigureLine(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, QPointF a, QPointF b,
                           const QColor& colour) {
  auto* line = new QLineSeries();
  line->setObjectName(kFigureSeries);
  line->setPen(QPen(colour, 1, Qt::DashLine));
  line->append(a);
  line->append(b);
  chart->addSeries(line);
  line->attachAxis(x);
  line->attachAxis(y);
  for (QLegendMarker* marker : chart->legend()->markers(line)) marker->setVisible(false);
  return line;
}

// What a line of the step figures stands for, named in the legend once
// with its number: the steady value (grey, level), the band (green), the
// 10 and 90 % marks (grey, upright), the settling time (red).
std::string FigureName(const FigureLine& line, const StepFigures& f) {
  if (line.Colour == kFigureBand) return kLegendBand + Num(f.Band);
  if (line.Colour == kFigureRed) return kLegendSettling + Num(f.Settling) + kSeconds;
  if (line.V0 == line.V1) return kLegendSteady + Num(f.Final);
  return kLegendRise + Num(f.Rise) + kSeconds;
}

// The step figures on the plot: the lines, and the peak as a point, each
// kind named in the legend with its value (the peak's value stands there,
// not beside the point, where it would run into an axis's title).
void DrawStepFigures(QChart* chart, const Calculation& c, QAbstractAxis* x, QAbstractAxis* y) {
  const StepFigures& f = c.Figures.Step;
  std::vector<std::string> named;
  for (const FigureLine& line : StepFigureLines(c)) {
    QLineSeries* s =
        AddFigureLine(chart, x, y, {line.T0, line.V0}, {line.T1, line.V1}, QColor(line.Colour));
    const std::string name = FigureName(line, f);
    if (std::find(named.begin(), named.end(), name) != named.end()) continue;
    named.push_back(name);
    s->setName(Q(name));
    for (QLegendMarker* marker : chart->legend()->markers(s)) marker->setVisible(true);
  }
  if (PeakMarked(c)) {
    auto* peak = new QScatterSeries();
    peak->setObjectName(kFigureSeries);
    peak->setMarkerSize(8);
    peak->setColor(QColor(kFigureRed));
    peak->append(f.PeakAt, f.PeakValue);
    peak->setName(Q(kPlotPeak + Num(f.PeakValue) + kLegendPeakAt + Num(f.PeakTime) + kSeconds));
    chart->addSeries(peak);
    peak->attachAxis(x);
    peak->attachAxis(y);
  }
}

}  // namespace

// The view of the plot: it zooms with a rubber band and with the wheel, and
// a data cursor follows the mouse: a vertical line at the nearest grid point
// and a box with t and the value of every plotted curve there.
class CursorView : public QChartView {
 public:
  CursorView(QChart* chart, const Calculation& c)
      : QChartView(chart), c_(c), curves_(PlotCurves(c)) {
    setRubberBand(QChartView::RectangleRubberBand);
    setMouseTracking(true);
    line_ = new QGraphicsLineItem(chart);
    line_->setPen(QPen(QColor(0x40, 0x40, 0x40), 1, Qt::DotLine));
    box_ = new QGraphicsRectItem(chart);
    box_->setBrush(QColor(255, 255, 225));
    box_->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    text_ = new QGraphicsSimpleTextItem(box_);
    line_->setZValue(20);
    box_->setZValue(21);
    HideCursor();
    // A zoom or a new size moves the grid point under the line: the line
    // follows its point (and goes while the point is out of view), so that
    // it stands where the box says. Placed once the chart has taken the new
    // range.
    auto follow = [this] {
      QMetaObject::invokeMethod(
          this, [this] { Follow(); }, Qt::QueuedConnection);
    };
    connect(chart, &QChart::plotAreaChanged, this, follow);
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
      if (auto* values = qobject_cast<QValueAxis*>(axis))
        connect(values, &QValueAxis::rangeChanged, this, follow);
  }

  // The cursor at the grid point nearest to time t.
  void ShowCursor(double t) {
    const std::vector<double>& time = c_.Result.Time;
    QAbstractSeries* anchor = FirstCurve();
    if (time.empty() || anchor == nullptr) return;
    auto at = std::lower_bound(time.begin(), time.end(), t);
    size_t i = static_cast<size_t>(at - time.begin());
    if (i == time.size() || (i > 0 && t - time[i - 1] < time[i] - t)) i = i == 0 ? 0 : i - 1;
    QString text = Q(kCursorTime + Num(time[i]) + kReportSeconds);
    for (const PlotCurve& curve : curves_)
      text += "\n" + Q(curve.Name + " = " + Num((*curve.Y)[i]));
    for (const PlotCurve& curve : shownElements_)
      text += "\n" + Q(curve.Name + " = " + Num((*curve.Y)[i]));
    // The earlier runs drawn over the present one, at their own sample
    // nearest to the same time.
    for (QAbstractSeries* s : chart()->series()) {
      auto* line = qobject_cast<QLineSeries*>(s);
      if (line == nullptr || line->objectName() != QLatin1String(kOverlaySeries)) continue;
      const QList<QPointF> points = line->points();
      if (points.isEmpty() || time[i] < points.front().x() || time[i] > points.back().x()) continue;
      auto near = std::lower_bound(points.begin(), points.end(), time[i],
                                   [](const QPointF& p, double x) { return p.x() < x; });
      if (near == points.end() ||
          (near != points.begin() && time[i] - (near - 1)->x() < near->x() - time[i]))
        near = near == points.begin() ? near : near - 1;
      text += "\n" + line->name() + " (" + line->property(kOverlayCurve).toString() +
              ") = " + Q(Num(near->y()));
    }
    text_->setText(text);
    const QRectF area = chart()->plotArea();
    const double x = chart()->mapToPosition(QPointF(time[i], 0), anchor).x();
    line_->setLine(x, area.top(), x, area.bottom());
    const QRectF bounds = text_->boundingRect().adjusted(-4, -3, 4, 3);
    // Beside the line, on the side with room for the box.
    double left = x + 8;
    if (left + bounds.width() > area.right()) left = x - 8 - bounds.width();
    box_->setRect(0, 0, bounds.width(), bounds.height());
    box_->setPos(std::max(area.left(), left), area.top() + 4);
    text_->setPos(4, 3);
    line_->show();
    box_->show();
    index_ = static_cast<int>(i);
  }
  void HideCursor() {
    line_->hide();
    box_->hide();
    index_ = -1;
  }
  // The nonlinear elements' curves drawn besides, which the box reads after
  // the plot's own.
  void SetShownElements(std::vector<PlotCurve> curves) {
    shownElements_ = std::move(curves);
    if (index_ >= 0) ShowCursor(c_.Result.Time[static_cast<size_t>(index_)]);
  }
  QString CursorText() const { return box_->isVisible() ? text_->text() : QString(); }
  int CursorIndex() const { return index_; }
  double CursorX() const { return line_->isVisible() ? line_->line().x1() : NAN; }

 protected:
  void wheelEvent(QWheelEvent* e) override { WheelZoom(this, e); }
  void mouseMoveEvent(QMouseEvent* e) override {
    QChartView::mouseMoveEvent(e);
    const QPointF scene = mapToScene(e->position().toPoint());
    const QPointF inChart = chart()->mapFromScene(scene);
    QAbstractSeries* anchor = FirstCurve();
    if (anchor == nullptr || !chart()->plotArea().contains(inChart)) {
      HideCursor();
      return;
    }
    ShowCursor(chart()->mapToValue(inChart, anchor).x());
  }
  void leaveEvent(QEvent* e) override {
    HideCursor();
    QChartView::leaveEvent(e);
  }

 private:
  // The cursor again at its grid point, if that is still in view.
  void Follow() {
    if (index_ < 0) return;
    const double t = c_.Result.Time[static_cast<size_t>(index_)];
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Horizontal);
    auto* x = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
    if (x != nullptr && (t < x->min() || t > x->max())) {
      HideCursor();
      return;
    }
    ShowCursor(t);
  }

  QAbstractSeries* FirstCurve() const {
    for (QAbstractSeries* s : chart()->series())
      if (s->objectName() != QLatin1String(kFigureSeries)) return s;
    return nullptr;
  }

  const Calculation& c_;
  std::vector<PlotCurve> curves_;
  std::vector<PlotCurve> shownElements_;
  QGraphicsLineItem* line_ = nullptr;
  QGraphicsRectItem* box_ = nullptr;
  QGraphicsSimpleTextItem* text_ = nullptr;
  int index_ = -1;
};

QChart* MakeChart(const Calculation& c) {
  auto* chart = new QChart();
  const SimulationResult& r = c.Result;
  const PlotPlan plan = PlanPlot(c);
  QCategoryAxis* axisX = RoundLabelledAxis(chart, Qt::AlignBottom, plan.T0, plan.T1);
  axisX->setTitleText(Q(kAxisTime));

  // The angles (control and coordinate) share the left axis; velocity,
  // acceleration and the load torque, whose values are of other orders, get
  // an axis of their own on the right, in their series' colour, so every
  // curve fills the plot's height.
  auto add = [&](const PlotCurve& curve, QAbstractAxis* axisY) {
    auto* s = new QLineSeries();
    s->setName(Q(curve.Legend));
    s->setPen(QPen(QColor(curve.Colour), 2));
    s->replace(Points(r.Time, *curve.Y));
    chart->addSeries(s);
    s->attachAxis(axisX);
    s->attachAxis(axisY);
  };
  QCategoryAxis* axisAngle = RoundLabelledAxis(chart, Qt::AlignLeft, plan.AngleLo, plan.AngleHi);
  axisAngle->setTitleText(Q(plan.AngleTitle));
  for (const PlotCurve& curve : plan.Curves) {
    if (curve.Angle) {
      add(curve, axisAngle);
      continue;
    }
    auto [lo, hi] = AxisRange({curve.Y});
    QCategoryAxis* axis = RoundLabelledAxis(chart, Qt::AlignRight, lo, hi);
    axis->setTitleText(Q(curve.Name));
    const QColor colour(curve.Colour);
    axis->setLabelsColor(colour);
    axis->setTitleBrush(colour);
    axis->setLinePenColor(colour);
    axis->setGridLineVisible(false);
    add(curve, axis);
  }
  if (plan.Figures) DrawStepFigures(chart, c, axisX, axisAngle);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setShowToolTips(true);
  chart->setTitle(Q(kFormNames[c.Settings.Form] + ", " + kMethodNames[CodeOf(c.Solver)]));
  return chart;
}

ResultsWindow::ResultsWindow(const Calculation& c, QWidget* parent) : QWidget(parent), c_(c) {
  setWindowTitle(Q(kWindowTitle));
  cursor_ = new CursorView(MakeChart(c), c);
  view_ = cursor_;
  view_->setRenderHint(QPainter::Antialiasing);
  // Small enough minimums that the window fits a projector's 800 x 600.
  view_->setMinimumSize(400, 300);

  auto* report = new QPlainTextEdit(Q(FormatReport(c)));
  report->setReadOnly(true);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  report->setFont(mono);
  report->setMinimumWidth(260);

  ExportRow row;
  row.ResetZoom = [this] { view_->chart()->zoomReset(); };
  row.CsvName = kResultCsvName;
  row.WriteCsv = [this](const QString& path, QString& error) { return ExportCsv(path, error); };
  row.PngName = kResultPngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  row.Extra = {ReportButton(this, [this] { MakeReport(); })};
  QHBoxLayout* buttons = MakeExportRow(this, row).Layout;
  AddWindowKeys(this, [this] { ShowHelp(); });
  // The legend under the plot wraps: the curves, the figures and every
  // earlier run drawn over them keep their names whole.
  legend_ = new LegendFlow(view_->chart());
  auto* plot = new QVBoxLayout();
  plot->addWidget(view_, 1);
  plot->addWidget(legend_);
  auto* top = new QHBoxLayout();
  top->addLayout(plot, 3);
  side_ = new QVBoxLayout();
  side_->addWidget(report, 3);
  // Beside the report, not in the row under the plot, which keeps within a
  // projector's 800 pixels.
  auto* phase = new QPushButton(Q(kButtonPhasePortrait));
  connect(phase, &QPushButton::clicked, this, [this] { ShowPhasePortrait(); });
  auto* phaseRow = new QHBoxLayout();
  phaseRow->addWidget(phase);
  phaseRow->addStretch(1);
  side_->addLayout(phaseRow);
  elementCurves_ = ElementCurves(c);
  drawn_.resize(elementCurves_.size());
  if (!elementCurves_.empty()) {
    elements_ = new QListWidget();
    for (const ElementCurve& e : elementCurves_) {
      auto* item = new QListWidgetItem(Q(e.Curve.Legend), elements_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    // A few rows, then it scrolls: the panels under it keep their room.
    elements_->setMaximumHeight(elements_->sizeHintForRow(0) * std::min(4, elements_->count()) +
                                2 * elements_->frameWidth());
    connect(elements_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
      ShowElementCurve(static_cast<size_t>(elements_->row(item)),
                       item->checkState() == Qt::Checked);
    });
    side_->addWidget(new QLabel(Q(kElementCurvesTitle)));
    side_->addWidget(elements_);
  }
  top->addLayout(side_, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  ResizeWithinScreen(this, 1200, 640);
}

void ResultsWindow::ShowElementCurve(size_t k, bool shown) {
  if (k >= elementCurves_.size() || (drawn_[k].Series != nullptr) == shown) return;
  QChart* chart = view_->chart();
  Drawn& d = drawn_[k];
  if (shown) {
    // On an axis of its own at the right, in the curve's colour, as the
    // velocity and the acceleration are; the input dashed beside the
    // output's solid line.
    const ElementCurve& e = elementCurves_[k];
    auto [lo, hi] = AxisRange({e.Curve.Y});
    QCategoryAxis* axis = RoundLabelledAxis(chart, Qt::AlignRight, lo, hi);
    const QColor colour(e.Curve.Colour);
    axis->setTitleText(Q(e.Curve.Name));
    axis->setLabelsColor(colour);
    axis->setTitleBrush(colour);
    axis->setLinePenColor(colour);
    axis->setGridLineVisible(false);
    auto* s = new QLineSeries();
    s->setName(Q(e.Curve.Legend));
    QPen pen(colour, 2);
    if (e.Input) pen.setStyle(Qt::DashLine);
    s->setPen(pen);
    s->replace(Points(c_.Result.Time, *e.Curve.Y));
    chart->addSeries(s);
    s->attachAxis(chart->axes(Qt::Horizontal).front());
    s->attachAxis(axis);
    d = {s, axis};
  } else {
    chart->removeSeries(d.Series);
    delete d.Series;
    chart->removeAxis(d.Axis);
    delete d.Axis;
    d = {};
  }
  std::vector<PlotCurve> curves;
  for (size_t i = 0; i < drawn_.size(); ++i)
    if (drawn_[i].Series != nullptr) curves.push_back(elementCurves_[i].Curve);
  cursor_->SetShownElements(std::move(curves));
}

QLineSeries* ResultsWindow::ElementSeries(int k) const {
  return k >= 0 && static_cast<size_t>(k) < drawn_.size() ? drawn_[static_cast<size_t>(k)].Series
                                                          : nullptr;
}

PhasePortraitWindow* ResultsWindow::ShowPhasePortrait() {
  if (phase_ == nullptr) {
    phase_ = new PhasePortraitWindow(c_, this);
    phase_->setWindowFlag(Qt::Window);
  }
  phase_->show();
  phase_->raise();
  phase_->activateWindow();
  return phase_;
}

void ResultsWindow::closeEvent(QCloseEvent* event) {
  if (phase_ != nullptr) phase_->close();
  QWidget::closeEvent(event);
}

void ResultsWindow::ShowCursor(double t) { cursor_->ShowCursor(t); }

QString ResultsWindow::CursorText() const { return cursor_->CursorText(); }

int ResultsWindow::CursorIndex() const { return cursor_->CursorIndex(); }

double ResultsWindow::CursorX() const { return cursor_->CursorX(); }

void ResultsWindow::ShowHelp() { ShowHelpPage(this, help_, kHelpResultsPage); }

void ResultsWindow::AddSidePanel(QWidget* panel) { side_->addWidget(panel, 2); }

void ResultsWindow::SetOverlaySource(std::function<std::vector<long long>()> overlays) {
  overlays_ = std::move(overlays);
}

bool ResultsWindow::MakeReport(const std::function<int(ReportDialog&)>& run) {
  ReportSession session = ReadReportSession(CurrentSession());
  session.Overlays = overlays_ ? overlays_() : std::vector<long long>();
  ReportMaterial material;
  material.Run = c_;
  material.HasRun = true;
  return MakeLabReport(this, material, session, ReportRequest(), run);
}

bool ResultsWindow::ExportCsv(const QString& path, QString& error) const {
  std::string why;
  if (!WriteCsv(path.toStdString(), c_, why, FileKind::User)) {
    error = Q(why);
    return false;
  }
  return true;
}

QStringList ResultsWindow::PictureFigures() const {
  QStringList lines;
  for (const std::string& line : FigureSummary(c_)) lines << Q(line);
  return lines;
}

bool ResultsWindow::ExportPng(const QString& path, QString& error) const {
  return SavePng(PictureWithFigures(view_, legend_, PictureFigures()), path, error);
}

}  // namespace engine
