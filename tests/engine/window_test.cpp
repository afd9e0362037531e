// The results window on the offscreen platform: it plots the control signal
// and the chosen coordinates, and its exports write the table and a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <fstream>
#include <sstream>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/report/result_files.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/results_window.h"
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
  ASSERT_TRUE(window.ExportPng("out.png"));
  QImage image("out.png");
  EXPECT_FALSE(image.isNull());
  EXPECT_FALSE(window.ExportPng("no/such/dir/out.png"));
  EXPECT_FALSE(window.ExportCsv("no/such/dir/out.csv", error));
}

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
