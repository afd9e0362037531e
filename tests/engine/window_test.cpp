// The results window on the offscreen platform: it plots the control signal
// and the chosen coordinates, and its exports write the table and a picture.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QImage>
#include <QLineSeries>
#include <QListWidget>
#include <QScatterSeries>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QValueAxis>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <fstream>
#include <sstream>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"
#include "engine/study/run_history.h"
#include "engine/ui/legend_flow.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/results_window.h"
#include "engine/ui/run_history_panel.h"
#include "tests/engine/export_checks.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using testing_support::ReadText;
using testing_support::ScratchDir;

Calculation DefaultDrive(int outputCode) {
  Model model;
  std::string error;
  EXPECT_TRUE(
      ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error))
      << error;
  TransferKT v = DefaultTransferKT();
  v[kt::OUTPUT] = outputCode;
  Calculation c;
  EXPECT_TRUE(RunCalculation(v, &model, c, error)) << error;
  return c;
}

TEST(ResultsWindow, PlotsTheControlAndTheChosenCoordinates) {
  // Angles share one axis; velocity and acceleration, of other orders of
  // magnitude, each have their own, so no curve is drawn flat.
  struct Case {
    int Code;
    int Series;
    int VerticalAxes;
  } cases[] = {{OUT_ALL, 4, 3},
               {OUT_VELOCITY, 2, 2},
               {OUT_VELOCITY_ACCELERATION, 3, 3},
               {OUT_COORDINATE_VELOCITY, 3, 2},
               {0, 2, 1},
               {-6, 2, 1}};
  for (const Case& c : cases) {
    Calculation calc = DefaultDrive(c.Code);
    ResultsWindow window(calc);
    QChart* chart = window.View()->chart();
    EXPECT_EQ(chart->series().size(), c.Series) << c.Code;
    EXPECT_EQ(chart->axes(Qt::Vertical).size(), c.VerticalAxes) << c.Code;
    for (QAbstractSeries* s : chart->series()) EXPECT_EQ(s->attachedAxes().size(), 2) << c.Code;
  }
  // The legend names the curves; the unit stands on each curve's axis, so
  // that four curves and the load torque fit under the plot.
  Calculation calc = DefaultDrive(OUT_ALL);
  ResultsWindow window(calc);
  QChart* chart = window.View()->chart();
  QStringList names, titles;
  for (QAbstractSeries* s : chart->series()) names << s->name();
  for (QAbstractAxis* a : chart->axes(Qt::Vertical)) titles << a->titleText();
  EXPECT_EQ(names, (QStringList{"управление", "координата", "скорость", "ускорение"}));
  EXPECT_EQ(titles, (QStringList{"координата, рад", "скорость, рад/с", "ускорение, рад/с²"}));
}

// The workbench's id in the environment makes the module's windows transient
// windows of the workbench's, so they stay above it while it waits; without
// an id (or with one that is not a number) they stand alone.
TEST(ResultsWindow, StaysAboveTheWorkbenchWhoseIdItIsGiven) {
  QWindow workbench;
  workbench.create();
  const ForeignWindowFinder find = [&](WId id) { return id == 4242 ? &workbench : nullptr; };
  const struct {
    const char* Value;  // nullptr: unset
    bool Parent;
  } cases[] = {{"4242", true}, {nullptr, false}, {"", false}, {"42x", false}};
  for (const auto& c : cases) {
    if (c.Value != nullptr) {
      qputenv("TORVIK_PARENT_WINID", c.Value);
    } else {
      qunsetenv("TORVIK_PARENT_WINID");
    }
    QWidget window;
    KeepAboveWorkbench(&window, find);
    QWindow* handle = window.windowHandle();
    EXPECT_EQ(handle != nullptr && handle->transientParent() == &workbench, c.Parent)
        << (c.Value ? c.Value : "unset");
    // X keeps only dialog-like windows above their parent.
    EXPECT_EQ(window.windowType() == Qt::Dialog, c.Parent);
  }
  qunsetenv("TORVIK_PARENT_WINID");
}

// The offscreen platform's screen is 800 x 600, smaller than the window is
// laid out for: it opens within the screen, with room for its frame.
TEST(ResultsWindow, OpensWithinASmallScreen) {
  Calculation calc = DefaultDrive(OUT_COORDINATE);
  ResultsWindow window(calc);
  window.show();
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  ASSERT_LT(screen.width(), 1200);
  EXPECT_LE(window.width(), screen.width());
  EXPECT_LE(window.height(), screen.height());
}

TEST(ResultsWindow, EscClosesAndF1ShowsTheHelpAtTheResults) {
  ScratchDir dir;
  testing_support::WriteText(
      "TORVIK.HLP", "<html><body><p>top</p><h2><a name=\"results\"></a>R</h2></body></html>");
  Calculation calc = DefaultDrive(OUT_COORDINATE);
  ResultsWindow window(calc);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_NE(window.Help(), nullptr);
  EXPECT_EQ(window.Help()->source().fragment(), "results");
  EXPECT_TRUE(window.Help()->toPlainText().contains("R"));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// W(s) = 3 / ((s + 1)(s + 2)) closed by unity feedback: 3 / (s² + 3s + 5),
// damped at 0.67, which overshoots its final value 0.6 a little.
Calculation SecondOrderStep() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = 3;
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::ZEROS + i)] = NAN;
    v[static_cast<size_t>(kt::POLES + i)] = NAN;
  }
  v[kt::POLES] = -1;
  v[kt::POLES + 1] = -2;
  v[kt::END_TIME] = 10;
  v[kt::TIME_STEP] = 0.01;
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::OUTPUT] = OUT_COORDINATE;
  Calculation c;
  std::string error;
  EXPECT_TRUE(RunCalculation(v, nullptr, c, error)) << error;
  return c;
}

// The cursor picks the grid point nearest to the mouse and shows t and the
// value of every plotted curve there.
TEST(ResultsWindow, TheCursorShowsTheValuesAtTheNearestGridPoint) {
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  window.show();
  QCoreApplication::processEvents();
  const std::vector<double>& t = calc.Result.Time;
  for (double wanted : {1.234, 1.236, 0.0, 9.9999, 5.0}) {
    window.ShowCursor(wanted);
    // Nearest on a grid of 0.01 from 0: the index is the rounded t / 0.01.
    const int expected = static_cast<int>(std::lround(wanted / 0.01));
    ASSERT_EQ(window.CursorIndex(), expected) << wanted;
    const QStringList lines = window.CursorText().split('\n');
    ASSERT_EQ(lines.size(), 3) << window.CursorText().toStdString();
    EXPECT_EQ(lines[0].toStdString(), "t = " + Num(t[expected]) + " с");
    EXPECT_EQ(lines[1].toStdString(), "управление, рад = 1");
    EXPECT_EQ(lines[2].toStdString(),
              "координата, рад = " + Num(calc.Result.Output[0][static_cast<size_t>(expected)]));
  }
  // The mouse puts it there too, and takes it away outside the plot.
  QChart* chart = window.View()->chart();
  const QPointF place = chart->mapToPosition(QPointF(2.001, 0.3), chart->series().front());
  QTest::mouseMove(window.View()->viewport(),
                   window.View()->mapFromScene(chart->mapToScene(place)));
  EXPECT_EQ(window.CursorIndex(), 200);
  QTest::mouseMove(window.View()->viewport(), QPoint(1, 1));
  EXPECT_EQ(window.CursorText(), QString());
}

// The toolkit does not count a transient window as the last one: kept above
// the workbench, the module's window must still end the module when it
// closes, or the workbench waits for ever.
TEST(ResultsWindow, KeptAboveTheWorkbenchItStillEndsTheModuleWhenClosed) {
  QWindow workbench;
  workbench.create();
  qputenv("TORVIK_PARENT_WINID", "4242");
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  KeepAboveWorkbench(&window, [&](WId id) { return id == 4242 ? &workbench : nullptr; });
  qunsetenv("TORVIK_PARENT_WINID");
  ASSERT_EQ(window.windowHandle()->transientParent(), &workbench);
  window.show();
  bool timedOut = false;
  QTimer::singleShot(0, &window, [&] { window.close(); });
  QTimer::singleShot(5000, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
}

// The wheel zooms about the point under the mouse: that point stays under
// it, and the range narrows by the wheel's step.
TEST(ResultsWindow, TheWheelZoomsAboutThePointUnderTheMouse) {
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  window.resize(1000, 600);
  window.show();
  QCoreApplication::processEvents();
  QChartView* view = window.View();
  QChart* chart = view->chart();
  QAbstractSeries* curve = chart->series().front();
  auto* time = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
  ASSERT_NE(time, nullptr);
  const double span = time->max() - time->min();
  const QPointF value(2, 0.3);
  const QPoint pixel = view->mapFromScene(chart->mapToScene(chart->mapToPosition(value, curve)));
  QWheelEvent wheel(pixel, view->viewport()->mapToGlobal(pixel), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view->viewport(), &wheel);
  const QPointF after = chart->mapToValue(chart->mapFromScene(view->mapToScene(pixel)), curve);
  EXPECT_NEAR(after.x(), value.x(), 1e-3 * span);
  EXPECT_NEAR(after.y(), value.y(), 1e-2);
  EXPECT_NEAR(time->max() - time->min(), span / 1.25, 1e-9 * span);
}

// After a zoom the line stands at the grid point its box names, or is gone
// while that point is out of view.
TEST(ResultsWindow, TheCursorFollowsItsPointThroughAZoom) {
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  window.resize(1000, 600);
  window.show();
  QCoreApplication::processEvents();
  QChart* chart = window.View()->chart();
  QAbstractSeries* curve = chart->series().front();
  auto xOf = [&](double t) { return chart->mapToPosition(QPointF(t, 0), curve).x(); };
  window.ShowCursor(3.0);
  ASSERT_EQ(window.CursorIndex(), 300);
  EXPECT_NEAR(window.CursorX(), xOf(3.0), 1e-6);
  auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
  ASSERT_NE(axis, nullptr);
  axis->setRange(2, 4);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.CursorIndex(), 300);
  EXPECT_TRUE(window.CursorText().startsWith("t = 3 с")) << window.CursorText().toStdString();
  EXPECT_NEAR(window.CursorX(), xOf(3.0), 1e-6);
  axis->setRange(5, 6);
  QCoreApplication::processEvents();
  EXPECT_TRUE(std::isnan(window.CursorX()));
  EXPECT_EQ(window.CursorText(), QString());
}

// The step figures on the plot stand where the response puts them: the peak
// at the figures' peak, found between the grid points next to the largest
// sample and no lower than it; the rise marks where the response crosses 10
// and 90 % of its way, within the grid steps where the samples pass those
// levels; the band 5 % of the step around the final value 3/5.
TEST(ResultsWindow, TheStepFiguresAreDrawnWhereTheResponsePutsThem) {
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  std::vector<QList<QPointF>> lines;
  QList<QPointF> peak;
  for (QAbstractSeries* s : window.View()->chart()->series()) {
    if (s->objectName() != "figure") continue;
    if (auto* scatter = qobject_cast<QScatterSeries*>(s)) {
      peak = scatter->points();
    } else {
      lines.push_back(static_cast<QLineSeries*>(s)->points());
    }
  }
  const std::vector<double>& t = calc.Result.Time;
  const std::vector<double>& y = calc.Result.Output[0];
  size_t top = 0;
  for (size_t i = 0; i < y.size(); ++i)
    if (y[i] > y[top]) top = i;
  const StepFigures& f = calc.Figures.Step;
  ASSERT_EQ(peak.size(), 1);
  EXPECT_EQ(peak[0], QPointF(f.PeakAt, f.PeakValue));
  EXPECT_GE(f.PeakValue, y[top]);
  EXPECT_GT(f.PeakAt, t[top - 1]);
  EXPECT_LT(f.PeakAt, t[top + 1]);
  EXPECT_GT(y[top], 0.6);  // it overshoots
  // The figure's crossing, checked to lie in the grid step where the
  // samples pass the level.
  auto crossing = [&](double level, double at) -> double {
    for (size_t i = 1; i < y.size(); ++i)
      if (y[i] >= level) {
        EXPECT_GT(at, t[i - 1]);
        EXPECT_LE(at, t[i]);
        return at;
      }
    return NAN;
  };
  bool steady = false, upper = false, lower = false, rise10 = false, rise90 = false;
  for (const QList<QPointF>& line : lines) {
    ASSERT_EQ(line.size(), 2);
    const bool horizontal = line[0].y() == line[1].y();
    if (horizontal) {
      steady |= std::abs(line[0].y() - 0.6) < 1e-12;
      upper |= std::abs(line[0].y() - 0.65) < 1e-12;
      lower |= std::abs(line[0].y() - 0.55) < 1e-12;
    } else {
      rise10 |= std::abs(line[0].x() - crossing(0.06, f.RiseFrom)) < 1e-9;
      rise90 |= std::abs(line[0].x() - crossing(0.54, f.RiseTo)) < 1e-9;
    }
  }
  EXPECT_TRUE(steady && upper && lower && rise10 && rise90);
}

// After a zoom to an odd range every axis is labelled at round steps; the
// coordinate's axis says what it shows and in which unit.
TEST(ResultsWindow, AxesKeepRoundTicksAfterAZoomAndSayTheirUnit) {
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  window.show();
  QChart* chart = window.View()->chart();
  auto* time = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
  auto* angle = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).front());
  ASSERT_NE(time, nullptr);
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->titleText().toStdString(), "координата, рад");
  time->setRange(1.037, 1.71);
  const QStringList labels = time->categoriesLabels();
  EXPECT_EQ(labels, (QStringList{"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7"}));
  angle->setRange(0, 4.1e-6);
  EXPECT_EQ(angle->categoriesLabels().front().toStdString(), "0");
  EXPECT_TRUE(angle->categoriesLabels().contains("2·10⁻⁶"));
}

TEST(ResultsWindow, ExportsTheTableAndThePicture) {
  ScratchDir dir;
  Calculation calc = DefaultDrive(OUT_COORDINATE);
  ResultsWindow window(calc);
  window.show();
  QString error;
  ASSERT_TRUE(window.ExportCsv("out.csv", error)) << error.toStdString();
  std::string expected;
  ASSERT_TRUE(WriteCsv("ref.csv", calc, expected));
  EXPECT_EQ(ReadText("out.csv"), ReadText("ref.csv"));
  ASSERT_TRUE(window.ExportPng("out.png", error));
  QImage image("out.png");
  EXPECT_FALSE(image.isNull());
  EXPECT_FALSE(window.ExportPng("no/such/dir/out.png", error));
  EXPECT_FALSE(window.ExportCsv("no/such/dir/out.csv", error));
}

// A failed export of the table or the picture leaves the old file as it was
// and no file of its own.
TEST(ResultsWindow, AFailedExportLeavesTheOldFile) {
  ScratchDir dir;
  Calculation calc = DefaultDrive(OUT_COORDINATE);
  ResultsWindow window(calc);
  window.show();
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return window.ExportCsv(path, error); }, ".csv");
  ExpectFailedExportsLeaveTheOldFile(
      [&](const QString& path, QString& error) { return window.ExportPng(path, error); }, ".png");
}

// An earlier run laid over the present one has a colour of its own, and
// the cursor reads it too: 3/(s² + 3s + 5) now, 6/(s² + 3s + 8) before.
TEST(ResultsWindow, TheCursorReadsTheEarlierRunsLaidOverThePresentOne) {
  ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  Calculation before = SecondOrderStep();
  before.Data[kt::ZP_K] = 6;
  ASSERT_TRUE(RunCalculation(before.Data, nullptr, before, error)) << error;
  ASSERT_TRUE(history.Add(before, error)) << error;
  Calculation now = SecondOrderStep();
  long long number = 0;
  ASSERT_TRUE(history.Add(now, error, &number)) << error;
  ResultsWindow window(now);
  auto* panel = new RunHistoryPanel(window.View()->chart(), now, history, number, "", &window);
  window.AddSidePanel(panel);
  window.show();
  QCoreApplication::processEvents();
  panel->List()->item(0)->setCheckState(Qt::Checked);
  ASSERT_EQ(panel->Drawn(0).size(), 1u);
  QColor present;
  for (QAbstractSeries* s : window.View()->chart()->series())
    if (s->name().startsWith("координата")) present = static_cast<QLineSeries*>(s)->pen().color();
  EXPECT_NE(panel->Drawn(0)[0]->pen().color(), present);
  window.ShowCursor(1.5);
  const int i = window.CursorIndex();
  const QStringList lines = window.CursorText().split('\n');
  ASSERT_EQ(lines.size(), 4) << window.CursorText().toStdString();
  EXPECT_EQ(lines[3].toStdString(), panel->Drawn(0)[0]->name().toStdString() + " (координата) = " +
                                        Num(before.Result.Output[0][static_cast<size_t>(i)]));
}

// The step figures are named in the legend with their values, which wraps
// under the plot; the exported picture carries the figures under its plot.
// 3/(s² + 3s + 5) settles at 3/5 and overshoots by e^(−πζ/√(1−ζ²)),
// ζ = 3/(2√5).
TEST(ResultsWindow, TheLegendNamesTheFiguresAndThePictureCarriesThem) {
  ScratchDir dir;
  Calculation calc = SecondOrderStep();
  ResultsWindow window(calc);
  window.resize(900, 600);
  window.show();
  QCoreApplication::processEvents();
  const QStringList entries = window.Legend()->Entries();
  auto has = [&](const QString& start) {
    for (const QString& e : entries)
      if (e.startsWith(start)) return true;
    return false;
  };
  EXPECT_TRUE(has("установившееся значение 0.6")) << entries.join(" / ").toStdString();
  EXPECT_TRUE(has("допустимая зона ±"));
  EXPECT_TRUE(has("10 % и 90 % пути: время нарастания "));
  EXPECT_TRUE(has("время установления "));
  EXPECT_TRUE(has("максимум "));
  EXPECT_TRUE(has("координата"));
  const double zeta = 3 / (2 * std::sqrt(5.0));
  const double overshoot = 100 * std::exp(-M_PI * zeta / std::sqrt(1 - zeta * zeta));
  const QString figures = window.PictureFigures().join("\n");
  const qsizetype at = figures.indexOf("Перерегулирование: ");
  ASSERT_GE(at, 0) << figures.toStdString();
  // The peak on a 10 ms grid lies within (ωd h)²/2 of the true one.
  EXPECT_NEAR(figures.mid(at + 19).section(' ', 0, 0).toDouble(), overshoot, 0.05);
  QString error;
  ASSERT_TRUE(window.ExportPng("plot.png", error)) << error.toStdString();
  const QImage picture("plot.png");
  const int plotHeight = window.View()->height();
  ASSERT_GT(picture.height(), plotHeight + window.Legend()->heightForWidth(picture.width()));
  int ink = 0;
  for (int y = plotHeight; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 128;
  EXPECT_GT(ink, 100);
}

}  // namespace
}  // namespace engine
