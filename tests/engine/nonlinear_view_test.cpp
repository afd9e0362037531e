// What the module's windows show of a drive with nonlinear elements, on the
// offscreen platform: the results window's curves of the elements'
// inputs and outputs, the phase portrait's window, and the note of the
// analysis and the studies that they act on the linear part.
//
// The drives: the shipped scheme with its main feedback closed (K11 = 1),
// a saturation of the power amplifier at ±110 V and a backlash of the
// gearbox, under a step of 1 rad; and W(s) = 100/(s² + 10 s) in the
// transfer-function form with a relay with hysteresis in its error channel,
// which settles into a limit cycle.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QScatterSeries>
#include <QTest>
#include <QTextBrowser>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"
#include "engine/analysis_run.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/report/analysis_files.h"
#include "engine/report/analysis_report.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/study/locus_study.h"
#include "engine/study/study_files.h"
#include "engine/study/study_report.h"
#include "engine/study_run.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/phase_portrait_window.h"
#include "engine/ui/results_window.h"
#include "engine/ui/sweep_window.h"
#include "tests/engine/export_checks.h"
#include "tests/engine/shipped_model.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/transfer_loop.h"

namespace engine {
namespace {

using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

NonlinearTable Table(std::initializer_list<std::pair<int, NonlinearElement>> rows) {
  NonlinearTable table;
  for (const auto& [place, e] : rows) table.Rows[place] = e;
  return table;
}

const NonlinearElement kSaturation110{nl::SATURATION, {110, -110, 0, 0}};
const NonlinearElement kBacklash{nl::BACKLASH, {0.01, 0, 0, 0}};
const NonlinearElement kRelayHysteresis{nl::RELAY_HYSTERESIS, {0.05, 0.2, 0, 0}};

// The shipped scheme with its main feedback closed.
Model ClosedScheme() {
  Model model = ShippedModel();
  for (ModelStatement& s : model.Statements)
    if (s.Name == "TF14") s.Gain = 1;
  return model;
}

// A step of 1 rad (or a ramp of 0.5 rad/s) from rest over [0, end] by
// RK 4-5, no load torque, the coordinate shown, in radians.
void RunSettings(TransferKT& v, int signal, double end, double step) {
  v[kt::SIGNAL_TYPE] = signal;
  v[kt::STEP_AMPLITUDE] = 1;
  v[kt::LINEAR_COEFFICIENT] = 0.5;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = end;
  v[kt::TIME_STEP] = step;
  v[kt::METHOD] = METHOD_RK45;
  v[kt::ANGLE_UNIT] = UNIT_RADIANS;
  v[kt::OUTPUT] = OUT_COORDINATE;
}

TransferKT SchemeData() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_SCHEME;
  v[kt::K11] = 1;
  RunSettings(v, SIG_STEP, 3, 0.01);
  return v;
}

// 100/(s² + 10 s) under unity feedback.
TransferKT ServoData(int signal) {
  TransferKT v = testing_support::TransferLoop(100, 1, 10, 0);
  RunSettings(v, signal, 6, 0.002);
  return v;
}

Calculation RunWith(const TransferKT& v, const Model* model, const NonlinearTable& table) {
  Calculation c;
  std::string error;
  EXPECT_TRUE(RunCalculation(v, model, table, c, error)) << error;
  return c;
}

Calculation SaturatedSchemeWithBacklash() {
  static const Model model = ClosedScheme();
  return RunWith(SchemeData(), &model,
                 Table({{nl::POWER_AMPLIFIER, kSaturation110}, {nl::GEARBOX, kBacklash}}));
}

Calculation RelayLoop() {
  return RunWith(ServoData(SIG_STEP), nullptr, Table({{nl::ERROR_CHANNEL, kRelayHysteresis}}));
}

// RESULT.CSV as the batch run writes it, column by column under its header.
std::map<std::string, std::vector<double>> ResultColumns(const Calculation& c) {
  ScratchDir dir;
  std::string error;
  EXPECT_TRUE(WriteCsv("RESULT.CSV", c, error)) << error;
  std::istringstream csv(ReadText("RESULT.CSV"));
  std::string line, name;
  std::getline(csv, line);
  std::vector<std::string> names;
  std::istringstream header(line);
  while (std::getline(header, name, ',')) names.push_back(name);
  std::map<std::string, std::vector<double>> columns;
  while (std::getline(csv, line)) {
    std::istringstream fields(line);
    std::string field;
    for (size_t k = 0; std::getline(fields, field, ','); ++k)
      columns[names.at(k)].push_back(std::stod(field));
  }
  return columns;
}

QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; list != nullptr && i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// The list offers the input and the output of exactly the elements that
// act on the run, in the order of RESULT.CSV's columns; none for a linear
// drive, nor for an element on a place the form has not got.
TEST(ElementCurves, TheListOffersTheElementsThatAreOn) {
  static const Model scheme = ClosedScheme();
  const struct {
    const char* Name;
    TransferKT Data;
    const Model* Scheme;
    NonlinearTable Elements;
    QStringList Items;
  } cases[] = {
      {"linear scheme", SchemeData(), &scheme, NonlinearTable(), {}},
      {"saturation and backlash",
       SchemeData(),
       &scheme,
       Table({{nl::GEARBOX, kBacklash}, {nl::POWER_AMPLIFIER, kSaturation110}}),
       {"вход насыщения (4)", "выход насыщения (4)", "вход люфта (7)", "выход люфта (7)"}},
      {"relay in the error channel",
       ServoData(SIG_STEP),
       nullptr,
       Table({{nl::ERROR_CHANNEL, kRelayHysteresis}}),
       {"вход реле с гистерезисом (канал ошибки)", "выход реле с гистерезисом (канал ошибки)"}},
      {"the error channel on the scheme",
       SchemeData(),
       &scheme,
       Table({{nl::ERROR_CHANNEL, kRelayHysteresis}}),
       {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    const Calculation c = RunWith(k.Data, k.Scheme, k.Elements);
    ResultsWindow window(c);
    EXPECT_EQ(window.ElementList() != nullptr, !k.Items.isEmpty());
    EXPECT_EQ(Items(window.ElementList()), k.Items);
    // Nothing is drawn until it is asked for.
    for (QAbstractSeries* s : window.View()->chart()->series())
      EXPECT_FALSE(s->name().startsWith("вход") || s->name().startsWith("выход"));
  }
}

// A checked curve is drawn with RESULT.CSV's values of its column, on an
// axis of its own titled with its unit, read by the cursor and named in the
// legend that the picture carries; unchecked, it goes with its axis.
TEST(ElementCurves, ACheckedCurveIsTheColumnOfResultCsvOnItsOwnAxis) {
  const Calculation c = SaturatedSchemeWithBacklash();
  const std::map<std::string, std::vector<double>> columns = ResultColumns(c);
  ResultsWindow window(c);
  window.show();
  QCoreApplication::processEvents();
  QChart* chart = window.View()->chart();
  QListWidget* list = window.ElementList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);
  const struct {
    const char* Column;
    const char* Title;
  } curves[] = {{"nl4_in", "вход насыщения (4), В"},
                {"nl4_out", "выход насыщения (4), В"},
                {"nl6_in", "вход люфта (7), рад"},
                {"nl6_out", "выход люфта (7), рад"}};
  const qsizetype axes = chart->axes(Qt::Vertical).size();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(curves[k].Column);
    list->item(k)->setCheckState(Qt::Checked);
    QLineSeries* s = window.ElementSeries(k);
    ASSERT_NE(s, nullptr);
    const std::vector<double>& column = columns.at(curves[k].Column);
    const QList<QPointF> points = s->points();
    ASSERT_EQ(static_cast<size_t>(points.size()), column.size());
    for (size_t i = 0; i < column.size(); ++i) {
      // RESULT.CSV's 15 significant digits.
      EXPECT_NEAR(points[static_cast<qsizetype>(i)].x(), columns.at("t")[i], 1e-13);
      EXPECT_NEAR(points[static_cast<qsizetype>(i)].y(), column[i],
                  1e-13 * std::max(1.0, std::abs(column[i])));
    }
    const QList<QAbstractAxis*> attached = s->attachedAxes();
    ASSERT_EQ(attached.size(), 2);
    EXPECT_EQ(attached[1]->titleText().toStdString(), curves[k].Title);
    EXPECT_EQ(chart->axes(Qt::Vertical).size(), axes + k + 1);
  }
  // The saturation's output stays within its limits while its input goes
  // beyond them at the start (a step of 1 rad asks 12 kV).
  EXPECT_GT(*std::max_element(columns.at("nl4_in").begin(), columns.at("nl4_in").end()), 1000);
  EXPECT_LE(*std::max_element(columns.at("nl4_out").begin(), columns.at("nl4_out").end()), 110);

  window.ShowCursor(0.5);
  const size_t i = static_cast<size_t>(window.CursorIndex());
  const QStringList lines = window.CursorText().split('\n');
  for (const auto& curve : curves)
    EXPECT_TRUE(lines.contains(QString::fromStdString(std::string(curve.Title) + " = " +
                                                      Num(columns.at(curve.Column)[i]))))
        << curve.Title << "\n"
        << window.CursorText().toStdString();
  // The legend follows the scene's changes, which the scene announces
  // after its next update.
  for (const char* name : {"вход насыщения (4)", "выход люфта (7)"})
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Legend()->Entries().contains(name); }))
        << window.Legend()->Entries().join(" / ").toStdString();
  {
    ScratchDir dir;
    QString error;
    ASSERT_TRUE(window.ExportPng("out.png", error)) << error.toStdString();
    EXPECT_FALSE(QImage("out.png").isNull());
    // The table exported is RESULT.CSV, the elements' columns and all.
    ASSERT_TRUE(window.ExportCsv("out.csv", error)) << error.toStdString();
    std::string why;
    ASSERT_TRUE(WriteCsv("ref.csv", c, why)) << why;
    EXPECT_EQ(ReadText("out.csv"), ReadText("ref.csv"));
  }

  list->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(window.ElementSeries(1), nullptr);
  EXPECT_EQ(chart->axes(Qt::Vertical).size(), axes + 3);
  window.ShowCursor(0.5);
  EXPECT_FALSE(window.CursorText().contains("выход насыщения (4)"));
  EXPECT_TRUE(window.CursorText().contains("вход насыщения (4)"));
}

// The plane's points as the test computes them from the run's columns:
// e = r − θ with ė = ṙ − θ̇ (ṙ the ramp's slope, 0 for a step), or θ and θ̇.
struct Expected {
  std::vector<double> X, Y;
};
Expected ExpectedPlane(const Calculation& c, PhaseCoordinates which, double controlRate) {
  const SimulationResult& r = c.Result;
  Expected e;
  for (size_t i = 0; i < r.Time.size(); ++i) {
    if (which == PhaseCoordinates::Error) {
      e.X.push_back(r.Control[i] - r.Output[0][i]);
      e.Y.push_back(controlRate - r.Output[1][i]);
    } else {
      e.X.push_back(r.Output[0][i]);
      e.Y.push_back(r.Output[1][i]);
    }
  }
  return e;
}

double Largest(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::abs(x));
  return m;
}

// The trajectory drawn is the plane's, point by point, from its first point
// (the start mark) to its last (the end mark); its table too.
TEST(PhasePortrait, ThePointsAreTheErrorAndItsRateFromTheRunsColumns) {
  const struct {
    const char* Name;
    Calculation C;
    double ControlRate;
  } cases[] = {
      {"relay loop, step", RelayLoop(), 0},
      {"linear loop, ramp of 0.5 rad/s", RunWith(ServoData(SIG_LINEAR), nullptr, NonlinearTable()),
       0.5},
  };
  for (const auto& k : cases) {
    PhasePortraitWindow window(k.C);
    for (PhaseCoordinates which : {PhaseCoordinates::Error, PhaseCoordinates::Coordinate}) {
      SCOPED_TRACE(std::string(k.Name) + (which == PhaseCoordinates::Error ? ", e" : ", θ"));
      window.SetPlane(which);
      EXPECT_EQ(window.PlaneChoice()->currentIndex(), which == PhaseCoordinates::Error ? 0 : 1);
      const Expected e = ExpectedPlane(k.C, which, k.ControlRate);
      const QList<QPointF> points = window.Trajectory()->points();
      ASSERT_EQ(static_cast<size_t>(points.size()), e.X.size());
      const double sx = Largest(e.X), sy = Largest(e.Y);
      for (size_t i = 0; i < e.X.size(); ++i) {
        EXPECT_NEAR(points[static_cast<qsizetype>(i)].x(), e.X[i], 1e-12 * sx) << i;
        EXPECT_NEAR(points[static_cast<qsizetype>(i)].y(), e.Y[i], 1e-12 * sy) << i;
      }
      ASSERT_EQ(window.StartMark()->points().size(), 1);
      EXPECT_EQ(window.StartMark()->points().front(), points.front());
      EXPECT_EQ(window.EndMark()->points().front(), points.back());
      const QList<QAbstractAxis*> axes = window.Trajectory()->attachedAxes();
      ASSERT_EQ(axes.size(), 2);
      EXPECT_EQ(axes[0]->titleText().toStdString(),
                which == PhaseCoordinates::Error ? "ошибка e, рад" : "координата, рад");
      EXPECT_EQ(axes[1]->titleText().toStdString(), which == PhaseCoordinates::Error
                                                        ? "производная ошибки ė, рад/с"
                                                        : "скорость, рад/с");

      ScratchDir dir;
      QString error;
      ASSERT_TRUE(window.ExportCsv("phase.csv", error)) << error.toStdString();
      std::istringstream csv(ReadText("phase.csv"));
      std::string line;
      std::getline(csv, line);
      EXPECT_EQ(line, which == PhaseCoordinates::Error ? "t,e,de_dt" : "t,coordinate,velocity");
      size_t i = 0;
      for (; std::getline(csv, line); ++i) {
        double t = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &t, &x, &y), 3) << line;
        ASSERT_LT(i, e.X.size());
        EXPECT_NEAR(t, k.C.Result.Time[i], 1e-13);
        EXPECT_NEAR(x, e.X[i], 1e-13 * sx);
        EXPECT_NEAR(y, e.Y[i], 1e-13 * sy);
      }
      EXPECT_EQ(i, e.X.size());
    }
  }
}

// Each arrowhead's tip is a point of the trajectory, and its wings trail
// behind it along the motion there, the way from the point before to the
// point after (in the plot's values: the screen's scales stretch both
// alike); laid anew after a zoom.
TEST(PhasePortrait, TheArrowsPointAlongIncreasingTime) {
  const Calculation c = RelayLoop();
  PhasePortraitWindow window(c);
  window.resize(760, 560);
  window.show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const Expected e = ExpectedPlane(c, PhaseCoordinates::Error, 0);
  const double sx = Largest(e.X), sy = Largest(e.Y);
  auto check = [&](int least) {
    int drawn = 0;
    for (QLineSeries* arrow : window.Arrows()) {
      const QList<QPointF> p = arrow->points();
      if (p.isEmpty()) continue;
      ASSERT_EQ(p.size(), 3);
      ++drawn;
      const QPointF tip = p[1], tail = (p[0] + p[2]) / 2;
      size_t j = 0;
      double best = INFINITY;
      for (size_t i = 0; i < e.X.size(); ++i) {
        const double d = std::hypot((e.X[i] - tip.x()) / sx, (e.Y[i] - tip.y()) / sy);
        if (d < best) best = d, j = i;
      }
      EXPECT_LT(best, 1e-12);
      ASSERT_GT(j, 0u);
      ASSERT_LT(j + 1, e.X.size());
      // Along the motion, in units of each axis's range.
      const double ax = (tip.x() - tail.x()) / sx, ay = (tip.y() - tail.y()) / sy;
      const double mx = (e.X[j + 1] - e.X[j - 1]) / sx, my = (e.Y[j + 1] - e.Y[j - 1]) / sy;
      const double norms = std::hypot(ax, ay) * std::hypot(mx, my);
      EXPECT_GT(ax * mx + ay * my, 0.999 * norms) << "at t = " << c.Result.Time[j];
      // The size it has on the screen.
      QChart* chart = window.View()->chart();
      const QPointF a = chart->mapToPosition(tip, window.Trajectory()),
                    b = chart->mapToPosition(tail, window.Trajectory());
      EXPECT_NEAR(std::hypot(a.x() - b.x(), a.y() - b.y()), 11, 0.1);
    }
    EXPECT_GE(drawn, least);
  };
  check(10);
  auto* x = qobject_cast<QValueAxis*>(window.Trajectory()->attachedAxes()[0]);
  ASSERT_NE(x, nullptr);
  x->setRange(x->min() + 0.3 * (x->max() - x->min()), x->max());
  QCoreApplication::processEvents();
  check(1);
}

// The relay's limit cycle: the run's last whole periods drawn over the
// trajectory close on themselves, and the legend gives its amplitude and
// period.
TEST(PhasePortrait, ALimitCycleIsAClosedCurve) {
  const Calculation c = RelayLoop();
  ASSERT_TRUE(c.Cycle.Found);
  PhasePortraitWindow window(c);
  ASSERT_NE(window.Cycle(), nullptr);
  const QList<QPointF> cycle = window.Cycle()->points();
  ASSERT_GT(cycle.size(), 16);
  // Closed to within the motion of a grid step or two.
  double step = 0;
  for (qsizetype i = 1; i < cycle.size(); ++i)
    step = std::max(step,
                    std::hypot(cycle[i].x() - cycle[i - 1].x(), (cycle[i].y() - cycle[i - 1].y())));
  const QPointF gap = cycle.back() - cycle.front();
  EXPECT_LE(std::hypot(gap.x(), gap.y()), 2 * step);
  // It goes round: its extent is many steps across.
  double width = 0;
  for (const QPointF& p : cycle) width = std::max(width, std::abs(p.x() - cycle.front().x()));
  EXPECT_GT(width, 10 * std::abs(gap.x()) + 1e-12);
  EXPECT_TRUE(window.Cycle()->name().contains(QString::fromStdString(Num(c.Cycle.Period))));
  // No cycle, no curve for it.
  PhasePortraitWindow linear(RunWith(ServoData(SIG_STEP), nullptr, NonlinearTable()));
  EXPECT_EQ(linear.Cycle(), nullptr);
}

// Its exports go through the one-step replacement; Esc closes it and F1
// shows the help at its page; the results window opens it and takes it
// along when it closes.
TEST(PhasePortrait, ExportsKeysAndTheResultsWindowThatOpensIt) {
  // The help that ships has the page.
  EXPECT_NE(ReadText(std::string(TORVIK_SOURCE_DIR) + "/runtime/TORVIK.HLP")
                .find("<a name=\"phase\"></a>"),
            std::string::npos);
  ScratchDir dir;
  testing_support::WriteText(
      "TORVIK.HLP", "<html><body><p>top</p><h2><a name=\"phase\"></a>P</h2></body></html>");
  const Calculation c = RelayLoop();
  ResultsWindow results(c);
  results.show();
  PhasePortraitWindow* phase = results.ShowPhasePortrait();
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(results.ShowPhasePortrait(), phase);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(phase));
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return phase->ExportCsv(path, error); }, ".csv");
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return phase->ExportPng(path, error); }, ".png");
  phase->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(phase));
  QTest::keyClick(phase, Qt::Key_F1);
  ASSERT_NE(phase->Help(), nullptr);
  EXPECT_EQ(phase->Help()->source().fragment(), "phase");
  phase->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(phase));
  QTest::keyClick(phase, Qt::Key_Escape);
  EXPECT_FALSE(phase->isVisible());
  EXPECT_TRUE(results.isVisible());
  results.ShowPhasePortrait();
  EXPECT_TRUE(phase->isVisible());
  results.close();
  EXPECT_FALSE(phase->isVisible());
}

// Under the mouse: t and the coordinates of the point nearest on the screen.
TEST(PhasePortrait, ReadsThePointUnderTheMouse) {
  const Calculation c = RelayLoop();
  PhasePortraitWindow window(c);
  window.resize(760, 560);
  window.show();
  QCoreApplication::processEvents();
  const Expected e = ExpectedPlane(c, PhaseCoordinates::Error, 0);
  const size_t i = 137;
  const QString text = window.ReadingAt(QPointF(e.X[i], e.Y[i]));
  const QStringList lines = text.split('\n');
  ASSERT_EQ(lines.size(), 3) << text.toStdString();
  // Points a grid step apart may lie under the same pixel: whichever it
  // takes, the three lines are of one point.
  size_t j = 0;
  for (; j < e.X.size(); ++j)
    if (lines[0].toStdString() == "t = " + Num(c.Result.Time[j]) + " с") break;
  ASSERT_LT(j, e.X.size()) << text.toStdString();
  EXPECT_LE(std::abs(static_cast<long>(j) - static_cast<long>(i)), 3);
  EXPECT_EQ(lines[1].toStdString(), "ошибка e, рад = " + Num(e.X[j]));
  EXPECT_EQ(lines[2].toStdString(), "производная ошибки ė, рад/с = " + Num(e.Y[j]));
}

// The analysis, the root locus and the series act on the linear part: with
// an element on a place the form has, each says so in one line, and
// ANALYSIS.JSON and LOCUS.JSON carry it; the closed loop they analyse is
// the linear one, s² + 10 s + 100, whose poles are −5 ± j√75. An element on
// a place the form has not got, and a damaged companion, put in no element.
TEST(LinearPartNote, TheAnalysisAndTheStudiesSayTheyLeaveTheElementsOut) {
  // The one line, naming the element.
  const std::string note =
      "Нелинейные элементы не учтены, расчёт для линейной части привода: реле с гистерезисом: "
      "канал ошибки";
  const struct {
    const char* Name;
    std::optional<NonlinearTable> Elements;  // none: no companion
    std::vector<unsigned char> Bytes;        // a damaged companion, when not empty
    bool Ignored;
  } cases[] = {
      {"no companion", std::nullopt, {}, false},
      {"a relay in the error channel", Table({{nl::ERROR_CHANNEL, kRelayHysteresis}}), {}, true},
      {"a saturation of the scheme's amplifier",
       Table({{nl::POWER_AMPLIFIER, kSaturation110}}),
       {},
       false},
      {"a damaged companion", std::nullopt, {1, 2, 3}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    ScratchDir dir;
    WriteBytes("TORVIK.MAT", testing_support::DataFileOf(ServoData(SIG_STEP)));
    std::string error, refusal;
    if (k.Elements) {
      ASSERT_EQ(WriteNonlinearTable("TORVIK.NL", *k.Elements, error), 1) << error;
    }
    if (!k.Bytes.empty()) WriteBytes("TORVIK.NL", k.Bytes);

    LoopAnalysis analysis;
    ASSERT_TRUE(PrepareAnalysis(analysis, error, refusal)) << error;
    ASSERT_EQ(refusal, "");
    EXPECT_EQ(FormatAnalysis(analysis).find(note + "\n") != std::string::npos, k.Ignored);
    EXPECT_EQ(nlohmann::json::parse(AnalysisJson(analysis))["nonlinear_ignored"], k.Ignored);
    ASSERT_EQ(analysis.ClosedPoles.size(), 2u);
    for (std::complex<double> p : analysis.ClosedPoles) {
      EXPECT_NEAR(p.real(), -5, 1e-9);
      EXPECT_NEAR(std::abs(p.imag()), std::sqrt(75.0), 1e-9);
    }

    LocusStudy locus;
    Study study;
    ASSERT_TRUE(PrepareLocus({"K", "0.5", "2", "20"}, locus, study, error, refusal)) << error;
    ASSERT_EQ(refusal, "");
    EXPECT_EQ(FormatLocusReport(locus, "K").find(note + "\n") != std::string::npos, k.Ignored);
    EXPECT_EQ(nlohmann::json::parse(ReadText("LOCUS.JSON"))["nonlinear_ignored"], k.Ignored);

    Study series;
    std::vector<double> values;
    bool log = false;
    ASSERT_TRUE(PrepareSweep({"K", "0.5", "2", "3"}, series, values, log, error, refusal)) << error;
    ASSERT_EQ(refusal, "");
    SweepWindow window(series, values, log, nullptr);
    window.WaitUntilFinished();
    bool said = false;
    for (QLabel* label : window.findChildren<QLabel*>())
      said = said || label->text().toStdString() == note;
    EXPECT_EQ(said, k.Ignored);
  }
}

}  // namespace
}  // namespace engine
