// The loop analysis on loops that trap it, each entered as a user enters it
// (coefficients, links, zeros and poles) and checked against answers found
// here apart from the module: W(jω) evaluated in long double from the
// factored form the test knows, every crossover located by a scan of the
// exact curve fine enough for the narrowest resonance followed by
// bisection, and N = P − Z from the roots of the closed loop's
// characteristic polynomial, expanded in long double from the same factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <unsupported/Eigen/Polynomials>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/transfer_kt.h"
#include "engine/analysis/analysis_texts.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/analysis/nyquist.h"
#include "engine/analysis/zeros.h"
#include "engine/calculation.h"
#include "engine/model/drive_model.h"
#include "engine/report/analysis_files.h"
#include "engine/report/analysis_report.h"
#include "engine/report/report.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/study/element_blocks.h"
#include "tests/engine/shipped_model.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
using Real = long double;
using ComplexReal = std::complex<Real>;
constexpr Real kPi = std::numbers::pi_v<Real>;

// The loop as the test knows it: K·∏(s − z)/∏(s − p).
struct Factored {
  std::vector<Complex> Zeros, Poles;
  double Gain = 1;

  ComplexReal At(ComplexReal s) const {
    ComplexReal v = Gain;
    for (Complex z : Zeros) v *= s - ComplexReal(z.real(), z.imag());
    for (Complex p : Poles) v /= s - ComplexReal(p.real(), p.imag());
    return v;
  }
};

// Increasing powers; ∏(s − r) in long double.
std::vector<ComplexReal> Expand(const std::vector<Complex>& roots) {
  std::vector<ComplexReal> p{1};
  for (Complex r : roots) {
    std::vector<ComplexReal> q(p.size() + 1, 0);
    for (size_t k = 0; k < p.size(); ++k) {
      q[k + 1] += p[k];
      q[k] -= ComplexReal(r.real(), r.imag()) * p[k];
    }
    p = q;
  }
  return p;
}

// The closed loop's roots in the right half-plane: of D + K·N.
int ClosedRhpRoots(const Factored& w) {
  std::vector<ComplexReal> d = Expand(w.Poles), n = Expand(w.Zeros);
  std::vector<Real> c(std::max(d.size(), n.size()), 0);
  for (size_t k = 0; k < d.size(); ++k) c[k] += d[k].real();
  for (size_t k = 0; k < n.size(); ++k) c[k] += w.Gain * n[k].real();
  while (c.back() == 0) c.pop_back();
  Eigen::Matrix<Real, Eigen::Dynamic, 1> v(static_cast<Eigen::Index>(c.size()));
  for (size_t k = 0; k < c.size(); ++k) v[static_cast<Eigen::Index>(k)] = c[k];
  Eigen::PolynomialSolver<Real, Eigen::Dynamic> solver(v);
  int rhp = 0;
  for (Eigen::Index k = 0; k < solver.roots().size(); ++k) rhp += solver.roots()[k].real() > 0;
  return rhp;
}

struct Crossing {
  double Omega;
  double Margin;  // the phase margin in degrees, or the gain margin in dB
};

// Every sign change of g(ω) on a scan logarithmic over twelve decades
// around the roots, refined to a hundredth of ξωn across each lightly damped
// root, each bisected in long double to 1e-16.
std::vector<double> ScanRoots(const Factored& w, const std::function<Real(Real)>& g) {
  std::vector<Real> omega;
  Real lo = 1e300, hi = 0;
  for (const auto* roots : {&w.Zeros, &w.Poles})
    for (Complex r : *roots)
      if (r != 0.0) {
        lo = std::min<Real>(lo, std::abs(r));
        hi = std::max<Real>(hi, std::abs(r));
      }
  if (hi == 0) lo = hi = 1;
  lo = std::min<Real>(lo, 1) * 1e-6L;
  hi = std::max<Real>(hi, 1) * 1e6L;
  const int n = 400000;
  for (int i = 0; i <= n; ++i) omega.push_back(lo * std::pow(hi / lo, Real(i) / n));
  for (const auto* roots : {&w.Zeros, &w.Poles})
    for (Complex r : *roots) {
      Real wn = std::abs(r), xi = std::abs(r.real()) / std::max<Real>(wn, 1e-300L);
      if (wn == 0 || xi > 0.3L) continue;
      for (int k = -4000; k <= 4000; ++k) omega.push_back(wn * (1 + 10 * xi * k / 4000));
    }
  std::sort(omega.begin(), omega.end());
  std::vector<double> out;
  for (size_t i = 0; i + 1 < omega.size(); ++i) {
    Real a = omega[i], b = omega[i + 1];
    if (!(a > 0) || !(b > a)) continue;
    Real fa = g(a), fb = g(b);
    if (!std::isfinite(static_cast<double>(fa)) || !std::isfinite(static_cast<double>(fb)) ||
        (fa < 0) == (fb < 0))
      continue;
    for (int k = 0; k < 200 && b - a > 1e-17L * b; ++k) {
      Real m = (a + b) / 2, fm = g(m);
      if ((fm < 0) == (fa < 0)) {
        a = m;
        fa = fm;
      } else {
        b = m;
      }
    }
    out.push_back(static_cast<double>((a + b) / 2));
  }
  return out;
}

std::vector<Crossing> GainCrossings(const Factored& w) {
  std::vector<Crossing> out;
  auto g = [&](Real x) { return std::log(std::abs(w.At(ComplexReal(0, x)))); };
  for (double x : ScanRoots(w, g)) {
    Real phase = std::arg(w.At(ComplexReal(0, x))) * 180 / kPi;  // (−180°, 180°]
    out.push_back({x, static_cast<double>(phase + 180 - 360 * std::ceil(phase / 360))});
  }
  return out;
}

// Where W(jω) crosses the negative real axis: Im W changes sign with Re W < 0
// (the sign change at a pole on the axis, through infinity, is none).
std::vector<Crossing> PhaseCrossings(const Factored& w) {
  std::vector<Crossing> out;
  auto g = [&](Real x) { return w.At(ComplexReal(0, x)).imag(); };
  for (double x : ScanRoots(w, g)) {
    ComplexReal v = w.At(ComplexReal(0, x));
    if (v.real() < 0 && std::abs(v.imag()) < 1e-6L * std::abs(v))
      out.push_back({x, static_cast<double>(-20 * std::log10(std::abs(v)))});
  }
  return out;
}

TransferKT Blank(int form) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = form;
  return v;
}

// Coefficients highest first, as the transfer-function dialog takes them.
TransferKT Transfer(const std::vector<double>& num, const std::vector<double>& den) {
  TransferKT v = Blank(SF_TRANSFER);
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  for (size_t i = 0; i < num.size(); ++i) v[kt::NUMERATOR + 16 - num.size() + i] = num[i];
  for (size_t i = 0; i < den.size(); ++i) v[kt::DENOMINATOR + 16 - den.size() + i] = den[i];
  return v;
}

TransferKT ZerosPoles(const std::vector<double>& zeros, const std::vector<double>& poles,
                      double k) {
  TransferKT v = Blank(SF_ZEROS_POLES);
  v[kt::ZP_K] = k;
  for (int i = 0; i < 15; ++i) v[kt::ZEROS + i] = v[kt::POLES + i] = NAN;
  for (size_t i = 0; i < zeros.size(); ++i) v[kt::ZEROS + i] = zeros[i];
  for (size_t i = 0; i < poles.size(); ++i) v[kt::POLES + i] = poles[i];
  return v;
}

std::vector<double> Coefficients(const std::vector<Complex>& roots, double k = 1) {
  std::vector<ComplexReal> p = Expand(roots);
  std::vector<double> out;
  for (size_t i = p.size(); i-- > 0;) out.push_back(static_cast<double>(k * p[i].real()));
  return out;
}

// A lightly damped pair ωn, ξ: its two roots.
std::vector<Complex> Pair(double wn, double xi) {
  Complex r(-xi * wn, wn * std::sqrt(1 - xi * xi));
  return {r, std::conj(r)};
}

std::vector<Complex> Join(std::vector<Complex> a, const std::vector<Complex>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct LoopCase {
  const char* Name;
  TransferKT Data;
  Factored Loop;  // the same loop, factored
  bool Stable;    // of the closed loop, known by hand
};

std::vector<LoopCase> Loops() {
  std::vector<LoopCase> cases;
  // 0.5/(s(s+1)) with a flexible mode: poles ξ = 1e-4 at 1 rad/s, zeros
  // ξ = 2e-4 0.05 % away, unit static gain. In the links form:
  // (T1²s² + 2ξ1T1s + 1)/(T14²s² + 2ξ14T14s + 1), T1 = 1/ωz. With the zeros
  // above the poles the pair's phase lead comes after its lag and the loop
  // is unstable (two more gain and phase crossovers, N = −2); below, stable.
  for (double wz : {1.0005, 0.9995}) {
    TransferKT v = Blank(SF_LINKS);
    for (int i = kt::LINKS; i < kt::LINKS + 32; ++i) v[static_cast<size_t>(i)] = 0;
    v[kt::LINKS_K] = 0.5;
    v[kt::LINKS_L] = 1;
    v[kt::LINKS] = 1 / wz;
    v[kt::LINKS + 1] = 2e-4;
    v[159] = 1;  // T14, ξ14
    v[160] = 1e-4;
    v[163] = 1;  // T16
    Factored f{Pair(wz, 2e-4), Join({0.0, -1.0}, Pair(1, 1e-4)), 0.5 / (wz * wz)};
    cases.push_back(
        {wz > 1 ? "flexible mode, zeros above" : "flexible mode, zeros below", v, f, wz < 1});
  }
  cases.push_back({"type 0, W(0) < 0, stable for gains above 5/6",
                   ZerosPoles({-2}, {1, -5}, 3),
                   {{-2.0}, {1.0, -5.0}, 3},
                   true});
  cases.push_back({"open-loop pair 1 ± 2j, stable closed",
                   Transfer({4, 12}, {1, -2, 5}),
                   {{-3.0}, {Complex(1, 2), Complex(1, -2)}, 4},
                   true});
  cases.push_back({"20(s+1)^2/(s^3(s+10)), conditionally stable",
                   ZerosPoles({-1, -1}, {0, 0, 0, -10}, 20),
                   {{-1.0, -1.0}, {0.0, 0.0, 0.0, -10.0}, 20},
                   true});
  cases.push_back({"axis poles from coefficients",
                   Transfer({3}, {1, 1, 2, 2, 0}),
                   {{}, {0.0, -1.0, Complex(0, std::sqrt(2.0)), Complex(0, -std::sqrt(2.0))}, 3},
                   false});
  {
    std::vector<Complex> ten(10, -1.0);
    cases.push_back({"tenfold pole from coefficients", Transfer({0.5}, Coefficients(ten)),
                     Factored{{}, ten, 0.5}, true});
    std::vector<Complex> fifteen(15, -2.0);
    cases.push_back({"fifteenfold pole from coefficients", Transfer({1e4}, Coefficients(fifteen)),
                     Factored{{}, fifteen, 1e4}, true});
  }
  return cases;
}

struct Analysed {
  DriveModel Drive;
  LoopAnalysis Analysis;
};

Analysed Analyse(const TransferKT& v) {
  Analysed a;
  std::string error;
  EXPECT_TRUE(BuildDriveModel(v, nullptr, a.Drive, error)) << error;
  EXPECT_TRUE(AnalyseLoop(v, a.Drive, a.Analysis, error)) << error;
  return a;
}

// Every crossover, the reported margins, N and P against the references.
TEST(AnalysisLoops, CrossoversMarginsAndNyquistOfEveryLoop) {
  for (const LoopCase& c : Loops()) {
    SCOPED_TRACE(c.Name);
    const LoopAnalysis a = Analyse(c.Data).Analysis;
    const Margins& m = a.Margin;
    std::vector<Crossing> gains = GainCrossings(c.Loop), phases = PhaseCrossings(c.Loop);
    ASSERT_EQ(m.Gain.size(), gains.size());
    for (size_t i = 0; i < gains.size(); ++i) {
      // Located to 1e-14 on the module's W; the two evaluations of W differ
      // by rounding over the resonance's sharpness, 1/ξ.
      EXPECT_NEAR(m.Gain[i].Frequency / gains[i].Omega, 1, 1e-10) << i;
      EXPECT_NEAR(m.Gain[i].PhaseMargin, gains[i].Margin, 1e-6) << i;
    }
    // The type-0 loop with W(0) < 0 crosses at ω = 0 besides.
    std::vector<Crossing> expected = phases;
    const ComplexReal start = c.Loop.At(ComplexReal(1e-12L, 0));
    if (a.Type == 0 && start.real() < 0)
      expected.insert(expected.begin(),
                      {0.0, static_cast<double>(-20 * std::log10(-start.real()))});
    ASSERT_EQ(m.Phase.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(m.Phase[i].Frequency, expected[i].Omega, 1e-10 * expected[i].Omega) << i;
      EXPECT_NEAR(m.Phase[i].GainMargin, expected[i].Margin, 1e-6) << i;
    }
    int p = 0;
    for (Complex pole : c.Loop.Poles) p += pole.real() > 0;
    const int z = ClosedRhpRoots(c.Loop);
    EXPECT_EQ(z == 0, c.Stable);
    EXPECT_EQ(a.Verdict == Stability::Stable, c.Stable);
    EXPECT_EQ(a.NyquistCriterion.OpenRhpPoles, p);
    ASSERT_FALSE(a.NyquistCriterion.ThroughCriticalPoint);
    EXPECT_EQ(a.NyquistCriterion.Encirclements, p - z);
    EXPECT_EQ(a.NyquistCriterion.ClosedRhpPoles, z);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The roots of the transfer function's polynomials as a teacher reads them
// off the coefficients: a multiple root is one corner of its multiplicity,
// a root on the imaginary axis lies on it, distinct roots stay distinct.
TEST(AnalysisLoops, RootsFromCoefficientsAreTheRootsTyped) {
  struct Case {
    const char* Name;
    std::vector<Complex> Poles;  // the denominator's roots; the numerator is 0.5
    size_t OnAxis;               // pairs taken onto the axis
  };
  const Case cases[] = {
      {"tenfold real", std::vector<Complex>(10, -1.0), 0},
      {"fifteenfold real", std::vector<Complex>(15, -2.0), 0},
      {"double pair", {Complex(-1, 2), Complex(-1, -2), Complex(-1, 2), Complex(-1, -2)}, 0},
      {"fivefold beside a simple root", {-3.0, -3.0, -3.0, -3.0, -3.0, -0.5}, 0},
      {"close but distinct", {-1.0, -1.001, -20.0}, 0},
      {"simple pair on the axis",
       {0.0, -1.0, Complex(0, std::sqrt(2.0)), Complex(0, -std::sqrt(2.0))},
       1},
      {"double pair on the axis",
       {Complex(0, 1), Complex(0, -1), Complex(0, 1), Complex(0, -1), -4.0},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const LoopAnalysis a = Analyse(Transfer({0.5}, Coefficients(c.Poles))).Analysis;
    ASSERT_EQ(a.Loop.Poles.size(), c.Poles.size());
    // Each typed root is found as often as it was typed, to rounding of the
    // coefficients over the roots' separation (1e-3 in the closest case).
    std::vector<bool> used(c.Poles.size(), false);
    for (Complex p : c.Poles) {
      size_t best = c.Poles.size();
      for (size_t j = 0; j < a.Loop.Poles.size(); ++j)
        if (!used[j] && (best == c.Poles.size() ||
                         std::abs(a.Loop.Poles[j] - p) < std::abs(a.Loop.Poles[best] - p)))
          best = j;
      used[best] = true;
      EXPECT_NEAR(std::abs(a.Loop.Poles[best] - p), 0, 1e-11 * std::max(1.0, std::abs(p))) << p;
      if (p.real() == 0) {
        EXPECT_EQ(a.Loop.Poles[best].real(), 0) << p;
      }
    }
    EXPECT_EQ(a.Notes.OnAxis.size(), c.OnAxis);
    // One corner per distinct magnitude, with the slope change of all its roots.
    std::vector<double> corners;
    for (Complex p : c.Poles)
      if (p != 0.0) corners.push_back(std::abs(p));
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    ASSERT_EQ(a.Lines.Corners.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
      EXPECT_NEAR(a.Lines.Corners[i].Frequency, corners[i], 1e-11 * corners[i]);
      int change = 0;
      for (Complex p : c.Poles) change -= std::abs(std::abs(p) - corners[i]) < 1e-9;
      EXPECT_EQ(a.Lines.Corners[i].SlopeChange, change);
    }
  }
}

// 3/(s(s+1)(s²+2)) from its coefficients: past the undamped pair the phase
// drops by 180° (the contour passes the poles on their right), so FREQ.CSV
// reads −90° − atan ω below √2 and −270° − atan ω above; the report says that
// the pair was taken onto the axis.
TEST(AnalysisLoops, AnAxisPairFromCoefficientsJumpsDown) {
  const LoopAnalysis a = Analyse(Transfer({3}, {1, 1, 2, 2, 0})).Analysis;
  const FrequencyTable& f = a.Frequency;
  for (size_t i = 0; i < f.Omega.size(); ++i) {
    const double w = f.Omega[i];
    if (std::abs(w - std::sqrt(2.0)) < 1e-6) continue;
    const double expected = (w < std::sqrt(2.0) ? -90 : -270) - std::atan(w) * 180 / kPi;
    EXPECT_NEAR(f.PhaseDeg[i], expected, 1e-9) << w;
  }
  EXPECT_NE(FormatAnalysis(a).find("мнимой оси"), std::string::npos);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  size_t a = text.find(from), b = text.find(to, a == std::string::npos ? 0 : a);
  if (a == std::string::npos) return "";
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// The margins' remarks never contradict the closed loop's poles, and say
// what the sign means: a stable loop with a negative gain margin loses its
// stability when its gain is reduced by that margin (checked on the closed
// loop's roots with the gain so scaled), an unstable loop has no margins and
// no delay margin.
TEST(AnalysisLoops, MarginRemarksAgreeWithTheClosedLoop) {
  for (const LoopCase& c : Loops()) {
    SCOPED_TRACE(c.Name);
    const LoopAnalysis a = Analyse(c.Data).Analysis;
    const std::string report = FormatAnalysis(a);
    const std::string margins = Between(report, "Запасы устойчивости:", "АФЧХ и критерий");
    ASSERT_FALSE(margins.empty());
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(AnalysisJson(a));
    if (!c.Stable) {
      EXPECT_NE(margins.find(kAnalysisMarginsOfUnstable), std::string::npos);
      EXPECT_NE(margins.find(kAnalysisDelayOfUnstable), std::string::npos);
      EXPECT_TRUE(json["delay_margin_s"].is_null());
      continue;
    }
    EXPECT_EQ(margins.find("неустойчив"), std::string::npos) << margins;
    EXPECT_EQ(json["delay_margin_s"].is_null(), a.Margin.Gain.empty());
    double down = INFINITY, up = INFINITY;
    for (const PhaseCrossover& p : a.Margin.Phase)
      (p.GainMargin < 0 ? down : up) =
          std::min(p.GainMargin < 0 ? down : up, std::abs(p.GainMargin));
    if (std::isinf(down)) {
      EXPECT_EQ(margins.find(kAnalysisGainReducible), std::string::npos);
    } else {
      EXPECT_NE(margins.find(kAnalysisGainReducible + Num(down)), std::string::npos) << margins;
    }
    // The boundaries the remark names, on the closed loop's roots.
    for (auto [db, sign] : {std::pair{down, -1.0}, std::pair{up, 1.0}}) {
      if (std::isinf(db)) continue;
      for (double side : {-1.0, 1.0}) {
        Factored scaled = c.Loop;
        scaled.Gain *= std::pow(10.0, sign * db / 20) * (1 + side * sign * 1e-6);
        EXPECT_EQ(ClosedRhpRoots(scaled) == 0, side < 0) << db << " " << sign;
      }
    }
  }
}

// 4/s²: the phase lies on −180° at every frequency, the closed loop
// oscillates at 2 rad/s: no gain margin, a phase margin of 0 and the words
// for a structurally unstable loop.
TEST(AnalysisLoops, ADoubleIntegratorIsStructurallyUnstable) {
  const LoopAnalysis a = Analyse(ZerosPoles({}, {0, 0}, 4)).Analysis;
  EXPECT_TRUE(a.Margin.PhaseOnLevel);
  EXPECT_TRUE(a.Margin.Phase.empty());
  ASSERT_EQ(a.Margin.Gain.size(), 1u);
  EXPECT_NEAR(a.Margin.Gain[0].Frequency, 2, 1e-13);
  EXPECT_NEAR(a.Margin.Gain[0].PhaseMargin, 0, 1e-9);
  EXPECT_EQ(a.Verdict, Stability::Marginal);
  const std::string report = FormatAnalysis(a);
  EXPECT_NE(report.find(kAnalysisPhaseOnLevel), std::string::npos);
  EXPECT_NE(report.find(kAnalysisStructurallyUnstable), std::string::npos);
  EXPECT_EQ(report.find(kAnalysisGainMarginInfinite), std::string::npos);
  // A lead link lifts the phase off −180°: 4(s + 1)/(s²(0.1s + 1)) is stable.
  const LoopAnalysis lead = Analyse(ZerosPoles({-1}, {0, 0, -10}, 40)).Analysis;
  EXPECT_FALSE(lead.Margin.PhaseOnLevel);
  EXPECT_EQ(FormatAnalysis(lead).find(kAnalysisStructurallyUnstable), std::string::npos);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Order 15: the poles −1…−15 and three zeros, K(s + 0.5)(s + 2.5)(s + 20)
// with K = 1000, whose characteristic polynomial is exact in doubles. The
// determinants were computed in exact rational arithmetic by
// tests/engine/hurwitz_reference.py; the data fix them to the last bit.
TEST(AnalysisLoops, HurwitzDeterminantsOfOrderFifteenToTheLastDigits) {
  std::vector<double> poles;
  for (int k = 1; k <= 15; ++k) poles.push_back(-k);
  const LoopAnalysis a = Analyse(ZerosPoles({-0.5, -2.5, -20}, poles, 1000)).Analysis;
  const std::vector<double> d = {1,
                                 120,
                                 6580,
                                 218400,
                                 4899622,
                                 78558480,
                                 928095740,
                                 8207628000,
                                 54631129553,
                                 272803210680,
                                 1009672107080,
                                 2706813345600,
                                 5056995704824,
                                 6165817637720,
                                 4339163062850,
                                 1307674393000};
  const std::vector<double> delta = {120,
                                     571200,
                                     63622540800,
                                     1.154092530898944e+17,
                                     2.5587062356651835e+24,
                                     5.4149797717132852e+32,
                                     8.7270023312653354e+41,
                                     8.6264063848707791e+51,
                                     4.2133263559130032e+62,
                                     8.1232150091067242e+73,
                                     4.8475786043360032e+85,
                                     6.7918438933254033e+97,
                                     1.5986736115038774e+110,
                                     4.0417194023019508e+122,
                                     5.2852529660815263e+134};
  ASSERT_EQ(a.Characteristic, d);
  ASSERT_EQ(a.HurwitzCriterion.Determinants.size(), delta.size());
  for (size_t k = 0; k < delta.size(); ++k)
    EXPECT_NEAR(a.HurwitzCriterion.Determinants[k] / delta[k], 1, 4e-16) << k + 1;
  EXPECT_TRUE(a.HurwitzCriterion.Stable);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Random dense loops, and random loops in the matrices form's companion
// shape: the zeros and the gain found from the realisation rebuild W(s) at
// points of the plane, none of them far out (a direct term at rounding
// level is no zero near 1e16), and Nyquist's count on the curve they give equals
// P − Z from the eigenvalues of the open and the closed loop's matrices.
TEST(AnalysisLoops, RandomLoopsRebuiltByTheirZerosAndCountedByNyquist) {
  std::mt19937 random(2147);
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> order(1, 8);
  int counted = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    SCOPED_TRACE(trial);
    const bool companion = trial % 3 == 0;
    const int n = companion ? order(random) + 1 : order(random);
    StateSpace ss;
    ss.A = Eigen::MatrixXd::Zero(n, n);
    if (companion) {
      for (int i = 0; i + 1 < n; ++i) ss.A(i, i + 1) = 1;
      for (int j = 0; j < n; ++j) ss.A(n - 1, j) = normal(random);
    } else {
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) ss.A(i, j) = normal(random);
    }
    ss.B = Eigen::MatrixXd(n, 1);
    ss.C = Eigen::MatrixXd(1, n);
    for (int i = 0; i < n; ++i) {
      ss.B(i, 0) = normal(random);
      ss.C(0, i) = normal(random);
    }
    // A direct term, none, or one at rounding level (as an assembled
    // scheme's sum of cancelling products leaves it).
    const double d = trial % 4 == 1 ? normal(random) : trial % 4 == 2 ? 1e-16 * normal(random) : 0;
    ss.D = Eigen::MatrixXd::Constant(1, 1, d);
    Zpk w;
    double mismatch;
    std::string error;
    ASSERT_TRUE(ChannelZpk(ss, 0, w, mismatch, error)) << error;
    // W(s) at points off the axis, against (sI − A)⁻¹ solved in the test.
    double scale = 1;
    for (Complex p : w.Poles) scale = std::max(scale, std::abs(p));
    for (Complex z : w.Zeros) EXPECT_LT(std::abs(z), 1e6 * scale) << z;
    for (int k = 0; k < 6; ++k) {
      const Complex s = scale * Complex(normal(random), 2 * normal(random));
      Eigen::MatrixXcd m = s * Eigen::MatrixXcd::Identity(n, n) - ss.A.cast<Complex>();
      const Complex exact =
          (ss.C.cast<Complex>() * m.fullPivLu().solve(ss.B.cast<Complex>()))(0, 0) + ss.D(0, 0);
      Complex rebuilt = w.Gain;
      for (Complex z : w.Zeros) rebuilt *= s - z;
      for (Complex p : w.Poles) rebuilt /= s - p;
      EXPECT_LT(std::abs(rebuilt - exact), 1e-7 * std::abs(exact)) << s;
    }
    // N = P − Z, where both are well defined: no eigenvalue near the axis.
    if (std::abs(1 + ss.D(0, 0)) < 1e-3) continue;
    Eigen::MatrixXd closed = ss.A - ss.B * ss.C / (1 + ss.D(0, 0));
    Eigen::EigenSolver<Eigen::MatrixXd> open(ss.A, false), shut(closed, false);
    int p = 0, z = 0;
    bool clear = true;
    for (Complex l : open.eigenvalues()) {
      p += l.real() > 0;
      clear = clear && std::abs(l.real()) > 1e-3 * scale;
    }
    for (Complex l : shut.eigenvalues()) {
      z += l.real() > 0;
      clear = clear && std::abs(l.real()) > 1e-3 * std::max(1.0, std::abs(l));
    }
    if (!clear) continue;
    NyquistFigures nyquist = Nyquist(w, FrequencyCharacteristics(w));
    ASSERT_FALSE(nyquist.ThroughCriticalPoint);
    EXPECT_EQ(nyquist.OpenRhpPoles, p);
    EXPECT_EQ(nyquist.Encirclements, p - z);
    ++counted;
  }
  EXPECT_GT(counted, 1000);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The closed loop as a teacher reads it: a mode that a zero cancels is
// listed apart, as the report of Start lists it; and a pole at the origin of
// a loop that its feedback closes is put down to its cause, W(0) = −1 of a
// static loop, in the analysis and in the report of Start alike.
TEST(AnalysisLoops, TheClosedLoopsLeftOutModesAndItsPoleAtTheOrigin) {
  // 2(s + 1)/((s + 1)(s + 3)): the mode −1 cancels.
  const Analysed cancelled = Analyse(ZerosPoles({-1}, {-1, -3}, 2));
  ASSERT_EQ(cancelled.Analysis.RemovedModes.size(), 1u);
  EXPECT_NEAR(cancelled.Analysis.RemovedModes[0].real(), -1, 1e-12);
  const std::string text = FormatAnalysis(cancelled.Analysis);
  const size_t listed = text.find(kAnalysisRemovedModes);
  ASSERT_NE(listed, std::string::npos);
  EXPECT_NE(text.find("    -1", listed), std::string::npos) << text;
  // −2/(s + 2) closed: s + 2 − 2 = s.
  TransferKT v = ZerosPoles({}, {-2}, -2);
  const Analysed origin = Analyse(v);
  ASSERT_EQ(origin.Analysis.ClosedPoles.size(), 1u);
  EXPECT_EQ(origin.Analysis.ClosedPoles[0], Complex(0, 0));
  EXPECT_NE(FormatAnalysis(origin.Analysis).find(kAnalysisZeroPoleUnitGain), std::string::npos);
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  v[kt::METHOD] = METHOD_LINSIM;
  Calculation calc;
  std::string error;
  ASSERT_TRUE(RunCalculation(v, nullptr, calc, error)) << error;
  const std::string report = FormatReport(calc);
  EXPECT_NE(report.find(kAnalysisZeroPoleUnitGain), std::string::npos) << report;
  EXPECT_EQ(report.find(kReportMarginalZero), std::string::npos);
  // An integrator that no feedback closes keeps its words: the shipped drive
  // with its main feedback off (K11 = 0).
  TransferKT drive = DefaultTransferKT();
  drive[kt::K11] = 0;
  const Model model = ShippedModel();
  Model m = model;
  SetElementBlocks(drive, m);
  DriveModel d;
  LoopAnalysis open;
  ASSERT_TRUE(BuildDriveModel(drive, &m, d, error)) << error;
  ASSERT_TRUE(AnalyseLoop(drive, d, open, error)) << error;
  EXPECT_NE(FormatAnalysis(open).find(kReportMarginalZero), std::string::npos);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A double zero found from a realisation, (s + 2)²/((s + 1)(s + 3)(s + 5))
// in companion form: the staircase's eigenvalues split it by about √ε; it is
// one zero of multiplicity two, as typed.
TEST(AnalysisLoops, AMultipleZeroOfARealisationIsOneZero) {
  StateSpace ss;
  ss.A = Eigen::MatrixXd::Zero(3, 3);
  ss.A(0, 1) = ss.A(1, 2) = 1;
  ss.A.row(2) << -15, -23, -9;
  ss.B = Eigen::MatrixXd::Zero(3, 1);
  ss.B(2, 0) = 1;
  ss.C = Eigen::MatrixXd(1, 3);
  ss.C << 4, 4, 1;
  ss.D = Eigen::MatrixXd::Zero(1, 1);
  // A change of basis hides the companion's structure.
  Eigen::MatrixXd T(3, 3);
  T << 1, 0.3, -0.7, 0.2, 1.1, 0.4, -0.5, 0.6, 0.9;
  const Eigen::MatrixXd Ti = T.inverse();
  ss = {Ti * ss.A * T, Ti * ss.B, ss.C * T, ss.D};
  Zpk w;
  double mismatch;
  std::string error;
  ASSERT_TRUE(ChannelZpk(ss, 0, w, mismatch, error)) << error;
  ASSERT_EQ(w.Zeros.size(), 2u);
  EXPECT_EQ(w.Zeros[0], w.Zeros[1]);
  EXPECT_NEAR(std::abs(w.Zeros[0] + 2.0), 0, 1e-12);
  EXPECT_NEAR(w.Gain, 1, 1e-12);
  EXPECT_EQ(AsymptoticLach(w).Corners.size(), 4u);  // 1, 2 (+40), 3, 5
}

}  // namespace
}  // namespace engine
