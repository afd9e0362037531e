// The synthesis of the series correcting link: the desired ЛАЧХ and the
// link's corners against constructions by hand (a textbook type-1 loop with
// two lags, the shipped drive with its main feedback closed), the proposals
// checked by step responses computed here in extended precision from the
// drive's own equations, requirements that no link of the form can meet
// reported as not met with what stands in the way, and the accuracy
// requirement against the steady error of a simulated run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/design/synthesis.h"
#include "engine/design/synthesis_arguments.h"
#include "engine/design/synthesis_report.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"
#include "tests/support/case_name.h"
#include "tests/support/drive_step.h"
#include "tests/support/exact_response.h"

namespace engine {
namespace {

using testing_support::DriveStep;
using testing_support::ExpLong;
using testing_support::MatrixL;
using testing_support::Response;
using testing_support::StepOf;
using testing_support::VectorL;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

Model ShippedModel() {
  Model m;
  std::string error;
  EXPECT_TRUE(ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", m, error))
      << error;
  return m;
}

// The shipped drive with its main feedback closed, K11 = 1, the model's
// blocks set for the data as the translator writes them.
struct Drive {
  TransferKT Data = DefaultTransferKT();
  Model Blocks = ShippedModel();
  Drive() {
    Data[kt::K11] = 1;
    SetElementBlocks(Data, Blocks);
  }
};

// The zeros-and-poles form: K·∏(s − z)/∏(s − p).
TransferKT ZerosPoles(double K, const std::vector<double>& poles) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = K;
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::ZEROS + i)] = kNaN;
    v[static_cast<size_t>(kt::POLES + i)] = i < static_cast<int>(poles.size()) ? poles[i] : kNaN;
  }
  return v;
}

SynthesisResult Synthesise(const TransferKT& v, const Model* m, const SynthesisRequest& q) {
  SynthesisResult r;
  std::string error;
  EXPECT_TRUE(RunSynthesis(v, m, q, r, error)) << error;
  return r;
}

// The least q ≥ 1 with phase(q) = target, by the secant method from q = 1
// and q = 2 (the code bisects).
double SolveWidening(const std::function<double(double)>& phase, double target) {
  if (phase(1) >= target) return 1;
  double a = 1, b = 2, fa = phase(a) - target, fb = phase(b) - target;
  for (int i = 0; i < 100 && std::abs(b - a) > 1e-13 * b; ++i) {
    const double c = b - fb * (b - a) / (fb - fa);
    a = b, fa = fb;
    b = c, fb = phase(b) - target;
  }
  return b;
}

double Deg(double radians) { return radians * 180 / kPi; }

// The closed loop of K·N(s)/D(s) under unity feedback, as a companion form
// of D + K N in extended precision: N and D from their roots.
Response LoopStep(const Zpk& loop, double horizon) {
  auto poly = [](const std::vector<std::complex<double>>& roots) {
    std::vector<std::complex<long double>> p{1};  // highest first
    for (auto r : roots) {
      p.push_back(0);
      for (size_t i = p.size() - 1; i > 0; --i) p[i] -= std::complex<long double>(r) * p[i - 1];
    }
    return p;
  };
  auto d = poly(loop.Poles), n = poly(loop.Zeros);
  const size_t order = d.size() - 1;
  std::vector<long double> den(order + 1), num(order + 1, 0);
  for (size_t i = 0; i <= order; ++i) den[i] = d[i].real();
  for (size_t i = 0; i < n.size(); ++i) num[order + 1 - n.size() + i] = loop.Gain * n[i].real();
  for (size_t i = 0; i <= order; ++i) den[i] += num[i];
  const Eigen::Index m = static_cast<Eigen::Index>(order);
  MatrixL A = MatrixL::Zero(m, m);
  for (Eigen::Index i = 0; i + 1 < m; ++i) A(i, i + 1) = 1;
  for (Eigen::Index j = 0; j < m; ++j) A(m - 1, j) = -den[order - j] / den[0];
  VectorL B = VectorL::Zero(m);
  B(m - 1) = 1 / den[0];
  Eigen::RowVectorX<long double> C(m);
  for (Eigen::Index j = 0; j < m; ++j) C(j) = num[order - j];
  return StepOf(A, B, C, horizon);
}

// The corners of an asymptote: frequency, slope change and slope after
// (units of 20 dB/dec), to a relative 1e-7 (the code bisects the widening
// to 1e-9).
void ExpectCorners(const Asymptote& a, const std::vector<std::array<double, 3>>& corners) {
  ASSERT_EQ(a.Corners.size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(a.Corners[i].Frequency, corners[i][0], 1e-7 * corners[i][0]) << i;
    EXPECT_EQ(a.Corners[i].SlopeChange, corners[i][1]) << i;
    EXPECT_EQ(a.Corners[i].SlopeAfter, corners[i][2]) << i;
  }
}

void ExpectTimes(const LinkValues& v, const std::array<double, 6>& times) {
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(v.T[i], times[i], 1e-7 * times[i]) << "T" << i + 1;
}

// The drive's data with a set's values.
TransferKT With(const TransferKT& data, const LinkValues& v) {
  TransferKT with = data;
  with[kt::K2] = v.K2;
  with[kt::K3] = v.Gain;
  for (int i = 0; i < 6; ++i) with[static_cast<size_t>(kt::T1 + i)] = v.T[static_cast<size_t>(i)];
  return with;
}

// W = 50/(p(0.5p + 1)(0.01p + 1)), required σ ≤ 30 %, tп ≤ 0.5 s, Kv = 50:
// built by hand from the formulas of the method, the middle part widened
// until the phase margin arcsin(1/M) is there.
TEST(SynthesisConstruction, TheTextbookTypeOneLoopWithTwoLags) {
  const double K = 50, T1 = 0.5, T2 = 0.01;
  SynthesisRequest q;
  q.Overshoot = 30;
  q.Settling = 0.5;
  q.Quality = 50;
  const SynthesisResult r =
      Synthesise(ZerosPoles(K / (T1 * T2), {0, -1 / T1, -1 / T2}), nullptr, q);

  const double M = 1 + (30 - 16) / 40.0;                         // 1.35
  const double k = 2 + 1.5 * (M - 1) + 2.5 * (M - 1) * (M - 1);  // 2.83125
  const double wc = k * kPi / 0.5;
  const double w2 = wc * (M - 1) / M, w3 = wc * (M + 1) / M;
  // The desired ЛАЧХ: −20 to ω1, −40 to ω2, −20 to ω3, then parallel to
  // the loop's own −40 (its corner 1/T1 lies below ω3) and −60 past 1/T2.
  auto phase = [&](double widen) {
    const double a = w2 / widen, b = w3 * widen, w1 = wc * a / K;
    return 90 - Deg(std::atan(wc / w1)) + Deg(std::atan(wc / a)) - Deg(std::atan(wc / b)) -
           Deg(std::atan(wc * T2));
  };
  const double widen = SolveWidening(phase, Deg(std::asin(1 / M)));
  ASSERT_GT(widen, 1);  // the margin of the middle part as M gives it is short
  const double a = w2 / widen, b = w3 * widen, w1 = wc * a / K;
  ASSERT_LT(b, 1 / T2);

  const DesiredLach& d = r.Desired;
  EXPECT_DOUBLE_EQ(d.OscillationIndex, M);
  EXPECT_DOUBLE_EQ(d.Crossover, wc);
  EXPECT_NEAR(d.Widening, widen, 1e-7 * widen);
  EXPECT_NEAR(d.PhaseMargin, Deg(std::asin(1 / M)), 1e-6);
  EXPECT_NEAR(d.LevelLowDb, 20 * std::log10(M / (M - 1)), 1e-12);
  EXPECT_NEAR(d.LevelHighDb, 20 * std::log10(M / (M + 1)), 1e-12);
  EXPECT_NEAR(d.Lines.GainDb, 20 * std::log10(K), 1e-9);
  ExpectCorners(d.Lines, {{w1, -1, -2}, {a, +1, -1}, {b, -1, -2}, {1 / T2, -1, -3}});
  // The link: zeros at 1/T1 and ω2, poles at ω1 and ω3, its gain 1 (the
  // loop has the Kv asked for): the pairs (T1 = 1/zero, T2 = 1/pole) from
  // the lowest corners up.
  const LinkValues& c = r.Construction.Values;
  EXPECT_NEAR(c.Gain, 1, 1e-9);
  ExpectTimes(c, {T1, 1 / w1, 1 / a, 1 / b, 0, 0});

  // Both proposals in series with W(s), simulated here: the refinement's
  // meets σ and tп, and every figure the module gives agrees.
  for (const ProposedSet* s : {&r.Construction, &r.Refined}) {
    const Response y = LoopStep(s->Figures.Loop, 4 * q.Settling);
    EXPECT_NEAR(s->Figures.Overshoot, y.Overshoot, 0.05);
    EXPECT_NEAR(s->Figures.Settling, y.Settling, 2e-3 * q.Settling);
  }
  EXPECT_TRUE(r.Refined.Met);
  const Response refined = LoopStep(r.Refined.Figures.Loop, 4 * q.Settling);
  EXPECT_LE(refined.Overshoot, q.Overshoot);
  EXPECT_LE(refined.Settling, q.Settling);
  EXPECT_GE(r.Refined.Figures.Quality, 50 * (1 - 1e-9));
}

// The shipped drive, K11 = 1, k2 to set the gain: by hand, the uncorrected
// loop is K/(p(T²p² + 2ζTp + 1)) with K = K1K2K4K8·K5K6/(K5K6K7 + K6f6) and
// the corner ωn = √((K5K6K7 + K6f6)/T7); with k3 held at 0.9 by the rule.
TEST(SynthesisConstruction, TheShippedDriveByHandAndItsProposalSimulatedHere) {
  Drive drive;
  const TransferKT& v = drive.Data;
  SynthesisRequest q;
  q.Overshoot = 20;
  q.Settling = 0.3;
  q.Quality = 50;
  q.Gain = GainChoice::K2;
  const SynthesisResult r = Synthesise(v, &drive.Blocks, q);

  const double motor = v[kt::K5] * v[kt::K6] * v[kt::K7] + v[kt::K6] * v[kt::F6];
  const double Ku = v[kt::K1] * v[kt::K2] * v[kt::K4] * v[kt::K8] * v[kt::K5] * v[kt::K6] / motor;
  const double wn = std::sqrt(motor / v[kt::T7]);
  EXPECT_NEAR(r.Desired.UncorrectedGain, Ku, 1e-9 * Ku);
  ASSERT_EQ(r.Uncorrected.Corners.size(), 1u);
  EXPECT_NEAR(r.Uncorrected.Corners[0].Frequency, wn, 1e-9 * wn);

  const double M = 1.1, K = 50;  // σ = 20 %: M = 1 + 4/40
  const double wc = (2 + 1.5 * 0.1 + 2.5 * 0.01) * kPi / 0.3;
  const double w2 = wc * (M - 1) / M, w3 = wc * (M + 1) / M;
  // −20 to ω1, −40 to ω2, −20 to ω3 or ωn, whichever is higher, then −60.
  auto phase = [&](double widen) {
    const double a = w2 / widen, b = w3 * widen, w1 = wc * a / K;
    return 90 - Deg(std::atan(wc / w1)) + Deg(std::atan(wc / a)) -
           2 * Deg(std::atan(wc / std::max(b, wn)));
  };
  const double widen = SolveWidening(phase, Deg(std::asin(1 / M)));
  const double a = w2 / widen, b = w3 * widen, w1 = wc * a / K;
  ASSERT_GT(b, wn);  // the middle part reaches past the drive's own corner
  const DesiredLach& d = r.Desired;
  EXPECT_NEAR(d.Widening, widen, 1e-7 * widen);
  ExpectCorners(d.Lines, {{w1, -1, -2}, {a, +1, -1}, {b, -2, -3}});
  // The link: zeros ω2, ωn, ωn; poles ω1, ω3, ω3; the gain K/Ku carried by
  // k2 with k3 = 0.9.
  const LinkValues& c = r.Construction.Values;
  ExpectTimes(c, {1 / a, 1 / w1, 1 / wn, 1 / b, 1 / wn, 1 / b});
  EXPECT_EQ(c.Gain, 0.9);
  EXPECT_TRUE(r.K3ByRule);
  EXPECT_NEAR(c.K2, v[kt::K2] * K / Ku / 0.9, 1e-9 * c.K2);

  // The proposals on the drive's equations, integrated here.
  ASSERT_TRUE(r.Refined.Met);
  for (const ProposedSet* s : {&r.Before, &r.Construction, &r.Refined}) {
    const Response y = DriveStep(With(v, s->Values), 4 * q.Settling);
    EXPECT_NEAR(s->Figures.Overshoot, y.Overshoot, 0.05);
    EXPECT_NEAR(s->Figures.Settling, y.Settling, 2e-3 * q.Settling);
    if (s == &r.Refined) {
      EXPECT_LE(y.Overshoot, q.Overshoot);
      EXPECT_LE(y.Settling, q.Settling);
    }
  }
}

// Every proposal stays within the element rules: k3 in [0.1, 0.9] with a
// time constant, k2 not 0, nothing negative, no more differentiating
// factors than integrating ones; the time constants within the limits.
TEST(SynthesisConstruction, NoProposalBreaksTheElementRules) {
  Drive drive;
  struct Ask {
    double Overshoot, Settling, Quality;
    GainChoice Gain;
    std::array<bool, 6> Free;
  };
  const Ask asks[] = {{20, 0.3, kNaN, GainChoice::K3, {true, true, true, true, true, true}},
                      {10, 0.2, 80, GainChoice::K2, {true, true, true, true, false, false}},
                      {40, 0.15, 30, GainChoice::K3, {true, true, false, false, false, false}},
                      {5, 1, kNaN, GainChoice::K2, {false, false, false, false, false, false}}};
  for (const Ask& ask : asks) {
    SynthesisRequest q;
    q.Overshoot = ask.Overshoot;
    q.Settling = ask.Settling;
    q.Quality = ask.Quality;
    q.Gain = ask.Gain;
    q.Free = ask.Free;
    q.TimeMin = 0.002;
    q.TimeMax = 5;
    const SynthesisResult r = Synthesise(drive.Data, &drive.Blocks, q);
    for (const ProposedSet* s : {&r.Construction, &r.Refined}) {
      SCOPED_TRACE(std::to_string(ask.Overshoot) + (s == &r.Refined ? " refined" : " built"));
      const LinkValues& v = s->Values;
      int differentiating = 0, integrating = 0;
      for (size_t i = 0; i < 6; ++i) {
        EXPECT_GE(v.T[i], 0);
        if (v.T[i] != 0 && ask.Free[i]) {
          EXPECT_GE(v.T[i], q.TimeMin);
          EXPECT_LE(v.T[i], q.TimeMax);
        }
        if (!ask.Free[i]) {
          EXPECT_EQ(v.T[i], drive.Data[kt::T1 + i]);
        }
        (i % 2 == 0 ? differentiating : integrating) += v.T[i] != 0;
      }
      EXPECT_LE(differentiating, integrating);
      EXPECT_GE(v.Gain, 0.1);
      if (differentiating + integrating > 0) {
        EXPECT_LE(v.Gain, 0.9);
      }
      EXPECT_GT(v.K2, 0);
      if (ask.Gain == GainChoice::K3) {
        EXPECT_EQ(v.K2, drive.Data[kt::K2]);
      }
    }
  }
}

// Requirements no link of the form can meet within its limits are reported
// not met, with the best found and the limit that holds it.
struct Impossible {
  const char* Name;
  double Overshoot, Settling, Quality;
  GainChoice Gain;
  const char* Limit;  // in the text of what stands in the way
};

const Impossible kImpossible[] = {
    // A settling far below the drive's own time constants: the leads stop
    // at 1/Tmin.
    {"FasterThanTheDrive", 1, 0.002, kNaN, GainChoice::K2, "T2 ≥ 0.001"},
    // k3 cannot go past 0.9, and the drive's own gain is 21.25.
    {"MoreGainThanK3Gives", 20, 0.3, 50, GainChoice::K3, "k3 ≤ 0.9"},
};

class SynthesisImpossible : public ::testing::TestWithParam<Impossible> {};

TEST_P(SynthesisImpossible, IsReportedNotMetWithTheLimitInTheWay) {
  const Impossible& c = GetParam();
  Drive drive;
  SynthesisRequest q;
  q.Overshoot = c.Overshoot;
  q.Settling = c.Settling;
  q.Quality = c.Quality;
  q.Gain = c.Gain;
  const SynthesisResult r = Synthesise(drive.Data, &drive.Blocks, q);
  EXPECT_FALSE(r.Construction.Met);
  EXPECT_FALSE(r.Refined.Met);
  EXPECT_FALSE(r.Refined.AtLimits.empty());
  const std::string way = InTheWay(r, r.Refined);
  EXPECT_NE(way.find(c.Limit), std::string::npos) << way;
  EXPECT_NE(SynthesisText(r).find("Уточнение: требования не выполнены"), std::string::npos);
  // Not met is what the figures say, computed here.
  const Response y = DriveStep(With(drive.Data, r.Refined.Values), 4 * q.Settling);
  const bool met = y.Overshoot <= q.Overshoot && y.Settling <= q.Settling &&
                   (std::isnan(q.Quality) || r.Refined.Figures.Quality >= q.Quality);
  EXPECT_FALSE(met);
}

INSTANTIATE_TEST_SUITE_P(Requirements, SynthesisImpossible, ::testing::ValuesIn(kImpossible),
                         testing_support::CaseName());

// The figures see the whole response, not only its first 4 tп: W = 100/(s(s + 10))
// closes to ζ = 0.5, ωn = 10, whose peak (π/ωd = 0.363 s) and settling come long
// after 4 tп = 0.04 s. The drive as it is keeps its own σ = e^(−πζ/√(1−ζ²)) and
// settling time, found here from the closed form.
TEST(SynthesisFigures, ASettlingFarBelowTheLoopsOwnKeepsItsTrueOvershoot) {
  SynthesisRequest q;
  q.Overshoot = 1;
  q.Settling = 0.01;
  const SynthesisResult r = Synthesise(ZerosPoles(100, {0, -10}), nullptr, q);
  const double zeta = 0.5, wn = 10, wd = wn * std::sqrt(1 - zeta * zeta);
  auto y = [&](double t) {
    return 1 - std::exp(-zeta * wn * t) * (std::cos(wd * t) + zeta * wn / wd * std::sin(wd * t));
  };
  // The last time |y − 1| = 0.05: scanned backwards on a fine grid, then bisected.
  double a = 2, b = 2;
  for (double t = 2; t > 0; t -= 1e-4)
    if (std::abs(y(t) - 1) > 0.05) {
      a = t, b = t + 1e-4;
      break;
    }
  for (int i = 0; i < 60; ++i) {
    const double m = (a + b) / 2;
    (std::abs(y(m) - 1) > 0.05 ? a : b) = m;
  }
  const DesignFigures& before = r.Before.Figures;
  EXPECT_NEAR(before.Overshoot, 100 * std::exp(-kPi * zeta / std::sqrt(1 - zeta * zeta)), 1e-4);
  EXPECT_NEAR(before.Settling, b, 4 * q.Settling / 2000);
  EXPECT_FALSE(r.Before.OvershootMet);
  EXPECT_FALSE(r.Before.Met);
  // Every set's overshoot is that of its own response over its own time (the
  // reference's grid of 2e-4 s holds the peak to some 0.01 %).
  for (const ProposedSet* set : {&r.Construction, &r.Refined}) {
    const Response exact = LoopStep(set->Figures.Loop, 100 * q.Settling);
    EXPECT_NEAR(set->Figures.Overshoot, exact.Overshoot, 0.02);
  }
}

// A settling long against the loop's own time puts few points on its peak
// (4 tп/2000 = 4 ms against a peak at 0.107 s): the peak is read between
// them, and the drive as it is keeps the overshoot Start gives it.
TEST(SynthesisFigures, ASettlingLongAgainstTheLoopReadsThePeakBetweenPoints) {
  Drive drive;
  SynthesisRequest q;
  q.Overshoot = 30;
  q.Settling = 2;
  const SynthesisResult r = Synthesise(drive.Data, &drive.Blocks, q);
  const Response exact = LoopStep(r.Before.Figures.Loop, 0.5);  // a step of 1e-4 s
  EXPECT_NEAR(r.Before.Figures.Overshoot, exact.Overshoot, 1e-3);
}

// The accuracy's gain against the run: a loop given that gain, simulated as
// Start runs it under the signal, ends with the error allowed.
struct AccuracyCase {
  const char* Name;
  std::vector<double> Poles;  // of K/∏(s − p)
  int Signal;
  double Amplitude;  // the step's A or the slope k
  double Allowed;
  int Unit;
  double Error;  // the error at the end, in the data's unit of the error
};

const AccuracyCase kAccuracy[] = {
    // Type 0 under a step of 2: e = A/(1 + K).
    {"StepTypeZero", {-1, -2}, SIG_STEP, 2, 0.1, UNIT_RADIANS, 0.1},
    // Type 1 under a slope of 0.5 rad/s: e = k/K; in percent of the end value k·t.
    {"RampTypeOne", {0, -2}, SIG_LINEAR, 0.5, 0.02, UNIT_RADIANS, 0.02},
    {"RampInPercent", {0, -2}, SIG_LINEAR, 0.5, 1, UNIT_PERCENT, 1},
};

class SynthesisAccuracy : public ::testing::TestWithParam<AccuracyCase> {};

TEST_P(SynthesisAccuracy, TheGainLeavesTheAllowedErrorInTheRun) {
  const AccuracyCase& c = GetParam();
  TransferKT v = ZerosPoles(1, c.Poles);
  v[kt::SIGNAL_TYPE] = c.Signal;
  v[c.Signal == SIG_STEP ? kt::STEP_AMPLITUDE : kt::LINEAR_COEFFICIENT] = c.Amplitude;
  v[kt::ANGLE_UNIT] = UNIT_RADIANS;
  v[kt::STATIC_ERROR] = c.Allowed;
  v[kt::STATIC_ERROR_UNIT] = c.Unit;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = 20;
  v[kt::TIME_STEP] = 0.01;
  v[kt::METHOD] = METHOD_LINSIM;
  int type = 0;
  for (double p : c.Poles) type += p == 0;
  const Accuracy a = AccuracyOf(v, type, SynthesisRequest{});
  ASSERT_FALSE(std::isnan(a.Gain));
  // K of K/∏(s − p) for the Bode gain asked for.
  double bode = 1;
  for (double p : c.Poles)
    if (p != 0) bode *= -p;
  v[kt::ZP_K] = a.Gain * bode;
  Calculation run;
  std::string error;
  ASSERT_TRUE(RunCalculation(v, nullptr, run, error)) << error;
  const double e = c.Unit == UNIT_PERCENT ? run.Figures.Error.Relative : run.Figures.Error.Value;
  EXPECT_NEAR(e, c.Error, 1e-6 * c.Error);
}

INSTANTIATE_TEST_SUITE_P(Signals, SynthesisAccuracy, ::testing::ValuesIn(kAccuracy),
                         testing_support::CaseName());

TEST(SynthesisAccuracy, NoGainIsAskedWhereTheErrorDoesNotDependOnIt) {
  struct Case {
    int Signal, Type;
    double Allowed;
    AccuracyFrom From;
  };
  const Case cases[] = {{SIG_STEP, 1, 5, AccuracyFrom::NONE_ASTATIC},
                        {SIG_LINEAR, 2, 5, AccuracyFrom::NONE_ASTATIC},
                        {SIG_LINEAR, 0, 5, AccuracyFrom::UNREACHABLE},
                        {SIG_NOISE, 1, 5, AccuracyFrom::NONE_SIGNAL},
                        {SIG_STEP, 0, 0, AccuracyFrom::NONE_ZERO}};
  for (const Case& c : cases) {
    TransferKT v = DefaultTransferKT();
    v[kt::SIGNAL_TYPE] = c.Signal;
    v[kt::LINEAR_COEFFICIENT] = 1;
    v[kt::NOISE_AMPLITUDE] = 1;
    v[kt::STATIC_ERROR] = c.Allowed;
    const Accuracy a = AccuracyOf(v, c.Type, SynthesisRequest{});
    EXPECT_EQ(static_cast<int>(a.From), static_cast<int>(c.From)) << c.Signal << " " << c.Type;
    EXPECT_TRUE(std::isnan(a.Gain));
  }
  // Kv given stands over the error.
  SynthesisRequest q;
  q.Quality = 30;
  const Accuracy a = AccuracyOf(DefaultTransferKT(), 1, q);
  EXPECT_EQ(a.From, AccuracyFrom::QUALITY);
  EXPECT_EQ(a.Gain, 30);
}

TEST(SynthesisFaults, NoMainLoopIsNothingToCorrect) {
  TransferKT v = DefaultTransferKT();  // K11 = 0
  Model m = ShippedModel();
  SynthesisResult r;
  std::string error;
  EXPECT_FALSE(RunSynthesis(v, &m, SynthesisRequest{}, r, error));
  EXPECT_NE(error.find("K11 = 0"), std::string::npos) << error;
}

struct ArgumentsCase {
  const char* Name;
  std::vector<std::string> Args;
  const char* Fault;  // "" for arguments that are read
};

const ArgumentsCase kArguments[] = {
    {"Least", {"20", "0.3"}, ""},
    {"Everything",
     {"15", "0.2", "40", "--gain", "k2", "--free", "T1,t2", "--tmin", "1e-4", "--tmax", "3"},
     ""},
    {"ErrorInstead", {"15", "0.2", "--error", "0.01", "--free", "none"}, ""},
    {"Nothing", {}, "ожидается перерегулирование, время регулирования"},
    {"NotANumber", {"20", "fast"}, "время регулирования не является числом: fast"},
    {"OvershootZero", {"0", "0.3"}, "Перерегулирование должно быть больше 0"},
    {"SettlingNegative", {"20", "-1"}, "Время регулирования должно быть больше нуля"},
    {"BothAccuracies", {"20", "0.3", "40", "--error", "1"}, "либо добротность KV"},
    {"BadGain", {"20", "0.3", "--gain", "k4"}, "k3 или k2, а не k4"},
    {"BadFree", {"20", "0.3", "--free", "T1,T7"}, "только T1...T6, а не T7"},
    {"TimesReversed", {"20", "0.3", "--tmin", "1", "--tmax", "0.5"}, "меньше наибольшей"},
    {"Unknown", {"20", "0.3", "--fast"}, "Непонятный аргумент --fast"},
};

class SynthesisArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(SynthesisArgumentsTest, AreReadOrRefusedWithTheReason) {
  const ArgumentsCase& c = GetParam();
  SynthesisRequest q;
  std::string error;
  const bool read = ParseSynthesisArguments(c.Args, q, error);
  EXPECT_EQ(read, std::string(c.Fault).empty()) << error;
  if (!read) {
    EXPECT_NE(error.find(c.Fault), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SynthesisArgumentsTest, ::testing::ValuesIn(kArguments),
                         testing_support::CaseName());

TEST(SynthesisArgumentsTest, EveryValueLandsInItsField) {
  SynthesisRequest q;
  std::string error;
  ASSERT_TRUE(ParseSynthesisArguments(
      {"15", "0.2", "40", "--gain", "k2", "--free", "T1,t2", "--tmin", "1e-4", "--tmax", "3"}, q,
      error));
  EXPECT_EQ(q.Overshoot, 15);
  EXPECT_EQ(q.Settling, 0.2);
  EXPECT_EQ(q.Quality, 40);
  EXPECT_EQ(q.Gain, GainChoice::K2);
  EXPECT_EQ(q.Free, (std::array<bool, 6>{true, true, false, false, false, false}));
  EXPECT_EQ(q.TimeMin, 1e-4);
  EXPECT_EQ(q.TimeMax, 3);
  ASSERT_TRUE(ParseSynthesisArguments({"15", "0.2", "--error", "0.01"}, q, error));
  EXPECT_EQ(q.AllowedError, 0.01);
  EXPECT_TRUE(std::isnan(q.Quality));
}

}  // namespace
}  // namespace engine
