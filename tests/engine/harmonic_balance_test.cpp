// Goldfarb's method, Popov's and Hurwitz's sectors and the simulated cycle
// on loops whose answers are known another way.
//
// An ideal relay ±c before W = K/(s(Ts + 1)²): W(jω) is real and negative
// only at ω = 1/T, where W = −KT/2, and −1/N(A) = −πA/(4c): the cycle has
// ω* = 1/T and A* = 2cKT/π exactly; growing A carries −1/N out to the left,
// away from the region the АФЧХ encloses: stable.
//
// A saturation before W = K/(s(T₁s + 1)(T₂s + 1)): the characteristic
// polynomial T₁T₂s³ + (T₁ + T₂)s² + s + Kq is stable (Hurwitz) for
// Kq < K_crit = (T₁ + T₂)/(T₁T₂) and has the roots ±j/√(T₁T₂) at Kq = K_crit.
// Above the critical gain the cycle is at ω* = 1/√(T₁T₂) with q(A*) = K_crit/K,
// q the textbook describing function written here; it is stable because q
// falls as A grows, so that the linearised loop is stable just above A* and
// unstable below. Below the critical gain there is no cycle, and the
// sectors of Popov and Hurwitz are both K_crit/K.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/limit_cycle.h"
#include "engine/model/model_file.h"
#include "engine/nonlinear/harmonic_linearisation.h"
#include "engine/nonlinear/nonlinear_dynamics.h"
#include "tests/engine/first_harmonic.h"
#include "tests/engine/harmonic_fixtures.h"
#include "tests/engine/shipped_model.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
using Complex = std::complex<double>;

// (T₁s + 1)(T₂s + 1)s expanded.
std::vector<double> ThirdOrder(double t1, double t2) { return {t1 * t2, t1 + t2, 1, 0}; }

// The saturation's describing function of unit slope and limit b.
double SaturationGain(double b, double amplitude) {
  if (amplitude <= b) return 1;
  const double r = b / amplitude;
  return 2 / kPi * (std::asin(r) + r * std::sqrt(1 - r * r));
}

// A with SaturationGain(b, A) = gain, by bisection (the gain falls with A).
double SaturationAmplitude(double b, double gain) {
  double lo = b, hi = b;
  while (SaturationGain(b, hi) > gain) hi *= 2;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (SaturationGain(b, mid) > gain ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(Goldfarb, IdealRelayBeforeAnIntegratorAndTwoLags) {
  const double K = 10, T = 0.1, c = 1.5;
  const HarmonicLinearisation h = AnalyseHarmonic(TransferData({K}, {T * T, 2 * T, 1, 0}), nullptr,
                                                  InErrorChannel(nl::IDEAL_RELAY, c));
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  ASSERT_EQ(h.Balance.Cycles.size(), 1u);
  const SelfOscillation& cycle = h.Balance.Cycles.front();
  EXPECT_NEAR(cycle.Frequency, 1 / T, 1e-9 / T);
  const double amplitude = 2 * c * K * T / kPi;
  EXPECT_NEAR(cycle.Amplitude, amplitude, 1e-9 * amplitude);
  EXPECT_TRUE(cycle.Leaves);
  EXPECT_TRUE(cycle.Stable());
  // The simulated cycle at the relay's input: A = 0.9875 against 0.9549
  // predicted (3.3 %), ω = 9.780 rad/s against 10 (2.2 %). The prediction
  // takes the first harmonic for the whole output; the relay's square wave
  // has a third harmonic of a third of it, which the plant passes at a
  // fifteenth of the first one's gain: a few per cent is what the method
  // owes here.
  ASSERT_TRUE(h.Simulated) << h.Fault;
  ASSERT_TRUE(h.Cycle.Found);
  EXPECT_TRUE(h.Cycle.Offset);
  EXPECT_NEAR(h.Cycle.Amplitude, amplitude, 0.05 * amplitude);
  EXPECT_NEAR(h.Cycle.Frequency, 1 / T, 0.05 / T);
  EXPECT_EQ(h.Cycle.Matched, 0);
  EXPECT_LT(h.Cycle.Discrepancy, 5);
  // The relay lies in no finite sector; Hurwitz's is K_crit/K = 2/(KT).
  EXPECT_NEAR(h.Hurwitz, 2 / (K * T), 1e-12 * 2 / (K * T));
  EXPECT_FALSE(h.AbsolutelyStable());
}

TEST(Goldfarb, SaturationAboveAndBelowTheCriticalGain) {
  const double t1 = 0.05, t2 = 0.2, b = 0.3;
  const double critical = (t1 + t2) / (t1 * t2);  // 25
  for (double K : {40.0, 100.0}) {
    const HarmonicLinearisation h = AnalyseHarmonic(TransferData({K}, ThirdOrder(t1, t2)), nullptr,
                                                    InErrorChannel(nl::SATURATION, b, -b));
    ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
    ASSERT_EQ(h.Balance.Cycles.size(), 1u) << K;
    const SelfOscillation& cycle = h.Balance.Cycles.front();
    const double omega = 1 / std::sqrt(t1 * t2), amplitude = SaturationAmplitude(b, critical / K);
    EXPECT_NEAR(cycle.Frequency, omega, 1e-9 * omega);
    EXPECT_NEAR(cycle.Amplitude, amplitude, 1e-9 * amplitude);
    EXPECT_TRUE(cycle.Stable());
    EXPECT_NEAR(h.Hurwitz, critical / K, 1e-12 * critical / K);
    ASSERT_TRUE(h.Cycle.Found);
    EXPECT_NEAR(h.Cycle.Amplitude, amplitude, 0.05 * amplitude) << K;
    EXPECT_NEAR(h.Cycle.Frequency, omega, 0.05 * omega) << K;
  }
  const double K = 15;
  const HarmonicLinearisation h = AnalyseHarmonic(TransferData({K}, ThirdOrder(t1, t2)), nullptr,
                                                  InErrorChannel(nl::SATURATION, b, -b));
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  EXPECT_TRUE(h.Balance.Cycles.empty());
  EXPECT_EQ(h.Balance.Reason, NoCycle::StableForEveryGain);
  EXPECT_NEAR(h.Hurwitz, critical / K, 1e-12 * critical / K);
  ASSERT_TRUE(h.PopovCriterion.Applies());
  EXPECT_NEAR(h.PopovCriterion.Sector, critical / K, 1e-9 * critical / K);
  EXPECT_TRUE(h.AbsolutelyStable());
  // From an offset the drive comes to rest: no cycle.
  EXPECT_FALSE(h.Cycle.Found);
  EXPECT_TRUE(h.Cycle.Decayed);
}

// A saturation with a dead zone (a = 0.05, b = 0.3) before
// K/(s(T₁s + 1)(T₂s + 1)), K = 100: q(A) rises from 0 at A = a to its top
// and falls again, so q(A) = K_crit/K twice, both at ω = 1/√(T₁T₂). By
// Hurwitz the linearised loop is stable where Kq < K_crit: the cycle is
// stable where q falls through K_crit/K (a larger swing is damped), unstable
// where it rises; the drive at rest stays at rest inside the dead zone.
TEST(Goldfarb, SaturationWithADeadZoneHasAnUnstableAndAStableCycle) {
  const double t1 = 0.05, t2 = 0.2, a = 0.05, b = 0.3, K = 100;
  const double critical = (t1 + t2) / (t1 * t2);
  const HarmonicLinearisation h = AnalyseHarmonic(TransferData({K}, ThirdOrder(t1, t2)), nullptr,
                                                  InErrorChannel(nl::SATURATION_DEAD_ZONE, a, b));
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  ASSERT_EQ(h.Balance.Cycles.size(), 2u);
  auto q = [&](double amplitude) {
    return amplitude <= a ? 0 : SaturationGain(b, amplitude) - SaturationGain(a, amplitude);
  };
  for (const SelfOscillation& cycle : h.Balance.Cycles) {
    EXPECT_NEAR(cycle.Frequency, 1 / std::sqrt(t1 * t2), 1e-9 / std::sqrt(t1 * t2));
    EXPECT_NEAR(q(cycle.Amplitude), critical / K, 1e-10);
    const bool dampedAbove = K * q(cycle.Amplitude * (1 + 1e-4)) < critical;
    const bool growsBelow = K * q(cycle.Amplitude * (1 - 1e-4)) > critical;
    EXPECT_EQ(cycle.Stable(), dampedAbove && growsBelow) << cycle.Amplitude;
  }
  EXPECT_FALSE(h.Balance.Cycles[0].Stable());
  EXPECT_TRUE(h.Balance.Cycles[1].Stable());
}

// The method needs one element on the form's places: with two it names
// them, with one on a place the form has not got there is nothing to show;
// an element that no loop brings its output back to, and a dry friction
// without a Coulomb torque, have no self-oscillation and nothing to run.
TEST(Goldfarb, OneElementOrNone) {
  const TransferKT scheme = SchemeData();
  Model model = ShippedModel();
  for (ModelStatement& s : model.Statements)
    if (s.Name == "TF14") s.Gain = 1;
  HarmonicLinearisation h = AnalyseHarmonic(scheme, &model, SaturationAndBacklash());
  EXPECT_EQ(h.Status, HarmonicLinearisation::State::Several);
  EXPECT_EQ(h.Places, (std::vector<int>{nl::POWER_AMPLIFIER, nl::GEARBOX}));

  h = AnalyseHarmonic(scheme, &model, InErrorChannel(nl::IDEAL_RELAY, 1));
  EXPECT_EQ(h.Status, HarmonicLinearisation::State::Absent);
  EXPECT_FALSE(h.Present());

  // Without the main feedback nothing comes back to the amplifier.
  TransferKT open = scheme;
  open[kt::K11] = 0;
  Model openModel = ShippedModel();
  NonlinearTable amplifier;
  amplifier.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {110, -110, 0, 0}};
  h = AnalyseHarmonic(open, &openModel, amplifier);
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  EXPECT_EQ(h.Balance.Reason, NoCycle::NoFeedback);
  EXPECT_TRUE(h.Balance.Cycles.empty());
  EXPECT_FALSE(h.Simulated);

  NonlinearTable friction;
  friction.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0, 0.5, 0, 0}};
  h = AnalyseHarmonic(scheme, &model, friction);
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  EXPECT_EQ(h.Balance.Reason, NoCycle::NoOutput);
  EXPECT_FALSE(h.Simulated);
}

// Popov's sector against a search written here: q over a grid of [0, 5]
// by 0.01, and for each the least X − qY over 10⁵ frequencies from 10⁻³ to
// 10³ rad/s; k_P = −1/max_q min_ω. For W = 1/((s + 1)²(s²/9 + s/30 + 1))
// the lightly damped pair above the phase crossover swings W*(jω) out to
// the left of the point where it crosses the real axis, on the upper side,
// which no line through (−1/k_H, j0) with q ≥ 0 passes: the Popov sector is
// narrower than Hurwitz's, which for a₀s⁴ + a₁s³ + a₂s² + a₃s + a₄ + k is
// the k where Δ₃ = a₁a₂a₃ − a₀a₃² − a₁²(a₄ + k) reaches 0.
TEST(Popov, TheLargestSectorAgainstASearch) {
  const std::vector<double> den = {1.0 / 9, 2.0 / 9 + 1.0 / 30, 1.0 / 9 + 1.0 / 15 + 1,
                                   1.0 / 30 + 2, 1};
  const HarmonicLinearisation h =
      AnalyseHarmonic(TransferData({1}, den), nullptr, InErrorChannel(nl::SATURATION, 1, -1));
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  const double hurwitz =
      (den[1] * den[2] * den[3] - den[0] * den[3] * den[3]) / (den[1] * den[1]) - den[4];
  EXPECT_NEAR(h.Hurwitz, hurwitz, 1e-12 * hurwitz);
  auto w = [](double omega) {
    const std::complex<double> s(0, omega);
    return 1.0 / ((s + 1.0) * (s + 1.0) * (s * s / 9.0 + s / 30.0 + 1.0));
  };
  std::vector<double> x, y;
  for (int i = 0; i <= 100000; ++i) {
    const double omega = std::pow(10.0, -3 + 6e-5 * i);
    x.push_back(w(omega).real());
    y.push_back(omega * w(omega).imag());
  }
  double best = -1e300;
  for (int j = 0; j <= 500; ++j) {
    const double q = 0.01 * j;
    double least = 1e300;
    for (size_t i = 0; i < x.size(); ++i) least = std::min(least, x[i] - q * y[i]);
    best = std::max(best, least);
  }
  const double sector = -1 / best;
  ASSERT_TRUE(h.PopovCriterion.Applies());
  EXPECT_NEAR(h.PopovCriterion.Sector, sector, 1e-6 * sector);
  EXPECT_LT(h.PopovCriterion.Sector, 0.9 * h.Hurwitz);
  // The saturation's sector [0, 1] lies within Popov's (k_P ≈ 1.15): the
  // loop is absolutely stable.
  EXPECT_GT(h.PopovCriterion.Sector, 1);
  EXPECT_TRUE(h.AbsolutelyStable());
}

// The harmonic balance N(A)·W(jω) + 1 = 0 solved here another way: N(A)
// the first harmonic of the element's output integrated numerically, W
// written from its factors, and Newton's method on (A, ω) with the Jacobian
// by central differences, from a seed near the cycle.
struct Balance {
  double Amplitude, Frequency;
};
Balance SolveBalance(const NonlinearElement& e, const std::function<Complex(double)>& w,
                     Balance seed) {
  const std::unique_ptr<Characteristic> element = MakeCharacteristic(e);
  auto f = [&](double a, double omega) {
    const Harmonic h = HarmonicOf(*element, e, a, {});
    return Complex(h.Q, h.QPrime) * w(omega) + 1.0;
  };
  double a = seed.Amplitude, omega = seed.Frequency;
  for (int it = 0; it < 100; ++it) {
    const Complex value = f(a, omega);
    const double da = 1e-6 * a, dw = 1e-6 * omega;
    const Complex fa = (f(a + da, omega) - f(a - da, omega)) / (2 * da);
    const Complex fw = (f(a, omega + dw) - f(a, omega - dw)) / (2 * dw);
    const double det = fa.real() * fw.imag() - fw.real() * fa.imag();
    const double stepA = -(value.real() * fw.imag() - fw.real() * value.imag()) / det;
    const double stepW = -(fa.real() * value.imag() - value.real() * fa.imag()) / det;
    a += stepA;
    omega += stepW;
    if (std::abs(stepA) < 1e-15 * a && std::abs(stepW) < 1e-15 * omega) break;
  }
  EXPECT_LT(std::abs(f(a, omega)), 1e-12);
  return {a, omega};
}

// A relay with hysteresis (h = 0.1, c = 1.5) before K/(s(Ts + 1)²), K = 10,
// T = 0.1: −1/N(A) = −(π/4c)(√(A² − h²) + jh) lies below the real axis and
// meets the АФЧХ once, where −1/N moves out to the left as A grows.
TEST(Goldfarb, RelayWithHysteresisAgainstTheHarmonicBalanceAndTheSimulation) {
  const double K = 10, T = 0.1, h0 = 0.1, c = 1.5;
  const NonlinearTable table = InErrorChannel(nl::RELAY_HYSTERESIS, h0, c);
  const HarmonicLinearisation h =
      AnalyseHarmonic(TransferData({K}, {T * T, 2 * T, 1, 0}), nullptr, table);
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  ASSERT_EQ(h.Balance.Cycles.size(), 1u);
  const SelfOscillation& cycle = h.Balance.Cycles.front();
  const Balance exact = SolveBalance(table.Rows[nl::ERROR_CHANNEL],
                                     [&](double omega) {
                                       const Complex s(0, omega);
                                       return K / (s * (T * s + 1.0) * (T * s + 1.0));
                                     },
                                     {1.0, 9.0});
  EXPECT_NEAR(cycle.Amplitude, exact.Amplitude, 1e-8 * exact.Amplitude);
  EXPECT_NEAR(cycle.Frequency, exact.Frequency, 1e-8 * exact.Frequency);
  EXPECT_LT(cycle.N.imag(), 0);
  EXPECT_TRUE(cycle.Stable());
  // Simulated from a small offset: A = 1.1699 against 1.1350 predicted
  // (3.0 %), ω = 8.974 rad/s against 9.155 (2.0 %).
  ASSERT_TRUE(h.Cycle.Found);
  EXPECT_NEAR(h.Cycle.Amplitude, cycle.Amplitude, 0.05 * cycle.Amplitude);
  EXPECT_NEAR(h.Cycle.Frequency, cycle.Frequency, 0.05 * cycle.Frequency);
}

// The backlash of the gearbox (b = 0.01 rad) in the shipped drive with its
// main feedback closed (K11 = 1), the feedback links cut off (K9 = K10 = 0)
// and a lag in the series link, K3(T1p + 1)/(T2p + 1) with T1 = 0.05,
// T2 = 1: the linear part from the output shaft's angle back to the gearbox's
// input is the main loop,
//   Wл = K11 K1 K2 K3 K4 K5 K6 K8 (T1s + 1) / (s (T2s + 1) D(s)),
//   D = (T7s + 1)(s + K6 f6) + K5 K6 K7,
// whose АФЧХ dips under −1/N(A) and comes back: a small unstable cycle just
// above the gap and a stable one.
TEST(Goldfarb, BacklashAgainstTheHarmonicBalanceAndTheSimulation) {
  constexpr double kK1 = 6, kK2 = 100, kK3 = 1, kK4 = 20, kK5 = 0.39, kT7 = 0.2, kK6 = 450,
                   kK7 = 2.567, kF6 = 0.1, kK8 = 0.005, kT1 = 0.05, kT2 = 1, kB = 0.01;
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_SCHEME;
  v[kt::K11] = 1;
  v[kt::T1] = kT1;
  v[kt::T2] = kT2;
  for (int k : {kt::INITIAL_COORDINATE, kt::INITIAL_VELOCITY, kt::INITIAL_ACCELERATION}) v[k] = 0;
  Model model = ShippedModel();
  for (ModelStatement& s : model.Statements) {
    if (s.Name == "TF14") s.Gain = 1;
    if (s.Name == "TF03") {
      s.Zeros = {-1 / kT1};
      s.Poles = {-1 / kT2};
      s.Gain = kK3 * kT1 / kT2;
    }
  }
  NonlinearTable table;
  table.Rows[nl::GEARBOX].Type = nl::BACKLASH;
  table.Rows[nl::GEARBOX].P[0] = kB;
  const HarmonicLinearisation h = AnalyseHarmonic(v, &model, table);
  ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
  auto w = [&](double omega) {
    const Complex s(0, omega);
    return kK1 * kK2 * kK3 * kK4 * kK5 * kK6 * kK8 * (kT1 * s + 1.0) /
           (s * (kT2 * s + 1.0) * ((kT7 * s + 1.0) * (s + kK6 * kF6) + kK5 * kK6 * kK7));
  };
  ASSERT_EQ(h.Balance.Cycles.size(), 2u);
  const SelfOscillation& small = h.Balance.Cycles[0];
  const SelfOscillation& large = h.Balance.Cycles[1];
  EXPECT_FALSE(small.Stable());
  EXPECT_TRUE(large.Stable());
  const Balance exact = SolveBalance(table.Rows[nl::GEARBOX], w, {3 * kB, 4.0});
  EXPECT_NEAR(large.Amplitude, exact.Amplitude, 1e-8 * exact.Amplitude);
  EXPECT_NEAR(large.Frequency, exact.Frequency, 1e-8 * exact.Frequency);
  const Balance near = SolveBalance(table.Rows[nl::GEARBOX], w, {1.003 * kB, 0.07});
  EXPECT_NEAR(small.Amplitude, near.Amplitude, 1e-8 * near.Amplitude);
  EXPECT_NEAR(small.Frequency, near.Frequency, 1e-8 * near.Frequency);
  // Simulated from a small offset: A = 0.03055 rad against 0.03179
  // predicted (4.0 %), ω = 4.018 rad/s against 4.060 (1.0 %).
  ASSERT_TRUE(h.Cycle.Found);
  EXPECT_EQ(h.Cycle.Matched, 1);
  EXPECT_NEAR(h.Cycle.Amplitude, large.Amplitude, 0.06 * large.Amplitude);
  EXPECT_NEAR(h.Cycle.Frequency, large.Frequency, 0.06 * large.Frequency);
  // The backlash is no function of its input: Popov's criterion does not
  // apply.
  EXPECT_EQ(h.PopovCriterion.Use, PopovUse::NotStatic);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The cycle measurement of a run whose oscillation died out: what is left
// is a swing at the integration's noise, however regular, and no cycle; a
// real one is measured whatever its mean.
TEST(LimitCycle, AnOscillationThatDiedOutIsNoCycle) {
  std::vector<double> t, died, kept;
  for (int i = 0; i <= 40000; ++i) {
    t.push_back(1e-3 * i);
    died.push_back(t.back() < 1 ? std::sin(10 * t.back()) : 1e-10 * std::sin(33 * t.back()));
    kept.push_back(2 + 0.5 * std::sin(10 * t.back()));
  }
  EXPECT_FALSE(MeasureLimitCycle(t, died).Found);
  const LimitCycle cycle = MeasureLimitCycle(t, kept);
  ASSERT_TRUE(cycle.Found);
  EXPECT_NEAR(cycle.Amplitude, 0.5, 1e-6);
  EXPECT_NEAR(cycle.Period, 2 * kPi / 10, 1e-6);
}

// Every characteristic of the error channel on loops of every kind (type 0,
// 1 and 2, an unstable one, one with a lead): each cycle found satisfies the
// harmonic balance with N(A) integrated numerically and W(jω) evaluated from
// the polynomials by Horner's rule, Popov's sector never exceeds Hurwitz's,
// and a simulated cycle has a finite amplitude and frequency.
TEST(Goldfarb, EveryCharacteristicOnEveryKindOfLoop) {
  const std::vector<std::pair<std::vector<double>, std::vector<double>>> loops = {
      {{10}, {0.01, 0.2, 1, 0}}, {{100}, {0.005, 0.155, 1.15, 1}},       {{5, 10}, {1, 0, 0}},
      {{1}, {1, 4, -5}},         {{10, 20}, {0.002, 0.141, 2.07, 1, 0}},
  };
  const NonlinearTable tables[] = {
      InErrorChannel(nl::SATURATION, 0.2, -0.3),
      InErrorChannel(nl::DEAD_ZONE, 0.05),
      InErrorChannel(nl::SATURATION_DEAD_ZONE, 0.05, 0.4),
      InErrorChannel(nl::IDEAL_RELAY, 1),
      InErrorChannel(nl::RELAY_DEAD_ZONE, 0.1, 1),
      InErrorChannel(nl::RELAY_HYSTERESIS, 0.05, 1),
  };
  auto horner = [](const std::vector<double>& p, Complex s) {
    Complex v = 0;
    for (double c : p) v = v * s + c;
    return v;
  };
  for (const auto& [num, den] : loops)
    for (const NonlinearTable& table : tables) {
      const NonlinearElement& e = table.Rows[nl::ERROR_CHANNEL];
      const HarmonicLinearisation h = AnalyseHarmonic(TransferData(num, den), nullptr, table);
      ASSERT_EQ(h.Status, HarmonicLinearisation::State::Analysed) << h.Fault;
      const std::unique_ptr<Characteristic> element = MakeCharacteristic(e);
      for (const SelfOscillation& c : h.Balance.Cycles) {
        const Complex s(0, c.Frequency);
        const Harmonic n = HarmonicOf(*element, e, c.Amplitude, {e.P[0], -e.P[1], e.P[1]});
        const Complex residual = Complex(n.Q, n.QPrime) * horner(num, s) / horner(den, s) + 1.0;
        EXPECT_LT(std::abs(residual), 1e-7) << e.Type << " A = " << c.Amplitude;
      }
      if (h.PopovCriterion.Applies() && std::isfinite(h.Hurwitz)) {
        EXPECT_LE(h.PopovCriterion.Sector, h.Hurwitz * (1 + 1e-9)) << e.Type;
      }
      if (h.Simulated && h.Cycle.Found) {
        EXPECT_TRUE(std::isfinite(h.Cycle.Amplitude) && h.Cycle.Amplitude > 0) << e.Type;
        EXPECT_TRUE(std::isfinite(h.Cycle.Frequency) && h.Cycle.Frequency > 0) << e.Type;
      }
      // An absolutely stable loop comes to rest: the run settles into no
      // cycle.
      if (h.AbsolutelyStable()) {
        EXPECT_TRUE(h.Simulated && !h.Cycle.Found && h.Cycle.Decayed) << e.Type;
      }
    }
}

}  // namespace
}  // namespace engine
