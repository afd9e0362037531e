// The analysis where its numbers leave the range of doubles on the way: a
// Hurwitz determinant beyond it is given in decimal form (checked against the
// same loop scaled to unit roots, Δk(D) = Δk(D_σ)·σ^(k(k+1)/2)), a frequency
// response of a gain of 1e200 is computed without an intermediate overflow
// (against its closed form), and a characteristic polynomial that cannot be
// held is refused, naming its coefficient. Nothing the analysis gives out is
// inf or nan.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/hurwitz.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/report/analysis_files.h"
#include "engine/report/analysis_report.h"

namespace engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The zeros-and-poles form: gain K, no zeros, `count` poles at `pole`.
TransferKT EqualPoles(double K, int count, double pole) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = K;
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::ZEROS + i)] = kNaN;
    v[static_cast<size_t>(kt::POLES + i)] = i < count ? pole : kNaN;
  }
  return v;
}

bool Analyse(const TransferKT& v, LoopAnalysis& a, std::string& error) {
  DriveModel drive;
  return BuildDriveModel(v, nullptr, drive, error) && AnalyseLoop(v, drive, a, error);
}

// No number of the files is inf or nan: the text and the table hold none,
// the JSON writes null for what is not a number.
void ExpectNoNonFinite(const LoopAnalysis& a) {
  const std::string text = FormatAnalysis(a) + FreqCsv(a);
  for (const char* word : {"inf", "nan"}) EXPECT_EQ(text.find(word), std::string::npos) << word;
}

TEST(AnalysisRange, DeterminantsBeyondTheRangeAreGivenInDecimalForm) {
  // D(s) = (s + 1000)^15 + 1: stable, its Δ14 and Δ15 past 1e308.
  LoopAnalysis a;
  std::string error;
  ASSERT_TRUE(Analyse(EqualPoles(1, 15, -1000), a, error)) << error;
  const HurwitzFigures& h = a.HurwitzCriterion;
  ASSERT_EQ(h.Determinants.size(), 15u);
  EXPECT_TRUE(h.Stable);
  EXPECT_TRUE(std::isinf(h.Determinants[14]));

  // The same loop in units of 1000: D_σ(z) = D(σz)/σ^15 = (z + 1)^15 + 1e-45.
  std::vector<double> scaled = a.Characteristic;
  for (size_t k = 0; k < scaled.size(); ++k) scaled[k] /= std::pow(1000.0, static_cast<double>(k));
  const HurwitzFigures unit = Hurwitz(scaled);
  ASSERT_EQ(h.Decimal.size(), 15u);
  for (int k = 1; k <= 15; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    ASSERT_GT(unit.Determinants[i], 0);
    // log10 Δk = log10 Δk(D_σ) + 3·k(k+1)/2; the determinants are exact to
    // the last digits of a double, their logarithms to 1e-12.
    const double expected = std::log10(unit.Determinants[i]) + 3.0 * k * (k + 1) / 2;
    const double got = std::log10(h.Decimal[i].Mantissa) + h.Decimal[i].Exponent;
    EXPECT_NEAR(got, expected, 1e-12) << "Δ" << k;
    EXPECT_EQ(h.Signs[i], Sign::Positive);
  }
  EXPECT_NE(FormatAnalysis(a).find("Δ15 = " + DeterminantText(h, 14) + "\n"), std::string::npos);
  const std::string last = DeterminantText(h, 14);
  EXPECT_EQ(last.substr(last.size() - 5), "e+391") << last;
  ExpectNoNonFinite(a);
}

TEST(AnalysisRange, AGainOf1e200IsComputedWithoutOverflow) {
  // W = K (s + 1)/s with K = 1e200 (typical links: K, L = 1, T3 = 1):
  // W(jω) = K (1 − j/ω), |W| = K √(1 + 1/ω²).
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_LINKS;
  for (int i = kt::LINKS; i < kt::LINKS + 32; ++i) v[static_cast<size_t>(i)] = 0;
  v[kt::LINKS_K] = 1e200;
  v[kt::LINKS_L] = 1;
  v[kt::LINKS + 6] = 1;  // T3
  LoopAnalysis a;
  std::string error;
  ASSERT_TRUE(Analyse(v, a, error)) << error;
  const FrequencyTable& f = a.Frequency;
  ASSERT_GT(f.Omega.size(), 1000u);
  EXPECT_GT(f.Omega.back(), 1e200) << "the grid reaches past the asymptote's crossover";
  for (size_t i = 0; i < f.Omega.size(); ++i) {
    const double w = f.Omega[i], magnitude = std::hypot(1.0, 1.0 / w);
    // dB to 1e-9 of 4000, the parts to 1e-12 of |W|: rounding only.
    ASSERT_NEAR(f.MagnitudeDb[i], 4000 + 20 * std::log10(magnitude), 1e-9) << w;
    ASSERT_NEAR(f.Response[i].real() / 1e200, 1, 1e-12 * magnitude) << w;
    ASSERT_NEAR(f.Response[i].imag() / 1e200, -1 / w, 1e-12 * magnitude) << w;
  }
  ExpectNoNonFinite(a);
}

TEST(AnalysisRange, AGainBeyondTheRangeIsGivenFromItsLogarithm) {
  // W = K s²/(s + 1e-100)³, K = 1e10: K_b = W(s)·s⁻² at s → 0 = K/(1e-100)³
  // = 1e310, beyond the range, while |W(jω)| stays within it on the whole
  // grid (|W| ≈ K ω² · 1e300 below the corner).
  TransferKT v = EqualPoles(1e10, 3, -1e-100);
  v[kt::ZEROS] = 0;
  v[kt::ZEROS + 1] = 0;
  LoopAnalysis a;
  std::string error;
  ASSERT_TRUE(Analyse(v, a, error)) << error;
  EXPECT_NEAR(a.Lines.GainDb, 20 * 310, 1e-9);
  const std::string text = FormatAnalysis(a);
  EXPECT_NE(text.find("s → 0: 1e+310\n"), std::string::npos) << text;
  ExpectNoNonFinite(a);
}

TEST(AnalysisRange, APolynomialBeyondTheRangeIsRefusedByName) {
  // (s + 1e21)^15 + 1e10: its last coefficient is 1e315.
  LoopAnalysis a;
  std::string error;
  EXPECT_FALSE(Analyse(EqualPoles(1e10, 15, -1e21), a, error));
  EXPECT_NE(error.find("коэффициент a15 характеристического полинома"), std::string::npos) << error;
  EXPECT_NE(error.find("выходит за пределы чисел двойной точности"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
