// The studies' windows and the run history panel on the offscreen platform:
// hovering a branch of the locus names its point, the series window fills
// its table in value order and stops on Cancel, and the panel draws an
// earlier run over the present one in the present unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QValueAxis>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "data/transfer_kt.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/study/locus_study.h"
#include "engine/study/run_history.h"
#include "engine/ui/chart_reading.h"
#include "engine/ui/locus_window.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/run_history_panel.h"
#include "engine/ui/sweep_window.h"
#include "engine/ui/ui_texts.h"
#include "tests/engine/export_checks.h"
#include "tests/engine/tick_checks.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/transfer_loop.h"

namespace engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// K/(s(s+1)(s+2)) in the zeros-and-poles form.
TransferKT ThirdOrder() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::METHOD] = METHOD_LINSIM;
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::ZEROS + i)] = kNaN;
    v[static_cast<size_t>(kt::POLES + i)] = i < 3 ? -i : kNaN;
  }
  return v;
}

// The locus of K/(s(s + 1)(s + 2)) over K from 0.1 to 20.
LocusStudy ThirdOrderLocus() {
  Study study;
  std::string error;
  LocusStudy s;
  EXPECT_TRUE(study.Init(ThirdOrder(), nullptr, "K", error)) << error;
  EXPECT_TRUE(RunLocusStudy(study, {"K", 0.1, 20, 60, true}, s, error)) << error;
  return s;
}

TEST(LocusWindow, HoveringABranchNamesItsPoint) {
  const LocusStudy s = ThirdOrderLocus();
  LocusWindow window(s, "K");
  window.resize(1200, 700);
  window.show();
  QApplication::processEvents();
  // A point of the branch that leaves −1 upwards.
  const LocusBranch* upper = nullptr;
  for (const LocusBranch& b : s.Locus.Branches)
    if (b.Points.back().Pole.imag() > 1) upper = &b;
  ASSERT_NE(upper, nullptr);
  const LocusPoint& p = upper->Points[upper->Points.size() / 2];
  QString text = window.HoverText(QPointF(p.Pole.real(), p.Pole.imag()));
  const double zeta = -p.Pole.real() / std::abs(p.Pole);
  EXPECT_EQ(text.toStdString(), "K = " + Num(p.Value) + ", полюс " + Num(p.Pole.real()) + " + " +
                                    Num(p.Pole.imag()) + "j, ζ = " + Fmt("%.3f", zeta) + ", ωn = " +
                                    Num(std::hypot(p.Pole.real(), p.Pole.imag())) + " 1/с");
  // Far from every branch: nothing.
  EXPECT_TRUE(window.HoverText(QPointF(-2.5, 3)).isEmpty());
  // The mouse over the point shows the same under the plot.
  QChart* chart = window.View()->chart();
  QPoint at = window.View()->mapFromScene(
      chart->mapToScene(chart->mapToPosition(QPointF(p.Pole.real(), p.Pole.imag()))));
  window.HoverAt(at);
  EXPECT_EQ(window.ShownHover(), text);
  // The open loop's three poles, no zero; the imaginary axis bolder than
  // the branches.
  int marked = 0;
  double axisWidth = 0, branchWidth = 0;
  for (QAbstractSeries* series : chart->series()) {
    auto* xy = qobject_cast<QXYSeries*>(series);
    if (series->name() == QString::fromStdString(kLocusSeriesOpenPoles)) marked += xy->count();
    if (series->name() == QString::fromStdString(kLocusSeriesOpenZeros)) {
      EXPECT_EQ(xy->count(), 0);
    }
    if (series->name() == QString::fromStdString(kLocusSeriesAxis)) axisWidth = xy->pen().widthF();
    if (series->name() == QString::fromStdString(kLocusSeriesBranches))
      branchWidth = xy->pen().widthF();
  }
  EXPECT_EQ(marked, 3);
  EXPECT_GT(axisWidth, branchWidth);
}

// F1 shows the help at the window's page and Esc closes the window, as in
// the results window.
template <typename Window>
void ExpectEscClosesAndF1ShowsTheHelpAt(Window& window, const std::string& page) {
  testing_support::WriteText("TORVIK.HLP", "<html><body><p>top</p><h2><a name=\"" + page +
                                               "\"></a>Page</h2></body></html>");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_NE(window.Help(), nullptr);
  EXPECT_EQ(window.Help()->source().fragment().toStdString(), page);
  EXPECT_TRUE(window.Help()->toPlainText().contains("Page"));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST(LocusWindow, KeysAndExportAsInEveryWindow) {
  testing_support::ScratchDir dir;
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(ThirdOrder(), nullptr, "K", error)) << error;
  LocusStudy s;
  ASSERT_TRUE(RunLocusStudy(study, {"K", 0.1, 20, 20, true}, s, error)) << error;
  LocusWindow window(s, "K");
  window.show();
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& e) { return window.ExportPng(path, e); }, ".png");
  ExpectEscClosesAndF1ShowsTheHelpAt(window, "locus");
}

TEST(SweepWindow, KeysAndExportAsInEveryWindow) {
  testing_support::ScratchDir dir;
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(ThirdOrder(), nullptr, "K", error)) << error;
  SweepWindow window(study, GridValues(0.5, 2, 3, false), false, nullptr);
  // Nothing to picture while the runs go on.
  QString why;
  EXPECT_FALSE(window.ExportPng("early.png", why));
  EXPECT_FALSE(std::filesystem::exists("early.png"));
  window.WaitUntilFinished();
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& e) { return window.ExportPng(path, e); }, ".png");
  ExpectEscClosesAndF1ShowsTheHelpAt(window, "sweep");
}

TEST(SweepWindow, FillsItsTableInValueOrderAndStopsOnCancel) {
  Study study;
  std::string error;
  TransferKT v = ThirdOrder();
  ASSERT_TRUE(study.Init(v, nullptr, "K", error)) << error;
  int finished = 0;
  {
    const std::vector<double> values = GridValues(0.2, 8, 12, true);
    SweepWindow window(study, values, true, [&](const SweepResult& r, std::string&) {
      finished += static_cast<int>(r.Runs.size());
      return true;
    });
    window.WaitUntilFinished();
    EXPECT_EQ(finished, 12);
    QTableWidget* table = window.Table();
    ASSERT_EQ(table->rowCount(), 12);
    for (int row = 0; row < 12; ++row) {
      EXPECT_EQ(table->item(row, 0)->text().toStdString(), Num(values[static_cast<size_t>(row)]));
      // Stable below K = 6.
      EXPECT_EQ(table->item(row, 1)->text().toStdString(),
                values[static_cast<size_t>(row)] < 6 ? kSweepYes : kSweepNo);
    }
    EXPECT_EQ(window.FamilyView()->chart()->series().size(), 12);
    EXPECT_FALSE(window.Result().Cancelled);
    // The static error in the unit of angle, and none of an unstable run,
    // on the screen and in the table's file alike.
    EXPECT_EQ(table->horizontalHeaderItem(6)->text().toStdString(), "Статическая ошибка, рад");
    for (int row = 0; row < 12; ++row)
      EXPECT_EQ(table->item(row, 6) == nullptr, values[static_cast<size_t>(row)] >= 6) << row;
    testing_support::ScratchDir dir;
    QString why;
    ASSERT_TRUE(window.ExportCsv("table.csv", why)) << why.toStdString();
    std::istringstream csv(testing_support::ReadText("table.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "value,stable,overshoot,rise,peak,settling,static_error");
    int rows = 0;
    while (std::getline(csv, line)) {
      const bool stable = values[static_cast<size_t>(rows++)] < 6;
      EXPECT_EQ(line.back() == ',', !stable) << line;
    }
    EXPECT_EQ(rows, 12);
    EXPECT_FALSE(window.ExportCsv("no/such/dir/table.csv", why));
  }
  // A long series cancelled at once: what had not begun is not made.
  v[kt::END_TIME] = 10;
  v[kt::TIME_STEP] = 1e-4;
  ASSERT_TRUE(study.Init(v, nullptr, "K", error)) << error;
  SweepWindow window(study, GridValues(0.2, 2, 100, false), false, nullptr);
  window.Cancel();
  window.WaitUntilFinished();
  EXPECT_TRUE(window.Result().Cancelled);
  int notRun = 0;
  for (const SweepRun& r : window.Result().Runs) notRun += !r.Done;
  EXPECT_GT(notRun, 0);
  EXPECT_EQ(window.Table()->item(99, 7)->text().toStdString(), kSweepNotRun);
}

// Under the mouse the family says which value a curve belongs to: at the
// point of a run's curve, that run's value and its coordinate there.
TEST(SweepWindow, TheFamilyNamesTheRunUnderTheMouse) {
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(ThirdOrder(), nullptr, "K", error)) << error;
  SweepWindow window(study, {0.5, 2, 4}, false, nullptr);
  window.WaitUntilFinished();
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();
  const SweepResult& r = window.Result();
  const size_t i = r.Time.size() / 3;
  for (const SweepRun& run : r.Runs) {
    const QString text = ReadAt(window.FamilyView(), QPointF(r.Time[i], run.Coordinate[i]));
    EXPECT_EQ(text.toStdString(), "кривая при K = " + Num(run.Value) + ": t = " + Num(r.Time[i]) +
                                      " с, координата = " + Num(run.Coordinate[i]));
  }
}

// The exported picture of the locus carries its critical values:
// K/(s(s + 1)(s + 2)) crosses the imaginary axis at K = 6, ω = √2.
TEST(LocusWindow, ThePictureCarriesTheCriticalValues) {
  const LocusStudy s = ThirdOrderLocus();
  LocusWindow window(s, "K");
  const QStringList figures = window.PictureFigures();
  ASSERT_EQ(figures.size(), 1) << figures.join("\n").toStdString();
  EXPECT_EQ(figures[0].toStdString(),
            "Критическое значение K = " + Num(6) +
                ": пара полюсов пересекает мнимую ось при ω = " + Num(std::sqrt(2.0)) + " рад/с");
}

// A critical value where a pole passes through infinity is worded so, with
// no frequency: (s + 1)/(s + 2) with K from −3 to 1, singular at K = −1.
TEST(LocusWindow, APoleThroughInfinityIsWordedSoInThePicture) {
  const TransferKT v = testing_support::TransferForm({1, 1}, {1, 2});
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(v, nullptr, "K", error)) << error;
  LocusStudy s;
  ASSERT_TRUE(RunLocusStudy(study, {"K", -3, 1, 41, false}, s, error)) << error;
  LocusWindow window(s, "K");
  const QStringList figures = window.PictureFigures();
  ASSERT_EQ(figures.size(), 2) << figures.join("\n").toStdString();
  EXPECT_EQ(figures[0].toStdString(), "Критическое значение K = " + Num(s.Locus.Critical[0].Value) +
                                          ": вещественный полюс проходит через 0");
  EXPECT_EQ(figures[1].toStdString(),
            "Критическое значение K = " + Num(s.Locus.Critical[1].Value) +
                ": полюс переходит в другую полуплоскость через бесконечность");
}

// The legend shows the open loop's × and ○ as the plane does, and names no
// crossings of the imaginary axis where there are none: K/((s + 1)(s + 2)(s + 3))
// crosses at K = 60 only, beyond the range.
TEST(LocusWindow, TheLegendShowsTheMarksAndOnlyTheCrossingsThereAre) {
  for (bool third : {true, false}) {
    TransferKT v = ThirdOrder();
    if (!third) v[kt::POLES] = -3;
    Study study;
    std::string error;
    ASSERT_TRUE(study.Init(v, nullptr, "K", error)) << error;
    LocusStudy s;
    ASSERT_TRUE(RunLocusStudy(study, {"K", 0.1, 20, 60, true}, s, error)) << error;
    QChart* chart = MakeLocusChart(s, "K");
    EXPECT_EQ(chart->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
    bool crossings = false;
    for (QAbstractSeries* series : chart->series())
      crossings |= series->name() == QString::fromStdString(kLocusSeriesCrossings);
    EXPECT_EQ(crossings, third) << third;
    EXPECT_EQ(s.Locus.Critical.empty(), !third);
    delete chart;
  }
}

// The round steps: of 1, 2 or 5 times a power of ten, at most eight to the
// range; on an axis of degrees past 10° one of 15°, 30°, 45°, 90°·2ᵏ.
TEST(RoundTicks, StepsAreRoundForAnyRange) {
  const struct {
    double Span;
    bool Degrees;
    double Step;
  } cases[] = {{0.5, false, 0.1}, {0.02, false, 0.005}, {7, false, 1},   {130, false, 20},
               {40, true, 5},     {100, true, 15},      {360, true, 45}, {2000, true, 360},
               {0, false, 1},     {NAN, false, 1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RoundStep(c.Span, c.Degrees), c.Step) << c.Span << " " << c.Degrees;
}

// The studies' plots tick at round values, and still do after a zoom: the
// steps are the new range's, the tick at zero labelled 0.
TEST(RoundTicks, TheStudiesAxesKeepThemThroughAZoom) {
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(ThirdOrder(), nullptr, "K", error)) << error;
  SweepWindow sweep(study, GridValues(0.5, 3, 4, false), false, nullptr);
  sweep.WaitUntilFinished();
  LocusStudy s;
  ASSERT_TRUE(RunLocusStudy(study, {"K", 0.1, 20, 60, true}, s, error)) << error;
  LocusWindow locus(s, "K");
  for (QChartView* view : {sweep.FamilyView(), sweep.FigureView(), locus.View()}) {
    for (QAbstractAxis* a : view->chart()->axes()) {
      auto* axis = qobject_cast<QCategoryAxis*>(a);
      if (axis == nullptr) continue;  // the figure's axis of a logarithmic series
      axis->setRange(0, 0.02);
      EXPECT_EQ(axis->categoriesLabels(), (QStringList{"0", "0.005", "0.010", "0.015", "0.020"}));
      axis->setRange(-30, 100);
      EXPECT_EQ(axis->categoriesLabels(), (QStringList{"-20", "0", "20", "40", "60", "80", "100"}));
    }
    ExpectRoundTicksAboutZero(view, "the studies' plots");
  }
}

// A present run in radians with one curve named as the results window
// names it, and two earlier runs, one of them damaged.
TEST(RunHistoryPanel, DrawsAnEarlierRunInThePresentUnit) {
  testing_support::ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  auto run = [](int unit, double k11, double y) {
    Calculation c;
    c.Data = DefaultTransferKT();
    c.Data[kt::ANGLE_UNIT] = unit;
    c.Data[kt::K11] = k11;
    c.Result.Time = {0, 1};
    c.Result.Control = {1, 1};
    c.Result.Disturbance = {0, 0};
    c.Result.Output[0] = {0, y};
    c.Result.Output[1] = c.Result.Output[2] = {0, 0};
    return c;
  };
  ASSERT_TRUE(history.Add(run(UNIT_DEGREES, 2, 90), error)) << error;
  ASSERT_TRUE(history.Add(run(UNIT_RADIANS, 3, 1), error)) << error;
  std::filesystem::remove("RUNS/000002/SETTINGS.TXT");
  Calculation present = run(UNIT_RADIANS, 1, 1);
  long long number = 0;
  ASSERT_TRUE(history.Add(present, error, &number)) << error;

  QChart chart;
  auto* x = new QValueAxis();
  auto* y = new QValueAxis();
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  x->setRange(0, 1);
  y->setRange(0, 1);
  auto* coordinate = new QLineSeries();
  coordinate->setName(QString::fromStdString(kSeriesCoordinate + ", рад"));
  chart.addSeries(coordinate);
  coordinate->attachAxis(x);
  coordinate->attachAxis(y);

  RunHistoryPanel panel(&chart, present, history, number, "");
  ASSERT_EQ(panel.List()->count(), 1);
  EXPECT_EQ(panel.List()->item(0)->text().toStdString().find("запуск 1, "), 0u);
  ASSERT_EQ(panel.Messages().size(), 1);
  EXPECT_NE(panel.Messages()[0].toStdString().find("RUNS/000002 повреждена"), std::string::npos);

  panel.List()->item(0)->setCheckState(Qt::Checked);
  ASSERT_EQ(panel.Drawn(0).size(), 1u);
  QLineSeries* drawn = panel.Drawn(0)[0];
  EXPECT_EQ(drawn->name().toStdString(),
            "запуск 1: k11 = 2 вместо 1, единица угла: град вместо рад");
  ASSERT_EQ(drawn->count(), 2);
  EXPECT_NEAR(drawn->at(1).y(), M_PI / 2, 1e-12);  // 90° in radians
  EXPECT_GE(y->max(), M_PI / 2);                   // widened to show it
  EXPECT_EQ(chart.series().size(), 2);
  panel.List()->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(chart.series().size(), 1);

  panel.ClearHistory();
  std::vector<std::string> damaged;
  std::vector<HistoryEntry> left = history.List(damaged);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].Number, number);
  EXPECT_EQ(panel.List()->item(0)->text().toStdString(), kHistoryEmpty);
}

}  // namespace
}  // namespace engine
