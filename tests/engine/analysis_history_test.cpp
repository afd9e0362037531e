// The analyses kept for comparison: kept and read back to the bit, newest
// first, the oldest beyond the limit gone, a damaged file named and left
// out; and laid over the present analysis in the window, through a change
// of the frequency's unit, and taken off again.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QChart>
#include <QChartView>
#include <QListWidget>
#include <QXYSeries>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/study/analysis_history.h"
#include "engine/ui/analysis_history_panel.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/closed_loop_page.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/writers_at_once.h"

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
  long long number = 0;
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

// Analyses kept at the same moment by modules of their own each get a number
// of their own, whole: none is lost to another's file under the same number,
// and a list made meanwhile never sees a file half written.
TEST(AnalysisHistory, AnalysesKeptTogetherEachGetTheirOwnNumber) {
  testing_support::ScratchDir dir;
  constexpr int kProcesses = 6, kAnalyses = 4;
  const LoopAnalysis analysis = Analyse(Servo(4));
  std::vector<std::string> seenDamaged;
  // The gain of the entry's data tells which analysis it is.
  std::map<long long, long long> gainOf = testing_support::WritersAtOnce(
      kProcesses, kAnalyses,
      [&](long long tag) {
        std::string error;
        long long number = 0;
        return AnalysisHistory("ANALYSES")
                       .Add(analysis, Servo(static_cast<double>(tag)), error, &number)
                   ? number
                   : -1;
      },
      [] {
        std::vector<std::string> damaged;
        AnalysisHistory("ANALYSES").List(damaged);
        return damaged;
      },
      seenDamaged);
  EXPECT_TRUE(seenDamaged.empty()) << seenDamaged.front();

  AnalysisHistory history("ANALYSES");
  std::vector<std::string> damaged;
  const std::vector<AnalysisEntry> entries = history.List(damaged);
  EXPECT_TRUE(damaged.empty());
  ASSERT_EQ(entries.size(), static_cast<size_t>(kAnalysisHistoryLimit));
  EXPECT_EQ(entries.front().Number, kProcesses * kAnalyses);
  for (const AnalysisEntry& e : entries)
    EXPECT_EQ(e.Data[kt::NUMERATOR + 15], static_cast<double>(gainOf[e.Number])) << e.File;
  // Nothing of the writers' own files is left.
  for (auto& f : std::filesystem::directory_iterator("ANALYSES"))
    EXPECT_NE(f.path().filename().string()[0], '.') << f.path();
}

// The numbering goes on past six digits, newest first; a name of a number
// spelt otherwise is no entry.
TEST(AnalysisHistory, NumbersNeverRunOut) {
  testing_support::ScratchDir dir;
  AnalysisHistory history("ANALYSES");
  std::string error;
  const LoopAnalysis a = Analyse(Servo(4));
  ASSERT_TRUE(history.Add(a, Servo(4), error)) << error;
  std::filesystem::rename("ANALYSES/000001.TXT", "ANALYSES/999999.TXT");
  long long number = 0;
  for (long long expected : {1000000LL, 1000001LL}) {
    ASSERT_TRUE(history.Add(a, Servo(5), error, &number)) << error;
    EXPECT_EQ(number, expected);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file("ANALYSES/1000001.TXT"));
  std::filesystem::copy_file("ANALYSES/1000001.TXT", "ANALYSES/01000002.TXT");
  std::vector<std::string> damaged;
  const std::vector<AnalysisEntry> entries = history.List(damaged);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Number, 1000001);
  EXPECT_EQ(entries[2].Number, 999999);
  EXPECT_TRUE(damaged.empty());
  EXPECT_EQ(AnalysisLegend(entries[0], Servo(5), false), "анализ 1000001: те же настройки");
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
  long long kept = 0;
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
