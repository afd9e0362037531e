// The methods against solutions computed another way: closed forms of first-
// and second-order step and ramp responses, the matrix exponential, and an
// exact piecewise solution for a meander whose edges fall inside grid steps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <unsupported/Eigen/MatrixFunctions>

#include "data/transfer_kt.h"
#include "engine/simulation/simulation.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/simulation/sundials_stepper.h"

namespace engine {
namespace {

// x' = A x + B u with u = [control, 0], y = C x.
StateSpace Siso(const Eigen::MatrixXd& A, const Eigen::VectorXd& b, const Eigen::RowVectorXd& c) {
  StateSpace s;
  s.A = A;
  s.B = Eigen::MatrixXd::Zero(A.rows(), 2);
  s.B.col(0) = b;
  s.C = c;
  s.D = Eigen::MatrixXd::Zero(1, 2);
  return s;
}

// Where each value stands among a signal's eight parameters: as in the data
// file, behind the signal's type.
constexpr int ParameterSlot(int index) { return index - kt::SIGNAL_TYPE - 1; }
constexpr int kHarmonicAmplitude = ParameterSlot(kt::HARMONIC_AMPLITUDE);
constexpr int kHarmonicFrequency = ParameterSlot(kt::HARMONIC_FREQUENCY);
constexpr int kLinearSlope = ParameterSlot(kt::LINEAR_COEFFICIENT);
constexpr int kMeanderAmplitude = ParameterSlot(kt::MEANDER_AMPLITUDE);
constexpr int kMeanderJump = ParameterSlot(kt::MEANDER_JUMP);
constexpr int kMeanderPause = ParameterSlot(kt::MEANDER_PAUSE);
constexpr int kStepAmplitude = ParameterSlot(kt::STEP_AMPLITUDE);
constexpr int kNoiseAmplitude = ParameterSlot(kt::NOISE_AMPLITUDE);

Inputs MakeInputs(int type, const double params[8], const TimeGrid& grid) {
  Inputs in;
  in.Control = InputSignal(type, params, 1.0, grid, kControlSeed);
  const double none[8] = {};
  in.Disturbance = InputSignal(SIG_NONE, none, 1.0, grid, kDisturbanceSeed);
  CollectBreaks(grid, in);
  return in;
}

constexpr double kPi = 3.14159265358979323846;

// First order: x' = −a x + b u, y = x. Second order: y'' + 2ζω y' + ω² y = ω² u.
constexpr double kA = 4, kB = 3;
constexpr double kZeta = 0.3, kOmega = 6;

double FirstStep(double t) { return kB / kA * (1 - std::exp(-kA * t)); }
double FirstRamp(double t) { return kB * (t / kA - (1 - std::exp(-kA * t)) / (kA * kA)); }
double SecondStep(double t) {
  double wd = kOmega * std::sqrt(1 - kZeta * kZeta);
  return 1 - std::exp(-kZeta * kOmega * t) *
                 (std::cos(wd * t) + kZeta / std::sqrt(1 - kZeta * kZeta) * std::sin(wd * t));
}
double SecondRamp(double t) {
  double wd = kOmega * std::sqrt(1 - kZeta * kZeta);
  return t - 2 * kZeta / kOmega +
         std::exp(-kZeta * kOmega * t) * (2 * kZeta / kOmega * std::cos(wd * t) +
                                          (2 * kZeta * kZeta - 1) / wd * std::sin(wd * t));
}

struct ClosedFormCase {
  const char* Name;
  int Order;
  int Signal;  // SIG_STEP of amplitude 1, or SIG_LINEAR of slope 1
  double (*Exact)(double);
};

const ClosedFormCase kClosedForms[] = {
    {"first_step", 1, SIG_STEP, FirstStep},
    {"first_ramp", 1, SIG_LINEAR, FirstRamp},
    {"second_step", 2, SIG_STEP, SecondStep},
    {"second_ramp", 2, SIG_LINEAR, SecondRamp},
};

void PrintTo(const ClosedFormCase& c, std::ostream* os) { *os << c.Name; }

StateSpace ClosedFormSystem(int order) {
  if (order == 1)
    return Siso(Eigen::MatrixXd::Constant(1, 1, -kA), Eigen::VectorXd::Constant(1, kB),
                Eigen::RowVectorXd::Constant(1, 1.0));
  Eigen::MatrixXd A(2, 2);
  A << 0, 1, -kOmega * kOmega, -2 * kZeta * kOmega;
  Eigen::VectorXd b(2);
  b << 0, kOmega * kOmega;
  Eigen::RowVectorXd c(2);
  c << 1, 0;
  return Siso(A, b, c);
}

// The tolerance a method is held to on these problems, relative to the
// largest value of the response. LinSim is exact for steps and ramps up to
// rounding. The variable-step methods keep each step's error below the
// relative tolerance 1e-6; over the few hundred steps of these runs the global
// error stays below a hundred times that.
double Tolerance(Method method) { return method == Method::LinSim ? 1e-11 : 1e-4; }

std::string TestName(const ::testing::TestParamInfo<std::tuple<Method, ClosedFormCase>>& info) {
  static const char* const kNames[] = {"", "Adams", "Euler", "Gear", "LinSim", "RK23", "RK45"};
  return std::string(kNames[CodeOf(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).Name;
}

class ClosedForms : public ::testing::TestWithParam<std::tuple<Method, ClosedFormCase>> {};

TEST_P(ClosedForms, EveryGridPointWithinTheMethodsTolerance) {
  auto [method, c] = GetParam();
  StateSpace s = ClosedFormSystem(c.Order);
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 3, 0.01, grid));
  double params[8] = {};
  params[kLinearSlope] = 1;
  params[kStepAmplitude] = 1;
  Inputs in = MakeInputs(c.Signal, params, grid);
  SimulationResult r;
  std::string error;
  ASSERT_TRUE(Simulate(s, in, grid, method, Eigen::VectorXd::Zero(s.Order()), r, error)) << error;
  ASSERT_EQ(r.Time.size(), grid.Times.size());
  double scale = 0;
  for (double t : grid.Times) scale = std::max(scale, std::abs(c.Exact(t)));
  for (size_t i = 0; i < r.Time.size(); ++i)
    ASSERT_NEAR(r.Output[0][i], c.Exact(r.Time[i]), Tolerance(method) * scale)
        << "t = " << r.Time[i];
}

INSTANTIATE_TEST_SUITE_P(Methods, ClosedForms,
                         ::testing::Combine(::testing::Values(Method::Adams, Method::Gear,
                                                              Method::LinSim, Method::RK23,
                                                              Method::RK45),
                                            ::testing::ValuesIn(kClosedForms)),
                         TestName);

// Euler is first order: halving the step halves the error at a fixed time.
TEST(Euler, ErrorHalvesWithTheStep) {
  StateSpace s = ClosedFormSystem(2);
  double params[8] = {};
  params[kStepAmplitude] = 1;
  double previous = 0;
  for (double h : {0.01, 0.005, 0.0025}) {
    TimeGrid grid;
    ASSERT_TRUE(MakeGrid(0, 1, h, grid));
    Inputs in = MakeInputs(SIG_STEP, params, grid);
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(s, in, grid, Method::Euler, Eigen::VectorXd::Zero(2), r, error));
    double err = std::abs(r.Output[0].back() - SecondStep(1.0));
    if (previous > 0) {
      EXPECT_NEAR(previous / err, 2.0, 0.15) << "h = " << h;
    }
    previous = err;
  }
}

// A stable system of order n from a random orthogonal similarity of a
// block-diagonal matrix with known eigenvalues: not normal, not triangular.
StateSpace Stable(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1, 1);
  Eigen::MatrixXd J = Eigen::MatrixXd::Zero(n, n);
  for (int i = 0; i + 1 < n; i += 2) {
    double re = -0.5 - 4 * (d(gen) + 1), im = 1 + 10 * (d(gen) + 1);
    J(i, i) = re;
    J(i + 1, i + 1) = re;
    J(i, i + 1) = im;
    J(i + 1, i) = -im;
    J(i, i + 2 < n ? i + 2 : i) += 0.5;
  }
  if (n % 2 == 1) J(n - 1, n - 1) = -3;
  Eigen::MatrixXd R = Eigen::MatrixXd::NullaryExpr(n, n, [&] { return d(gen); });
  Eigen::MatrixXd Q = R.householderQr().householderQ();
  StateSpace s;
  s.A = Q * J * Q.transpose();
  s.B = Eigen::MatrixXd::NullaryExpr(n, 2, [&] { return d(gen); });
  s.C = Eigen::MatrixXd::NullaryExpr(1, n, [&] { return d(gen); });
  s.D = Eigen::MatrixXd::Zero(1, 2);
  return s;
}

StateSpace Order15(unsigned seed) { return Stable(15, seed); }

// The orders LinSim has a kernel of its own for, and the general one.
const int kLinSimOrders[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15};

// Steps on both inputs from a non-zero state, at every order (the runs of
// whole steps): x(t) = e^{At} x0 + A⁻¹ (e^{At} − I) B u.
TEST(LinSim, MatchesTheMatrixExponential) {
  for (int n : kLinSimOrders) {
    SCOPED_TRACE("order " + std::to_string(n));
    StateSpace s = n == 15 ? Order15(7) : Stable(n, 100 + static_cast<unsigned>(n));
    TimeGrid grid;
    ASSERT_TRUE(MakeGrid(0, 2, 0.01, grid));
    Inputs in;
    double control[8] = {}, torque[8] = {};
    control[kStepAmplitude] = 1.5;
    torque[kStepAmplitude] = -0.7;
    in.Control = InputSignal(SIG_STEP, control, 1.0, grid, kControlSeed);
    in.Disturbance = InputSignal(SIG_STEP, torque, 1.0, grid, kDisturbanceSeed);
    CollectBreaks(grid, in);
    Eigen::VectorXd x0 = Eigen::VectorXd::LinSpaced(n, -1, 1);
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(s, in, grid, Method::LinSim, x0, r, error)) << error;
    Eigen::Vector2d u(1.5, -0.7);
    Eigen::MatrixXd I = Eigen::MatrixXd::Identity(n, n);
    for (size_t k = 0; k < grid.Times.size(); k += 3) {
      double t = grid.Times[k];
      Eigen::MatrixXd E = (s.A * t).exp();
      Eigen::VectorXd x = E * x0 + s.A.partialPivLu().solve((E - I) * s.B * u);
      EXPECT_NEAR(r.Output[0][k], (s.C * x)(0), 1e-9) << "t = " << t;
    }
  }
}

// A harmonic control at every order (one step at a time, the input linear
// between grid points). The reference steps the first-order hold from the
// exponential of the augmented matrix [[A h, B h, 0], [0, 0, I], [0, 0, 0]],
// formed here on its own: x⁺ = Φ x + (Γ1 − Γ2) u_k + Γ2 u_{k+1}. Both are
// exact up to rounding, which over 200 steps of a system of norm ~10 stays
// far below 1e-9.
TEST(LinSim, HarmonicControlAtEveryOrder) {
  for (int n : kLinSimOrders) {
    SCOPED_TRACE("order " + std::to_string(n));
    const StateSpace s = Stable(n, 200 + static_cast<unsigned>(n));
    TimeGrid grid;
    ASSERT_TRUE(MakeGrid(0, 2, 0.01, grid));
    double harmonic[8] = {};
    harmonic[kHarmonicAmplitude] = 2;
    harmonic[kHarmonicFrequency] = 1.3;
    const Inputs sine = MakeInputs(SIG_HARMONIC, harmonic, grid);
    const Eigen::VectorXd x0 = Eigen::VectorXd::LinSpaced(n, -1, 1);
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(s, sine, grid, Method::LinSim, x0, r, error)) << error;
    const double h = grid.Step;
    Eigen::MatrixXd M = Eigen::MatrixXd::Zero(n + 4, n + 4);
    M.topLeftCorner(n, n) = s.A * h;
    M.block(0, n, n, 2) = s.B * h;
    M.block(n, n + 2, 2, 2) = Eigen::Matrix2d::Identity();
    const Eigen::MatrixXd E = M.exp();
    const Eigen::MatrixXd Phi = E.topLeftCorner(n, n), G2 = E.block(0, n + 2, n, 2);
    const Eigen::MatrixXd H = E.block(0, n, n, 2) - G2;
    auto at = [&](double t) { return Eigen::Vector2d(2 * std::sin(2 * kPi * 1.3 * t), 0); };
    Eigen::VectorXd x = x0;
    for (size_t k = 0; k < grid.Times.size(); ++k) {
      ASSERT_NEAR(r.Output[0][k], (s.C * x)(0), 1e-9) << "t = " << grid.Times[k];
      if (k + 1 < grid.Times.size())
        x = Phi * x + H * at(grid.Times[k]) + G2 * at(grid.Times[k + 1]);
    }
  }
}

// A meander whose edges fall inside grid steps: LinSim splits the step and
// the variable-step methods stop and restart at every edge. The reference
// solves the first-order system exactly from edge to edge.
TEST(Meander, EdgesInsideGridStepsAreHonoured) {
  StateSpace s = ClosedFormSystem(1);
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 2, 0.01, grid));
  double params[8] = {};
  params[kMeanderAmplitude] = 2;
  params[kMeanderJump] = 0.1234;
  params[kMeanderPause] = 0.2109;
  Inputs in = MakeInputs(SIG_MEANDER, params, grid);
  ASSERT_GT(in.Breaks.size(), 5u);
  auto exact = [&](double t) {
    double x = 0, a = 0;
    for (size_t j = 0; j <= in.Breaks.size(); ++j) {
      double b = j < in.Breaks.size() ? std::min(in.Breaks[j], t) : t;
      double u = in.Control.Piecewise(0.5 * (a + b));
      double xs = kB * u / kA;
      x = xs + (x - xs) * std::exp(-kA * (b - a));
      a = b;
      if (b >= t) break;
    }
    return x;
  };
  for (Method method : {Method::Adams, Method::Gear, Method::LinSim, Method::RK23, Method::RK45}) {
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(s, in, grid, method, Eigen::VectorXd::Zero(1), r, error)) << error;
    for (size_t i = 0; i < r.Time.size(); ++i)
      ASSERT_NEAR(r.Output[0][i], exact(r.Time[i]), method == Method::LinSim ? 1e-12 : 2e-5)
          << "method " << CodeOf(method) << ", t = " << r.Time[i];
  }
}

// The variable-step methods fill the grid from each internal step's
// interpolant; asking the solver for every grid point in turn is the
// reference. A meander with edges inside grid steps (and so inside the
// solver's steps) on the control, a harmonic torque, and a direct term that
// carries the control's jumps into the outputs. On the coarse grid a step
// covers a few points, asked of the solver one by one; on the fine grid it
// covers many, taken from the interpolant as a polynomial. Both runs take
// the same internal steps (the first of each interval sized for the next
// grid point), so they differ by rounding alone, some 1e-15 of the values:
// 1e-10 of each output's largest value leaves a wide margin, and a wrong
// term of the polynomial shows at the level of the solver's tolerance.
TEST(VariableStep, StepInterpolantsGiveThePerPointValues) {
  StateSpace s = ClosedFormSystem(2);
  s.B(1, 1) = 1;
  s.D(0, 0) = 0.5;
  for (double h : {0.01, 1e-4}) {
    TimeGrid grid;
    ASSERT_TRUE(MakeGrid(0, 2, h, grid));
    Inputs in;
    const double meander[8] = {0, 0, 0, 2, 0.12345, 0.21093, 0, 0};
    const double harmonic[8] = {0.3, 1.5, 0, 0, 0, 0, 0, 0};
    in.Control = InputSignal(SIG_MEANDER, meander, 1.0, grid, kControlSeed);
    in.Disturbance = InputSignal(SIG_HARMONIC, harmonic, 1.0, grid, kDisturbanceSeed);
    CollectBreaks(grid, in);
    ASSERT_GT(in.Breaks.size(), 8u);
    for (Method method : {Method::Adams, Method::Gear, Method::RK23, Method::RK45}) {
      SimulationResult r[2];
      const GridFill fills[2] = {GridFill::FromSteps, GridFill::PerPoint};
      for (int f = 0; f < 2; ++f) {
        Recorder rec(s, in, grid, r[f]);
        Eigen::VectorXd x = Eigen::VectorXd::Zero(2);
        std::string error;
        ASSERT_TRUE(RunVariableStep(s, in, grid, method, x, rec, error, fills[f])) << error;
        rec.Flush();
        ASSERT_EQ(r[f].Output[0].size(), grid.Times.size());
      }
      for (int j = 0; j < 3; ++j) {
        double scale = 0;
        for (double v : r[1].Output[j]) scale = std::max(scale, std::abs(v));
        for (size_t i = 0; i < grid.Times.size(); ++i)
          ASSERT_NEAR(r[0].Output[j][i], r[1].Output[j][i], 1e-10 * scale)
              << "method " << CodeOf(method) << ", h = " << h << ", output " << j
              << ", t = " << grid.Times[i];
      }
      EXPECT_EQ(r[0].Control, r[1].Control);
      EXPECT_EQ(r[0].Time, grid.Times);
    }
  }
}

// A system far too stiff for an explicit method: Runge-Kutta 2-3 would need
// millions of steps between two grid points and is stopped with a message,
// where the implicit Gear goes through.
// x' = 4t³ − 3t² from x(0) = 0, x = t⁴ − t³. RK 4-5's steps are exact for
// it, and so is its continuous extension, of order 4: over steps that the
// error control lets grow large (both solutions of the pair exact), every
// grid point between their ends, whether asked of the step one by one or
// read from its polynomial, is x to rounding (1e-12 of its size, against
// an error of a few per cent of a step's change for a wrong extension).
TEST(VariableStep, RungeKutta45sContinuousExtensionHasOrderFour) {
  class Quartic : public Dynamics {
   public:
    int Order() const override { return 1; }
    void Interval(double) override {}
    void Derivative(double t, const double*, double* dx) override {
      dx[0] = 4 * t * t * t - 3 * t * t;
    }
  };
  StateSpace s = Siso(Eigen::MatrixXd::Zero(1, 1), Eigen::VectorXd::Zero(1),
                      Eigen::RowVectorXd::Constant(1, 1.0));
  for (double step : {0.05, 1e-3}) {
    TimeGrid grid;
    ASSERT_TRUE(MakeGrid(0, 2, step, grid));
    Inputs in;
    CollectBreaks(grid, in);
    Quartic model;
    SimulationResult r;
    Recorder rec(s, in, grid, r);
    Eigen::VectorXd x = Eigen::VectorXd::Zero(1);
    std::string error;
    ASSERT_TRUE(RunVariableStep(model, in, grid, Method::RK45, x, rec, error)) << error;
    rec.Flush();
    ASSERT_EQ(r.Time.size(), grid.Times.size());
    for (size_t k = 0; k < r.Time.size(); ++k) {
      const double t = r.Time[k];
      ASSERT_NEAR(r.Output[0][k], t * t * t * t - t * t * t, 1e-12 * 8) << "t = " << t;
    }
  }
}

// A start away from t = 0 with the state a hair above zero at the
// tolerances' scale beside a large rate (a shaft held on a switching surface
// when an edge comes): the ratio of the two would make a first step below
// what the time's rounding allows. The run goes on, and the ramp is exact.
TEST(VariableStep, AStartNearZeroBesideALargeRateGoesOn) {
  constexpr double kRate = 400, kX0 = 1.53e-14;  // ‖x0‖ ≈ 1.5e-5 of the weights
  StateSpace s = Siso(Eigen::MatrixXd::Zero(1, 1), Eigen::VectorXd::Constant(1, kRate),
                      Eigen::RowVectorXd::Constant(1, 1.0));
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(1, 2, 1e-3, grid));
  double params[8] = {};
  params[kStepAmplitude] = 1;
  Inputs in = MakeInputs(SIG_STEP, params, grid);
  for (Method method : {Method::RK45, Method::RK23, Method::Adams}) {
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(s, in, grid, method, Eigen::VectorXd::Constant(1, kX0), r, error))
        << CodeOf(method) << ": " << error;
    // A ramp is integrated exactly by every method but for rounding.
    for (size_t k = 0; k < r.Time.size(); ++k)
      ASSERT_NEAR(r.Output[0][k], kX0 + kRate * (r.Time[k] - 1), 1e-9) << CodeOf(method);
  }
}

TEST(VariableStep, AStiffSystemStopsAnExplicitMethod) {
  StateSpace s = Siso(Eigen::MatrixXd::Constant(1, 1, -1e9), Eigen::VectorXd::Constant(1, 1e9),
                      Eigen::RowVectorXd::Constant(1, 1.0));
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 0.02, 0.01, grid));
  double params[8] = {};
  params[6] = 1;
  Inputs in = MakeInputs(SIG_STEP, params, grid);
  SimulationResult r;
  std::string error;
  EXPECT_FALSE(Simulate(s, in, grid, Method::RK23, Eigen::VectorXd::Zero(1), r, error));
  EXPECT_NE(error.find(kTooManySteps), std::string::npos) << error;
  ASSERT_TRUE(Simulate(s, in, grid, Method::Gear, Eigen::VectorXd::Zero(1), r, error)) << error;
  EXPECT_NEAR(r.Output[0].back(), 1, 1e-6);
}

// The last grid point belongs to the run's last interval: an edge that falls
// on the end time (a meander whose period divides the run, the noise's next
// sample) acts after the end, so neither the control nor an output with a
// direct term shows it there.
TEST(Inputs, AnEdgeAtTheEndTimeIsNotTakenAtTheLastPoint) {
  StateSpace s = ClosedFormSystem(1);
  s.D(0, 0) = 0.5;
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 2, 0.01, grid));
  struct Case {
    int Signal;
    double Params[8];
  } cases[] = {{SIG_MEANDER, {0, 0, 0, 1, 0.5, 0.5, 0, 0}}, {SIG_NOISE, {0, 0, 0, 0, 0, 0, 0, 1}}};
  for (const Case& c : cases) {
    Inputs in = MakeInputs(c.Signal, c.Params, grid);
    const double before = in.Control.Piecewise(2 - 0.5 * grid.Step);
    for (Method method : {Method::Euler, Method::LinSim, Method::RK45}) {
      SimulationResult r;
      std::string error;
      ASSERT_TRUE(Simulate(s, in, grid, method, Eigen::VectorXd::Zero(1), r, error)) << error;
      EXPECT_EQ(r.Control.back(), before) << c.Signal << " " << CodeOf(method);
      EXPECT_DOUBLE_EQ(r.Output[0].back(), r.FinalState(0) + 0.5 * before)
          << c.Signal << " " << CodeOf(method);
    }
  }
}

// Velocity and acceleration are the derivatives of the coordinate: for the
// second-order system under a harmonic input they match finite differences
// of the coordinate.
TEST(Outputs, VelocityAndAccelerationAreDerivatives) {
  StateSpace s = ClosedFormSystem(2);
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 2, 0.001, grid));
  double params[8] = {};
  params[kHarmonicAmplitude] = 1;
  params[kHarmonicFrequency] = 1;  // Hz
  Inputs in = MakeInputs(SIG_HARMONIC, params, grid);
  SimulationResult r;
  std::string error;
  ASSERT_TRUE(Simulate(s, in, grid, Method::RK45, Eigen::VectorXd::Zero(2), r, error));
  const double h = grid.Step;
  for (size_t i = 100; i + 1 < r.Time.size(); i += 97) {
    double dy = (r.Output[0][i + 1] - r.Output[0][i - 1]) / (2 * h);
    double dv = (r.Output[1][i + 1] - r.Output[1][i - 1]) / (2 * h);
    // Central differences err by h²/6 times the third derivative (below
    // ω³ here).
    EXPECT_NEAR(r.Output[1][i], dy, 1e-3);
    EXPECT_NEAR(r.Output[2][i], dv, 5e-2);
  }
}

// Initial conditions: a least-norm state meets all three in a system of
// order 3; a first-order system cannot take an independent velocity.
TEST(InitialState, MeetsWhatTheSystemAllowsAndNamesTheRest) {
  Eigen::MatrixXd A(3, 3);
  A << 0, 1, 0, 0, 0, 1, -6, -11, -6;
  StateSpace s3 = Siso(A, Eigen::Vector3d(0, 0, 1), Eigen::RowVector3d(1, 0, 0));
  const double y0[3] = {0.5, -1, 2};
  std::vector<int> unmet;
  Eigen::VectorXd x = InitialState(s3, y0, unmet);
  EXPECT_TRUE(unmet.empty());
  EXPECT_NEAR((s3.C * x)(0), 0.5, 1e-12);
  EXPECT_NEAR((s3.C * s3.A * x)(0), -1, 1e-12);
  EXPECT_NEAR((s3.C * s3.A * s3.A * x)(0), 2, 1e-12);

  StateSpace s1 = ClosedFormSystem(1);
  x = InitialState(s1, y0, unmet);
  EXPECT_EQ(unmet, (std::vector<int>{1, 2}));
  EXPECT_NEAR(x(0), 0.5, 1e-12);
}

// A system without a state (W(s) = K closed, y = D u): every method gives
// the coordinate D u and its derivatives D u', D u'' at every grid point,
// against the harmonic input's closed form; no state is made, and no given
// initial condition but zero can be met.
TEST(StaticSystem, EveryMethodGivesTheInputsPartAlone) {
  StateSpace s;
  s.A.resize(0, 0);
  s.B.resize(0, 2);
  s.C.resize(1, 0);
  s.D = Eigen::MatrixXd(1, 2);
  s.D << 2.0 / 3.0, 0;
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 1, 0.01, grid));
  double params[8] = {};
  params[kHarmonicAmplitude] = 1.5;
  params[kHarmonicFrequency] = 2;  // Hz
  Inputs in = MakeInputs(SIG_HARMONIC, params, grid);
  const double w = 2 * kPi * 2, d = 2.0 / 3.0;
  for (Method method :
       {Method::Adams, Method::Euler, Method::Gear, Method::LinSim, Method::RK23, Method::RK45}) {
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(s, in, grid, method, Eigen::VectorXd(), r, error)) << error;
    ASSERT_EQ(r.Time.size(), 101u);
    EXPECT_EQ(r.FinalState.size(), 0);
    for (size_t i = 0; i < r.Time.size(); ++i) {
      const double t = r.Time[i];
      EXPECT_NEAR(r.Output[0][i], d * 1.5 * std::sin(w * t), 1e-12) << t;
      EXPECT_NEAR(r.Output[1][i], d * 1.5 * w * std::cos(w * t), 1e-9) << t;
      EXPECT_NEAR(r.Output[2][i], -d * 1.5 * w * w * std::sin(w * t), 1e-7) << t;
    }
  }
  const double y0[3] = {0.25, 0, -1};
  std::vector<int> unmet;
  EXPECT_EQ(InitialState(s, y0, unmet).size(), 0);
  EXPECT_EQ(unmet, (std::vector<int>{0, 2}));
}

// The white noise is held for one grid step, stays within [−A, A] and is the
// same sequence for the same seed.
TEST(Noise, HeldPerStepBoundedAndReproducible) {
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 1, 0.01, grid));
  double params[8] = {};
  params[kNoiseAmplitude] = 0.5;
  InputSignal a(SIG_NOISE, params, 1.0, grid, kControlSeed),
      b(SIG_NOISE, params, 1.0, grid, kControlSeed);
  double lo = 1, hi = -1;
  for (size_t k = 0; k + 1 < grid.Times.size(); ++k) {
    double t = grid.Times[k];
    double v = a.Value(t);
    EXPECT_EQ(v, a.Piecewise(t + 0.5 * grid.Step));
    EXPECT_EQ(v, b.Value(t));
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -0.5);
  EXPECT_LE(hi, 0.5);
  EXPECT_LT(lo, -0.3);
  EXPECT_GT(hi, 0.3);
}

TEST(Grid, EndsExactlyAtTheEndTime) {
  struct Case {
    double Start, End, Step;
    int Points;
  } cases[] = {{0, 0.5, 0.005, 101}, {0, 1, 0.3, 5}, {1, 1, 0.1, 1}, {0, 0.3, 0.1, 4}};
  for (const Case& c : cases) {
    TimeGrid g;
    ASSERT_TRUE(MakeGrid(c.Start, c.End, c.Step, g));
    EXPECT_EQ(g.Points, c.Points) << c.End << " / " << c.Step;
    EXPECT_EQ(g.Times.back(), c.End);
  }
  TimeGrid g;
  EXPECT_FALSE(MakeGrid(0, 1, 0, g));
  EXPECT_FALSE(MakeGrid(1, 0, 0.1, g));
  EXPECT_FALSE(MakeGrid(0, 1e9, 1e-9, g));
}

}  // namespace
}  // namespace engine
