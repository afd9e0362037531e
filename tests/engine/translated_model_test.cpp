// The model as the workbench's translator writes it for a given set of
// element parameters, read and assembled by the calculation module, has the
// drive's transfer functions worked out by hand from the element table:
// with G = K2·W3·K4, the balance at the acceleration ε is
//   ε (1 + K6 W5 G (K1 K11 K8/p² + K9 W13/p + K10 W11) + K6 (W5 K7 + f6)/p)
//     = K6 W5 G K1 r − K6 K8 md,    θ = K8 ε / p².
#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <unsupported/Eigen/Polynomials>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/model_file.h"
#include "engine/model/system_builder.h"
#include "engine/report/report.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "matlab/model_translator.h"
#include "tests/support/exact_response.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
using testing_support::ScratchDir;

void WriteData(const TransferKT& v) {
  std::vector<unsigned char> bytes(kHeaderTemplate, kHeaderTemplate + kHeaderSize);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.data());
  bytes.insert(bytes.end(), p, p + kImageSize);
  testing_support::WriteBytes("TORVIK.MAT", bytes);
}

// θ/r and θ/md of the drive at p, from the element parameters.
void DriveByHand(const TransferKT& v, Complex p, Complex& fromControl, Complex& fromTorque) {
  auto k = [&](int i) { return v[static_cast<size_t>(i)]; };
  auto lead = [&](int T) { return k(T) * p + 1.0; };
  Complex W3 = k(kt::K3) * lead(kt::T1) * lead(kt::T3) * lead(kt::T5) /
               (lead(kt::T2) * lead(kt::T4) * lead(kt::T6));
  Complex W5 = k(kt::K5) / lead(kt::T7);
  Complex W13 = lead(kt::T8) / lead(kt::T9);
  Complex W11 = lead(kt::T10) / lead(kt::T11);
  Complex G = k(kt::K2) * W3 * k(kt::K4);
  Complex K6 = k(kt::K5 + 1), K8 = k(kt::K8);
  Complex loop =
      1.0 +
      K6 * W5 * G *
          (k(kt::K1) * k(kt::K11) * K8 / (p * p) + k(kt::K9) * W13 / p + k(kt::K10) * W11) +
      K6 * (W5 * k(kt::K7) + k(kt::F6)) / p;
  fromControl = K8 / (p * p) * K6 * W5 * G * k(kt::K1) / loop;
  fromTorque = -K8 / (p * p) * K6 * K8 / loop;
}

TEST(TranslatedModel, TheAssembledDriveHasTheTransferOfItsElements) {
  ScratchDir dir;
  TransferKT v = DefaultTransferKT();
  // Every element in play: a series link with three lead-lag pairs, both
  // feedbacks and the main feedback closed.
  const double T[6] = {0.1, 0.01, 0.05, 0.02, 0.3, 0.6};
  for (int i = 0; i < 6; ++i) v[static_cast<size_t>(kt::T1 + i)] = T[i];
  v[kt::K3] = 0.5;
  v[kt::K9] = 0.2;
  v[kt::K10] = 0.001;
  v[kt::K11] = 1;
  v[kt::K2] = 3;
  WriteData(v);
  std::filesystem::create_directories("ADD");
  std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                             "ADD/TOR_STR.M");
  TranslationState state;
  ASSERT_EQ(Translate(state), TRANSLATE_OK) << TranslationMessage(Translate(state), state);

  Model model;
  std::string error;
  ASSERT_TRUE(ReadModelFile("ADD/TOR_STR.M", model, error)) << error;
  StateSpace s;
  ASSERT_TRUE(AssembleModel(model, s, error)) << error;
  // I1, I2, TF03 (3), TF05, TF11, TF13.
  EXPECT_EQ(s.Order(), 8);
  for (double w : {0.05, 0.7, 3.0, 20.0, 150.0, 2000.0}) {
    Complex p(0, w), control, torque;
    DriveByHand(v, p, control, torque);
    EXPECT_NEAR(std::abs(FrequencyResponse(s, p, 0) - control), 0, 1e-9 * std::abs(control))
        << "ω = " << w;
    EXPECT_NEAR(std::abs(FrequencyResponse(s, p, 1) - torque), 0, 1e-9 * std::abs(torque))
        << "ω = " << w;
  }
}

// A correcting link of a feedback with a zero denominator's time constant,
// (T8p + 1)/(T9p + 1) with T9 = 0, has one zero more than poles: the
// velocity feedback then carries K9·(T8·ε + ω), the acceleration that the
// torque balance gives, and the loop is proper. The acceleration feedback's
// link with T11 = 0 would need the derivative of ε, which the load torque
// reaches directly: that is refused, naming the block's time constants.
TEST(TranslatedModel, AFeedbackLinkWithOneZeroMoreIsBuiltWhereItsInputIsAState) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, double>> Values;
    bool Built;
    const char* Names;  // in the refusal
  } cases[] = {
      {"velocity feedback, T9 = 0",
       {{kt::K9, 0.2}, {kt::T8, 0.03}, {kt::T9, 0}, {kt::K11, 1}},
       true,
       ""},
      {"velocity feedback, T9 = 0, main feedback open",
       {{kt::K9, 0.05}, {kt::T8, 0.5}, {kt::T9, 0}},
       true,
       ""},
      {"acceleration feedback, T11 = 0",
       {{kt::K10, 0.001}, {kt::T10, 0.02}, {kt::T11, 0}, {kt::K11, 1}},
       false,
       "T10; знаменателя: T11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir dir;
    TransferKT v = DefaultTransferKT();
    for (auto [i, x] : c.Values) v[static_cast<size_t>(i)] = x;
    WriteData(v);
    std::filesystem::create_directories("ADD");
    std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                               "ADD/TOR_STR.M");
    TranslationState state;
    ASSERT_EQ(Translate(state), TRANSLATE_OK);
    Model model;
    std::string error;
    ASSERT_TRUE(ReadModelFile("ADD/TOR_STR.M", model, error)) << error;
    StateSpace s;
    if (!c.Built) {
      EXPECT_FALSE(AssembleModel(model, s, error));
      EXPECT_NE(error.find("TF11"), std::string::npos) << error;
      EXPECT_NE(error.find(c.Names), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(AssembleModel(model, s, error)) << error;
    for (double w : {0.05, 0.7, 3.0, 20.0, 150.0, 2000.0}) {
      Complex p(0, w), control, torque;
      DriveByHand(v, p, control, torque);
      EXPECT_NEAR(std::abs(FrequencyResponse(s, p, 0) - control), 0, 1e-9 * std::abs(control))
          << "ω = " << w;
      EXPECT_NEAR(std::abs(FrequencyResponse(s, p, 1) - torque), 0, 1e-9 * std::abs(torque))
          << "ω = " << w;
    }
    // And the whole Start on it: a run, the analysis of its loop.
    Calculation calc;
    ASSERT_TRUE(RunCalculation(v, &model, calc, error)) << error;
  }
}

// The program directory of a Start for `v`: the data file, and the shipped
// model translated for it.
void PrepareStart(const TransferKT& v) {
  WriteData(v);
  std::filesystem::create_directories("ADD");
  std::filesystem::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M",
                             "ADD/TOR_STR.M", std::filesystem::copy_options::overwrite_existing);
  TranslationState state;
  int code = Translate(state);
  ASSERT_EQ(code, TRANSLATE_OK) << TranslationMessage(code, state);
}

using testing_support::MatrixL;
using testing_support::StateAt;
using testing_support::VectorL;

struct SchemeCase {
  const char* Name;
  std::vector<std::pair<int, double>> Values;
};

// LinSim on the drive against the exact step response of the drive as
// assembled: every element's state, in extended precision, through the
// Taylor series of the exponential, at each grid point from rest.
TEST(TranslatedModel, LinSimIsExactOnTheScheme) {
  const SchemeCase cases[] = {
      {"default data", {}},
      {"main feedback closed", {{kt::K11, 1}}},
      // Stable with both inner loops in play: poles near −0.27, −6.7 ± 114j,
      // −32, −2357.
      {"velocity and acceleration feedbacks on", {{kt::K11, 1}, {kt::K9, 0.1}, {kt::K10, 1e-7}}},
      {"series link with three lead-lag pairs",
       {{kt::T1, 0.1},
        {kt::T2, 0.01},
        {kt::T3, 0.05},
        {kt::T4, 0.02},
        {kt::T5, 0.3},
        {kt::T6, 0.6}}},
  };
  for (const SchemeCase& c : cases) {
    ScratchDir dir;
    TransferKT v = DefaultTransferKT();
    v[kt::METHOD] = METHOD_LINSIM;
    for (auto [i, x] : c.Values) v[static_cast<size_t>(i)] = x;
    PrepareStart(v);
    Calculation calc;
    std::string error;
    ASSERT_TRUE(RunCalculation(calc, error)) << c.Name << ": " << error;
    // The reference on the assembled system. A state that neither an input
    // nor any other state drives (an element cut off by a zero gain) stays 0
    // from rest and is left out; its couplings of 10^9 would only cost the
    // series its digits. The rest is scaled by powers of 2, which is exact.
    StateSpace a = calc.Drive.Assembled;
    for (Eigen::Index i = a.Order() - 1; i >= 0; --i) {
      Eigen::RowVectorXd row = a.A.row(i);
      row(i) = 0;
      if (!row.isZero(0) || !a.B.row(i).isZero(0)) continue;
      std::vector<Eigen::Index> keep;
      for (Eigen::Index j = 0; j < a.Order(); ++j)
        if (j != i) keep.push_back(j);
      StateSpace r{a.A(keep, keep), a.B(keep, Eigen::all), a.C(Eigen::all, keep), a.D};
      a = r;
      i = a.Order();
    }
    BalanceState(a);
    const MatrixL A = a.A.cast<long double>();
    const VectorL f =
        a.B.col(0).cast<long double>() * static_cast<long double>(v[kt::STEP_AMPLITUDE]);
    const VectorL rest = VectorL::Zero(a.Order());
    std::vector<long double> exact;
    long double scale = 0;
    for (double t : calc.Result.Time) {
      exact.push_back((a.C.cast<long double>() * StateAt(A, f, rest, t))(0));
      scale = std::max(scale, std::abs(exact.back()));
    }
    for (size_t k = 0; k < exact.size(); ++k)
      ASSERT_NEAR(calc.Result.Output[0][k], static_cast<double>(exact[k]),
                  1e-11 * static_cast<double>(scale))
          << c.Name << ", t = " << calc.Result.Time[k];
  }
}

// The drive with its main feedback closed (K9 = K10 = 0, T1..T6 = 0) is of
// the third order once the cut-off links are left out:
//   T7 θ''' + (1 + K6 f6 T7) θ'' + K6 (K5 K7 + f6) θ' + K11 N θ = N r,
//   N = K1 K2 K3 K4 K5 K6 K8.
// Its coordinate, velocity and acceleration from θ = 0.5, θ' = −1, θ'' = 2
// under a unit step are those of this equation in the basis (θ, θ', θ'').
TEST(TranslatedModel, InitialConditionsOnTheSchemeStartTheDriveWhereAsked) {
  ScratchDir dir;
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::K11] = 1;
  v[kt::INITIAL_COORDINATE] = 0.5;
  v[kt::INITIAL_VELOCITY] = -1;
  v[kt::INITIAL_ACCELERATION] = 2;
  PrepareStart(v);
  Calculation calc;
  std::string error;
  ASSERT_TRUE(RunCalculation(calc, error)) << error;
  EXPECT_TRUE(calc.UnmetInitial.empty());
  auto k = [&](int i) { return static_cast<long double>(v[static_cast<size_t>(i)]); };
  const long double N =
      k(kt::K1) * k(kt::K2) * k(kt::K3) * k(kt::K4) * k(kt::K5) * k(kt::K6) * k(kt::K8);
  const long double a3 = k(kt::T7), a2 = 1 + k(kt::K6) * k(kt::F6) * k(kt::T7),
                    a1 = k(kt::K6) * (k(kt::K5) * k(kt::K7) + k(kt::F6)), a0 = k(kt::K11) * N;
  MatrixL F = MatrixL::Zero(3, 3);
  F(0, 1) = F(1, 2) = 1;
  F(2, 0) = -a0 / a3, F(2, 1) = -a1 / a3, F(2, 2) = -a2 / a3;
  VectorL f = VectorL::Zero(3), z0(3);
  f(2) = N / a3;
  z0 << 0.5L, -1.0L, 2.0L;
  std::vector<VectorL> exact;
  long double scale[3] = {0, 0, 0};
  for (double t : calc.Result.Time) {
    exact.push_back(StateAt(F, f, z0, t));
    for (int j = 0; j < 3; ++j) scale[j] = std::max(scale[j], std::abs(exact.back()(j)));
  }
  for (size_t i = 0; i < exact.size(); ++i)
    for (int j = 0; j < 3; ++j)
      ASSERT_NEAR(calc.Result.Output[j][i], static_cast<double>(exact[i](j)),
                  1e-11 * static_cast<double>(scale[j]))
          << "output " << j << ", t = " << calc.Result.Time[i];
}

// A value of the data file that is finite but that the model's text cannot
// hold is a bad parameter of the data file, named with its value; a value
// that is no number is the data's fault as well.
TEST(TranslatedModel, AValueTheModelCannotHoldIsAFaultOfTheDataFile) {
  const struct {
    const char* Name;
    std::vector<std::pair<int, double>> Values;
    std::vector<std::string> Fragments;
  } cases[] = {
      // −1/T2 overflows: 1/1.66e-316 is beyond the double range.
      {"subnormal time constant",
       {{kt::T2, 1.65780921169162e-316}},
       {"TORVIK.MAT", "вне пределов", "индекс 12 (постоянная времени T2) = 1.65780921169162e-316"}},
      // Written with 15 digits the largest double reads back as an infinity.
      {"largest gain",
       {{kt::K1, 1.7976931348623157e308}},
       {"TORVIK.MAT", "вне пределов", "индекс 0 (коэффициент k1) = 1.79769313486232e+308"}},
      // The gain of the series link K3·T1 leaves the range at T1.
      {"overflowing product",
       {{kt::K3, 1e10}, {kt::T1, 1e300}},
       {"TORVIK.MAT", "индекс 11 (постоянная времени T1)"}},
      {"no number", {{kt::K4, NAN}}, {"не является конечным числом: индекс 3"}},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    TransferKT v = DefaultTransferKT();
    for (auto [i, x] : c.Values) v[static_cast<size_t>(i)] = x;
    PrepareStart(v);
    Calculation calc;
    std::string error;
    EXPECT_FALSE(RunCalculation(calc, error)) << c.Name;
    for (const std::string& f : c.Fragments)
      EXPECT_NE(error.find(f), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(error.find("TOR_STR.M, строка"), std::string::npos) << c.Name << ": " << error;
  }
}

// The report of the drive with its main feedback closed: the order and the
// poles of the minimal model (the roots of the cubic above), the two links
// cut off by K9 = K10 = 0 apart, with their poles −1/T9 and −1/T11; Euler's
// step of 0.005 s within the limit of those poles (the cut-off −2000 would
// ask for 0.001 s); with the acceleration feedback on, its pole near −2357
// sets the limit below the step, and the run that diverges has no figures.
// Step figures are refused too where the coordinate starts at its steady
// value.
TEST(TranslatedModel, TheReportGivesTheMinimalModel) {
  std::string error;
  auto run = [&](std::vector<std::pair<int, double>> values, Calculation& calc) {
    ScratchDir dir;
    TransferKT v = DefaultTransferKT();
    v[kt::K11] = 1;
    for (auto [i, x] : values) v[static_cast<size_t>(i)] = x;
    PrepareStart(v);
    return RunCalculation(calc, error);
  };
  const TransferKT& d = DefaultTransferKT();
  auto k = [&](int i) { return d[static_cast<size_t>(i)]; };
  const double N =
      k(kt::K1) * k(kt::K2) * k(kt::K3) * k(kt::K4) * k(kt::K5) * k(kt::K6) * k(kt::K8);
  Eigen::Vector4d cubic(N, k(kt::K6) * (k(kt::K5) * k(kt::K7) + k(kt::F6)),
                        1 + k(kt::K6) * k(kt::F6) * k(kt::T7), k(kt::T7));
  Eigen::PolynomialSolver<double, 3> roots(cubic);
  std::string pair, real;
  for (Eigen::Index i = 0; i < 3; ++i) {
    std::complex<double> r = roots.roots()(i);
    if (r.imag() > 0) pair = "  " + Num(r.real()) + " ± " + Num(r.imag()) + "j\n";
    if (std::abs(r.imag()) < 1e-9) real = "  " + Num(r.real()) + "\n";
  }
  ASSERT_FALSE(pair.empty());
  ASSERT_FALSE(real.empty());
  const std::string removed = std::string("\n") + kReportRemovedModes + "\n  " +
                              Num(-1 / k(kt::T9)) + "\n  " + Num(-1 / k(kt::T11)) + "\n";

  Calculation calc;
  ASSERT_TRUE(run({{kt::METHOD, METHOD_EULER}}, calc)) << error;
  std::string report = FormatReport(calc);
  EXPECT_NE(report.find(kReportOrder + "3\n"), std::string::npos) << report;
  EXPECT_NE(report.find(kReportPoles + "\n" + pair + real + kReportStable + removed),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find(kReportEulerStepTooLong), std::string::npos) << report;
  EXPECT_NE(report.find(kReportOvershoot), std::string::npos) << report;

  ASSERT_TRUE(run({{kt::METHOD, METHOD_EULER}, {kt::K9, 0.1}, {kt::K10, 1e-7}}, calc)) << error;
  report = FormatReport(calc);
  EXPECT_NE(report.find(kReportOrder + "5\n"), std::string::npos) << report;
  EXPECT_EQ(report.find(kReportRemovedModes), std::string::npos) << report;
  EXPECT_LT(calc.Figures.EulerLimit, 2 / 2357.0);
  EXPECT_NE(report.find(kReportEulerStepTooLong), std::string::npos) << report;
  EXPECT_NE(report.find(kReportMetricsDiverged), std::string::npos) << report;
  EXPECT_EQ(report.find(kReportOvershoot), std::string::npos) << report;

  // The steady value of a unit step through the closed main loop is 1.
  ASSERT_TRUE(run({{kt::METHOD, METHOD_LINSIM}, {kt::INITIAL_COORDINATE, 1}}, calc)) << error;
  report = FormatReport(calc);
  EXPECT_NE(report.find(kReportMetricsNoStep), std::string::npos) << report;
  EXPECT_EQ(report.find(kReportOvershoot), std::string::npos) << report;
}

}  // namespace
}  // namespace engine
