// The studies' cores: the root locus against loops whose answers are known
// in closed form (Routh's criterion, the open loop's poles and zeros), the
// series of runs (value order, parallel as serial), the parameters and
// arguments they accept, and the run history (its limit, damaged entries,
// the legend of what differs).
#include <gtest/gtest.h>
#include <oneapi/tbb/task_arena.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "data/transfer_kt.h"
#include "engine/analysis/root_locus.h"
#include "engine/model/model_file.h"
#include "engine/report/report_texts.h"
#include "engine/study/element_blocks.h"
#include "engine/study/locus_study.h"
#include "engine/study/run_history.h"
#include "engine/study/study.h"
#include "engine/study/study_arguments.h"
#include "engine/study/study_files.h"
#include "engine/study/study_report.h"
#include "engine/study/study_texts.h"
#include "engine/study/sweep.h"
#include "tests/engine/shipped_model.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/transfer_loop.h"
#include "tests/support/writers_at_once.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The zeros-and-poles form with gain K and the given roots.
TransferKT ZerosPoles(double K, const std::vector<double>& zeros,
                      const std::vector<double>& poles) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = K;
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::ZEROS + i)] = i < static_cast<int>(zeros.size()) ? zeros[i] : kNaN;
    v[static_cast<size_t>(kt::POLES + i)] = i < static_cast<int>(poles.size()) ? poles[i] : kNaN;
  }
  return v;
}

LocusStudy Locus(const TransferKT& v, const Model* model, const std::string& parameter, double from,
                 double to, int count, bool log) {
  Study study;
  std::string error;
  EXPECT_TRUE(study.Init(v, model, parameter, error)) << error;
  LocusStudy s;
  EXPECT_TRUE(RunLocusStudy(study, {parameter, from, to, count, log}, s, error)) << error;
  return s;
}

// s³ + 3s² + 2s + K: by Routh the loop K/(s(s+1)(s+2)) is stable for
// 0 < K < 3·2 = 6, and at K = 6 the poles ±j√2 lie on the imaginary axis.
TEST(RootLocus, TheCriticalGainOfAThirdOrderLoop) {
  for (bool log : {false, true}) {
    LocusStudy s = Locus(ZerosPoles(1, {}, {0, -1, -2}), nullptr, "K", 0.5, 20, 37, log);
    ASSERT_EQ(s.Locus.Critical.size(), 1u) << "log " << log;
    const CriticalValue& c = s.Locus.Critical[0];
    EXPECT_NEAR(c.Value, 6, 6e-9);
    EXPECT_NEAR(c.Frequency, std::sqrt(2.0), 1e-7);
    EXPECT_FALSE(c.BecomesStable);
    ASSERT_EQ(s.Locus.Stable.size(), 1u);
    EXPECT_EQ(s.Locus.Stable[0].From, 0.5);
    EXPECT_EQ(s.Locus.Stable[0].To, c.Value);
  }
}

// The drive with both inner feedbacks cut (K9 = K10 = 0, K3 = 1, T1..T6 = 0)
// is θ/u4 = K8 K6 K5 / (p ((T7 p + 1)(p + K6 f6) + K5 K6 K7)), so its closed
// loop has a3 p³ + a2 p² + a1 p + G with a3 = T7, a2 = 1 + T7 K6 f6,
// a1 = K6 f6 + K5 K6 K7 and G = K11·K1 K2 K3 K4 K5 K6 K8: the critical K11 is
// a2 a1 / (a3 ·G/K11), at ω = √(a1/a3). The modes of the cut feedbacks'
// links stay, fixed and stable.
TEST(RootLocus, TheCriticalMainFeedbackOfTheDrive) {
  TransferKT v = DefaultTransferKT();
  Model model = ShippedModel();
  auto k = [&](int i) { return v[static_cast<size_t>(i)]; };
  double a3 = k(kt::T7), a2 = 1 + k(kt::T7) * k(kt::K6) * k(kt::F6);
  double a1 = k(kt::K6) * k(kt::F6) + k(kt::K5) * k(kt::K6) * k(kt::K7);
  double perK11 = k(kt::K1) * k(kt::K2) * k(kt::K3) * k(kt::K4) * k(kt::K5) * k(kt::K6) * k(kt::K8);
  LocusStudy s = Locus(v, &model, "k11", 0.1, 10, 60, true);
  ASSERT_EQ(s.Locus.Critical.size(), 1u);
  EXPECT_NEAR(s.Locus.Critical[0].Value, a2 * a1 / a3 / perK11, 1e-9 * a2 * a1 / a3 / perK11);
  EXPECT_NEAR(s.Locus.Critical[0].Frequency, std::sqrt(a1 / a3), 1e-6 * std::sqrt(a1 / a3));
  // Over the motor's time constant at K11 = 3, which is no gain of the loop:
  // a2 a1 = a3 a0 at T7 = a1 / (G − K6 f6 a1).
  TransferKT w = v;
  w[kt::K11] = 3;
  Model translated = model;
  SetElementBlocks(w, translated);
  const double G = 3 * perK11, T7 = a1 / (G - k(kt::K6) * k(kt::F6) * a1);
  LocusStudy t = Locus(w, &translated, "T7", 0.01, 0.2, 40, false);
  EXPECT_FALSE(t.LoopGain);
  ASSERT_EQ(t.Locus.Critical.size(), 1u);
  EXPECT_NEAR(t.Locus.Critical[0].Value, T7, 1e-9 * T7);
  EXPECT_NEAR(t.Locus.Critical[0].Frequency, std::sqrt(a1 / T7), 1e-6 * std::sqrt(a1 / T7));
  ASSERT_EQ(t.Locus.Stable.size(), 1u);
  EXPECT_EQ(t.Locus.Stable[0].From, 0.01);

  // K11 is the main loop's gain; K2 is too while the inner loops are cut,
  // and no longer once the tachogenerator closes the velocity loop. With
  // K11 = 0 there is no main loop, and K1 is the gain of none.
  EXPECT_TRUE(s.LoopGain);
  Study study;
  std::string error;
  PoleList poles, zeros;
  ASSERT_TRUE(study.Init(v, &model, "k1", error)) << error;
  EXPECT_FALSE(study.LoopGain(poles, zeros));
  // The model as the translator leaves it for the data.
  v[kt::K11] = 1;
  SetElementBlocks(v, model);
  ASSERT_TRUE(study.Init(v, &model, "k2", error)) << error;
  EXPECT_TRUE(study.LoopGain(poles, zeros));
  v[kt::K9] = 0.2;
  SetElementBlocks(v, model);
  ASSERT_TRUE(study.Init(v, &model, "k2", error)) << error;
  EXPECT_FALSE(study.LoopGain(poles, zeros));
  ASSERT_TRUE(study.Init(v, &model, "k1", error)) << error;
  EXPECT_TRUE(study.LoopGain(poles, zeros));
}

// For K(s+3)/(s(s+1)(s+2)) the branches start at the open loop's poles
// (K → 0) and one ends at its zero −3 (K → ∞), the other two running off
// along the asymptotes.
TEST(RootLocus, AGainLocusRunsFromTheOpenLoopsPolesToItsZeros) {
  LocusStudy s = Locus(ZerosPoles(1, {-3}, {0, -1, -2}), nullptr, "K", 1e-6, 1e6, 40, true);
  ASSERT_TRUE(s.LoopGain);
  ASSERT_EQ(s.OpenZeros.size(), 1u);
  EXPECT_NEAR(s.OpenZeros[0].real(), -3, 1e-9);
  EXPECT_EQ(s.OpenPoles.size(), 3u);
  ASSERT_EQ(s.Locus.Branches.size(), 3u);
  std::vector<double> starts;
  int atZero = 0, far = 0;
  for (const LocusBranch& b : s.Locus.Branches) {
    ASSERT_EQ(b.Points.size(), s.Locus.Values.size());
    starts.push_back(b.Points.front().Pole.real());
    EXPECT_NEAR(b.Points.front().Pole.imag(), 0, 1e-5);
    Complex end = b.Points.back().Pole;
    if (std::abs(end + 3.0) < 1e-4) ++atZero;
    if (std::abs(end) > 100) ++far;
  }
  std::sort(starts.begin(), starts.end());
  EXPECT_NEAR(starts[0], -2, 1e-5);
  EXPECT_NEAR(starts[1], -1, 1e-5);
  EXPECT_NEAR(starts[2], 0, 1e-5);
  EXPECT_EQ(atZero, 1);
  EXPECT_EQ(far, 2);
  // Refined where the poles move fast: no step along a branch is more than
  // a small share of the pole's distance from the origin, though the grid
  // of 40 values over twelve decades makes steps of 2.6 times in K.
  for (const LocusBranch& b : s.Locus.Branches)
    for (size_t i = 1; i < b.Points.size(); ++i) {
      Complex p = b.Points[i - 1].Pole, q = b.Points[i].Pole;
      EXPECT_LE(std::abs(p - q), 0.2 * std::max({std::abs(p), std::abs(q), 0.01}))
          << "at K = " << b.Points[i].Value;
    }
  EXPECT_TRUE(s.Locus.Critical.empty());  // stable for every K > 0
}

// K(s + 1)/(s + 2) closed: (1 + K)s + (2 + K), one pole −(2 + K)/(1 + K).
// At K = −2 it passes through the origin (frequency 0, unstable above); at
// K = −1 the leading coefficient vanishes and the pole comes back from +∞ to
// −∞: stable above, through infinity, with no frequency. With 41 values the
// grid holds −1 itself, where the loop has no poles at all.
TEST(RootLocus, APoleThroughInfinityHasNoFrequency) {
  const TransferKT v = testing_support::TransferForm({1, 1}, {1, 2});
  for (int count : {40, 41}) {
    SCOPED_TRACE(count);
    LocusStudy s = Locus(v, nullptr, "K", -3, 1, count, false);
    ASSERT_EQ(s.Locus.Critical.size(), 2u);
    const CriticalValue &origin = s.Locus.Critical[0], &infinity = s.Locus.Critical[1];
    EXPECT_NEAR(origin.Value, -2, 1e-12);
    EXPECT_FALSE(origin.ThroughInfinity);
    EXPECT_EQ(origin.Frequency, 0);
    EXPECT_FALSE(origin.BecomesStable);
    EXPECT_NEAR(infinity.Value, -1, 1e-12);
    EXPECT_TRUE(infinity.ThroughInfinity);
    EXPECT_TRUE(std::isnan(infinity.Frequency));
    EXPECT_TRUE(infinity.BecomesStable);
    ASSERT_EQ(s.Locus.Stable.size(), 2u);
    EXPECT_NEAR(s.Locus.Stable[0].To, -2, 1e-12);
    EXPECT_NEAR(s.Locus.Stable[1].From, -1, 1e-12);
    const nlohmann::json json = nlohmann::json::parse(LocusJson(s, "K"));
    EXPECT_TRUE(json["critical"][1]["frequency"].is_null());
    EXPECT_EQ(json["critical"][0]["frequency"], 0);
    // Each critical value is worded by what happens there, and the header
    // claims no crossing of the imaginary axis for them all.
    const std::string report = FormatLocusReport(s, "K");
    EXPECT_NE(report.find("Критические значения (граница устойчивости):\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("  K = " + CriticalNumber(-2) +
                          " (вещественный полюс проходит через 0): выше система неустойчива\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  K = " + CriticalNumber(-1) +
                          " (полюс переходит в другую полуплоскость через бесконечность): выше "
                          "система устойчива\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("пересекает мнимую ось"), std::string::npos) << report;
  }
}

// Where the form gives the roots the open loop's are those typed: a double
// zero at −1 is −1 twice, not the ±1e-7 pair of a realisation's eigenvalues.
TEST(RootLocus, TheOpenLoopsRootsAreTheRootsEntered) {
  LocusStudy s = Locus(ZerosPoles(2, {-1, -1}, {0, -2, -3, -4}), nullptr, "K", 0.1, 10, 20, true);
  ASSERT_TRUE(s.LoopGain);
  EXPECT_EQ(s.OpenZeros, (PoleList{-1.0, -1.0}));
  EXPECT_EQ(s.OpenPoles, (PoleList{0.0, -2.0, -3.0, -4.0}));
}

// Two poles that pass close by each other: the assignment of least total
// distance keeps each on its own path where a sort by real part would swap
// them.
TEST(RootLocus, MatchingFollowsEachPole) {
  PoleList before{{-1.0, 1.0}, {-1.0, -1.0}, {-3.0, 0.0}};
  PoleList after{{-3.1, 0.0}, {-0.9, -1.1}, {-0.9, 1.1}};
  EXPECT_EQ(MatchPoles(before, after), (std::vector<int>{2, 1, 0}));
  // A pole that goes (the order falls): it stays unpaired.
  EXPECT_EQ(MatchPoles(before, {{-0.95, 1.0}, {-0.95, -1.0}}), (std::vector<int>{0, 1, -1}));
  EXPECT_EQ(MatchPoles({}, after), std::vector<int>{});
}

TEST(Study, ParametersAreThoseOfTheForm) {
  struct Case {
    const char* Text;
    int Form;
    const char* Name;  // nullptr: refused
    int Index;
    const char* Message;
  };
  const Case cases[] = {
      {"k11", SF_SCHEME, "k11", kt::K11, ""},
      {" K1 ", SF_SCHEME, "k1", kt::K1, ""},
      {"t7", SF_SCHEME, "T7", kt::T7, ""},
      {"F6", SF_SCHEME, "f6", kt::F6, ""},
      {"K", SF_LINKS, "K", kt::LINKS_K, ""},
      {"T14", SF_LINKS, "T14", 159, ""},
      {"T3", SF_LINKS, "T3", 148, ""},
      {"k", SF_ZEROS_POLES, "K", kt::ZP_K, ""},
      {"K", SF_TRANSFER, "K", -1, ""},
      {"K", SF_SCHEME, nullptr, 0, "не входит в форму описания \"структурная схема\""},
      {"T12", SF_SCHEME, nullptr, 0, "ожидалось k1...k11, T1...T11 или f6"},
      {"k3", SF_ZEROS_POLES, nullptr, 0, "ожидалось K"},
      {"k12", SF_SCHEME, nullptr, 0, "Неизвестный параметр \"k12\""},
      {"k01", SF_SCHEME, nullptr, 0, "Неизвестный параметр"},
      {"f5", SF_SCHEME, nullptr, 0, "Неизвестный параметр"},
      {"", SF_SCHEME, nullptr, 0, "Неизвестный параметр"},
  };
  for (const Case& c : cases) {
    StudyParameter p;
    std::string error;
    bool ok = ParseStudyParameter(c.Text, c.Form, p, error);
    EXPECT_EQ(ok, c.Name != nullptr) << c.Text;
    if (c.Name != nullptr) {
      EXPECT_EQ(p.Name, c.Name);
      EXPECT_EQ(p.Index, c.Index) << c.Text;
    } else {
      EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
  }
}

TEST(Study, ArgumentsAreCheckedWithAMessage) {
  struct Case {
    std::vector<std::string> Args;
    const char* Message;  // nullptr: accepted
  };
  const Case cases[] = {
      {{"k11", "0", "2", "10"}, nullptr},
      {{"k11", "1e-2", "+100", "1000", "log"}, nullptr},
      {{"k11", "0", "2"}, "ожидалось --sweep ПАРАМЕТР ОТ ДО N [lin|log]"},
      {{"k11", "0", "2", "10", "lin", "x"}, "ожидалось"},
      {{"k11", "0,5", "2", "10"}, "ОТ: не число: 0,5"},
      {{"k11", "0", "nan", "10"}, "ДО: не число"},
      {{"k11", "0", "2", "1"}, "от 2 до 1000"},
      {{"k11", "0", "2", "1001"}, "от 2 до 1000"},
      {{"k11", "0", "2", "2.5"}, "от 2 до 1000"},
      {{"k11", "2", "2", "10"}, "меньше"},
      {{"k11", "0", "2", "10", "log"}, "больше нуля"},
      {{"k11", "1", "2", "10", "exp"}, "lin или log"},
  };
  for (const Case& c : cases) {
    StudyArguments a;
    std::string error;
    bool ok = ParseStudyArguments(c.Args, kSweepMaxCount, kSweepUsage, a, error);
    EXPECT_EQ(ok, c.Message == nullptr) << c.Args[1];
    if (c.Message != nullptr) {
      EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
  }
}

// The drive's runs over K11: in the order of the values whatever the order
// they end in, the same on one core as on many, and stable exactly below
// the critical K11 of the test above (about 2.35).
TEST(Sweep, RunsStandInValueOrderAndParallelEqualsSerial) {
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_LINSIM;
  Model model = ShippedModel();
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(v, &model, "k11", error)) << error;
  std::vector<double> values = GridValues(0.25, 4, 16, false);
  SweepResult parallel, serial;
  SweepProgress progress;
  ASSERT_TRUE(RunSweep(study, values, parallel, &progress, error)) << error;
  EXPECT_EQ(progress.Done.load(), 16);
  tbb::task_arena one(1);
  one.execute([&] { ASSERT_TRUE(RunSweep(study, values, serial, nullptr, error)) << error; });
  ASSERT_EQ(parallel.Runs.size(), values.size());
  EXPECT_EQ(parallel.Time.size(), 101u);
  for (size_t i = 0; i < values.size(); ++i) {
    const SweepRun &p = parallel.Runs[i], &s = serial.Runs[i];
    EXPECT_EQ(p.Value, values[i]);
    ASSERT_TRUE(p.Ok) << p.Error;
    EXPECT_EQ(p.Coordinate, s.Coordinate);
    EXPECT_EQ(p.Verdict == Stability::Stable, values[i] < 2.3528) << values[i];
    EXPECT_EQ(p.Step.Defined, p.Verdict == Stability::Stable);
    if (p.Step.Defined) {
      EXPECT_EQ(p.Step.Overshoot, s.Step.Overshoot);
    }
  }
  // More gain, more overshoot, in value order.
  for (size_t i = 1; i < values.size() && parallel.Runs[i].Step.Defined; ++i) {
    if (parallel.Runs[i - 1].Step.Overshoot > 0) {
      EXPECT_GT(parallel.Runs[i].Step.Overshoot, parallel.Runs[i - 1].Step.Overshoot);
    }
  }
  EXPECT_GT(parallel.Runs[8].Step.Overshoot, 0);
}

TEST(Sweep, ACancelledSeriesMakesNoMoreRuns) {
  TransferKT v = ZerosPoles(1, {}, {-1, -2});
  Study study;
  std::string error;
  ASSERT_TRUE(study.Init(v, nullptr, "K", error)) << error;
  SweepProgress progress;
  progress.Cancel = true;
  SweepResult r;
  EXPECT_TRUE(RunSweep(study, GridValues(1, 2, 50, false), r, &progress, error));
  EXPECT_TRUE(r.Cancelled);
  for (const SweepRun& run : r.Runs) EXPECT_FALSE(run.Done);
  // Too many samples are refused before any run.
  v[kt::TIME_STEP] = 1e-5;
  v[kt::END_TIME] = 1;
  EXPECT_FALSE(CheckSweepSize(v, 1000, error));
  EXPECT_NE(error.find("20000000"), std::string::npos) << error;
  EXPECT_TRUE(CheckSweepSize(v, 100, error));
}

// A calculation with a short table of its own.
Calculation SmallRun(double k11) {
  Calculation c;
  c.Data = DefaultTransferKT();
  c.Data[kt::K11] = k11;
  c.Result.Time = {0, 0.1, 0.2};
  c.Result.Control = {1, 1, 1};
  c.Result.Disturbance = {0, 0, 0};
  c.Result.Output[0] = {0, k11, 2 * k11};
  c.Result.Output[1] = {0, 0, 0};
  c.Result.Output[2] = {0, 0, 0};
  return c;
}

TEST(RunHistory, KeepsTheLastTwentyRunsNewestFirst) {
  testing_support::ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  long long number = 0;
  for (int i = 1; i <= 25; ++i) ASSERT_TRUE(history.Add(SmallRun(i), error, &number)) << error;
  EXPECT_EQ(number, 25);
  std::vector<std::string> damaged;
  std::vector<HistoryEntry> entries = history.List(damaged);
  EXPECT_TRUE(damaged.empty());
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.front().Number, 25);
  EXPECT_EQ(entries.back().Number, 6);
  EXPECT_EQ(entries.front().Data[kt::K11], 25);
  int folders = 0;
  for (auto& e : std::filesystem::directory_iterator("RUNS")) folders += e.is_directory();
  EXPECT_EQ(folders, 20);
  HistoryCurves curves;
  ASSERT_TRUE(history.Load(entries[1], curves, error)) << error;
  EXPECT_EQ(curves.Output[0], (std::vector<double>{0, 24, 48}));
  // Cleared but for the present run.
  ASSERT_TRUE(history.Clear(25, error)) << error;
  EXPECT_EQ(history.List(damaged).size(), 1u);
}

TEST(RunHistory, ADamagedEntryIsSkippedWithAMessage) {
  testing_support::ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(history.Add(SmallRun(i), error)) << error;
  using testing_support::ReadText;
  using testing_support::WriteText;
  std::string settings = ReadText("RUNS/000002/SETTINGS.TXT");
  WriteText("RUNS/000002/SETTINGS.TXT", settings.substr(0, settings.size() / 2));
  std::filesystem::remove("RUNS/000003/RESULT.CSV");
  WriteText("RUNS/000004/SETTINGS.TXT", "garbage");
  std::filesystem::create_directory("RUNS/000009");  // empty
  std::filesystem::create_directory("RUNS/notes");   // no entry at all
  std::string table = ReadText("RUNS/000005/RESULT.CSV");
  WriteText("RUNS/000005/RESULT.CSV", table + "0.3,1,0,x,0,0\n");

  std::vector<std::string> damaged;
  std::vector<HistoryEntry> entries = history.List(damaged);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Number, 5);
  EXPECT_EQ(entries[1].Number, 1);
  ASSERT_EQ(damaged.size(), 4u);
  EXPECT_NE(damaged[0].find("RUNS/000009 повреждена и пропущена"), std::string::npos);
  EXPECT_NE(damaged[2].find("нет таблицы RESULT.CSV"), std::string::npos) << damaged[2];
  HistoryCurves curves;
  EXPECT_FALSE(history.Load(entries[0], curves, error));
  EXPECT_NE(error.find("таблица RESULT.CSV повреждена, строка 5"), std::string::npos) << error;
  // A new run goes on counting after the highest folder, damaged or not.
  long long number = 0;
  ASSERT_TRUE(history.Add(SmallRun(7), error, &number)) << error;
  EXPECT_EQ(number, 10);
}

// Runs that end at the same moment in processes of their own each keep an
// entry of their own, whole, under a number of its own: none is lost to
// another's folder, and none is ever seen half written.
TEST(RunHistory, RunsEndingTogetherEachKeepTheirOwnEntry) {
  testing_support::ScratchDir dir;
  constexpr int kProcesses = 8, kRuns = 4;
  std::vector<std::string> seenDamaged;
  // The entry's own k11 tells which run it is.
  std::map<long long, long long> k11Of = testing_support::WritersAtOnce(
      kProcesses, kRuns,
      [](long long tag) {
        std::string error;
        long long number = 0;
        return RunHistory("RUNS").Add(SmallRun(static_cast<double>(tag)), error, &number) ? number
                                                                                          : -1;
      },
      [] {
        std::vector<std::string> damaged;
        RunHistory("RUNS").List(damaged);
        return damaged;
      },
      seenDamaged);
  EXPECT_TRUE(seenDamaged.empty()) << seenDamaged.front();

  RunHistory history("RUNS");
  std::vector<std::string> damaged;
  std::vector<HistoryEntry> entries = history.List(damaged);
  EXPECT_TRUE(damaged.empty());
  ASSERT_EQ(entries.size(), static_cast<size_t>(kRunHistoryLimit));
  EXPECT_EQ(entries.front().Number, kProcesses * kRuns);
  for (const HistoryEntry& e : entries) {
    EXPECT_EQ(e.Data[kt::K11], static_cast<double>(k11Of[e.Number])) << e.Folder;
    HistoryCurves curves;
    std::string error;
    ASSERT_TRUE(history.Load(e, curves, error)) << error;
    EXPECT_EQ(curves.Output[0][1], e.Data[kt::K11]) << e.Folder << ": the table is that run's";
    const std::string settings = testing_support::ReadText(e.Folder + "/SETTINGS.TXT");
    EXPECT_EQ(settings.rfind(kHistorySignature + e.Folder.substr(5) + "\n", 0), 0u)
        << "the settings name their own entry";
  }
  // Nothing of the runs' own folders is left.
  for (auto& f : std::filesystem::directory_iterator("RUNS"))
    EXPECT_NE(f.path().filename().string()[0], '.') << f.path();
}

// The numbering goes on past six digits, and the newest stays first.
TEST(RunHistory, NumbersNeverRunOut) {
  testing_support::ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  ASSERT_TRUE(history.Add(SmallRun(1), error)) << error;
  std::filesystem::rename("RUNS/000001", "RUNS/999999");
  long long number = 0;
  for (long long expected : {1000000LL, 1000001LL}) {
    ASSERT_TRUE(history.Add(SmallRun(2), error, &number)) << error;
    EXPECT_EQ(number, expected);
  }
  EXPECT_TRUE(std::filesystem::is_directory("RUNS/1000001"));
  // A name of a number spelt otherwise is no entry.
  std::filesystem::create_directory("RUNS/01000002");
  std::vector<std::string> damaged;
  std::vector<HistoryEntry> entries = history.List(damaged);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Number, 1000001);
  EXPECT_EQ(entries[2].Number, 999999);
  EXPECT_TRUE(damaged.empty());
  EXPECT_EQ(RunLegend(entries[0], entries[0].Data, entries[0].Table, false),
            "запуск 1000001: те же настройки");
}

// An entry's files are read within bounds: a table of one endless line, or
// settings far larger than any run's, are damaged entries, not a machine out
// of memory.
TEST(RunHistory, OversizedFilesAreDamagedEntries) {
  testing_support::ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  for (int i = 1; i <= 2; ++i) ASSERT_TRUE(history.Add(SmallRun(i), error)) << error;
  testing_support::WriteText("RUNS/000001/RESULT.CSV",
                             std::string(kCsvHeader) + "\n" + std::string(1 << 20, '1'));
  const std::string settings = testing_support::ReadText("RUNS/000002/SETTINGS.TXT");
  testing_support::WriteText("RUNS/000002/SETTINGS.TXT", settings + std::string(1 << 20, '%'));
  std::vector<std::string> damaged;
  std::vector<HistoryEntry> entries = history.List(damaged);
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_NE(damaged[0].find("RUNS/000002"), std::string::npos) << damaged[0];
  HistoryCurves curves;
  EXPECT_FALSE(history.Load(entries[0], curves, error));
  EXPECT_NE(error.find("таблица RESULT.CSV повреждена, строка 2"), std::string::npos) << error;
}

TEST(RunHistory, TheLegendSaysWhatDiffers) {
  const TransferKT base = DefaultTransferKT();
  struct Case {
    void (*Earlier)(TransferKT&);
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {[](TransferKT&) {}, {}},
      {[](TransferKT& v) { v[kt::K11] = 2; }, {"k11 = 2 вместо 0"}},
      {[](TransferKT& v) { v[kt::T7] = 0.25; }, {"T7 = 0.25 вместо 0.2"}},
      {[](TransferKT& v) { v[kt::METHOD] = METHOD_EULER; },
       {"метод Эйлера вместо Рунге-Кутта 4-5"}},
      {[](TransferKT& v) { v[kt::SPEC_FORM] = SF_TRANSFER; }, {"форма: передаточная функция"}},
      {[](TransferKT& v) { v[kt::STEP_AMPLITUDE] = 2; }, {"управление: амплитуда 2 вместо 1"}},
      {[](TransferKT& v) { v[kt::SIGNAL_TYPE] = SIG_MEANDER; },
       {"управление: меандр вместо постоянный"}},
      {[](TransferKT& v) { v[kt::TIME_STEP] = 0.001; }, {"шаг 0.001 вместо 0.005"}},
      // The allowed static error and the output shown do not shape the curves.
      {[](TransferKT& v) { v[kt::STATIC_ERROR] = 1, v[kt::OUTPUT] = 6; }, {}},
  };
  for (const Case& c : cases) {
    TransferKT earlier = base;
    c.Earlier(earlier);
    EXPECT_EQ(RunDifferences(earlier, base), c.Expected);
  }
  HistoryEntry e;
  e.Number = 12;
  e.When = "2025-03-01 10:15:07";
  e.Data = base;
  e.Data[kt::K1] = 3;
  e.Data[kt::K2] = 50;
  e.Data[kt::K4] = 10;
  e.Data[kt::K11] = 1;
  EXPECT_EQ(RunLegend(e, base, NonlinearTable{}),
            "запуск 12, 10:15: k1 = 3 вместо 6, k2 = 50 вместо 100, k4 = 10 вместо 20 "
            "и ещё 1");
  e.Data = base;
  e.Data[kt::SPEC_FORM] = SF_ZEROS_POLES;
  TransferKT current = base;
  current[kt::SPEC_FORM] = SF_ZEROS_POLES;
  current[kt::ZP_K] = 4;
  current[kt::POLES] = -3;
  EXPECT_EQ(RunDifferences(e.Data, current),
            (std::vector<std::string>{"K = 1 вместо 4", "описание системы изменено"}));
}

NonlinearTable Saturation4AndBacklash(double upper) {
  NonlinearTable t;
  t.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {upper, -2, 0, 0}};
  t.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.01, 0, 0, 0}};
  return t;
}

bool SameTable(const NonlinearTable& a, const NonlinearTable& b) {
  for (int p = 0; p < nl::kPlaces; ++p) {
    if (a.Rows[p].Type != b.Rows[p].Type) return false;
    for (int k = 0; k < 4; ++k)
      if (a.Rows[p].P[k] != b.Rows[p].P[k]) return false;
  }
  return true;
}

// An entry keeps the nonlinear elements of its run, in words and as rows; an
// entry written without them (a linear drive, or kept before they were
// recorded) reads as a linear drive, and a row that no companion could hold
// makes the entry damaged, never a different drive.
TEST(RunHistory, AnEntryKeepsItsNonlinearElements) {
  testing_support::ScratchDir dir;
  RunHistory history("RUNS");
  std::string error;
  Calculation nonlinear = SmallRun(1);
  nonlinear.Table = Saturation4AndBacklash(1.5);
  ASSERT_TRUE(history.Add(SmallRun(2), error)) << error;
  ASSERT_TRUE(history.Add(nonlinear, error)) << error;
  const std::string settings = testing_support::ReadText("RUNS/000002/SETTINGS.TXT");
  EXPECT_NE(settings.find("\nнелинейности: насыщение (4), люфт (7)\n"), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("\nnl[4] = 1 1.5 -2 0 0\nnl[6] = 7 0.01 0 0 0\n"), std::string::npos)
      << settings;
  EXPECT_EQ(testing_support::ReadText("RUNS/000001/SETTINGS.TXT").find("nl["), std::string::npos);
  std::vector<std::string> damaged;
  std::vector<HistoryEntry> entries = history.List(damaged);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(damaged.empty());
  EXPECT_TRUE(SameTable(entries[0].Table, nonlinear.Table));
  EXPECT_FALSE(entries[1].Table.AnyOn());

  const std::string bad[] = {
      "nl[4] = 7 0.01 0 0 0",  // a backlash where only the gearbox takes one
      "nl[9] = 1 1 -1 0 0",    // no such place
      "nl[4] = 1 1 -1 0",      // a parameter short
      "nl[4] = 1 1 -1 0 0 0",  // one too many
      "nl[4] = 1 -1 -1 0 0",   // an upper limit below zero
      "nl[4] = 1 1 -1 0 x",    // no number
      "nl[6] = 7 0.01 0 0 0",  // the gearbox twice
      "nl[4] = 0 0 0 0 0",     // a row of no element is never written
  };
  for (const std::string& line : bad) {
    testing_support::WriteText("RUNS/000002/SETTINGS.TXT", settings + line + "\n");
    damaged.clear();
    entries = history.List(damaged);
    EXPECT_EQ(entries.size(), 1u) << line;
    EXPECT_EQ(damaged.size(), 1u) << line;
  }
}

// A changed nonlinear element is named in the legend as the status line names
// the element: its type changed, or each parameter of the same type; a row on
// a place the form has not got shapes nothing.
TEST(RunHistory, TheLegendNamesAChangedNonlinearity) {
  const TransferKT scheme = DefaultTransferKT();
  TransferKT transfer = scheme;
  transfer[kt::SPEC_FORM] = SF_TRANSFER;
  NonlinearTable relay;
  relay.Rows[nl::ERROR_CHANNEL] = {nl::IDEAL_RELAY, {1, 0, 0, 0}};
  NonlinearTable hysteresis;
  hysteresis.Rows[nl::ERROR_CHANNEL] = {nl::RELAY_HYSTERESIS, {0.1, 1, 0, 0}};
  const NonlinearTable none;
  struct Case {
    const TransferKT& Data;
    NonlinearTable Earlier, Current;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {scheme, Saturation4AndBacklash(1.5), Saturation4AndBacklash(1.5), {}},
      {scheme,
       Saturation4AndBacklash(1.5),
       none,
       {"нелинейность (4): насыщение вместо нет", "нелинейность (7): люфт вместо нет"}},
      {scheme,
       none,
       Saturation4AndBacklash(1.5),
       {"нелинейность (4): нет вместо насыщение", "нелинейность (7): нет вместо люфт"}},
      {scheme,
       Saturation4AndBacklash(3),
       Saturation4AndBacklash(1.5),
       {"насыщение (4): b₊ = 3 вместо 1.5 В"}},
      // The error channel acts in forms 2–5 only.
      {scheme, relay, none, {}},
      {transfer, relay, none, {"нелинейность (канал ошибки): реле вместо нет"}},
      {transfer, Saturation4AndBacklash(1.5), none, {}},
      {transfer,
       relay,
       hysteresis,
       {"нелинейность (канал ошибки): реле вместо реле с гистерезисом"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunDifferences(c.Data, c.Earlier, c.Data, c.Current), c.Expected);

  HistoryEntry e;
  e.Number = 12;
  e.When = "2025-03-01 10:15:07";
  e.Data = scheme;
  e.Data[kt::K11] = 1;
  e.Table = Saturation4AndBacklash(3);
  EXPECT_EQ(RunLegend(e, scheme, Saturation4AndBacklash(1.5)),
            "запуск 12, 10:15: k11 = 1 вместо 0, насыщение (4): b₊ = 3 вместо 1.5 В");
}

}  // namespace
}  // namespace engine
