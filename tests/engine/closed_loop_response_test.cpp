// The closed loop's characteristics against their closed forms: the
// oscillatory link ωn²/(s² + 2ζωn s + ωn²) (W = ωn²/(s(s + 2ζωn)) closed by
// unity feedback) and the aperiodic one 1/(Ts + 1) (W = 1/(Ts)).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"

namespace engine {
namespace {

// W(s) = k / (a2 s² + a1 s) in the transfer-function form, analysed.
LoopAnalysis Analyse(double k, double a2, double a1) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  v[kt::NUMERATOR + 15] = k;
  v[kt::DENOMINATOR + 13] = a2;
  v[kt::DENOMINATOR + 14] = a1;
  DriveModel drive;
  LoopAnalysis a;
  std::string error;
  EXPECT_TRUE(BuildDriveModel(v, nullptr, drive, error)) << error;
  EXPECT_TRUE(AnalyseLoop(v, drive, a, error)) << error;
  return a;
}

TEST(ClosedLoopResponse, OfTheOscillatoryLinkAgainstItsClosedForms) {
  for (double zeta : {0.2, 0.5, 0.65}) {
    SCOPED_TRACE(zeta);
    const double wn = 10, wd = wn * std::sqrt(1 - zeta * zeta);
    const ClosedLoopResponse r = Analyse(wn * wn, 1, 2 * zeta * wn).Closed;
    ASSERT_TRUE(r.Defined);
    EXPECT_NEAR(r.StaticGain, 1, 1e-12);
    // |Φ(jω)| peaks where d/dω of (ωn² − ω²)² + (2ζωn ω)² vanishes.
    EXPECT_NEAR(r.ResonancePeak, 1 / (2 * zeta * std::sqrt(1 - zeta * zeta)), 1e-9);
    EXPECT_NEAR(r.ResonanceFrequency, wn * std::sqrt(1 - 2 * zeta * zeta), 1e-5 * wn);
    // |Φ|² = 1/2: ω² = ωn²(1 − 2ζ² + √((1 − 2ζ²)² + 1)).
    const double b = 1 - 2 * zeta * zeta;
    EXPECT_NEAR(r.Bandwidth, wn * std::sqrt(b + std::sqrt(b * b + 1)), 1e-9 * wn);
    EXPECT_FALSE(r.DirectTerm);
    // h and w as written out; exact on the grid up to rounding.
    ASSERT_EQ(r.Time.size(), r.Transient.size());
    ASSERT_EQ(r.Time.size(), r.Weight.size());
    EXPECT_GT(r.Time.back() * zeta * wn, 6.9);  // the mode has died out
    for (size_t i = 0; i < r.Time.size(); i += 37) {
      const double t = r.Time[i], decay = std::exp(-zeta * wn * t);
      const double h = 1 - decay * (std::cos(wd * t) + zeta * wn / wd * std::sin(wd * t));
      const double w = wn * wn / wd * decay * std::sin(wd * t);
      EXPECT_NEAR(r.Transient[i], h, 1e-9) << t;
      EXPECT_NEAR(r.Weight[i], w, 1e-8 * wn) << t;
    }
  }
}

// No resonance (M = 1 at ω = 0), bandwidth 1/T, h = 1 − e^(−t/T),
// w = e^(−t/T)/T; a loop past its critical gain has no M at all.
TEST(ClosedLoopResponse, OfTheAperiodicLinkAndOfAnUnstableLoop) {
  const double T = 0.25;
  const ClosedLoopResponse r = Analyse(1, 0, T).Closed;
  EXPECT_EQ(r.ResonancePeak, 1);
  EXPECT_EQ(r.ResonanceFrequency, 0);
  EXPECT_NEAR(r.Bandwidth, 1 / T, 1e-9 / T);
  for (size_t i = 0; i < r.Time.size(); i += 53) {
    const double t = r.Time[i];
    EXPECT_NEAR(r.Transient[i], 1 - std::exp(-t / T), 1e-10) << t;
    EXPECT_NEAR(r.Weight[i], std::exp(-t / T) / T, 1e-9) << t;
  }
  // W = 1/(s(s + 1)(s + 2)) closes stable below K = 6: at K = 10 it grows.
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  v[kt::NUMERATOR + 15] = 10;
  v[kt::DENOMINATOR + 12] = 1;
  v[kt::DENOMINATOR + 13] = 3;
  v[kt::DENOMINATOR + 14] = 2;
  DriveModel drive;
  LoopAnalysis a;
  std::string error;
  ASSERT_TRUE(BuildDriveModel(v, nullptr, drive, error)) << error;
  ASSERT_TRUE(AnalyseLoop(v, drive, a, error)) << error;
  EXPECT_TRUE(std::isnan(a.Closed.ResonancePeak));
  EXPECT_TRUE(std::isnan(a.Closed.Bandwidth));
  EXPECT_GT(std::abs(a.Closed.Transient.back()), 10);
}

}  // namespace
}  // namespace engine
