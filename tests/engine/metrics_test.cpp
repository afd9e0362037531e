// Figures of known responses: a first-order step response (rise T ln 9,
// settling into a 5 % band T ln 20, no overshoot) and a second-order one
// (overshoot e^(−πζ/√(1−ζ²)), peak at π/ω_d); the static error against its
// allowed value in percent and in absolute units; the stability verdict.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/transfer_kt.h"
#include "engine/analysis/metrics.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/report/report.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

bool CodeIsScheme(const TransferKT& v) { return static_cast<int>(v[kt::SPEC_FORM]) == SF_SCHEME; }

TEST(StepFigures, FirstOrderResponse) {
  const double T = 0.5, h = 1e-4;
  std::vector<double> t, y;
  for (int k = 0; k <= 50000; ++k) {
    t.push_back(k * h);
    y.push_back(2 * (1 - std::exp(-t.back() / T)));
  }
  StepFigures f = StepResponseFigures(t, y, 0, 2, 0.05 * 2, 0);
  // Linear interpolation between samples errs by far less than h.
  EXPECT_NEAR(f.Rise, T * std::log(9.0), h);
  EXPECT_NEAR(f.Settling, T * std::log(20.0), h);
  EXPECT_EQ(f.Overshoot, 0);
  // A monotone response has no peak: no time of it, nothing to mark.
  EXPECT_TRUE(std::isnan(f.PeakTime));
  EXPECT_TRUE(std::isnan(f.PeakAt));
}

// A monotone response that the arithmetic leaves a few units of the last
// place above its final value has no overshoot and no peak: an excess at
// rounding level is no figure (the synthesis showed «6.9e-13 %»).
TEST(StepFigures, AnExcessAtRoundingLevelIsNoOvershoot) {
  const double T = 0.5, h = 1e-2;
  std::vector<double> t, y;
  for (int k = 0; k <= 4000; ++k) {
    t.push_back(k * h);
    y.push_back(2 * (1 - std::exp(-t.back() / T)));
  }
  for (int k = 0; k < 3; ++k) y.back() = std::nextafter(y.back(), 3.0);
  const StepFigures f = StepResponseFigures(t, y, 0, 2, 0.05 * 2, 0);
  EXPECT_EQ(f.Overshoot, 0);
  EXPECT_TRUE(std::isnan(f.PeakTime));
}

TEST(StepFigures, SecondOrderResponseFromALaterStart) {
  const double zeta = 0.4, w = 5, wd = w * std::sqrt(1 - zeta * zeta), h = 1e-4, t0 = 1;
  std::vector<double> t, y;
  for (int k = 0; k <= 80000; ++k) {
    double s = k * h;
    t.push_back(t0 + s);
    y.push_back(1 - std::exp(-zeta * w * s) *
                        (std::cos(wd * s) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * s)));
  }
  StepFigures f = StepResponseFigures(t, y, 0, 1, 0.02, t0);
  EXPECT_NEAR(f.Overshoot, 100 * std::exp(-kPi * zeta / std::sqrt(1 - zeta * zeta)), 1e-4);
  EXPECT_NEAR(f.PeakTime, kPi / wd, h);
  // The response last leaves the 2 % band at a crossing y = 1 ± 0.02.
  double ys = 1 - std::exp(-zeta * w * f.Settling) *
                      (std::cos(wd * f.Settling) +
                       zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * f.Settling));
  EXPECT_NEAR(std::abs(ys - 1), 0.02, 1e-5);
  for (size_t k = 0; k < t.size(); ++k)
    if (t[k] - t0 > f.Settling + h) {
      ASSERT_LE(std::abs(y[k] - 1), 0.02);
    }
}

// A feedthrough makes the response jump at the step: the way is measured from
// the value before it, so the 10 % level is passed at once.
TEST(StepFigures, AJumpAtTheStepCountsFromTheValueBefore) {
  std::vector<double> t, y;
  for (int k = 0; k <= 100000; ++k) {
    t.push_back(k * 1e-4);
    y.push_back(1 - 0.5 * std::exp(-t.back()));
  }
  StepFigures f = StepResponseFigures(t, y, 0, 1, 0.05, 0);
  EXPECT_NEAR(f.Rise, std::log(5.0), 1e-4);  // 0.9 = 1 − e^(−t)/2
  EXPECT_NEAR(f.Settling, std::log(10.0), 1e-4);
}

TEST(StepFigures, AResponseThatNeverSettlesSaysSo) {
  std::vector<double> t{0, 1, 2, 3}, y{0, 1.5, 0.5, 1.5};
  StepFigures f = StepResponseFigures(t, y, 0, 1, 0.05, 0);
  EXPECT_TRUE(std::isnan(f.Settling));
}

// The loop ω²/(s(s + 2ζω)) closed: y = 1 − e^(−ζωt)(cos ω_d t + ζ/√(1−ζ²)
// sin ω_d t), run on a grid of 5 ms, on which the peak at π/ω_d = 0.1005 s
// falls between grid points. The figures come from the response between the
// grid points: LinSim's exact solution, to rounding; the variable-step
// methods' recorded coordinate, velocity and acceleration, within their
// tolerance (1e-6 of values of size 1, a few times that in time at the
// slopes of the crossings). The references are found here on the closed
// form: the peak and overshoot as such, the crossings by bisection.
TEST(StepFigures, BetweenGridPointsOfASecondOrderRun) {
  const double zeta = 0.3707, w = 33.5, wd = w * std::sqrt(1 - zeta * zeta);
  const double sq = std::sqrt(1 - zeta * zeta);
  auto y = [&](double t) {
    return 1 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta / sq * std::sin(wd * t));
  };
  auto cross = [&](double level, double a, double b) {  // y − level changes sign on [a, b]
    const double fa = y(a) - level;
    for (int i = 0; i < 200; ++i) {
      const double m = 0.5 * (a + b);
      if ((y(m) - level > 0) == (fa > 0))
        a = m;
      else
        b = m;
    }
    return 0.5 * (a + b);
  };
  const double peak = kPi / wd;
  const double overshoot = 100 * std::exp(-zeta * kPi / sq);
  const double rise = cross(0.9, 0, peak) - cross(0.1, 0, peak);
  // The 5 % band is left for the last time at a crossing of 1 ± 0.05 after
  // the last extreme j π/ω_d outside it, before the next.
  double settling = NAN;
  for (int j = 1; j < 40; ++j) {
    const double a = j * kPi / wd, b = (j + 1) * kPi / wd;
    if (std::abs(y(a) - 1) > 0.05) settling = cross(y(a) > 1 ? 1.05 : 0.95, a, b);
  }

  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  v[kt::NUMERATOR + 15] = w * w;
  v[kt::DENOMINATOR + 13] = 1;
  v[kt::DENOMINATOR + 14] = 2 * zeta * w;
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = 1;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = 1;
  v[kt::TIME_STEP] = 0.005;
  v[kt::STATIC_ERROR] = 5;
  v[kt::STATIC_ERROR_UNIT] = UNIT_PERCENT;
  v[kt::INITIAL_COORDINATE] = v[kt::INITIAL_VELOCITY] = v[kt::INITIAL_ACCELERATION] = 0;
  v[kt::ANGLE_UNIT] = UNIT_RADIANS;
  struct MethodCase {
    int Code;
    double Tolerance;  // relative, in time and in percent of overshoot
  } methods[] = {{METHOD_LINSIM, 1e-9},
                 {METHOD_RK45, 2e-5},
                 {METHOD_RK23, 2e-5},
                 {METHOD_ADAMS, 2e-5},
                 {METHOD_GEAR, 5e-5}};
  for (const MethodCase& m : methods) {
    SCOPED_TRACE("method " + std::to_string(m.Code));
    v[kt::METHOD] = m.Code;
    Calculation c;
    std::string error;
    ASSERT_TRUE(RunCalculation(v, nullptr, c, error)) << error;
    const StepFigures& f = c.Figures.Step;
    ASSERT_TRUE(f.Defined);
    EXPECT_NEAR(f.PeakTime, peak, m.Tolerance * peak);
    EXPECT_NEAR(f.Overshoot, overshoot, m.Tolerance * 100);
    EXPECT_NEAR(f.Rise, rise, m.Tolerance * rise);
    EXPECT_NEAR(f.Settling, settling, m.Tolerance * settling);
  }
}

TEST(StaticError, AgainstTheAllowedValue) {
  struct Case {
    double Control, Coordinate, Allowed;
    bool Percent;
    double Scale;
    bool Defined, Within;
    double Relative;
    double Reference = 0;  // the largest control of the run
  } cases[] = {
      {2, 1.95, 5, true, 1, true, true, 2.5},         // 2.5 % of 2 within 5 %
      {2, 1.8, 5, true, 1, true, false, 10},          // 10 % beyond
      {0, 0.01, 5, true, 1, false, false, 0},         // no percentage of 0
      {1, 0.9, 0.2, false, 1, true, true, 0},         // absolute, same unit
      {1, 0.9, 2, false, kPi / 180, true, false, 0},  // 2° allowed, shown in radians
      // sin(2π·2·2) of a sine of amplitude 1 is −1e-15, not 0: no percentage
      {-9.8e-16, 0.5, 5, true, 1, false, false, 0, 1},
      {0.01, 0.0096, 5, true, 1, true, true, 4, 1},  // small, yet a real value
  };
  for (const Case& c : cases) {
    StaticError e = EndError(c.Control, c.Coordinate, c.Allowed, c.Percent, c.Scale, c.Reference);
    EXPECT_NEAR(e.Value, c.Control - c.Coordinate, 1e-15);
    EXPECT_EQ(e.Defined, c.Defined) << c.Control << " " << c.Coordinate;
    EXPECT_EQ(e.Within, c.Within) << c.Control << " " << c.Coordinate;
    if (c.Percent && c.Defined) {
      EXPECT_NEAR(e.Relative, c.Relative, 1e-12);
    }
  }
}

TEST(Stability, Verdicts) {
  using P = std::vector<std::complex<double>>;
  EXPECT_EQ(Classify(P{{-1, 0}, {-2, 3}, {-2, -3}}), Stability::Stable);
  EXPECT_EQ(Classify(P{{-1, 0}, {1e-3, 0}}), Stability::Unstable);
  EXPECT_EQ(Classify(P{{-2000, 0}, {1e-13, 0}}), Stability::Marginal);
  EXPECT_EQ(Classify(P{{0, 5}, {0, -5}}), Stability::Marginal);
}

TEST(Stability, PolesOfAnIntegratorChainShowAsExactZero) {
  // Poles 0, −25 and −2000 behind a similarity transform, as an assembled
  // drive has them: the solver returns the zero as a rounding error (about
  // 1e-14), which must not reach the report.
  const Eigen::MatrixXd q{{1, 2, 0.5}, {0.3, 1, 2}, {1.5, 0.2, 1}};
  const Eigen::MatrixXd j{{0, 0, 0}, {0, -25, 0}, {0, 0, -2000}};
  StateSpace s;
  s.A = q * j * q.inverse();
  s.B = Eigen::MatrixXd::Zero(3, 1);
  s.C = Eigen::MatrixXd::Zero(1, 3);
  s.D = Eigen::MatrixXd::Zero(1, 1);
  std::vector<std::complex<double>> poles;
  std::string error;
  ASSERT_TRUE(ClosedLoopPoles(s, poles, error)) << error;
  ASSERT_EQ(poles.size(), 3u);
  EXPECT_EQ(poles[0], std::complex<double>(0, 0));
  EXPECT_NEAR(poles[1].real(), -25, 1e-9);
  EXPECT_EQ(poles[1].imag(), 0);
  EXPECT_NEAR(poles[2].real(), -2000, 1e-9);
  EXPECT_EQ(Classify(poles), Stability::Marginal);
}

// Poles that were never found give no verdict: a matrix the eigenvalue
// solver cannot take is a fault of the run, with its reason.
TEST(Poles, AFailedEigenvalueComputationIsAFault) {
  StateSpace s;
  s.A = Eigen::MatrixXd{{-1, 2}, {NAN, -3}};
  s.B = Eigen::MatrixXd::Zero(2, 1);
  s.C = Eigen::MatrixXd::Zero(1, 2);
  s.D = Eigen::MatrixXd::Zero(1, 1);
  std::vector<std::complex<double>> poles{{-1, 0}};
  std::string error;
  EXPECT_FALSE(ClosedLoopPoles(s, poles, error));
  EXPECT_TRUE(poles.empty());
  EXPECT_NE(error.find("полюса"), std::string::npos) << error;
}

// What the report says about a run, for runs that each show one verdict.
TEST(Report, NamesTheVerdictAndTheErrorThatApply) {
  Model drive;
  std::string error;
  ASSERT_TRUE(
      ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", drive, error))
      << error;
  struct Case {
    const char* Name;
    std::vector<std::pair<int, double>> Changes;
    std::vector<std::string> Fragments, Absent;
  } cases[] = {
      // The drive without its main feedback integrates: a pole at zero.
      {"open drive",
       {},
       {"полюс в нуле", "Показатели переходного процесса не определены"},
       {"мнимой оси", "Координата в начальный момент"}},
      // Half the step reaches the coordinate through the closed loop's
      // direct term at once: the first row is not the initial coordinate.
      {"direct term",
       {{kt::SPEC_FORM, SF_ZEROS_POLES}, {kt::INITIAL_COORDINATE, 0.5}},
       {"Начальные условия: координата 0.5 рад", "Координата в начальный момент: 1 рад"},
       {}},
      // W = 1/(s³ + s² + 4s + 3) closes to (s + 1)(s² + 4): an undamped pair.
      {"undamped pair",
       {{kt::SPEC_FORM, SF_MATRICES}, {60, -3}, {61, -4}, {62, -1}, {63, 0}, {65, 1}, {108, 0}},
       {"полюсы на мнимой оси", "  0 ± 2j\n  -1\n"},
       {"полюс в нуле"}},
      // A sine of 2 Hz over 2 s ends at sin(8π), a rounding error away from
      // 0: no static error of a sine at all, but the error's own sine.
      {"sine over whole periods",
       {{kt::SPEC_FORM, SF_ZEROS_POLES},
        {kt::SIGNAL_TYPE, SIG_HARMONIC},
        {kt::HARMONIC_AMPLITUDE, 1},
        {kt::HARMONIC_FREQUENCY, 2},
        {kt::END_TIME, 2}},
       {"Система устойчива", "гармонический, A = 1 рад, f = 2 Гц",
        "ошибка по частотной характеристике: амплитуда"},
       {"e+", "Статическая ошибка"}},
      // W = 1/(s³ + 103s² + 302s + 199) closes to (s + 1)(s + 2)(s + 100):
      // Euler's step must stay below 2/100 s, or the fast mode grows though
      // the system is stable.
      {"euler step beyond its limit",
       {{kt::SPEC_FORM, SF_MATRICES},
        {60, -199},
        {61, -302},
        {62, -103},
        {63, 0},
        {65, 1},
        {108, 0},
        {kt::METHOD, METHOD_EULER},
        {kt::TIME_STEP, 0.05}},
       {"Система устойчива", "предельного для метода Эйлера (0.02 с"},
       {}},
      {"euler step within its limit",
       {{kt::SPEC_FORM, SF_MATRICES},
        {60, -199},
        {61, -302},
        {62, -103},
        {63, 0},
        {65, 1},
        {108, 0},
        {kt::METHOD, METHOD_EULER},
        {kt::TIME_STEP, 0.01}},
       {"Система устойчива"},
       {"предельного"}},
      // W = (s − 1)/(s² + s − 2) = 1/(s + 2): the zero cancels the pole at 1.
      // The loop closes to (s + 3)(s − 1) with the mode at 1 unobservable,
      // so the coordinate is 1/(s + 3) and stable, but not the system.
      {"hidden unstable mode",
       {{kt::SPEC_FORM, SF_MATRICES},
        {kt::ORDER, 2},
        {kt::MATRIX_A + 13, 2},
        {kt::MATRIX_A + 14, -1},
        {kt::MATRIX_B, 0},
        {kt::MATRIX_B + 1, 1},
        {kt::MATRIX_C, -1},
        {kt::MATRIX_C + 1, 1},
        {kt::MATRIX_D, 0}},
       {"Порядок системы: 1", "  -3\n", "Система устойчива", "Не учтены моды", "  1\n",
        "система внутренне неустойчива"},
       {}},
      {"undamped pair without hidden modes",
       {{kt::SPEC_FORM, SF_MATRICES}, {60, -3}, {61, -4}, {62, -1}, {63, 0}, {65, 1}, {108, 0}},
       {},
       {"внутренне неустойчива"}},
      {"torque in a form without its input",
       {{kt::SPEC_FORM, SF_TRANSFER}, {kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE, SIG_STEP}},
       {"Возмущение не приложено"},
       {}},
  };
  for (const Case& c : cases) {
    TransferKT v = DefaultTransferKT();
    for (auto [i, x] : c.Changes) v[static_cast<size_t>(i)] = x;
    Calculation calc;
    ASSERT_TRUE(RunCalculation(v, CodeIsScheme(v) ? &drive : nullptr, calc, error))
        << c.Name << ": " << error;
    std::string report = FormatReport(calc);
    for (const std::string& f : c.Fragments)
      EXPECT_NE(report.find(f), std::string::npos) << c.Name << ": " << f << "\n" << report;
    for (const std::string& f : c.Absent)
      EXPECT_EQ(report.find(f), std::string::npos) << c.Name << ": " << f << "\n" << report;
  }
}

// Euler far beyond its limit overflows: the run is refused with a message
// that names the method and what to change, in Russian.
TEST(Report, AnEulerRunThatOverflowsSaysWhatToChange) {
  // W = 100/(s² + 10s) closes to s² + 10s + 100; at h = 0.5 each step
  // multiplies the error by |1 + hλ| ≈ 4.6, past the double range in 470.
  TransferKT v = DefaultTransferKT();
  for (int i = kt::NUMERATOR; i < kt::DENOMINATOR + 16; ++i) v[static_cast<size_t>(i)] = 0;
  v[kt::NUMERATOR + 15] = 100;
  v[kt::DENOMINATOR + 13] = 1;
  v[kt::DENOMINATOR + 14] = 10;
  v[kt::SPEC_FORM] = SF_TRANSFER;
  v[kt::METHOD] = METHOD_EULER;
  v[kt::TIME_STEP] = 0.5;
  v[kt::END_TIME] = 400;
  Calculation calc;
  std::string error;
  EXPECT_FALSE(RunCalculation(v, nullptr, calc, error));
  EXPECT_NE(error.find("метода Эйлера: уменьшите шаг"), std::string::npos) << error;
  EXPECT_EQ(error.find("Euler"), std::string::npos) << error;
}

// The default zeros and poles, W = (s + 6)¹⁵/(s + 7)¹⁵, close to the poles of
// (s + 7)¹⁵ + (s + 6)¹⁵: with (s + 7)/(s + 6) = e^{iθ}, θ = (2k + 1)π/15,
// s = −6.5 − ½·cot(θ/2)·j, all on one real part. The report lists them by
// their imaginary parts, as rounding does not set their real parts apart.
TEST(Report, PolesOfOneRealPartInTheOrderOfTheirImaginaryParts) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  Calculation calc;
  std::string error;
  ASSERT_TRUE(RunCalculation(v, nullptr, calc, error)) << error;
  std::string expected = kReportPoles + "\n";
  for (int k = 0; k < 7; ++k)
    expected += "  -6.5 ± " + Num(0.5 / std::tan((2 * k + 1) * kPi / 30)) + "j\n";
  expected += "  -6.5\n";
  std::string report = FormatReport(calc);
  EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The report of Start: 1/s closed is 1/(s + 1), monotone, with no peak time;
// 4/(s(s + 1)) closed overshoots and peaks at π/ωd, ωd = √15/2.
TEST(StepFigures, TheReportGivesAPeakTimeOnlyWhereThereIsAPeak) {
  struct Case {
    std::vector<double> Den;
    double Peak;  // NaN: none
  } cases[] = {{{1, 0}, NAN}, {{1, 1, 0}, kPi / (std::sqrt(15.0) / 2)}};
  for (const Case& c : cases) {
    TransferKT v = DefaultTransferKT();
    v[kt::SPEC_FORM] = SF_TRANSFER;
    for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
    v[kt::NUMERATOR + 15] = std::isnan(c.Peak) ? 1 : 4;
    for (size_t i = 0; i < c.Den.size(); ++i) v[kt::DENOMINATOR + 16 - c.Den.size() + i] = c.Den[i];
    v[kt::SIGNAL_TYPE] = SIG_STEP;
    v[kt::STEP_AMPLITUDE] = 1;
    v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
    v[kt::METHOD] = METHOD_LINSIM;
    v[kt::START_TIME] = 0;
    v[kt::END_TIME] = 20;
    v[kt::TIME_STEP] = 1e-3;
    Calculation calc;
    std::string error;
    ASSERT_TRUE(RunCalculation(v, nullptr, calc, error)) << error;
    const std::string report = FormatReport(calc);
    if (std::isnan(c.Peak)) {
      EXPECT_TRUE(std::isnan(calc.Figures.Step.PeakTime));
      EXPECT_NE(report.find(kReportPeak + kReportNoPeak), std::string::npos) << report;
    } else {
      EXPECT_NEAR(calc.Figures.Step.PeakTime, c.Peak, 1e-3);
      EXPECT_EQ(report.find(kReportNoPeak), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace engine
