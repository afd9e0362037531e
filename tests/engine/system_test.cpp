// The system of each form of description: the same W(s) given in the five
// forms gives the same response; the drive assembled from its model file has
// the steady state of its closed form under a load torque; loops without
// solution are refused; realisations of degree 15 stay faithful.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/model/system_builder.h"

namespace engine {
namespace {

std::string ShippedModel() {
  std::ifstream in(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the gain of one element block in the model text.
std::string WithGain(std::string text, const std::string& block, const std::string& gain) {
  size_t at = text.find("block('" + block + "'");
  EXPECT_NE(at, std::string::npos);
  size_t g = text.find("'Gain','[", at);
  size_t close = text.find(']', g);
  return text.replace(g + 9, close - g - 9, gain);
}

// W(s) = 2 (s + 3) / ((s + 1)(s + 2)(s + 4)) in every form; closed by unity
// feedback it is (2s + 6)/(s³ + 7s² + 16s + 14).
TransferKT FormVector(int form) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = form;
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::END_TIME] = 6;
  v[kt::TIME_STEP] = 0.01;
  switch (form) {
    case SF_MATRICES:
      v[kt::ORDER] = 3;
      for (int i = 0; i < 15; ++i) {
        v[kt::MATRIX_A + i] = v[kt::MATRIX_B + i] = v[kt::MATRIX_B2 + i] = v[kt::MATRIX_C + i] = 0;
      }
      v[60] = -8, v[61] = -14, v[62] = -7;  // s³ + 7s² + 14s + 8
      v[kt::MATRIX_B + 2] = 1;
      v[kt::MATRIX_C] = 6, v[kt::MATRIX_C + 1] = 2;
      v[kt::MATRIX_D] = v[kt::MATRIX_D + 1] = 0;
      break;
    case SF_TRANSFER:
      for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
      v[124] = 2, v[125] = 6;
      v[138] = 1, v[139] = 7, v[140] = 14, v[141] = 8;
      break;
    case SF_LINKS:
      for (int i = 142; i <= 173; ++i) v[static_cast<size_t>(i)] = 0;
      v[kt::LINKS_K] = 0.75;  // 2·3/8
      v[148] = 1.0 / 3;
      v[163] = 1, v[164] = 0.5, v[165] = 0.25;
      break;
    case SF_ZEROS_POLES:
      v[kt::ZP_K] = 2;
      for (int i = 0; i < 15; ++i) v[kt::ZEROS + i] = v[kt::POLES + i] = NAN;
      v[kt::ZEROS] = -3;
      v[kt::POLES] = -1, v[kt::POLES + 1] = -2, v[kt::POLES + 2] = -4;
      break;
  }
  return v;
}

const char kLoopModel[] =
    "model('w');\n"
    "input('r', 'control');\n"
    "output('y', 'coordinate');\n"
    "junction('S', 'e', '+r -y');\n"
    "block('G', 'y', 'e', 'Zeros','[-3]', 'Poles','[-1 -2 -4]', 'Gain','[2]');\n";

TEST(Forms, TheSameSystemInFiveFormsGivesTheSameResponse) {
  Model model;
  std::string error;
  ASSERT_TRUE(ParseModel(kLoopModel, "w.m", model, error)) << error;
  Calculation reference;
  ASSERT_TRUE(RunCalculation(FormVector(SF_SCHEME), &model, reference, error)) << error;
  // The closed loop's static gain 6/14.
  EXPECT_NEAR(reference.Figures.Step.Final, 6.0 / 14, 1e-12);
  for (int form : {SF_MATRICES, SF_TRANSFER, SF_LINKS, SF_ZEROS_POLES}) {
    Calculation c;
    ASSERT_TRUE(RunCalculation(FormVector(form), nullptr, c, error)) << form << ": " << error;
    ASSERT_EQ(c.Result.Time.size(), reference.Result.Time.size());
    for (size_t i = 0; i < c.Result.Time.size(); ++i)
      for (int j = 0; j < 3; ++j)
        ASSERT_NEAR(c.Result.Output[j][i], reference.Result.Output[j][i], 1e-9)
            << "form " << form << ", output " << j << ", t = " << c.Result.Time[i];
  }
}

// The drive with its main feedback closed (K11 = 1) and a lower amplifier
// gain, under a step load torque md. At rest ω = ε = 0, so the motor's torque
// balances the load brought to the motor shaft, K5·u5 = K8·md, with
// u5 = K1 K2 K3 K4 (r − K11 θ):  θ∞ = (r − K8 md / (K1 K2 K3 K4 K5)) / K11.
TEST(Drive, SteadyStateUnderALoadTorqueMatchesItsClosedForm) {
  std::string text = WithGain(WithGain(ShippedModel(), "TF14", "1"), "TF02", "1");
  Model model;
  std::string error;
  ASSERT_TRUE(ParseModel(text, "TOR_STR.M", model, error)) << error;
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::END_TIME] = 120;  // the slowest pole is near −0.21: settled to 1e-11
  v[kt::TIME_STEP] = 0.01;
  const double r = 1, md = 800;
  v[kt::STEP_AMPLITUDE] = r;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE + kt::DISTURBANCE_BASE] = md;
  Calculation c;
  ASSERT_TRUE(RunCalculation(v, &model, c, error)) << error;
  ASSERT_EQ(c.Figures.Verdict, Stability::Stable);
  const double K1 = 6, K2 = 1, K3 = 1, K4 = 20, K5 = 0.39, K8 = 0.005, K11 = 1;
  double expected = (r - K8 * md / (K1 * K2 * K3 * K4 * K5)) / K11;
  EXPECT_NEAR(c.Figures.Step.Final, expected, 1e-12);
  EXPECT_NEAR(c.Result.Output[0].back(), expected, 1e-6);
  EXPECT_NEAR(c.Result.Output[1].back(), 0, 1e-6);
  // The torque's share of the coordinate: the steady offset it leaves,
  // K8·md / (K1 K2 K3 K4 K5), which this well damped drive approaches without
  // overshoot (to the 1e-6 the end of the run leaves); and, the system being
  // linear, exactly the largest excursion of a run under the torque alone.
  const double offset = K8 * md / (K1 * K2 * K3 * K4 * K5);
  const double deviation = c.TorqueDeviation, at = c.TorqueDeviationAt;
  EXPECT_NEAR(deviation, -offset, 1e-6);
  v[kt::SIGNAL_TYPE] = SIG_NONE;
  Calculation alone;
  ASSERT_TRUE(RunCalculation(v, &model, alone, error)) << error;
  size_t largest = 0;
  for (size_t i = 0; i < alone.Result.Output[0].size(); ++i)
    if (std::abs(alone.Result.Output[0][i]) > std::abs(alone.Result.Output[0][largest]))
      largest = i;
  EXPECT_NEAR(deviation, alone.Result.Output[0][largest], 1e-9 * offset);
  EXPECT_EQ(at, alone.Result.Time[largest]);
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  // Without the torque the drive follows the control exactly.
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  ASSERT_TRUE(RunCalculation(v, &model, c, error)) << error;
  EXPECT_NEAR(c.Figures.Step.Final, r / K11, 1e-12);
  EXPECT_TRUE(std::isnan(c.TorqueDeviation));
}

// The shipped drive at its defaults runs open (K11 = 0): its velocity settles
// where the motor's torque meets friction and back EMF,
// K5 (K1 K2 K3 K4 r − K7 ω) = f6 ω, and the output shaft turns at K8·ω.
TEST(Drive, DefaultDriveReachesItsNoLoadSpeed) {
  Model model;
  std::string error;
  ASSERT_TRUE(ParseModel(ShippedModel(), "TOR_STR.M", model, error)) << error;
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::END_TIME] = 2;
  Calculation c;
  ASSERT_TRUE(RunCalculation(v, &model, c, error)) << error;
  double omega = 0.39 * 6 * 100 * 1 * 20 / (0.1 + 0.39 * 2.567);
  EXPECT_NEAR(c.Result.Output[1].back(), 0.005 * omega, 1e-6);
  EXPECT_EQ(c.Figures.Verdict, Stability::Marginal);
  EXPECT_FALSE(c.Figures.Step.Defined);
}

// The main loop broken at the comparison. With the inner loops of the
// shipped drive open (K9 = K10 = 0) the forward path is
//   θ/e1 = K1 K2 K3 K4 · K8/s · K6 P / (s + K6 (P K7 + f6)),  P = K5 / (T7 s + 1),
// from ω = K6/s (P (u4 − K7 ω) − f6 ω); the loop is L = K11 θ/e1. With any
// inner loops, the closed loop is F / (1 + L).
TEST(Drive, TheMainLoopBrokenAtTheComparison) {
  const double K1 = 6, K2 = 100, K4 = 20, K5 = 0.39, T7 = 0.2, K6 = 450, K7 = 2.567, f6 = 0.1,
               K8 = 0.005, K11 = 2;
  auto forward = [&](std::complex<double> s) {
    std::complex<double> P = K5 / (T7 * s + 1.0);
    return K1 * K2 * K4 * K8 / s * K6 * P / (s + K6 * (P * K7 + f6));
  };
  std::string error;
  for (const char* k9 : {"0", "0.3"}) {
    std::string text = WithGain(WithGain(ShippedModel(), "TF14", "2"), "TF12", k9);
    Model model;
    ASSERT_TRUE(ParseModel(text, "TOR_STR.M", model, error)) << error;
    StateSpace open, fwd, closed;
    ASSERT_TRUE(AssembleOpenLoop(model, open, fwd, error)) << error;
    ASSERT_TRUE(AssembleModel(model, closed, error)) << error;
    for (double w : {0.01, 0.3, 1.0, 7.0, 50.0, 900.0}) {
      std::complex<double> s(0, w);
      std::complex<double> F = FrequencyResponse(fwd, s), L = FrequencyResponse(open, s);
      if (std::string(k9) == "0") {
        EXPECT_LT(std::abs(F - forward(s)), 1e-12 * std::abs(forward(s))) << w;
      }
      EXPECT_LT(std::abs(L - K11 * F), 1e-12 * std::abs(L)) << w;
      std::complex<double> T = FrequencyResponse(closed, s);
      EXPECT_LT(std::abs(T - F / (1.0 + L)), 1e-10 * std::abs(T)) << k9 << " " << w;
    }
  }
}

TEST(Drive, TheModelKeepsBothLoops) {
  std::string error;
  Model model;
  ASSERT_TRUE(ParseModel(ShippedModel(), "TOR_STR.M", model, error)) << error;
  TransferKT v = DefaultTransferKT();
  DriveModel d;
  ASSERT_TRUE(BuildDriveModel(v, &model, d, error)) << error;
  EXPECT_TRUE(d.HasOpenLoop);
  EXPECT_FALSE(d.MainLoopClosed);  // K11 = 0 by default
  ASSERT_TRUE(ParseModel(WithGain(ShippedModel(), "TF14", "1"), "TOR_STR.M", model, error));
  ASSERT_TRUE(BuildDriveModel(v, &model, d, error)) << error;
  EXPECT_TRUE(d.MainLoopClosed);
  // Forms 2–5: the open loop is W(s) as entered, here 2 (s + 3) / ((s + 1)(s + 2)(s + 4)).
  for (int form : {SF_MATRICES, SF_TRANSFER, SF_LINKS, SF_ZEROS_POLES}) {
    ASSERT_TRUE(BuildDriveModel(FormVector(form), nullptr, d, error)) << error;
    ASSERT_TRUE(d.HasOpenLoop);
    for (double w : {0.1, 1.0, 10.0}) {
      std::complex<double> s(0, w);
      std::complex<double> W = 2.0 * (s + 3.0) / ((s + 1.0) * (s + 2.0) * (s + 4.0));
      EXPECT_LT(std::abs(FrequencyResponse(d.Open, s) - W), 1e-12 * std::abs(W)) << form;
      EXPECT_LT(std::abs(FrequencyResponse(d.Forward, s) - W), 1e-12 * std::abs(W)) << form;
    }
  }
}

TEST(Drive, AModelWithoutCoordinateOrComparisonIsRefused) {
  Model m;
  std::string error;
  ASSERT_TRUE(ParseModel(kLoopModel, "w.m", m, error)) << error;
  StateSpace open, forward;
  Model noCoordinate = m;
  noCoordinate.Outputs.clear();
  EXPECT_FALSE(AssembleModel(noCoordinate, open, error));
  EXPECT_NE(error.find("coordinate"), std::string::npos) << error;
  Model noComparison = m;
  noComparison.Statements[0].In[1].Sign = 1;  // +r +y: no subtracted signal
  EXPECT_FALSE(AssembleOpenLoop(noComparison, open, forward, error));
  EXPECT_NE(error.find("обратной связи"), std::string::npos) << error;
}

TEST(Loops, AnAlgebraicLoopIsSolvedOrRefused) {
  auto model = [](const char* gain) {
    return std::string(
               "model('loop');\n"
               "input('r', 'control');\n"
               "output('y', 'coordinate');\n"
               "junction('S', 'y', '+r +b');\n"
               "block('G', 'b', 'y', 'Zeros','[]', 'Poles','[]', 'Gain','[") +
           gain + "]');\n";
  };
  Model m;
  StateSpace s;
  std::string error;
  // y = r + 0.5 y: solvable, y = 2 r.
  ASSERT_TRUE(ParseModel(model("0.5"), "loop.m", m, error)) << error;
  ASSERT_TRUE(AssembleModel(m, s, error)) << error;
  EXPECT_EQ(s.Order(), 0);
  EXPECT_NEAR(s.D(0, 0), 2, 1e-14);
  // y = r + y: no solution.
  ASSERT_TRUE(ParseModel(model("1"), "loop.m", m, error)) << error;
  EXPECT_FALSE(AssembleModel(m, s, error));
  EXPECT_NE(error.find("петля"), std::string::npos) << error;
}

// A transfer function of degree 15 with clustered roots: the cascade
// realisation reproduces N/D on the imaginary axis, where a companion form
// of the same polynomials loses digits.
TEST(Realisation, DegreeFifteenStaysFaithful) {
  TransferKT v = DefaultTransferKT();  // (s¹⁵ + 2s¹⁴ + … + 16)/(101 s¹⁵ + … + 116)
  v[kt::SPEC_FORM] = SF_TRANSFER;
  SystemDescription d;
  std::string error;
  ASSERT_TRUE(BuildSystem(v, nullptr, d, error)) << error;
  EXPECT_EQ(d.System.Order(), 15);
  EXPECT_LT(d.RealisationMismatch, 1e-8);

  // (s + 1)^15 / (s + 2)^15 by zeros and poles: repeated roots realised
  // exactly, the static gain of the closed loop is 2^-15 / (1 + 2^-15).
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = 1;
  for (int i = 0; i < 15; ++i) v[kt::ZEROS + i] = -1, v[kt::POLES + i] = -2;
  ASSERT_TRUE(BuildSystem(v, nullptr, d, error)) << error;
  const StateSpace& s = d.System;
  double gain = (s.D - s.C * s.A.partialPivLu().solve(s.B))(0, 0);
  double k = std::pow(2.0, -15);
  EXPECT_NEAR(gain, k / (1 + k), 1e-14);
}

TEST(Forms, FaultsOfTheDescriptionsAreReported) {
  struct Case {
    const char* Name;
    int Form;
    void (*Edit)(TransferKT&);
  } cases[] = {
      {"improper transfer function", SF_TRANSFER,
       [](TransferKT& v) {
         for (int i = 0; i < 16; ++i) v[kt::DENOMINATOR + i] = 0;
         v[141] = 1;
       }},
      {"zero denominator", SF_TRANSFER,
       [](TransferKT& v) {
         for (int i = 0; i < 16; ++i) v[kt::DENOMINATOR + i] = 0;
       }},
      {"order out of range", SF_MATRICES, [](TransferKT& v) { v[kt::ORDER] = 16; }},
      {"feedback without solution", SF_MATRICES, [](TransferKT& v) { v[kt::MATRIX_D] = -1; }},
      {"more zeros than poles", SF_ZEROS_POLES, [](TransferKT& v) { v[kt::POLES] = NAN; }},
      {"astatism beyond its limit", SF_LINKS, [](TransferKT& v) { v[kt::LINKS_L] = 100; }},
  };
  for (const Case& c : cases) {
    TransferKT v = DefaultTransferKT();
    v[kt::SPEC_FORM] = c.Form;
    c.Edit(v);
    SystemDescription d;
    std::string error;
    EXPECT_FALSE(BuildSystem(v, nullptr, d, error)) << c.Name;
    EXPECT_FALSE(error.empty()) << c.Name;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Settings, SettingsTheModuleCannotRunAreFaults) {
  struct Case {
    const char* Name;
    void (*Edit)(TransferKT&);
    const char* Fragment;
  } cases[] = {
      {"meander jump below the step",
       [](TransferKT& v) {
         v[kt::SIGNAL_TYPE] = SIG_MEANDER;
         v[kt::MEANDER_JUMP] = 0.001;
       },
       "меандра"},
      {"disturbance meander pause below the step",
       [](TransferKT& v) {
         v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_MEANDER;
         v[kt::MEANDER_PAUSE + kt::DISTURBANCE_BASE] = 0;
       },
       "меандра"},
      {"step of 0", [](TransferKT& v) { v[kt::TIME_STEP] = 0; }, "сетка"},
      {"end before start", [](TransferKT& v) { v[kt::START_TIME] = 1; }, "сетка"},
      {"too many points", [](TransferKT& v) { v[kt::END_TIME] = 1e6; }, "сетка"},
      {"unknown method", [](TransferKT& v) { v[kt::METHOD] = 7; }, "метод"},
      {"unknown signal", [](TransferKT& v) { v[kt::SIGNAL_TYPE] = 0; }, "сигнала"},
      {"unknown form", [](TransferKT& v) { v[kt::SPEC_FORM] = 9; }, "форма"},
      // Closed-loop poles near −6.5 and a step of 1 s: forward Euler
      // multiplies the state by about −5.5 a step.
      {"Euler beyond its stability",
       [](TransferKT& v) {
         v[kt::METHOD] = METHOD_EULER;
         v[kt::TIME_STEP] = 1;
         v[kt::END_TIME] = 1000;
       },
       "шаг времени слишком велик"},
  };
  for (const Case& c : cases) {
    TransferKT v = DefaultTransferKT();
    v[kt::SPEC_FORM] = SF_ZEROS_POLES;
    c.Edit(v);
    Calculation calc;
    std::string error;
    EXPECT_FALSE(RunCalculation(v, nullptr, calc, error)) << c.Name;
    EXPECT_NE(error.find(c.Fragment), std::string::npos) << c.Name << ": " << error;
  }
}

}  // namespace
}  // namespace engine
