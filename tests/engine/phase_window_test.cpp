// The results window of a nonlinear drive on the offscreen platform: an item
// per element's input and output adds its curve to the plot; the phase
// portrait draws the run's trajectory on the plane of the error and its
// rate (or the coordinate and its velocity), its start and its direction.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineSeries>
#include <QListWidget>
#include <QScatterSeries>
#include <cmath>
#include <string>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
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

TEST(NonlinearResults, AnElementsCurvesComeAndGoWithTheirItems) {
  const Calculation c = RelayLoop();
  ResultsWindow window(c);
  ASSERT_NE(window.ElementList(), nullptr);
  ASSERT_EQ(window.ElementList()->count(), 2);
  QChart* chart = window.View()->chart();
  const int before = static_cast<int>(chart->series().size());
  for (int j = 0; j < 2; ++j) {
    QListWidgetItem* item = window.ElementList()->item(j);
    item->setCheckState(Qt::Checked);
    QLineSeries* s = window.ElementSeries(j);
    ASSERT_NE(s, nullptr) << item->text().toStdString();
    EXPECT_EQ(s->name(), item->text());
    // The curve is the channel's, on an axis of its own on the right.
    const QList<QPointF> points = s->points();
    ASSERT_FALSE(points.isEmpty());
    for (const QPointF& p : points) {
      const size_t i = static_cast<size_t>(std::lround(p.x() / 0.005));
      ASSERT_DOUBLE_EQ(p.y(), c.Result.Channels[static_cast<size_t>(j)][i]);
    }
    bool right = false;
    for (QAbstractAxis* axis : s->attachedAxes()) right |= axis->alignment() == Qt::AlignRight;
    EXPECT_TRUE(right);
    item->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window.ElementSeries(j), nullptr);
    EXPECT_EQ(static_cast<int>(chart->series().size()), before);
  }
}

// The error plane: e = r − y and ė = −ẏ under a step; the start is the
// first grid point; each arrowhead's tip lies on the trajectory and its
// wings behind it, against the way the trajectory runs.
TEST(NonlinearResults, ThePhasePortraitDrawsTheTrajectoryItsStartAndDirection) {
  const Calculation c = RelayLoop();
  ResultsWindow window(c);
  PhasePortraitWindow* phase = window.ShowPhasePortrait();
  ASSERT_NE(phase, nullptr);
  phase->resize(720, 600);
  for (int choice : {0, 1}) {
    phase->PlaneChoice()->setCurrentIndex(choice);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QLineSeries* trajectory = phase->Trajectory();
    QScatterSeries* start = phase->StartMark();
    ASSERT_NE(trajectory, nullptr);
    ASSERT_NE(start, nullptr);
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
    int arrows = 0;
    for (QLineSeries* arrow : phase->Arrows()) {
      const QList<QPointF> a = arrow->points();
      if (a.isEmpty()) continue;
      ASSERT_EQ(a.size(), 3);
      ++arrows;
      // The tip is a point of the trajectory; the step before it runs from
      // the wings' side towards the tip.
      qsizetype i = 0;
      while (i < points.size() && points[i] != a[1]) ++i;
      ASSERT_LT(i, points.size());
      ASSERT_GT(i, 0);
      const QPointF step = points[i] - points[i - 1], back = (a[0] + a[2]) / 2 - a[1];
      EXPECT_LT(step.x() * back.x() + step.y() * back.y(), 0);
    }
    EXPECT_GE(arrows, 8);
  }
}

}  // namespace
}  // namespace engine
