/*
 * Draws one run's trajectory on a chosen plane, with its start, its end, arrowheads and any limit
 * cycle found, and hands the picture and the table to export. Each change of plane goes through
 * SetPlane, which recomputes the plane, the drawn points and the arrow points, and only then
 * builds a new chart from them. The series pointers refer to the current chart alone and are set
 * anew with it. The arrowheads are added empty and filled by PlaceArrows, which runs again
 * whenever the plot area or an axis range changes. The run is held by reference, so it must
 * outlive the window.
 */
#include "engine/ui/phase_portrait_window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "engine/model/model_texts.h"
#include "engine/report/plot_curves.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/simulation/method.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/ui/chart_reading.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/help_page.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/phase_portrait_texts.h"
#include "engine/ui/picture_with_figures.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

// How many arrowheads the trajectory bears, and their length on the screen.
constexpr int kArrows = 12;
// Sets the spread as well as the length: each wing ends 11 pixels behind the tip and 0.5 * 11 =
// 5.5 pixels to its side.
constexpr double kArrowPixels = 11;

const QColor kTrajectoryColour(0x1f, 0x77, 0xb4), kStartColour(0x2c, 0xa0, 0x2c),
    kEndColour(0x40, 0x40, 0x40), kCycleColour(0xd6, 0x27, 0x28);

QValueAxis* Axis(QChart* chart, const std::string& title, Qt::Alignment side,
                 const std::vector<double>& values) {
  // The range comes from all the plane's values, not from the drawn points alone, so the choice of
  // drawn points does not move the scale.
  const auto [lo, hi] = AxisRange({&values});
  QValueAxis* axis = RoundLabelledAxis(chart, side, lo, hi);
  axis->setTitleText(Q(title));
  return axis;
}

// On the chart's two axes, named in the legend.
void Place(QChart* chart, QAbstractSeries* s, const std::string& name, QAbstractAxis* x,
           QAbstractAxis* y) {
  s->setName(Q(name));
  // The series has to be in the chart before its axes are attached, since Qt refuses an axis for a
  // series that has no chart. The chart owns the series from here on.
  chart->addSeries(s);
  s->attachAxis(x);
  s->attachAxis(y);
}

// A series of a single point, so that the mark gets a legend entry of its own.
QScatterSeries* Mark(QChart* chart, QPointF at, const std::string& name, const QColor& colour,
                     QScatterSeries::MarkerShape shape, QAbstractAxis* x, QAbstractAxis* y) {
  auto* s = new QScatterSeries();
  s->setMarkerShape(shape);
  s->setMarkerSize(10);
  s->setColor(colour);
  s->setBorderColor(colour);
  s->append(at);
  Place(chart, s, name, x, y);
  return s;
}

}  // namespace

PhasePortraitWindow::PhasePortraitWindow(const Calculation& c, QWidget* parent)
    : QWidget(parent), c_(c) {
  setWindowTitle(Q(kPhaseWindowTitle));
  choice_ = new QComboBox();
  for (const std::string& plane : kPhasePlanes) choice_->addItem(Q(plane));
  // The empty chart is a placeholder that the legend can be built on; the first SetPlane replaces
  // and deletes it.
  view_ = new ZoomingChartView(new QChart());
  // Small enough that the window fits a projector's 800 x 600.
  view_->setMinimumSize(360, 240);
  legend_ = new LegendFlow(view_->chart());
  ReadUnderMouse(view_, [this](QPointF, QPointF pixel) { return Reading(pixel); });

  ExportRow row;
  row.ResetZoom = [this] { view_->chart()->zoomReset(); };
  row.CsvName = kPhaseCsvName;
  row.WriteCsv = [this](const QString& path, QString& error) { return ExportCsv(path, error); };
  row.PngName = kPhasePngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  QHBoxLayout* buttons = MakeExportRow(this, row).Layout;
  AddWindowKeys(this, [this] { ShowHelp(); });

  auto* planes = new QHBoxLayout();
  planes->addWidget(new QLabel(Q(kPhasePlaneLabel)));
  planes->addWidget(choice_);
  planes->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(planes);
  layout->addWidget(view_, 1);
  layout->addWidget(legend_);
  layout->addLayout(buttons);
  // Comes after the choice, the view and the legend are made, because SetPlane uses all three.
  SetPlane(PhaseCoordinates::Error);
  connect(choice_, &QComboBox::currentIndexChanged, this, [this](int index) {
    SetPlane(index == 1 ? PhaseCoordinates::Coordinate : PhaseCoordinates::Error);
  });
  ResizeWithinScreen(this, 820, 640);
}

void PhasePortraitWindow::SetPlane(PhaseCoordinates which) {
  {
    // Without the block, setting the index from code would emit currentIndexChanged, and the
    // constructor's handler would enter SetPlane a second time.
    const QSignalBlocker block(choice_);
    choice_->setCurrentIndex(which == PhaseCoordinates::Coordinate ? 1 : 0);
  }
  plane_ = MakePhasePlane(c_, which);
  drawn_ = PhaseIndices(plane_);
  marks_ = DirectionMarks(plane_, kArrows);
  // setChart gives up ownership of the previous chart, so it is deleted here. MakeChart has by
  // then pointed the series members at the new chart, and none is left referring to the deleted
  // one.
  QChart* old = view_->chart();
  view_->setChart(MakeChart());
  delete old;
  legend_->SetChart(view_->chart());
  PlaceArrows();
}

QChart* PhasePortraitWindow::MakeChart() {
  auto* chart = new QChart();
  chart->setTitle(Q(kFormNames[c_.Settings.Form] + ", " + kMethodNames[CodeOf(c_.Solver)]));
  const PhasePlane& p = plane_;
  QValueAxis* x = Axis(chart, p.XTitle, Qt::AlignBottom, p.X);
  QValueAxis* y = Axis(chart, p.YTitle, Qt::AlignLeft, p.Y);
  // The trajectory first: the plot's readings and the arrows are placed by
  // its axes.
  QList<QPointF> points, cycle;
  points.reserve(static_cast<qsizetype>(drawn_.size()));
  const LimitCycle& lc = c_.Cycle;
  // The cycle is picked from the same drawn points as the trajectory, both ends of its time span
  // included: with From = 4 and To = 6, points at t = 4 and t = 6 belong to it and one at t = 3.9
  // does not.
  for (size_t i : drawn_) {
    points.append(QPointF(p.X[i], p.Y[i]));
    if (lc.Found && p.T[i] >= lc.From && p.T[i] <= lc.To) cycle.append(points.back());
  }
  trajectory_ = new QLineSeries();
  trajectory_->setPen(QPen(kTrajectoryColour, 1.6));
  trajectory_->replace(points);
  Place(chart, trajectory_, kPhaseTrajectory, x, y);
  cycle_ = nullptr;
  // A line needs two points; with fewer, cycle_ stays nullptr and the legend has no entry for it.
  if (lc.Found && cycle.size() > 1) {
    cycle_ = new QLineSeries();
    cycle_->setPen(QPen(kCycleColour, 2.5));
    cycle_->replace(cycle);
    Place(chart, cycle_,
          kPhaseCycle + Num(lc.Amplitude) + " " + kAngleUnitNames[c_.Settings.AngleUnit] +
              kPhaseCyclePeriod + Num(lc.Period) + kReportSeconds,
          x, y);
  }
  // Only the pointers are dropped; the old arrows belong to the old chart and go with it.
  arrows_.clear();
  for (size_t k = 0; k < marks_.size(); ++k) {
    auto* arrow = new QLineSeries();
    arrow->setPen(QPen(kTrajectoryColour, 2));
    // Has to come before the legend is asked for markers, which exist only for a series already in
    // the chart.
    Place(chart, arrow, kPhaseDirection, x, y);
    // The legend names the arrows once.
    if (k > 0)
      for (QLegendMarker* m : chart->legend()->markers(arrow)) m->setVisible(false);
    arrows_.append(arrow);
  }
  // Both stay nullptr when the plane has no points, since front() and back() need at least one.
  start_ = end_ = nullptr;
  if (!p.T.empty()) {
    start_ = Mark(chart, QPointF(p.X.front(), p.Y.front()),
                  kPhaseStart + Num(p.T.front()) + kReportSeconds, kStartColour,
                  QScatterSeries::MarkerShapeCircle, x, y);
    end_ =
        Mark(chart, QPointF(p.X.back(), p.Y.back()), kPhaseEnd + Num(p.T.back()) + kReportSeconds,
             kEndColour, QScatterSeries::MarkerShapeRectangle, x, y);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The arrowheads keep their size on the screen: laid out again once the
  // chart has taken a new size or range.
  auto place = [this] {
    // Queued, so that the chart has finished its change before positions are read. PlaceArrows
    // asks the view for its chart when it runs, so a call left over from a replaced chart works on
    // the present one.
    QMetaObject::invokeMethod(
        this, [this] { PlaceArrows(); }, Qt::QueuedConnection);
  };
  connect(chart, &QChart::plotAreaChanged, this, place);
  connect(x, &QValueAxis::rangeChanged, this, place);
  connect(y, &QValueAxis::rangeChanged, this, place);
  return chart;
}

void PhasePortraitWindow::PlaceArrows() {
  QChart* chart = view_->chart();
  const QRectF area = chart->plotArea();
  // An empty plot area means the chart is not laid out yet, and pixel positions would mean
  // nothing.
  if (trajectory_ == nullptr || area.isEmpty()) return;
  const PhasePlane& p = plane_;
  auto at = [&](size_t i) { return chart->mapToPosition(QPointF(p.X[i], p.Y[i]), trajectory_); };
  for (qsizetype k = 0; k < arrows_.size() && static_cast<size_t>(k) < marks_.size(); ++k) {
    const size_t i = marks_[static_cast<size_t>(k)];
    // Both start at the point itself: if no neighbour is found the length is 0 and the arrowhead
    // is cleared.
    size_t before = i, after = i;
    DirectionNeighbours(p, i, before, after);
    // The way the point moves there, on the screen; the arrowhead's wings
    // go back from its tip at the point.
    const QPointF tip = at(i), along = at(after) - at(before);
    const double length = std::hypot(along.x(), along.y());
    // Written as a negation so that a NaN length is turned away too, before the division below. An
    // arrowhead whose tip is zoomed out of the plot is emptied, not removed, and returns at a
    // later call.
    if (!(length > 0) || !area.contains(tip)) {
      arrows_[k]->clear();
      continue;
    }
    // u is the unit direction of motion on the screen and v is perpendicular to it. For motion to
    // the right with the tip at (100, 50), back is (89, 50) and the wings end at (89, 55.5) and
    // (89, 44.5).
    const QPointF u = along / length, v(-u.y(), u.x());
    const QPointF back = tip - kArrowPixels * u;
    // Worked out in pixels but stored in axis values, as a series requires; that is why every
    // change of scale calls for a new layout.
    arrows_[k]->replace({chart->mapToValue(back + 0.5 * kArrowPixels * v, trajectory_),
                         QPointF(p.X[i], p.Y[i]),
                         chart->mapToValue(back - 0.5 * kArrowPixels * v, trajectory_)});
  }
}

QString PhasePortraitWindow::Reading(QPointF pixel) const {
  // The index counts the drawn points, not the plane's: with drawn_ = {0, 5, 10}, k = 1 reads the
  // plane's point 5. trajectory_ and drawn_ must therefore keep the same order and length.
  const int k = NearestInPixels(view_, trajectory_->points(), pixel);
  if (k < 0 || static_cast<size_t>(k) >= drawn_.size()) return {};
  const size_t i = drawn_[static_cast<size_t>(k)];
  const PhasePlane& p = plane_;
  return Q(kCursorTime + Num(p.T[i]) + kReportSeconds + "\n" + p.XTitle + " = " + Num(p.X[i]) +
           "\n" + p.YTitle + " = " + Num(p.Y[i]));
}

QString PhasePortraitWindow::ReadingAt(QPointF value) const { return ReadAt(view_, value); }

bool PhasePortraitWindow::ExportCsv(const QString& path, QString& error) const {
  std::string why;
  // The table is given the whole plane, not just the drawn points.
  if (!WritePhaseCsv(QFile::encodeName(path).toStdString(), plane_, why)) {
    error = Q(why);
    return false;
  }
  return true;
}

bool PhasePortraitWindow::ExportPng(const QString& path, QString& error) const {
  return SavePng(PictureWithFigures(view_, legend_, {}), path, error);
}

void PhasePortraitWindow::ShowHelp() { ShowHelpPage(this, help_, kHelpPhasePage); }

}  // namespace engine
