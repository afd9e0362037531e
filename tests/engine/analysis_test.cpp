// The analysis of the loop against answers found by hand: margins and
// crossovers on loops that trap a careless search (type 2 and 3, a phase
// that only approaches −180°, an unstable loop, several gain crossovers, a
// lightly damped pair, poles in the right half-plane), the Nyquist count,
// Hurwitz's determinants and Routh's table (the ε rule and a zero row),
// Mikhailov's quadrants, the asymptotic ЛАЧХ of a links-form system, and the
// roots found from a realisation; the steady response to a harmonic control.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/asymptotes.h"
#include "engine/analysis/frequency_response.h"
#include "engine/analysis/harmonic.h"
#include "engine/analysis/hurwitz.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/analysis/margins.h"
#include "engine/analysis/mikhailov.h"
#include "engine/analysis/nyquist.h"
#include "engine/analysis/zeros.h"
#include "engine/calculation.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/model/system_builder.h"
#include "engine/report/report.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
constexpr double kDeg = 180 / std::numbers::pi;
const double kInf = std::numeric_limits<double>::infinity();

double AtanDeg(double x) { return std::atan(x) * kDeg; }
double Db(double x) { return 20 * std::log10(x); }

// The lightly damped pair of the case with three gain crossovers:
// W = K / ((s + 1)(s²/ω0² + 2ζ s/ω0 + 1)), K = 5, ω0 = 50, ζ = 0.01: |W|
// falls through 1 near ω = 5 and rises above it again at the resonance.
constexpr double kK = 5, kW0 = 50, kZeta = 0.01;
Complex ResonantLoop(Complex s) {
  return kK / ((s + 1.0) * (s * s / (kW0 * kW0) + 2 * kZeta * s / kW0 + 1.0));
}

// The real roots of x³ + b x² + c x + d with three of them, by the
// trigonometric formula.
std::vector<double> CubicRoots(double b, double c, double d) {
  double p = c - b * b / 3, q = 2 * b * b * b / 27 - b * c / 3 + d;
  double r = 2 * std::sqrt(-p / 3);
  double phi = std::acos(3 * q / (p * r));
  std::vector<double> x;
  for (int k = 0; k < 3; ++k)
    x.push_back(r * std::cos((phi - 2 * std::numbers::pi * k) / 3) - b / 3);
  std::sort(x.begin(), x.end());
  return x;
}

struct MarginCase {
  const char* Name;
  Zpk W;
  std::function<Complex(Complex)> Exact;  // W(s) written out
  bool ClosedStable;
  std::vector<double> GainCrossovers;  // rad/s; NaN: no closed form (checked on Exact)
  std::vector<double> PhaseMargins;    // degrees, at each
  std::vector<double> PhaseCrossovers;
  std::vector<double> GainMargins;  // dB
  double StartPhase;                // degrees at ω → 0+
  int Encirclements;                // counter-clockwise
  int OpenRhp;
};

std::vector<MarginCase> MarginCases() {
  std::vector<MarginCase> cases;
  // K/(s(s+1)²): φ = −90° − 2 atan ω crosses −180° at ω = 1 where |W| = K/2;
  // |W| = 1 where ω(1 + ω²) = K, so K = ω(1 + ω²) puts ωср where wanted.
  cases.push_back({"type 1, stable",
                   {{}, {0.0, -1.0, -1.0}, 0.625},
                   [](Complex s) { return 0.625 / (s * (s + 1.0) * (s + 1.0)); },
                   true,
                   {0.5},
                   {90 - 2 * AtanDeg(0.5)},
                   {1},
                   {Db(2 / 0.625)},
                   -90,
                   0,
                   0});
  cases.push_back({"type 1, unstable: both margins negative",
                   {{}, {0.0, -1.0, -1.0}, 10},
                   [](Complex s) { return 10.0 / (s * (s + 1.0) * (s + 1.0)); },
                   false,
                   {2},
                   {90 - 2 * AtanDeg(2)},
                   {1},
                   {Db(2.0 / 10)},
                   -90,
                   -2,
                   0});
  // 1.5(s+1)/s²: φ = −180° + atan ω never reaches −180° again; |W| = 1 at √3.
  cases.push_back({"type 2: starts at -180, no phase crossover",
                   {{-1.0}, {0.0, 0.0}, 1.5},
                   [](Complex s) { return 1.5 * (s + 1.0) / (s * s); },
                   true,
                   {std::sqrt(3.0)},
                   {60},
                   {},
                   {},
                   -180,
                   0,
                   0});
  // 1.6(s+1)²/s³: φ = −270° + 2 atan ω crosses −180° at ω = 1, |W(j1)| = 3.2;
  // |W(j2)| = 1.6·5/8 = 1. Stable for K > 0.5 with a negative gain margin.
  cases.push_back({"type 3: starts at -270, conditionally stable",
                   {{-1.0, -1.0}, {0.0, 0.0, 0.0}, 1.6},
                   [](Complex s) { return 1.6 * (s + 1.0) * (s + 1.0) / (s * s * s); },
                   true,
                   {2},
                   {-90 + 2 * AtanDeg(2)},
                   {1},
                   {-Db(3.2)},
                   -270,
                   0,
                   0});
  // 1/(s(s+1)): φ = −90° − atan ω only approaches −180°; ω⁴ + ω² = 1.
  const double wc = std::sqrt((std::sqrt(5.0) - 1) / 2);
  cases.push_back({"phase only approaches -180",
                   {{}, {0.0, -1.0}, 1},
                   [](Complex s) { return 1.0 / (s * (s + 1.0)); },
                   true,
                   {wc},
                   {90 - AtanDeg(wc)},
                   {},
                   {},
                   -90,
                   0,
                   0});
  // 0.1·ω0²/(s(s² + 2ζω0 s + ω0²)), ω0 = 10, ζ = 0.01: the phase turns by
  // 180° within 2 % of ω0 and crosses −180° at ω0 exactly, where
  // |W| = 0.1/(2ζω0) = 0.5.
  {
    const double w0 = 10, z = 0.01;
    Complex p(-z * w0, w0 * std::sqrt(1 - z * z));
    cases.push_back(
        {"lightly damped pair",
         {{}, {0.0, p, std::conj(p)}, 0.1 * w0 * w0},
         [=](Complex s) { return 0.1 * w0 * w0 / (s * (s * s + 2 * z * w0 * s + w0 * w0)); },
         true,
         {NAN},
         {NAN},
         {w0},
         {Db(2.0)},
         -90,
         0,
         0});
  }
  // 2(s+1)/(s(s−1)): φ = −270° + 2 atan ω; crosses −180° at ω = 1 where
  // |W| = 2; |W| = 2/ω.
  cases.push_back({"pole in the right half-plane",
                   {{-1.0}, {0.0, 1.0}, 2},
                   [](Complex s) { return 2.0 * (s + 1.0) / (s * (s - 1.0)); },
                   true,
                   {2},
                   {-90 + 2 * AtanDeg(2)},
                   {1},
                   {-Db(2)},
                   -270,
                   1,
                   1});
  // 2/(s − 1): W(0) = −2 lies on the negative real axis: a phase crossover
  // at ω = 0; |W| = 1 at √3 with φ = −180° + 60°.
  cases.push_back({"right half-plane pole, crossover at zero frequency",
                   {{}, {1.0}, 2},
                   [](Complex s) { return 2.0 / (s - 1.0); },
                   true,
                   {std::sqrt(3.0)},
                   {60},
                   {0},
                   {-Db(2)},
                   -180,
                   1,
                   1});
  // Three gain crossovers around a resonance: |W|² = 1 is a cubic in x = ω²,
  // (1 + x)((1 − a x)² + e x) = K², a = 1/ω0², e = 4ζ²/ω0²; the phase crosses −180° where
  // tan of the pair's phase is −ω, at ω0·√(1 + 2ζ/ω0). The closed loop,
  // 2500·D = s³ + 2s² + 2501s + 15000, has 2·2501 < 15000: two roots on the
  // right.
  {
    Zpk w;
    Complex p(-kZeta * kW0, kW0 * std::sqrt(1 - kZeta * kZeta));
    w.Poles = {-1.0, p, std::conj(p)};
    w.Gain = kK * kW0 * kW0;
    const double a = 1 / (kW0 * kW0), e = 4 * kZeta * kZeta / (kW0 * kW0);
    // (1 + x)(a²x² + (e − 2a)x + 1) − K² = 0, divided by a².
    double c2 = (a * a + e - 2 * a) / (a * a), c1 = (e - 2 * a + 1) / (a * a),
           c0 = (1 - kK * kK) / (a * a);
    std::vector<double> x = CubicRoots(c2, c1, c0);
    MarginCase c{"three gain crossovers",
                 w,
                 [](Complex s) { return ResonantLoop(s); },
                 false,
                 {},
                 {},
                 {},
                 {},
                 0,
                 -2,
                 0};
    for (double xi : x) {
      double om = std::sqrt(xi);
      c.GainCrossovers.push_back(om);
      double phase =
          std::arg(ResonantLoop(Complex(0, om))) * kDeg;  // in (−180°, 180°]: the margin itself
      c.PhaseMargins.push_back(180 + phase - 360 * std::ceil(phase / 360));
    }
    double wpc = kW0 * std::sqrt(1 + 2 * kZeta / kW0);
    c.PhaseCrossovers = {wpc};
    c.GainMargins = {-Db(std::abs(ResonantLoop(Complex(0, wpc))))};
    cases.push_back(c);
  }
  return cases;
}

// The crossovers are located on the exact W(jω), far below any grid step:
// the frequencies to 1e-9 relative, the margins to 1e-9.
TEST(Margins, EveryCrossoverOfTheTrapTable) {
  for (const MarginCase& c : MarginCases()) {
    SCOPED_TRACE(c.Name);
    FrequencyTable table = FrequencyCharacteristics(c.W);
    const std::vector<double>& grid = table.Omega;
    Margins m = StabilityMargins(c.W, table, c.ClosedStable);
    ASSERT_EQ(m.Gain.size(), c.GainCrossovers.size());
    for (size_t i = 0; i < m.Gain.size(); ++i) {
      const double w = m.Gain[i].Frequency;
      // |W| = 1 to rounding: the frequency is exact to that share over the
      // slope of ln|W|, which is of order one here.
      Complex exact = c.Exact(Complex(0, w));
      EXPECT_NEAR(std::abs(exact), 1, 1e-12);
      double phase = std::arg(exact) * kDeg;
      EXPECT_NEAR(m.Gain[i].PhaseMargin, 180 + phase - 360 * std::ceil(phase / 360), 1e-9);
      if (std::isnan(c.GainCrossovers[i])) continue;
      EXPECT_NEAR(w / c.GainCrossovers[i], 1, 1e-9);
      EXPECT_NEAR(m.Gain[i].PhaseMargin, c.PhaseMargins[i], 1e-9);
    }
    ASSERT_EQ(m.Phase.size(), c.PhaseCrossovers.size());
    for (size_t i = 0; i < m.Phase.size(); ++i) {
      EXPECT_NEAR(m.Phase[i].Frequency, c.PhaseCrossovers[i], 1e-9 * c.PhaseCrossovers[i]);
      EXPECT_NEAR(m.Phase[i].GainMargin, c.GainMargins[i], 1e-9);
    }
    // The smallest of each is reported; none is infinite.
    if (c.PhaseCrossovers.empty()) {
      EXPECT_EQ(m.GainMargin, kInf);
      EXPECT_TRUE(std::isnan(m.PhaseCrossoverFrequency));
    } else {
      double smallest = c.GainMargins[0];
      for (double g : c.GainMargins)
        if (std::abs(g) < std::abs(smallest)) smallest = g;
      EXPECT_NEAR(m.GainMargin, smallest, 1e-9);
    }
    if (!c.GainCrossovers.empty() && !std::isnan(c.PhaseMargins[0])) {
      double smallest = c.PhaseMargins[0];
      for (double p : c.PhaseMargins)
        if (std::abs(p) < std::abs(smallest)) smallest = p;
      EXPECT_NEAR(m.PhaseMargin, smallest, 1e-9);
    }
    EXPECT_NEAR(LowFrequencyPhaseDeg(c.W), c.StartPhase, 1e-12);
    EXPECT_NEAR(PhaseDeg(c.W, grid.front()), c.StartPhase, 1.5);
    NyquistFigures n = Nyquist(c.W, table);
    EXPECT_EQ(n.Encirclements, c.Encirclements);
    EXPECT_EQ(n.OpenRhpPoles, c.OpenRhp);
    EXPECT_EQ(n.Stable(), c.ClosedStable);
  }
}

// Loops whose curve rests on a level instead of crossing it: 1/(s² + 1)
// has the phase 0° up to ω = 1 and −180° past it (the undamped pair's jump),
// and (s − 1)/(s + 1) has |W| = 1 at every frequency. Neither the jump, nor
// the stretch along −180°, nor the all-pass's rounding noise about 0 dB is a
// crossover; both pass through (−1, j0).
TEST(Margins, ALevelTouchedOrJumpedOverIsNoCrossover) {
  Zpk undamped{{}, {Complex(0, 1), Complex(0, -1)}, 1};
  FrequencyTable t = FrequencyCharacteristics(undamped);
  Margins m = StabilityMargins(undamped, t, false);
  EXPECT_TRUE(m.Phase.empty());
  ASSERT_EQ(m.Gain.size(), 1u);
  EXPECT_NEAR(m.Gain[0].Frequency, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(m.Gain[0].PhaseMargin, 0, 1e-9);

  Zpk allPass{{1.0}, {-1.0}, 1};
  t = FrequencyCharacteristics(allPass);
  m = StabilityMargins(allPass, t, false);
  EXPECT_TRUE(m.Gain.empty());
  ASSERT_EQ(m.Phase.size(), 1u);  // W(0) = −1
  EXPECT_EQ(m.Phase[0].Frequency, 0);
  EXPECT_NEAR(m.Phase[0].GainMargin, 0, 1e-12);
}

TEST(Margins, DelayMarginIsTheLeastDestabilisingDelay) {
  // 0.625/(s(s+1)²): Δφ = 36.87° at 0.5 rad/s.
  Zpk w{{}, {0.0, -1.0, -1.0}, 0.625};
  Margins m = StabilityMargins(w, FrequencyCharacteristics(w), true);
  const double pm = (90 - 2 * AtanDeg(0.5)) / kDeg;
  EXPECT_NEAR(m.DelayMargin, pm / 0.5, 1e-9);
  // Unstable: no delay margin; the crossover keeps its Δφ/ωср, negative.
  Zpk u{{}, {0.0, -1.0, -1.0}, 10};
  m = StabilityMargins(u, FrequencyCharacteristics(u), false);
  EXPECT_TRUE(std::isnan(m.DelayMargin));
  ASSERT_EQ(m.Gain.size(), 1u);
  EXPECT_NEAR(m.Gain[0].Delay, (90 - 2 * AtanDeg(2)) / kDeg / 2, 1e-9);
  // |W| < 1 everywhere: no gain crossover, no phase or delay margin.
  Zpk small{{}, {-1.0, -2.0}, 0.5};
  m = StabilityMargins(small, FrequencyCharacteristics(small), true);
  EXPECT_TRUE(m.Gain.empty());
  EXPECT_EQ(m.PhaseMargin, kInf);
  EXPECT_EQ(m.DelayMargin, kInf);
}

TEST(FrequencyResponse, MatchesTheTransferFunctionAndStaysUnwrapped) {
  // W = 3(s − 2)/(s²(s² + 0.2 s + 4)(s + 5)): a zero in the right half-plane,
  // a pair and a double integrator; the phase of the product, unwrapped, is
  // continuous and agrees with arg W(jω) modulo 360°.
  Complex p(-0.1, std::sqrt(4 - 0.01));
  Zpk w{{2.0}, {0.0, 0.0, p, std::conj(p), -5.0}, 3};
  FrequencyTable table = FrequencyCharacteristics(w);
  const std::vector<double>& grid = table.Omega;
  EXPECT_GE(grid.size(), 1000u);
  // Two decades below the low-frequency asymptote's crossover √|K_b|,
  // K_b = 3·2/(4·5), which lies below every corner.
  EXPECT_NEAR(grid.front(), std::sqrt(0.3) / 100, 1e-12);
  double last = table.PhaseDeg.front();
  for (size_t i = 0; i < grid.size(); ++i) {
    Complex s(0, grid[i]);
    Complex exact = 3.0 * (s - 2.0) / (s * s * (s * s + 0.2 * s + 4.0) * (s + 5.0));
    EXPECT_NEAR(table.MagnitudeDb[i], Db(std::abs(exact)), 1e-9);
    EXPECT_NEAR(std::abs(table.Response[i] - exact), 0, 1e-12 * std::abs(exact));
    double phase = table.PhaseDeg[i];
    double diff = phase - std::arg(exact) * kDeg;
    EXPECT_NEAR(diff - 360 * std::round(diff / 360), 0, 1e-9);
    EXPECT_LT(std::abs(phase - last), 3.01) << grid[i];
    last = phase;
  }
  // K_b = 3·(−2)/(4·5) < 0 counts −180° and the double integrator −180°; the
  // zero on the right, the pair and the pole each lag further by 90°, 180°, 90°.
  EXPECT_NEAR(table.PhaseDeg.front(), -360, 1);
  EXPECT_NEAR(table.PhaseDeg.back(), -720, 1);
}

TEST(Asymptotes, SlopesAndCornersOfALinksSystem) {
  // W = 10 (0.5 s + 1) / (s (2 s + 1)(0.01 s + 1)(0.01 s² + 0.04 s + 1)):
  // corners 0.5 (−20), 2 (+20), 10 (pair, −40), 100 (−20).
  TransferKT v = DefaultTransferKT();
  for (int i = kt::LINKS; i < kt::LINKS + 32; ++i) v[static_cast<size_t>(i)] = 0;
  v[kt::LINKS_K] = 10;
  v[kt::LINKS_L] = 1;
  v[kt::LINKS_L + 1] = 0.5;  // forcing link T3
  v[159] = 0.1;              // oscillatory link T14, ξ14
  v[160] = 0.2;
  v[163] = 2;  // aperiodic links T16, T17
  v[164] = 0.01;
  Zpk w;
  std::string error;
  ASSERT_TRUE(OpenLoopZpk(v, SF_LINKS, w, error)) << error;
  Asymptote a = AsymptoticLach(w);
  EXPECT_NEAR(a.GainDb, 20, 1e-12);
  EXPECT_EQ(a.LowSlope, -1);
  const double corners[] = {0.5, 2, 10, 100};
  const int changes[] = {-1, +1, -2, -1}, after[] = {-2, -1, -3, -4};
  ASSERT_EQ(a.Corners.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(a.Corners[i].Frequency, corners[i], 1e-12 * corners[i]);
    EXPECT_EQ(a.Corners[i].SlopeChange, changes[i]);
    EXPECT_EQ(a.Corners[i].SlopeAfter, after[i]);
  }
  // The broken line by hand: 20 − 20 lg ω, then −40 from 0.5, −20 from 2 …
  struct Point {
    double W, Db;
  } points[] = {{0.1, 40},
                {1, 20 - 20 * std::log10(1 / 0.5)},
                {5, 20 - 20 * std::log10(5) - 20 * std::log10(5 / 0.5) + 20 * std::log10(5 / 2.0)},
                {1000, 20 - 60 - 20 * 3.30103 + 20 * 2.69897 - 40 * 2 - 20 * 1}};
  for (const Point& p : points) EXPECT_NEAR(a.At(p.W), p.Db, 1e-4) << p.W;
  // Far from every corner the exact ЛАЧХ meets its asymptote.
  EXPECT_NEAR(MagnitudeDb(w, 0.001), a.At(0.001), 0.01);
  EXPECT_NEAR(MagnitudeDb(w, 1e5), a.At(1e5), 0.01);
}

struct PolynomialCase {
  const char* Name;
  std::vector<double> D;
  std::vector<double> Determinants;
  std::vector<int> FirstColumnSigns;  // the limit's signs, ε counted positive
  int RhpRoots;
  int AxisRoots;
  int Quadrants;
  bool Stable;
};

TEST(Criteria, HurwitzRouthAndMikhailovOnKnownPolynomials) {
  const PolynomialCase cases[] = {
      // (s+1)(s+2)(s+3)(s+4): Δ2 = 10·35 − 50, Δ3 = a1a2a3 − a0a3² − a1²a4.
      {"stable", {1, 10, 35, 50, 24}, {10, 300, 12600, 302400}, {1, 1, 1, 1, 1}, 0, 0, 4, true},
      // Δ2 = 2·1 − 10 < 0: two roots on the right; Routh 1, 2, −4, 10.
      {"two sign changes", {1, 2, 1, 10}, {2, -8, -80}, {1, 1, -1, 1}, 2, 0, -1, false},
      // A zero heads the s² row: ε, then 2 − 3/ε < 0.
      {"epsilon rule", {1, 1, 2, 2, 3}, {1, 0, -3, -9}, {1, 1, 1, -1, 1}, 2, 0, 0, false},
      {"epsilon rule, fifth degree", {1, 2, 2, 4, 11, 10}, {}, {1, 1, 1, -1, 1, 1}, 2, 0, 1, false},
      // (s + 1)(s² + 1): the s¹ row is zero; the auxiliary s² + 1 gives 2s.
      {"roots on the axis", {1, 1, 1, 1}, {1, 0, 0}, {1, 1, 1, 1}, 0, 2, 1, false},
      // (s² − 1)(s + 2): symmetric real roots, one of them on the right.
      {"symmetric real roots", {1, 2, -1, -2}, {}, {1, 1, 1, -1}, 1, 0, 1, false},
  };
  for (const PolynomialCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HurwitzFigures h = Hurwitz(c.D);
    if (!c.Determinants.empty()) {
      ASSERT_EQ(h.Determinants.size(), c.Determinants.size());
      for (size_t i = 0; i < c.Determinants.size(); ++i)
        EXPECT_NEAR(h.Determinants[i], c.Determinants[i], 1e-9 * (1 + std::abs(c.Determinants[i])));
    }
    EXPECT_EQ(h.Stable, c.Stable);
    RouthFigures r = Routh(c.D);
    ASSERT_EQ(r.FirstColumn.size(), c.FirstColumnSigns.size());
    for (size_t i = 0; i < r.FirstColumn.size(); ++i)
      EXPECT_EQ(r.FirstColumn[i] > 0 ? 1 : -1, c.FirstColumnSigns[i]) << i;
    EXPECT_EQ(r.SignChanges, c.RhpRoots);
    EXPECT_EQ(r.ImaginaryAxisRoots, c.AxisRoots);
    EXPECT_EQ(r.Stable, c.Stable);
    MikhailovFigures m = Mikhailov(c.D);
    EXPECT_EQ(m.ThroughOrigin, c.AxisRoots > 0);
    if (c.AxisRoots == 0) {
      EXPECT_EQ(m.Quadrants, c.Quadrants);
    }
    EXPECT_EQ(m.Stable, c.Stable);
  }
  // The ε row is marked; a root at the origin is one on the axis.
  EXPECT_TRUE(Routh({1, 1, 2, 2, 3}).Rows[2].Epsilon);
  EXPECT_TRUE(Routh({1, 1, 1, 1}).Rows[2].Auxiliary);
  RouthFigures origin = Routh({1, 2, 1, 0});
  EXPECT_EQ(origin.ImaginaryAxisRoots, 1);
  EXPECT_FALSE(origin.Stable);
  EXPECT_TRUE(Mikhailov({1, 2, 1, 0}).ThroughOrigin);
  // A negative a0 is turned over: the same roots.
  EXPECT_TRUE(Hurwitz({-1, -10, -35, -50, -24}).Stable);
  EXPECT_TRUE(Hurwitz({-1, -10, -35, -50, -24}).SignsTurned);
}

TEST(Criteria, MikhailovOfOrderFifteen) {
  // ∏(s + k), k = 1…15: all fifteen quadrants; with the last root moved to
  // +15 the curve turns through two fewer.
  std::vector<Complex> roots;
  for (int k = 1; k <= 15; ++k) roots.push_back(-static_cast<double>(k));
  MikhailovFigures m = Mikhailov(PolynomialFromRoots(roots));
  EXPECT_EQ(m.Quadrants, 15);
  EXPECT_TRUE(m.Stable);
  roots.back() = 15;
  bool turned;
  m = Mikhailov(NormalisedPolynomial(PolynomialFromRoots(roots), turned));
  EXPECT_EQ(m.Quadrants, 13);
  EXPECT_FALSE(m.Stable);
}

// The roots of a channel found from a realisation: a transfer function
// realised as a cascade, and the same in companion form.
TEST(Zeros, OfARealisationAreTheTransferFunctionsRoots) {
  struct Case {
    Zpk W;
  } cases[] = {
      {{{-2.0}, {0.0, -1.0, -3.0}, 5}},
      {{{1.0, Complex(-1, 2), Complex(-1, -2)}, {-0.5, -4.0, Complex(-2, 3), Complex(-2, -3)}, -2}},
      {{{-3.0, -0.5}, {-1.0, -2.0}, 4}},  // as many zeros as poles
      {{{}, {0.0, 0.0, -10.0}, 7}},
  };
  for (const Case& c : cases) {
    StateSpace ss;
    std::string error;
    ASSERT_TRUE(ZpkToStateSpace(c.W, ss, error)) << error;
    // A change of basis hides the cascade's structure.
    const int n = ss.Order();
    Eigen::MatrixXd T = Eigen::MatrixXd::Identity(n, n) + 0.3 * Eigen::MatrixXd::Ones(n, n);
    for (int i = 0; i < n; ++i) T(i, (i + 1) % n) += 0.7;
    Eigen::MatrixXd Ti = T.inverse();
    StateSpace t{Ti * ss.A * T, Ti * ss.B, ss.C * T, ss.D};
    Zpk found;
    double mismatch;
    ASSERT_TRUE(ChannelZpk(t, 0, found, mismatch, error)) << error;
    EXPECT_LT(mismatch, 1e-9);
    EXPECT_NEAR(found.Gain, c.W.Gain, 1e-9 * std::abs(c.W.Gain));
    ASSERT_EQ(found.Zeros.size(), c.W.Zeros.size());
    ASSERT_EQ(found.Poles.size(), c.W.Poles.size());
    for (Complex z : c.W.Zeros) {
      double nearest = kInf;
      for (Complex f : found.Zeros) nearest = std::min(nearest, std::abs(f - z));
      EXPECT_LT(nearest, 1e-7) << z;
    }
    for (Complex p : c.W.Poles) {
      double nearest = kInf;
      for (Complex f : found.Poles) nearest = std::min(nearest, std::abs(f - p));
      EXPECT_LT(nearest, 1e-7) << p;
    }
  }
}

// The steady response to a harmonic control, by the closed loop's frequency
// response and read off the run, against T(jω) written out: the lag of
// 1/(s + 1)³ at ω = 2 is 3·atan 2 > 180°, kept on its branch.
TEST(Harmonic, SteadyResponseByTheFrequencyResponseAndByTheRun) {
  struct Case {
    const char* Name;
    std::vector<double> Num, Den;  // W, highest first; T = W/(1 + W)
    double Hertz;
    double Ratio, Lag;  // |T(jω)|, −arg T(jω) in degrees
  };
  const double pi = std::numbers::pi;
  // W = 10/(s² + s): T = 10/(s² + s + 10), at ω = π.
  Complex t1 = 10.0 / (Complex(10 - pi * pi, pi));
  // W = 1/(s³ + 3s² + 3s): T = 1/(s + 1)³, at ω = 2.
  const Case cases[] = {
      {"second order", {10}, {1, 1, 0}, 0.5, std::abs(t1), -std::arg(t1) * kDeg},
      {"third order, lag past 180", {1}, {1, 3, 3, 0}, 1 / pi, std::pow(5.0, -1.5), 3 * AtanDeg(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TransferKT v = DefaultTransferKT();
    v[kt::SPEC_FORM] = SF_TRANSFER;
    for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
    for (size_t i = 0; i < c.Num.size(); ++i) v[kt::NUMERATOR + 16 - c.Num.size() + i] = c.Num[i];
    for (size_t i = 0; i < c.Den.size(); ++i) v[kt::DENOMINATOR + 16 - c.Den.size() + i] = c.Den[i];
    v[kt::SIGNAL_TYPE] = SIG_HARMONIC;
    v[kt::HARMONIC_AMPLITUDE] = 2;
    v[kt::HARMONIC_FREQUENCY] = c.Hertz;
    v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
    v[kt::METHOD] = METHOD_LINSIM;
    v[kt::START_TIME] = 0;
    v[kt::END_TIME] = 40;
    v[kt::TIME_STEP] = 0.002;
    Calculation calc;
    std::string error;
    ASSERT_TRUE(RunCalculation(v, nullptr, calc, error)) << error;
    const HarmonicFigures& h = calc.Figures.Harmonic;
    ASSERT_TRUE(h.Defined);
    EXPECT_NEAR(h.Frequency, 2 * pi * c.Hertz, 1e-12);
    EXPECT_NEAR(h.AmplitudeRatio, c.Ratio, 1e-12);
    EXPECT_NEAR(h.PhaseLag, c.Lag, 1e-9);
    // After 40 s the transient (e^(−t/2), t² e^(−t)) is below 1e-8; the run
    // follows the sine by its linear interpolation, (ωh)²/12 off.
    ASSERT_TRUE(h.Read);
    EXPECT_NEAR(h.ReadRatio, c.Ratio, 1e-4 * c.Ratio);
    EXPECT_NEAR(h.ReadLag, c.Lag, 0.05);
    EXPECT_NE(FormatReport(calc).find("Гармоническое управление"), std::string::npos);
  }
  // Shorter than a period: nothing to read.
  StateSpace one{Eigen::MatrixXd::Constant(1, 1, -1), Eigen::MatrixXd::Ones(1, 2),
                 Eigen::MatrixXd::Ones(1, 1), Eigen::MatrixXd::Zero(1, 2)};
  std::vector<double> t{0, 0.1, 0.2}, u{0, 0, 0};
  HarmonicFigures h = HarmonicResponse(one, 1, t, u, u);
  EXPECT_TRUE(h.Defined);
  EXPECT_FALSE(h.Read);
  EXPECT_NEAR(h.AmplitudeRatio, 1 / std::hypot(1, 2 * std::numbers::pi), 1e-12);
}

}  // namespace
}  // namespace engine
