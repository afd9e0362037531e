// The results window of a nonlinear drive on the offscreen platform: a box
// per element's input and output adds its curve to the plot; the phase
// portrait draws the run's trajectory on the plane of the error and its
// rate (or the coordinate and its velocity), its start and its direction.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <cmath>
#include <string>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/report/phase_portrait.h"
#include "engine/ui/phase_portrait_window.h"
#include "engine/ui/results_window.h"
#include "tests/support/transfer_loop.h"

namespace engine {
namespace {

// A relay with hysteresis before 10/(s(0.2 s + 1)): a steady cycle.
Calculation RelayLoop() {
  TransferKT v = testing_support::TransferLoop(10, 0.2, 1, 0);
  v[kt::METHOD] = METHOD_RK45;
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = 1;
  v[kt::END_TIME] = 5;
  v[kt::TIME_STEP] = 0.005;
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = nl::RELAY_HYSTERESIS;
  table.Rows[nl::ERROR_CHANNEL].P[0] = 0.1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = 1;
  Calculation c;
  std::string error;
  EXPECT_TRUE(RunCalculation(v, nullptr, table, c, error)) << error;
  return c;
}

QLineSeries* SeriesNamed(QChart* chart, const QString& name) {
  for (QAbstractSeries* s : chart->series())
    if (s->name() == name) return qobject_cast<QLineSeries*>(s);
  return nullptr;
}

TEST(NonlinearResults, AnElementsCurvesComeAndGoWithTheirBoxes) {
  const Calculation c = RelayLoop();
  ResultsWindow window(c);
  ASSERT_EQ(window.ChannelBoxes().size(), 2u);
  QChart* chart = window.View()->chart();
  const int before = static_cast<int>(chart->series().size());
  for (size_t j = 0; j < 2; ++j) {
    QCheckBox* box = window.ChannelBoxes()[j];
    box->setChecked(true);
    QLineSeries* s = SeriesNamed(chart, box->text());
    ASSERT_NE(s, nullptr) << box->text().toStdString();
    // The curve is the channel's, on an axis of its own on the right.
    const QList<QPointF> points = s->points();
    ASSERT_FALSE(points.isEmpty());
    for (const QPointF& p : points) {
      const size_t i = static_cast<size_t>(std::lround(p.x() / 0.005));
      ASSERT_DOUBLE_EQ(p.y(), c.Result.Channels[j][i]);
    }
    bool right = false;
    for (QAbstractAxis* axis : s->attachedAxes()) right |= axis->alignment() == Qt::AlignRight;
    EXPECT_TRUE(right);
    box->setChecked(false);
    EXPECT_EQ(SeriesNamed(chart, box->text()), nullptr);
    EXPECT_EQ(static_cast<int>(chart->series().size()), before);
  }
}

// The error plane: e = r − y and ė = −ẏ under a step; the start is the
// first grid point; each arrowhead's tip lies on the trajectory and its
// wings behind it, against the way the trajectory runs.
TEST(NonlinearResults, ThePhasePortraitDrawsTheTrajectoryItsStartAndDirection) {
  const Calculation c = RelayLoop();
  ResultsWindow window(c);
  window.ShowPhasePortrait();
  PhasePortraitWindow* phase = window.Phase();
  ASSERT_NE(phase, nullptr);
  for (int choice : {0, 1}) {
    phase->PlaneChoice()->setCurrentIndex(choice);
    QChart* chart = phase->View()->chart();
    QLineSeries* trajectory = nullptr;
    QScatterSeries* start = nullptr;
    int arrows = 0;
    for (QAbstractSeries* s : chart->series()) {
      if (auto* scatter = qobject_cast<QScatterSeries*>(s)) {
        start = scatter;
      } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
        if (line->count() == 3)
          ++arrows;
        else
          trajectory = line;
      }
    }
    ASSERT_NE(trajectory, nullptr);
    ASSERT_NE(start, nullptr);
    EXPECT_GE(arrows, 8);
    const QList<QPointF> points = trajectory->points();
    ASSERT_EQ(static_cast<size_t>(points.size()), c.Result.Time.size());
    for (size_t i = 0; i < c.Result.Time.size(); ++i) {
      const double x =
          choice == 0 ? c.Result.Control[i] - c.Result.Output[0][i] : c.Result.Output[0][i];
      const double y = choice == 0 ? -c.Result.Output[1][i] : c.Result.Output[1][i];
      ASSERT_DOUBLE_EQ(points[static_cast<qsizetype>(i)].x(), x) << i;
      ASSERT_DOUBLE_EQ(points[static_cast<qsizetype>(i)].y(), y) << i;
    }
    EXPECT_EQ(start->points().front(), points.front());
    const PhaseTrajectory p =
        TrajectoryOf(c, choice == 0 ? PhasePlane::Error : PhasePlane::Coordinate);
    for (const PhaseArrow& a : DirectionMarks(p, 12)) {
      // The tip is a point of the trajectory; the step before it runs from
      // the wings' side towards the tip.
      size_t i = 0;
      while (i < p.X.size() && !(p.X[i] == a.TipX && p.Y[i] == a.TipY)) ++i;
      ASSERT_LT(i, p.X.size());
      ASSERT_GT(i, 0u);
      const double dx = p.X[i] - p.X[i - 1], dy = p.Y[i] - p.Y[i - 1];
      const double bx = 0.5 * (a.LeftX + a.RightX) - a.TipX,
                   by = 0.5 * (a.LeftY + a.RightY) - a.TipY;
      EXPECT_LT(dx * bx + dy * by, 0);
    }
  }
  if (std::getenv("TORVIK_SHOTS") != nullptr) {
    phase->resize(720, 600);
    phase->grab().save("phase.png");
    window.ChannelBoxes()[0]->setChecked(true);
    window.resize(1200, 640);
    window.grab().save("results.png");
  }
}

}  // namespace
}  // namespace engine
