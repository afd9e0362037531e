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
#include <numbers>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/nonlinear/harmonic_linearisation.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// The transfer-function form with the open loop num/den, each highest
// coefficient first.
TransferKT TransferData(const std::vector<double>& num, const std::vector<double>& den) {
  TransferKT v = DefaultTransferKT();
  for (int i = 0; i < kt::POLYNOMIAL_SIZE; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  for (size_t i = 0; i < num.size(); ++i)
    v[kt::NUMERATOR + kt::POLYNOMIAL_SIZE - num.size() + i] = num[i];
  for (size_t i = 0; i < den.size(); ++i)
    v[kt::DENOMINATOR + kt::POLYNOMIAL_SIZE - den.size() + i] = den[i];
  v[kt::SPEC_FORM] = SF_TRANSFER;
  v[kt::METHOD] = METHOD_RK45;
  for (int k : {kt::INITIAL_COORDINATE, kt::INITIAL_VELOCITY, kt::INITIAL_ACCELERATION}) v[k] = 0;
  return v;
}

NonlinearTable InErrorChannel(int type, double p1, double p2 = 0) {
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = type;
  table.Rows[nl::ERROR_CHANNEL].P[0] = p1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = p2;
  return table;
}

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

}  // namespace
}  // namespace engine
