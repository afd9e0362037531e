// The methods on a model whose right-hand side switches: a first-order lag
// driven by a relay with hysteresis,
//   x' = −x + u,  u = +1 until x rises to 0.5, then −1 until x falls to −0.5,
// from x(0) = 0. Between switchings x relaxes exponentially towards ±1, so
// the switching instants are known in closed form: the first at ln 2, every
// later one ln 3 after the one before (from ±0.5 towards ∓1 to ∓0.5).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/simulation/euler.h"
#include "engine/simulation/sundials_stepper.h"

namespace engine {
namespace {

class Thermostat : public Dynamics {
 public:
  int Order() const override { return 1; }
  void Interval(double) override {}
  void Derivative(double, const double* x, double* dx) override { dx[0] = -x[0] + u_; }
  bool HasJacobian() const override { return true; }
  void Jacobian(double, const double*, double* J) override { J[0] = -1; }
  int Switchings() const override { return 2; }
  // The mode's own function leaves it; the other stays negative.
  void SwitchingFunctions(double, const double* x, double* g) override {
    g[0] = u_ > 0 ? x[0] - 0.5 : -1;
    g[1] = u_ < 0 ? -0.5 - x[0] : -1;
  }
  bool Switch(double t, double*, const int* crossed) override {
    if (!crossed[0] && !crossed[1]) return false;
    u_ = -u_;
    Times.push_back(t);
    return true;
  }
  std::vector<double> Times;

 private:
  double u_ = 1;
};

double SwitchTime(size_t k) { return std::log(2.0) + static_cast<double>(k) * std::log(3.0); }

// x(t) between the switchings, from their closed-form instants.
double Exact(double t) {
  if (t <= SwitchTime(0)) return 1 - std::exp(-t);
  size_t k = 0;
  while (SwitchTime(k + 1) <= t) ++k;
  const double target = k % 2 == 0 ? -1 : 1, from = -0.5 * target;
  return target + (from - target) * std::exp(-(t - SwitchTime(k)));
}

StateSpace OneState() {
  StateSpace s;
  s.A = Eigen::MatrixXd::Constant(1, 1, -1);
  s.B = Eigen::MatrixXd::Zero(1, 2);
  s.C = Eigen::MatrixXd::Ones(1, 1);
  s.D = Eigen::MatrixXd::Zero(1, 2);
  return s;
}

// Every switching of the run is located, at its closed-form instant, and
// the solution between them is the exponential from that instant: no step
// carries the old derivative past a switch. The methods keep each step's
// error within the relative tolerance 1e-6 of values of size 1; at a
// switching x' = ±0.5, so an instant is off by a few times that, and since
// each half-period starts from the last located instant, the errors add up
// from one switching to the next (Gear's, the largest, by some 1.5e-6 a
// switching).
TEST(Switchings, LocatedAtTheirClosedFormInstants) {
  const StateSpace s = OneState();
  for (double step : {0.01, 1e-4}) {
    TimeGrid grid;
    ASSERT_TRUE(MakeGrid(0, 10, step, grid));
    Inputs in;
    CollectBreaks(grid, in);
    for (Method method : {Method::Adams, Method::Gear, Method::RK23, Method::RK45}) {
      for (GridFill fill : {GridFill::FromSteps, GridFill::PerPoint}) {
        Thermostat model;
        SimulationResult r;
        Recorder rec(s, in, grid, r);
        Eigen::VectorXd x = Eigen::VectorXd::Zero(1);
        std::string error;
        ASSERT_TRUE(RunVariableStep(model, in, grid, method, x, rec, error, fill)) << error;
        rec.Flush();
        size_t expected = 0;
        while (SwitchTime(expected) < 10) ++expected;
        ASSERT_EQ(model.Times.size(), expected) << CodeOf(method);
        for (size_t k = 0; k < expected; ++k)
          EXPECT_NEAR(model.Times[k], SwitchTime(k), 2.5e-6 * static_cast<double>(k + 1))
              << CodeOf(method) << " k = " << k;
        for (size_t i = 0; i < r.Time.size(); ++i)
          ASSERT_NEAR(r.Output[0][i], Exact(r.Time[i]), 5e-5)
              << CodeOf(method) << " t = " << r.Time[i];
      }
    }
  }
}

// Euler locates nothing: the mode changes after the step in which the
// function crossed, and each such switching is counted as stepped over.
// The instants are then late by less than a step.
TEST(Switchings, EulerStepsOverThem) {
  const StateSpace s = OneState();
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 10, 1e-3, grid));
  Inputs in;
  CollectBreaks(grid, in);
  Thermostat model;
  SimulationResult r;
  Recorder rec(s, in, grid, r);
  Eigen::VectorXd x = Eigen::VectorXd::Zero(1);
  const long over = RunEuler(model, in, grid, x, rec);
  rec.Flush();
  EXPECT_EQ(over, static_cast<long>(model.Times.size()));
  ASSERT_GE(model.Times.size(), 9u);
  for (size_t k = 0; k < model.Times.size(); ++k) {
    // Euler's own error in x shifts an instant by O(h) per period as well.
    EXPECT_GT(model.Times[k], SwitchTime(k) - 0.01 * static_cast<double>(k + 1)) << k;
    EXPECT_LT(model.Times[k], SwitchTime(k) + 0.01 * static_cast<double>(k + 1)) << k;
  }
}

}  // namespace
}  // namespace engine
