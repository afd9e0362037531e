// The model the module computes on: one W(s) entered in several forms, each
// realising it its own way and some carrying a factor that cancels, gives one
// minimal model (the same order, poles, removed modes and responses); the
// initial state from the output's derivatives is the same whatever the
// realisation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/model/state_space.h"
#include "tests/support/exact_response.h"

namespace engine {
namespace {

using Complex = std::complex<double>;
using testing_support::MatrixL;
using testing_support::StateAt;
using testing_support::VectorL;

// The vector of a form with everything of it cleared: the entries of the
// case then set W(s) alone.
TransferKT Blank(int form) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = form;
  v[kt::METHOD] = METHOD_LINSIM;
  v[kt::END_TIME] = 3;
  v[kt::TIME_STEP] = 0.01;
  for (int i = kt::ORDER; i <= kt::POLES + 14; ++i) v[static_cast<size_t>(i)] = 0;
  for (int i = 0; i < 15; ++i) v[kt::ZEROS + i] = v[kt::POLES + i] = NAN;
  return v;
}

struct FormEntry {
  const char* Name;
  int Form;
  std::vector<std::pair<int, double>> Values;
  const char* Model = nullptr;  // the scheme's model text
};

struct FormCase {
  const char* Name;
  std::vector<FormEntry> Forms;
  int Order;
  // The closed loop's poles and the modes cancelled out of it, worked out by
  // hand (the roots of 1 + W(s) = 0 and the common factor).
  std::vector<Complex> Poles, Removed;
};

const double kSqrt5 = std::sqrt(5.0);

const FormCase kFormCases[] = {
    // W = (s + 1)/((s + 1)(s + 2)(s + 5)): the closed loop (s + 1)(s² + 7s + 11)
    // less the mode at −1 that the output does not see.
    {"real factor",
     {{"matrices: companion, C = [1 1 0]",
       SF_MATRICES,
       {{kt::ORDER, 3}, {60, -10}, {61, -17}, {62, -8}, {kt::MATRIX_B + 2, 1}, {93, 1}, {94, 1}}},
      {"transfer function",
       SF_TRANSFER,
       {{124, 1}, {125, 1}, {138, 1}, {139, 8}, {140, 17}, {141, 10}}},
      {"zeros and poles",
       SF_ZEROS_POLES,
       {{kt::ZP_K, 1}, {kt::ZEROS, -1}, {kt::POLES, -1}, {kt::POLES + 1, -2}, {kt::POLES + 2, -5}}},
      {"scheme",
       SF_SCHEME,
       {},
       "model('w');\n"
       "input('r', 'control');\n"
       "output('y', 'coordinate');\n"
       "junction('S', 'e', '+r -y');\n"
       "block('G', 'y', 'e', 'Zeros','[-1]', 'Poles','[-1 -2 -5]', 'Gain','[1]');\n"}},
     2,
     {{(-7 + kSqrt5) / 2, 0}, {(-7 - kSqrt5) / 2, 0}},
     {{-1, 0}}},
    // W = (s² + 2s + 5)/((s² + 2s + 5)(s + 3)): the closed loop 1/(s + 4) less
    // the pair −1 ± 2j.
    {"complex factor",
     {{"matrices: companion, C = [5 2 1]",
       SF_MATRICES,
       {{kt::ORDER, 3},
        {60, -15},
        {61, -11},
        {62, -5},
        {kt::MATRIX_B + 2, 1},
        {93, 5},
        {94, 2},
        {95, 1}}},
      {"transfer function",
       SF_TRANSFER,
       {{123, 1}, {124, 2}, {125, 5}, {138, 1}, {139, 5}, {140, 11}, {141, 15}}},
      // T² s² + 2ξT s + 1 with T = ξ = 1/√5 is (s² + 2s + 5)/5, and T16 s + 1
      // with T16 = 1/3 is (s + 3)/3: K = 1/3 makes W the same.
      {"typical links",
       SF_LINKS,
       {{142, 1 / kSqrt5},
        {143, 1 / kSqrt5},
        {159, 1 / kSqrt5},
        {160, 1 / kSqrt5},
        {163, 1.0 / 3},
        {kt::LINKS_K, 1.0 / 3}}}},
     1,
     {{-4, 0}},
     {{-1, 2}, {-1, -2}}},
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.Name; }

class SameSystem : public ::testing::TestWithParam<FormCase> {};

TEST_P(SameSystem, EveryFormGivesOneMinimalModel) {
  const FormCase& c = GetParam();
  // Poles to the accuracy of an eigenvalue solver on a balanced matrix of
  // norm below 20; responses to LinSim's rounding (the realisations differ
  // by orthogonal changes of basis, each exact to a few ε).
  auto near = [](Complex a, Complex b) { return std::abs(a - b) <= 1e-9 * (1 + std::abs(b)); };
  auto same = [&](std::vector<Complex> found, const std::vector<Complex>& expected) {
    if (found.size() != expected.size()) return false;
    for (Complex e : expected) {
      auto at = std::find_if(found.begin(), found.end(), [&](Complex f) { return near(f, e); });
      if (at == found.end()) return false;
      found.erase(at);
    }
    return true;
  };
  Calculation first;
  for (const FormEntry& f : c.Forms) {
    TransferKT v = Blank(f.Form);
    for (auto [i, x] : f.Values) v[static_cast<size_t>(i)] = x;
    Model model;
    std::string error;
    if (f.Model != nullptr) {
      ASSERT_TRUE(ParseModel(f.Model, "w.m", model, error)) << error;
    }
    Calculation calc;
    ASSERT_TRUE(RunCalculation(v, f.Model != nullptr ? &model : nullptr, calc, error))
        << f.Name << ": " << error;
    EXPECT_EQ(calc.Drive.Closed.Order(), c.Order) << f.Name;
    EXPECT_EQ(calc.Drive.Assembled.Order(), 3) << f.Name;
    EXPECT_TRUE(same(calc.Figures.Poles, c.Poles)) << f.Name;
    EXPECT_TRUE(same(calc.Drive.RemovedModes, c.Removed)) << f.Name;
    if (&f == &c.Forms.front()) {
      first = calc;
      continue;
    }
    for (int j = 0; j < 3; ++j) {
      double scale = 0;
      for (double y : first.Result.Output[j]) scale = std::max(scale, std::abs(y));
      for (size_t k = 0; k < calc.Result.Time.size(); ++k)
        ASSERT_NEAR(calc.Result.Output[j][k], first.Result.Output[j][k], 1e-11 * scale)
            << f.Name << ", output " << j << ", t = " << calc.Result.Time[k];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SameSystem, ::testing::ValuesIn(kFormCases));

// W(s) of order 6 with the poles −1, −2, −3 ± j, −5, −8 and the zeros −4 and
// −6, as a cascade of sections and as the companion form of its polynomials.
// Its free response from y = 0.5, y' = −1, y'' = 2 and y''' = … = y⁽⁵⁾ = 0
// solves the differential equation of its denominator: in the basis of the
// output's derivatives z = (y, y', …, y⁽⁵⁾) that is z' = F z with F the
// companion matrix of the denominator, whatever the realisation. (The
// least-norm state of either realisation gives responses apart from it and
// from each other.)
TEST(InitialState, TheOutputsDerivativesFixTheStateOfAnyRealisation) {
  Zpk zpk;
  zpk.Poles = {-1.0, -2.0, Complex(-3, 1), Complex(-3, -1), -5.0, -8.0};
  zpk.Zeros = {-4.0, -6.0};
  zpk.Gain = 3;
  StateSpace cascade;
  std::string error;
  ASSERT_TRUE(ZpkToStateSpace(zpk, cascade, error)) << error;
  // (s + 1)(s + 2)(s² + 6s + 10)(s + 5)(s + 8), lowest first.
  std::vector<double> den{1};
  auto times = [&](std::vector<double> f) {
    std::vector<double> r(den.size() + f.size() - 1, 0.0);
    for (size_t i = 0; i < den.size(); ++i)
      for (size_t j = 0; j < f.size(); ++j) r[i + j] += den[i] * f[j];
    den = r;
  };
  for (auto f : std::vector<std::vector<double>>{{1, 1}, {2, 1}, {10, 6, 1}, {5, 1}, {8, 1}})
    times(f);
  const int n = 6;
  StateSpace companion;
  companion.A = Eigen::MatrixXd::Zero(n, n);
  for (int i = 0; i + 1 < n; ++i) companion.A(i, i + 1) = 1;
  for (int j = 0; j < n; ++j) companion.A(n - 1, j) = -den[static_cast<size_t>(j)];
  companion.B = Eigen::MatrixXd::Zero(n, 1);
  companion.B(n - 1, 0) = 1;
  companion.C = Eigen::MatrixXd::Zero(1, n);
  companion.C(0, 0) = 3 * 24, companion.C(0, 1) = 3 * 10, companion.C(0, 2) = 3;  // 3(s + 4)(s + 6)
  companion.D = Eigen::MatrixXd::Zero(1, 1);

  const double y0[3] = {0.5, -1, 2};
  const MatrixL F = companion.A.cast<long double>();  // the same companion matrix, acting on z
  VectorL z0 = VectorL::Zero(n);
  z0 << 0.5L, -1.0L, 2.0L, 0, 0, 0;
  for (const StateSpace* s : {&cascade, &companion}) {
    std::vector<int> unmet;
    Eigen::VectorXd x = InitialState(*s, y0, unmet);
    EXPECT_TRUE(unmet.empty());
    // Both free responses in extended precision, so that what is compared is
    // the state: its conditions are met to rounding, y to ε·|x| of the
    // companion form's larger entries.
    const VectorL none = VectorL::Zero(n);
    for (long double t : {0.0L, 0.1L, 0.4L, 1.0L, 2.5L}) {
      long double y = (s->C.cast<long double>() *
                       StateAt(s->A.cast<long double>(), none, x.cast<long double>(), t))(0);
      long double exact = StateAt(F, none, z0, t)(0);
      EXPECT_NEAR(static_cast<double>(y), static_cast<double>(exact), 1e-12)
          << (s == &cascade ? "cascade" : "companion") << ", t = " << static_cast<double>(t);
    }
  }
}

}  // namespace
}  // namespace engine
