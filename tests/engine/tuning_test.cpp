// Live tuning's core: every figure of a frame against an answer worked out
// here — the step response of the drive's equations written out (exact
// hold in extended precision), its σ, tр, tп and static error found on it
// by bisection; the closed loop's poles as the eigenvalues of those
// equations; the margins by bisection on W(jω) evaluated directly, its
// phase unwrapped along a fine grid — and the limits of the rules, the pole
// paths and the worker's latest-wins hand-off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/tuning/latest_wins.h"
#include "engine/tuning/pole_paths.h"
#include "engine/tuning/tuning_frame.h"
#include "tests/engine/tuning_references.h"

namespace {

using namespace engine;
using namespace engine::tuning_references;

// ---------------------------------------------------------------------------

TEST(TuningFrame, StepResponseAndItsFiguresAreThoseOfTheDrivesEquations) {
  const TuningSetting s = Drive();
  struct Case {
    double K1, T7, Horizon;
  } cases[] = {{6, 0.2, 0.6}, {6, 0.3, 0.8}, {6, 0.1, 0.5}, {2, 0.1, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "k1 = " << c.K1 << ", T7 = " << c.T7);
    TuningOptions o;
    o.Horizon = c.Horizon;
    o.Amplitude = 2;
    const TuningFrame f = ComputeTuningFrame(s, {Value(s, "k1", c.K1), Value(s, "T7", c.T7)}, o);
    ASSERT_TRUE(f.Ok) << f.Error;
    ASSERT_TRUE(f.StepOk) << f.StepError;
    ASSERT_EQ(f.Time.size(), 2000u);
    EXPECT_DOUBLE_EQ(f.Time.back(), c.Horizon);
    TransferKT v = s.Stored();
    v[kt::K1] = c.K1;
    v[kt::T7] = c.T7;
    const ExactStep e(DriveEquations(v), 2);
    // The run is exact at the grid points to rounding.
    for (size_t k : {size_t{1}, size_t{137}, size_t{999}, size_t{1999}})
      EXPECT_NEAR(f.Response[k], e.Y(f.Time[k]), 1e-9 * 2) << k;
    ASSERT_TRUE(f.Figures.Step.Defined);
    // The band is 5 % of the step (the stored allowed error).
    const Figures x = FiguresOf(e, c.Horizon, 0.05 * 2);
    EXPECT_NEAR(f.Figures.Step.Final, e.final, 1e-9);
    EXPECT_NEAR(f.Figures.Step.Overshoot, x.Overshoot, 1e-6);
    if (std::isnan(x.PeakTime))
      EXPECT_TRUE(std::isnan(f.Figures.Step.PeakTime));
    else
      EXPECT_NEAR(f.Figures.Step.PeakTime, x.PeakTime, 1e-6 * c.Horizon);
    EXPECT_NEAR(f.Figures.Step.Rise, x.Rise, 1e-8 * c.Horizon);
    if (std::isnan(x.Settling))
      EXPECT_TRUE(std::isnan(f.Figures.Step.Settling));
    else
      EXPECT_NEAR(f.Figures.Step.Settling, x.Settling, 1e-8 * c.Horizon);
    EXPECT_NEAR(f.Figures.Error.Value, x.EndError, 1e-9);
    EXPECT_TRUE(f.RuleFault.empty()) << f.RuleFault;
  }
}

TEST(TuningFrame, PolesAndVerdictAreTheEquationsEigenvalues) {
  const TuningSetting s = Drive();
  // k1 = 0.4 and 6 stable; k1 = 30 puts a pair right of the axis.
  for (double k1 : {0.4, 6.0, 30.0}) {
    SCOPED_TRACE(k1);
    const TuningFrame f = ComputeTuningFrame(s, {Value(s, "k1", k1)}, TuningOptions{});
    ASSERT_TRUE(f.Ok) << f.Error;
    TransferKT v = s.Stored();
    v[kt::K1] = k1;
    const std::vector<Complex> expected = EquationPoles(v);
    ExpectSamePoles(f.Poles, expected, 1e-9);
    const int right = static_cast<int>(
        std::count_if(expected.begin(), expected.end(), [](Complex p) { return p.real() > 0; }));
    EXPECT_EQ(f.RightPoles, right);
    EXPECT_EQ(f.Verdict == Stability::Unstable, right > 0);
    if (right > 0) {
      // Drawn all the same: the response grows, with no step figures.
      ASSERT_TRUE(f.StepOk) << f.StepError;
      EXPECT_FALSE(f.Figures.Step.Defined);
      EXPECT_GT(std::abs(f.Response.back()), 10 * std::abs(f.Response[f.Response.size() / 2]));
    }
  }
}

TEST(TuningFrame, MarginsOfTheDriveAreThoseOfItsLoopEvaluatedDirectly) {
  const TuningSetting s = Drive();
  for (double k1 : {0.4, 1.0, 2.5}) {
    SCOPED_TRACE(k1);
    const TuningFrame f = ComputeTuningFrame(s, {Value(s, "k1", k1)}, TuningOptions{});
    ASSERT_TRUE(f.HasLoop) << f.LoopError;
    EXPECT_TRUE(f.MainLoop);
    EXPECT_EQ(f.Omega.size(), 500u);
    TransferKT v = s.Stored();
    v[kt::K1] = k1;
    auto w = [&](double omega) { return DriveLoopAt(v, omega); };
    // The characteristics drawn are the loop's.
    for (size_t k : {size_t{0}, size_t{250}, size_t{499}}) {
      EXPECT_NEAR(f.MagnitudeDb[k], 20 * std::log10(std::abs(w(f.Omega[k]))), 1e-9);
      EXPECT_NEAR(std::remainder(f.PhaseDeg[k] - std::arg(w(f.Omega[k])) * 180 / kPi, 360.0), 0,
                  1e-9);
    }
    const DirectMargins m = MarginsOf(w, f.Omega.front(), f.Omega.back());
    EXPECT_NEAR(f.Margin.PhaseMargin, m.PhaseMargin, 1e-7);
    EXPECT_NEAR(f.Margin.GainCrossoverFrequency, m.Crossover, 1e-9 * m.Crossover);
    EXPECT_NEAR(f.Margin.GainMargin, m.GainMargin, 1e-7);
    EXPECT_NEAR(f.Margin.PhaseCrossoverFrequency, m.PhaseCrossover, 1e-9 * m.PhaseCrossover);
  }
}

// W = (s + 2) / ((s + 0.5)(s + 1)(s + 3)(s + 5)) times K, in the three forms
// that give it differently: K of the zeros and poles as entered, and K of the
// transfer function and of the matrices, which multiplies W(s) as entered
// (s⁴ + 9.5 s³ + 27.5 s² + 26.5 s + 7.5 below s + 2; the companion form of
// that denominator, B = e4, C = (2, 1, 0, 0)).
TransferKT GainForm(int form) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = form;
  const double denominator[5] = {1, 9.5, 27.5, 26.5, 7.5};  // highest first
  if (form == SF_ZEROS_POLES) {
    v[kt::ZP_K] = 20;
    const double poles[] = {-0.5, -1, -3, -5};
    for (int i = 0; i < 15; ++i) {
      v[static_cast<size_t>(kt::ZEROS + i)] = i == 0 ? -2 : NAN;
      v[static_cast<size_t>(kt::POLES + i)] = i < 4 ? poles[i] : NAN;
    }
  } else if (form == SF_TRANSFER) {
    for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
    v[kt::NUMERATOR + 14] = 1;
    v[kt::NUMERATOR + 15] = 2;
    for (int i = 0; i < 5; ++i) v[kt::DENOMINATOR + 11 + i] = denominator[i];
  } else {
    v[kt::ORDER] = 4;
    for (int i = 0; i < 15; ++i)
      v[kt::MATRIX_A + i] = v[kt::MATRIX_B + i] = v[kt::MATRIX_B2 + i] = v[kt::MATRIX_C + i] = 0;
    // The last row −a0 … −a3.
    for (int j = 0; j < 4; ++j) v[kt::MATRIX_A + 11 + j] = -denominator[4 - j];
    v[kt::MATRIX_B + 3] = 1;
    v[kt::MATRIX_C] = 2;
    v[kt::MATRIX_C + 1] = 1;
    v[kt::MATRIX_D] = v[kt::MATRIX_D + 1] = 0;
  }
  return v;
}

TEST(TuningFrame, TheGainOfEachFormMovesMarginsAndPolesAsWorkedOutByHand) {
  for (int form : {SF_ZEROS_POLES, SF_TRANSFER, SF_MATRICES}) {
    SCOPED_TRACE(testing::Message() << "form " << form);
    TuningSetting s;
    std::string error;
    ASSERT_TRUE(s.Init(GainForm(form), nullptr, error)) << error;
    for (double k : {5.0, 20.0, 60.0}) {
      SCOPED_TRACE(k);
      const TuningFrame f = ComputeTuningFrame(s, {Value(s, "K", k)}, TuningOptions{});
      ASSERT_TRUE(f.Ok && f.HasLoop) << f.Error << f.LoopError;
      auto w = [&](double omega) {
        const Complex jw(0, omega);
        Complex r = k * (jw + 2.0);
        for (double p : {-0.5, -1.0, -3.0, -5.0}) r /= jw - p;
        return r;
      };
      for (size_t i : {size_t{0}, size_t{250}, size_t{499}})
        EXPECT_NEAR(f.MagnitudeDb[i], 20 * std::log10(std::abs(w(f.Omega[i]))), 1e-9);
      const DirectMargins m = MarginsOf(w, f.Omega.front(), f.Omega.back());
      EXPECT_NEAR(f.Margin.PhaseMargin, m.PhaseMargin, 1e-7);
      EXPECT_NEAR(f.Margin.GainMargin, m.GainMargin, 1e-7);
      // The closed loop: the roots of (s+0.5)(s+1)(s+3)(s+5) + K (s+2).
      Eigen::Matrix4d companion = Eigen::Matrix4d::Zero();
      // s⁴ + 9.5 s³ + 27.5 s² + (26.5 + K) s + 7.5 + 2K, highest first.
      const double c[4] = {9.5, 27.5, 26.5 + k, 7.5 + 2 * k};
      for (int i = 0; i < 4; ++i) companion(0, i) = -c[i];
      for (int i = 1; i < 4; ++i) companion(i, i - 1) = 1;
      Eigen::EigenSolver<Eigen::Matrix4d> es(companion);
      std::vector<Complex> expected;
      for (int i = 0; i < 4; ++i) expected.push_back(es.eigenvalues()(i));
      ExpectSamePoles(f.Poles, expected, 1e-9);
      // The steady value of a type-0 loop: K·2/(7.5 + 2K) of the step.
      ASSERT_TRUE(f.StepOk && f.Figures.Step.Defined);
      EXPECT_NEAR(f.Figures.Step.Final, 2 * k / (7.5 + 2 * k), 1e-12);
    }
  }
}

TEST(TuningFrame, WithoutTheMainFeedbackTheForwardPathIsShownWithoutMargins) {
  TransferKT v = DefaultTransferKT();  // K11 = 0
  Model model = ShippedModel();
  SetElementBlocks(v, model);
  TuningSetting s;
  std::string error;
  ASSERT_TRUE(s.Init(v, &model, error)) << error;
  const TuningFrame f = ComputeTuningFrame(s, {Value(s, "k2", 50)}, TuningOptions{});
  ASSERT_TRUE(f.Ok) << f.Error;
  ASSERT_TRUE(f.HasLoop) << f.LoopError;
  EXPECT_FALSE(f.MainLoop);
  EXPECT_TRUE(f.Margin.Gain.empty() && f.Margin.Phase.empty());
  // θ/e1 of the equations with k2 = 50.
  v[kt::K2] = 50;
  v[kt::K11] = 1;  // DriveLoopAt multiplies by K11
  for (size_t k : {size_t{10}, size_t{300}})
    EXPECT_NEAR(f.MagnitudeDb[k], 20 * std::log10(std::abs(DriveLoopAt(v, f.Omega[k]))), 1e-9);
}

TEST(TuningFrame, SettingsTheRulesRefuseAreNamed) {
  const TuningSetting s = Drive();
  // A forcing factor without a lag: the series link would differentiate,
  // and the drive is no model either; both are said.
  TuningFrame f = ComputeTuningFrame(s, {Value(s, "T1", 0.05)}, TuningOptions{});
  EXPECT_NE(f.RuleFault.find("T1 = 0.05"), std::string::npos) << f.RuleFault;
  EXPECT_FALSE(f.Ok);
  EXPECT_NE(f.Error.find("TF03"), std::string::npos) << f.Error;
  // K3 = 1 with a link is refused; 0.9 is the largest allowed.
  f = ComputeTuningFrame(s, {Value(s, "T1", 0.05), Value(s, "T2", 0.2)}, TuningOptions{});
  EXPECT_NE(f.RuleFault.find("k3 = 1"), std::string::npos) << f.RuleFault;
  f = ComputeTuningFrame(s, {Value(s, "T1", 0.05), Value(s, "T2", 0.2), Value(s, "k3", 0.9)},
                         TuningOptions{});
  EXPECT_TRUE(f.RuleFault.empty()) << f.RuleFault;
}

TEST(TuningSetting, LimitsAreTheRulesOfEachParameterGivenTheOthers) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* Name;
    std::vector<std::pair<int, double>> Set;  // of the others
    double Least;
    bool LeastOpen;
    double Most;
  } cases[] = {
      {"k1", {}, 0, true, inf},
      {"k8", {}, 0, true, inf},
      {"k7", {}, 0, false, inf},
      {"k11", {}, 0, false, inf},
      {"k3", {}, 0.1, false, inf},
      {"k3", {{kt::T4, 0.1}}, 0.1, false, 0.9},
      {"k10", {}, 0, false, inf},
      {"k10", {{kt::K9, 4}}, 0.4, false, 2},
      {"k9", {{kt::K10, 1}}, 2, false, 10},
      {"T5", {}, 0, false, inf},
      {"f6", {}, -inf, false, inf},
  };
  const TuningSetting s = Drive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TransferKT current = s.Stored();
    for (auto [index, value] : c.Set) current[static_cast<size_t>(index)] = value;
    const ValueLimits l = s.Limits(Value(s, c.Name, 1).Parameter, current);
    EXPECT_DOUBLE_EQ(l.Least, c.Least);
    EXPECT_EQ(l.LeastOpen, c.LeastOpen);
    EXPECT_DOUBLE_EQ(l.Most, c.Most);
  }
  // K of the forms: a factor above 0 in the matrices and the transfer
  // function, the quality factor from 1 in the links and zeros and poles.
  for (auto [form, least, open] : {std::tuple{SF_MATRICES, 0.0, true},
                                   {SF_TRANSFER, 0.0, true},
                                   {SF_LINKS, 1.0, false},
                                   {SF_ZEROS_POLES, 1.0, false}}) {
    TransferKT v = DefaultTransferKT();
    v[kt::SPEC_FORM] = form;
    TuningSetting f;
    std::string error;
    ASSERT_TRUE(f.Init(v, nullptr, error));
    EXPECT_EQ(f.Offered(), std::vector<std::string>{"K"});
    const StudyParameter k = Value(f, "K", 1).Parameter;
    EXPECT_EQ(k.Factor, form == SF_MATRICES || form == SF_TRANSFER);
    const ValueLimits l = f.Limits(k, v);
    EXPECT_EQ(l.Least, least) << form;
    EXPECT_EQ(l.LeastOpen, open) << form;
  }
  EXPECT_EQ(s.Offered().size(), 23u);
}

TEST(TuningSetting, RangesAreKeptWithinTheLimits) {
  ValueLimits positive;
  positive.Least = 0;
  positive.LeastOpen = true;
  ValueLimits k3;
  k3.Least = 0.1;
  k3.Most = 0.9;
  struct Case {
    ValueLimits Limits;
    TuningRange In;
    bool Fits;
    TuningRange Out;
  } cases[] = {
      {positive, {1, 100, true}, true, {1, 100, true}},
      {positive, {-5, 10, false}, true, {0.01, 10, false}},  // moved off the open 0
      {positive, {0, 10, true}, true, {0.01, 10, true}},
      {k3, {0.05, 5, true}, true, {0.1, 0.9, true}},
      {k3, {1, 5, false}, false, {1, 5, false}},
      {k3, {0.5, 0.2, false}, true, {0.2, 0.5, false}},  // the ends in order
  };
  for (const Case& c : cases) {
    TuningRange r = c.In;
    EXPECT_EQ(FitRange(c.Limits, r), c.Fits) << c.In.From << " " << c.In.To;
    EXPECT_DOUBLE_EQ(r.From, c.Out.From);
    EXPECT_DOUBLE_EQ(r.To, c.Out.To);
  }
  // The first range: a decade each side, fitted.
  const TuningSetting s = Drive();
  TuningRange r = s.DefaultRange(Value(s, "k1", 6).Parameter, 6, s.Stored());
  EXPECT_DOUBLE_EQ(r.From, 0.6);
  EXPECT_DOUBLE_EQ(r.To, 60);
  EXPECT_TRUE(r.Log);
  r = s.DefaultRange(Value(s, "T1", 0).Parameter, 0, s.Stored());
  EXPECT_DOUBLE_EQ(r.From, 0);
  EXPECT_DOUBLE_EQ(r.To, 1);
  EXPECT_FALSE(r.Log);
  // A slider's share and value are inverse on both scales.
  for (TuningRange t : {TuningRange{0.6, 60, true}, TuningRange{-2, 3, false}})
    for (double share : {0.0, 0.25, 0.5, 1.0})
      EXPECT_NEAR(t.ShareOf(t.ValueAt(share)), share, 1e-14);
}

TEST(TuningFrame, HorizonAndAmplitudeFollowTheStoredSettings) {
  TransferKT v = DefaultTransferKT();
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = 3;
  v[kt::START_TIME] = 0.1;
  v[kt::END_TIME] = 0.7;
  EXPECT_DOUBLE_EQ(DefaultHorizon(v, {}), 0.6);
  EXPECT_DOUBLE_EQ(DefaultAmplitude(v), 3);
  v[kt::SIGNAL_TYPE] = SIG_HARMONIC;
  EXPECT_DOUBLE_EQ(DefaultAmplitude(v), 1);
  // Eight time constants of the slowest pole (−2: 4 s), rounded up to 5 s;
  // four periods of a slow oscillation when they are longer.
  EXPECT_DOUBLE_EQ(DefaultHorizon(v, {Complex(-2, 0), Complex(-50, 0)}), 5);
  EXPECT_DOUBLE_EQ(DefaultHorizon(v, {Complex(-20, 2 * kPi), Complex(-20, -2 * kPi)}), 5);
  EXPECT_DOUBLE_EQ(DefaultHorizon(v, {Complex(0, 0)}), 1);
}

TEST(PolePaths, EveryPointIsAPoleOfTheLoopAtItsValue) {
  const TuningSetting s = Drive();
  const std::vector<TunedValue> values = {Value(s, "T7", 0.1), Value(s, "k1", 0.4)};
  const PolePaths p = ComputePolePaths(s, values, 1, {0.5, 50, true});
  ASSERT_TRUE(p.Ok) << p.Error;
  ASSERT_EQ(p.Branches.size(), 3u);
  for (const LocusBranch& b : p.Branches) {
    ASSERT_GE(b.Points.size(), static_cast<size_t>(kPathValues));
    for (size_t i = 0; i < b.Points.size(); i += 61) {
      TransferKT v = s.Stored();
      v[kt::T7] = 0.1;
      v[kt::K1] = b.Points[i].Value;
      const std::vector<Complex> exact = EquationPoles(v);
      double nearest = INFINITY, scale = 1;
      for (Complex q : exact) {
        nearest = std::min(nearest, std::abs(q - b.Points[i].Pole));
        scale = std::max(scale, std::abs(q));
      }
      EXPECT_LT(nearest, 1e-8 * scale) << b.Points[i].Value;
    }
  }
  // The loop becomes unstable within the range where a pair crosses the
  // axis: there the equations have a pole on it.
  ASSERT_FALSE(p.Critical.empty());
  TransferKT v = s.Stored();
  v[kt::T7] = 0.1;
  v[kt::K1] = p.Critical[0].Value;
  double rightmost = -INFINITY;
  for (Complex q : EquationPoles(v)) rightmost = std::max(rightmost, q.real());
  EXPECT_NEAR(rightmost, 0, 1e-6);
}

TEST(PolePaths, TheNearestPointInterpolatesTheValueOnTheRangesScale) {
  PolePaths p;
  p.Ok = true;
  p.Range = {1, 100, true};
  LocusBranch b;
  b.Points = {{1, Complex(-4, 0)}, {10, Complex(-2, 0)}, {100, Complex(0, 2)}};
  p.Branches = {b};
  PathPoint at;
  // Halfway between the first two points: halfway in the logarithm.
  ASSERT_TRUE(NearestPathPoint(p, Complex(-3, 0.5), 1, 1, at));
  EXPECT_NEAR(at.Value, std::sqrt(10.0), 1e-12);
  EXPECT_NEAR(at.Pole.real(), -3, 1e-12);
  EXPECT_NEAR(at.Distance, 0.5, 1e-12);
  // Past the end: the end.
  ASSERT_TRUE(NearestPathPoint(p, Complex(1, 5), 1, 1, at));
  EXPECT_DOUBLE_EQ(at.Value, 100);
  // A linear range interpolates evenly; the scales weigh the distances.
  p.Range.Log = false;
  ASSERT_TRUE(NearestPathPoint(p, Complex(-2.5, 0), 1, 1, at));
  EXPECT_NEAR(at.Value, 1 + 9 * 0.75, 1e-12);
  p.Branches.clear();
  EXPECT_FALSE(NearestPathPoint(p, Complex(0, 0), 1, 1, at));
}

// ---------------------------------------------------------------------------
// The hand-off between the window and the worker.

// A computation that waits at a gate the test opens, and records the
// requests it was given.
struct Gated {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::vector<long long> computed;
  std::atomic<int> waiting{0};
  int Compute(int request, long long sequence) {
    std::unique_lock<std::mutex> lock(m);
    ++waiting;
    cv.wait(lock, [&] { return open; });
    --waiting;
    computed.push_back(sequence);
    return request;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(m);
      open = true;
    }
    cv.notify_all();
  }
};

template <class Predicate>
bool WaitFor(Predicate done) {
  for (int i = 0; i < 5000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(LatestWins, RequestsNotBegunAreSupersededAndOnlyTheNewestResultIsTaken) {
  Gated gate;
  std::atomic<int> ready{0};
  LatestWins<int, int> worker([&](const int& r, long long seq) { return gate.Compute(r, seq); },
                              [&] { ++ready; });
  EXPECT_EQ(worker.Submit(10), 1);
  ASSERT_TRUE(WaitFor([&] { return gate.waiting == 1; }));
  // While the first is computed three more come: only the last is made.
  EXPECT_EQ(worker.Submit(20), 2);
  EXPECT_EQ(worker.Submit(30), 3);
  EXPECT_EQ(worker.Submit(40), 4);
  int result = 0;
  long long seq = 0;
  EXPECT_FALSE(worker.Take(result, seq));
  gate.Open();
  ASSERT_TRUE(WaitFor([&] { return worker.Idle() && ready == 2; }));
  EXPECT_EQ(gate.computed, (std::vector<long long>{1, 4}));
  // The first result was not taken before the newer came: it is gone.
  ASSERT_TRUE(worker.Take(result, seq));
  EXPECT_EQ(seq, 4);
  EXPECT_EQ(result, 40);
  EXPECT_FALSE(worker.Take(result, seq));
}

TEST(LatestWins, AWindowTakingWhileTheWorkerComputesNeverGetsAnOlderFrame) {
  // Frames that take a while; a slider moved every 100 µs; the window
  // takes whenever it is told something is ready.
  std::atomic<int> notes{0};
  LatestWins<int, int> worker(
      [](const int& r, long long) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return r;
      },
      [&] { ++notes; });
  std::vector<long long> taken;
  std::atomic<bool> moving{true};
  std::thread window([&] {
    int r;
    long long seq;
    for (bool last = false; !last;) {
      last = !moving && worker.Idle();
      if (worker.Take(r, seq)) {
        EXPECT_EQ(r, static_cast<int>(seq));  // the frame of its own request
        taken.push_back(seq);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  for (int i = 1; i <= 400; ++i) {
    worker.Submit(i);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  moving = false;
  window.join();
  ASSERT_FALSE(taken.empty());
  for (size_t i = 1; i < taken.size(); ++i) EXPECT_GT(taken[i], taken[i - 1]);
  // The last value given is the last drawn, and most were never computed.
  EXPECT_EQ(taken.back(), 400);
  EXPECT_LT(taken.size(), 300u);
}

}  // namespace
