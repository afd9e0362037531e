// The error under a harmonic control: a sine of its own, against its closed
// form, and the report gives it in place of a static error.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/report/report.h"

namespace engine {
namespace {

constexpr double kDeg = 180 / std::numbers::pi;

// W = K/(s(Ts + 1)) in the transfer-function form, a sine of amplitude A
// and frequency f, computed by LinSim over 40 s.
Calculation Servo(double k, double t, double amplitude, double hertz, int controlType) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  v[kt::NUMERATOR + 15] = k;
  v[kt::DENOMINATOR + 13] = t;
  v[kt::DENOMINATOR + 14] = 1;
  v[kt::SIGNAL_TYPE] = controlType;
  v[kt::HARMONIC_AMPLITUDE] = amplitude;
  v[kt::HARMONIC_FREQUENCY] = hertz;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = 40;
  v[kt::TIME_STEP] = 0.002;
  Calculation c;
  std::string error;
  EXPECT_TRUE(RunCalculation(v, nullptr, c, error)) << error;
  return c;
}

// 1 − T = (Ts² + s)/(Ts² + s + K): at s = jω its modulus and angle written
// out, against the figures by the model and read off the run.
TEST(HarmonicError, IsTheSineOfOneLessTheClosedLoop) {
  struct Case {
    double K, T, Hertz;
  } cases[] = {{1, 0, 0.2}, {10, 0.1, 0.5}, {4, 0.5, 1.5}};
  for (const Case& c : cases) {
    const double w = 2 * std::numbers::pi * c.Hertz;
    const std::complex<double> s(0, w);
    const std::complex<double> e = (c.T * s * s + s) / (c.T * s * s + s + c.K);
    Calculation calc = Servo(c.K, c.T, 2, c.Hertz, SIG_HARMONIC);
    const HarmonicFigures& h = calc.Figures.Harmonic;
    ASSERT_TRUE(h.Defined && h.Read) << c.K;
    EXPECT_NEAR(h.ErrorRatio, std::abs(e), 1e-12) << c.K;
    EXPECT_NEAR(h.ErrorShift, std::arg(e) * kDeg, 1e-9) << c.K;
    // The run follows the sine by its linear interpolation, (ωh)²/12 off,
    // and its transient has died out long before the last period.
    EXPECT_NEAR(h.ReadErrorRatio, std::abs(e), 1e-4 * std::abs(e)) << c.K;
    EXPECT_NEAR(h.ReadErrorShift, std::arg(e) * kDeg, 0.05) << c.K;

    const std::string report = FormatReport(calc);
    EXPECT_EQ(report.find("Статическая ошибка"), std::string::npos) << report;
    EXPECT_EQ(report.find("Показатели переходного процесса"), std::string::npos) << report;
    char amplitude[64];
    std::snprintf(amplitude, sizeof amplitude, "амплитуда %.6g рад", 2 * std::abs(e));
    EXPECT_NE(report.find(amplitude), std::string::npos) << amplitude << "\n" << report;
  }
  // A step keeps its static error.
  EXPECT_NE(FormatReport(Servo(10, 0.1, 2, 0.5, SIG_STEP)).find("Статическая ошибка в конце"),
            std::string::npos);
}

}  // namespace
}  // namespace engine
