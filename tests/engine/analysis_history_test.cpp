// The analyses kept for comparison: kept and read back to the bit, newest
// first, the oldest beyond the limit gone, a damaged file named and left
// out; and laid over the present analysis in the window, through a change
// of the frequency's unit, and taken off again.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QListWidget>
#include <QXYSeries>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/study/analysis_history.h"
#include "engine/ui/analysis_history_panel.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/closed_loop_page.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

// W = k/(s² + s) in the transfer-function form.
TransferKT Servo(double k) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  v[kt::NUMERATOR + 15] = k;
  v[kt::DENOMINATOR + 13] = 1;
  v[kt::DENOMINATOR + 14] = 1;
  return v;
}

LoopAnalysis Analyse(const TransferKT& v) {
  DriveModel drive;
  LoopAnalysis a;
  std::string error;
  EXPECT_TRUE(BuildDriveModel(v, nullptr, drive, error)) << error;
  EXPECT_TRUE(AnalyseLoop(v, drive, a, error)) << error;
  return a;
}

TEST(AnalysisHistory, KeepsTheLastAnalysesAndReadsThemBackExactly) {
  testing_support::ScratchDir dir;
  AnalysisHistory history("ANALYSES");
  std::string error;
  const LoopAnalysis first = Analyse(Servo(4));
  int number = 0;
  ASSERT_TRUE(history.Add(first, Servo(4), error, &number)) << error;
  EXPECT_EQ(number, 1);
  for (int k = 0; k < kAnalysisHistoryLimit; ++k)
    ASSERT_TRUE(history.Add(Analyse(Servo(5 + k)), Servo(5 + k), error, &number)) << error;
  std::vector<std::string> damaged;
  std::vector<AnalysisEntry> entries = history.List(damaged);
  ASSERT_EQ(entries.size(), static_cast<size_t>(kAnalysisHistoryLimit));
  EXPECT_EQ(entries.front().Number, number);
  EXPECT_EQ(entries.back().Number, 2);  // the first is gone
  EXPECT_TRUE(damaged.empty());
  EXPECT_EQ(entries.back().Data[kt::NUMERATOR + 15], 5);
  EXPECT_EQ(AnalysisLegend(entries.back(), Servo(4), false), "анализ 2: описание системы изменено");

  // Bit for bit: %.17g reads back as written.
  const LoopAnalysis last = Analyse(Servo(5 + kAnalysisHistoryLimit - 1));
  AnalysisCurves c;
  ASSERT_TRUE(history.Load(entries.front(), c, error)) << error;
  EXPECT_EQ(c.Omega, last.Frequency.Omega);
  EXPECT_EQ(c.MagnitudeDb, last.Frequency.MagnitudeDb);
  EXPECT_EQ(c.PhaseDeg, last.Frequency.PhaseDeg);
  EXPECT_EQ(c.Closed.Amplitude, last.Closed.Amplitude);
  EXPECT_EQ(c.Closed.Transient, last.Closed.Transient);
  EXPECT_EQ(c.Closed.Weight, last.Closed.Weight);

  // A file cut short is named, and its curves refused.
  testing_support::WriteText(entries.front().File, "TORVIK analysis 1\n2027-01-01 10:00:00\n1 2");
  damaged.clear();
  EXPECT_EQ(history.List(damaged).size(), entries.size() - 1);
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_NE(damaged[0].find(entries.front().File), std::string::npos);
  EXPECT_FALSE(history.Load(entries.front(), c, error));
}

int SeriesNamed(QChartView* view, const QString& name) {
  int n = 0;
  for (QAbstractSeries* s : view->chart()->series()) n += s->name() == name;
  return n;
}

TEST(AnalysisHistory, AnEarlierAnalysisIsLaidOverThePresentOne) {
  testing_support::ScratchDir dir;
  AnalysisHistory history("ANALYSES");
  std::string error;
  ASSERT_TRUE(history.Add(Analyse(Servo(4)), Servo(4), error)) << error;
  const LoopAnalysis present = Analyse(Servo(16));
  int kept = 0;
  ASSERT_TRUE(history.Add(present, Servo(16), error, &kept)) << error;
  AnalysisWindow window(present);
  auto* panel = new AnalysisHistoryPanel(&window, history, Servo(16), kept, "", &window);
  window.AddSidePanel(panel);
  ASSERT_EQ(panel->List()->count(), 1);  // the present one is not offered
  const QString name = "анализ 1: описание системы изменено";
  panel->List()->item(0)->setCheckState(Qt::Checked);
  ASSERT_NE(panel->Drawn(0), 0);
  QList<QChartView*> views = window.Views();
  EXPECT_EQ(SeriesNamed(views[0], name), 1);
  EXPECT_EQ(SeriesNamed(views[1], name), 1);
  EXPECT_EQ(SeriesNamed(window.ClosedPage()->AmplitudeView(), name), 1);
  EXPECT_EQ(SeriesNamed(window.ClosedPage()->TimeView(), name), 1);
  // The earlier ЛАЧХ is that of 4/(s² + s): 20 lg 4 − 20 lg ω − 10 lg(1 + ω²).
  int checked = 0;
  for (QAbstractSeries* s : views[0]->chart()->series()) {
    if (s->name() != name) continue;
    const auto* xy = static_cast<QXYSeries*>(s);
    for (qsizetype i = 0; i < xy->count(); i += 97, ++checked) {
      const double w = xy->at(i).x();
      EXPECT_NEAR(xy->at(i).y(), 20 * std::log10(4 / w) - 10 * std::log10(1 + w * w), 1e-9) << w;
    }
  }
  EXPECT_GT(checked, 5);
  window.SetHertz(true);
  views = window.Views();
  EXPECT_EQ(SeriesNamed(views[0], name), 1);
  panel->List()->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(panel->Drawn(0), 0);
  EXPECT_EQ(SeriesNamed(window.Views()[0], name), 0);
  EXPECT_EQ(SeriesNamed(window.ClosedPage()->TimeView(), name), 0);
}

}  // namespace
}  // namespace engine
