// The nonlinear drive against solutions found another way.
//
// A relay loop: a relay with hysteresis (half-width h, level c) in the error
// channel of W(s) = K/(s(Ts + 1)), a step r = R. With the relay's output w
// constant between switchings the coordinate is
//   y'(t) = K w + (y'_k − K w) e^{−(t − t_k)/T},
//   y(t)  = y_k + K w (t − t_k) + T (y'_k − K w)(1 − e^{−(t − t_k)/T}),
// and the relay switches where e = R − y reaches ∓h: the instants are found
// here by bisection on this closed form. The steady cycle is symmetric: a
// half-period τ from y = R + h (velocity v*) to y = R − h (velocity −v*)
// under w = −c gives v* = K c tanh(τ/2T) and
//   τ − 2T tanh(τ/2T) = 2h/(K c);
// its amplitude about R is h + T v* − K c t_p, t_p = T ln(1 + tanh(τ/2T))
// the time from the switching to the peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "data/transfer_kt.h"
#include "engine/analysis/limit_cycle.h"
#include "engine/nonlinear/nonlinear_dynamics.h"
#include "engine/simulation/simulation.h"
#include "tests/support/transfer_loop.h"

namespace engine {
namespace {

constexpr double kK = 10, kT = 0.2, kC = 1, kH = 0.1, kR = 1;

// The transfer-function form's open loop K / (T s² + s).
TransferKT RelayLoopData() { return testing_support::TransferLoop(kK, kT, 1, 0); }

NonlinearTable ErrorChannel(int type, double p1, double p2) {
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = type;
  table.Rows[nl::ERROR_CHANNEL].P[0] = p1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = p2;
  return table;
}

Inputs StepInputs(const TimeGrid& grid, double amplitude) {
  Inputs in;
  double step[8] = {};
  step[kt::STEP_AMPLITUDE - kt::SIGNAL_TYPE - 1] = amplitude;
  const double none[8] = {};
  in.Control = InputSignal(SIG_STEP, step, 1.0, grid, kControlSeed);
  in.Disturbance = InputSignal(SIG_NONE, none, 1.0, grid, kDisturbanceSeed);
  CollectBreaks(grid, in);
  return in;
}

// The first `count` switching instants of the relay loop from rest, the
// relay's half-width `h` (0 for the ideal relay).
std::vector<double> RelaySwitchings(int count, double h = kH) {
  std::vector<double> times;
  double t0 = 0, y0 = 0, v0 = 0, w = kC;
  auto y = [&](double t) {
    const double e = std::exp(-(t - t0) / kT);
    return y0 + kK * w * (t - t0) + kT * (v0 - kK * w) * (1 - e);
  };
  auto v = [&](double t) { return kK * w + (v0 - kK * w) * std::exp(-(t - t0) / kT); };
  while (static_cast<int>(times.size()) < count) {
    // Under +c the relay switches where y rises to R + h, under −c where it
    // falls to R − h: the first crossing after t0, bracketed on a fine scan.
    const double level = w > 0 ? kR + h : kR - h;
    auto g = [&](double t) { return w > 0 ? y(t) - level : level - y(t); };
    double lo = t0, hi = t0 + 1e-3;
    while (g(hi) < 0) lo = hi, hi += 1e-3;
    for (int i = 0; i < 200 && hi - lo > 0; ++i) {
      const double mid = 0.5 * (lo + hi);
      if (mid == lo || mid == hi) break;
      (g(mid) < 0 ? lo : hi) = mid;
    }
    const double ts = hi;
    const double vs = v(ts);
    times.push_back(ts);
    t0 = ts;
    y0 = level;
    v0 = vs;
    w = -w;
  }
  return times;
}

// τ − 2T tanh(τ/2T) = 2h/(Kc) by bisection: the left side grows with τ.
double HalfPeriod() {
  auto f = [](double tau) { return tau - 2 * kT * std::tanh(tau / (2 * kT)) - 2 * kH / (kK * kC); };
  double lo = 0, hi = 10;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) < 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

struct RelayRun {
  SimulationResult Result;
  std::vector<ElementAccount> Accounts;
};

RelayRun RunRelay(Method method, double end, double step,
                  const NonlinearTable& table = ErrorChannel(nl::RELAY_HYSTERESIS, kH, kC)) {
  RelayRun run;
  NonlinearModel model;
  std::string error;
  EXPECT_TRUE(BuildNonlinearModel(RelayLoopData(), nullptr, table, model, error)) << error;
  TimeGrid grid;
  EXPECT_TRUE(MakeGrid(0, end, step, grid));
  Inputs in = StepInputs(grid, kR);
  NonlinearDynamics dynamics(model, in, grid);
  long over = 0;
  EXPECT_TRUE(Simulate(dynamics, dynamics, in, grid, method, Eigen::VectorXd::Zero(model.Order()),
                       run.Result, over, error))
      << error;
  run.Accounts = dynamics.Accounts(end);
  return run;
}

// The instants of the first periods: the variable-step methods locate each
// switching where the relay's input reaches ∓h, to 1e-8 of its time. The
// root finder itself is far closer (some 1e-14 of t); what sets the bound is
// the solution between switchings, held to the nonlinear run's relative
// tolerance 1e-9, whose error carries into the next instant (over the rate
// of e there, about K c) and adds up from one switching to the next: Gear's,
// the largest, stays within 1e-8 of t over the first five periods.
TEST(RelayLoop, SwitchingInstantsOfTheFirstPeriods) {
  const std::vector<double> exact = RelaySwitchings(10);
  for (Method method : {Method::Adams, Method::Gear, Method::RK23, Method::RK45}) {
    RelayRun run = RunRelay(method, 3, 1e-3);
    ASSERT_EQ(run.Accounts.size(), 1u);
    const std::vector<double>& times = run.Accounts[0].Times;
    ASSERT_GE(times.size(), exact.size()) << CodeOf(method);
    for (size_t k = 0; k < exact.size(); ++k)
      EXPECT_NEAR(times[k], exact[k], 1e-8 * exact[k])
          << "method " << CodeOf(method) << ", switching " << k;
  }
}

// The steady cycle: the coordinate's amplitude about R and its period,
// measured over the last whole periods of a long run.
TEST(RelayLoop, SteadyCycleHasTheClosedFormAmplitudeAndPeriod) {
  const double tau = HalfPeriod();
  const double vStar = kK * kC * std::tanh(tau / (2 * kT));
  const double amplitude = kH + kT * vStar - kK * kC * kT * std::log(1 + std::tanh(tau / (2 * kT)));
  // The period from interpolated crossings of the grid, the amplitude from
  // the peaks between grid points: on a fine grid (1e-4 s, a cycle of
  // 0.44 s) and on the coarse one a class uses (1e-2 s, 44 points a cycle).
  for (double step : {1e-4, 1e-2}) {
    RelayRun run = RunRelay(Method::RK45, 10, step);
    const LimitCycle cycle = MeasureLimitCycle(run.Result.Time, run.Result.Output[0]);
    ASSERT_TRUE(cycle.Found) << step;
    EXPECT_NEAR(cycle.Period, 2 * tau, 1e-6) << step;
    EXPECT_NEAR(cycle.Amplitude, amplitude, 1e-6) << step;
    EXPECT_NEAR(cycle.Mean, kR, 1e-6) << step;
  }
}

// The output shaft behind a backlash of half-width b, driven by sin t, rests
// in the gap at ±(1 − b) between its strokes: the cycle's extremes are those
// plateaus, however the grid falls (a parabola through the corner would rise
// above them). The shaft follows the drive on a thousandth of the grid's
// step, which puts each plateau within 3e-9 of 1 − b.
TEST(LimitCycleMeasure, APlateauIsTheExtremeItself) {
  const double b = 0.2, step = 0.0731;
  std::vector<double> t, theta;
  double held = 0;
  for (int i = 0; i * step < 60; ++i) {
    for (int k = 0; k < 1000; ++k) {
      const double z = std::sin((i - 1 + (k + 1) / 1000.0) * step);
      held = std::clamp(held, z - b, z + b);
    }
    t.push_back(i * step);
    theta.push_back(held);
  }
  const LimitCycle cycle = MeasureLimitCycle(t, theta);
  ASSERT_TRUE(cycle.Found);
  EXPECT_NEAR(cycle.Amplitude, 1 - b, 1e-8);
  EXPECT_NEAR(cycle.Mean, 0, 1e-8);
  EXPECT_NEAR(cycle.Period, 2 * std::numbers::pi, 1e-3);
}

// The ideal relay on the same loop switches where e crosses 0, and since
// its output reaches e only through both integrations (ė does not depend on
// it), it never slides on e = 0 in Filippov's sense: the switchings come
// ever faster as e and ė shrink together, and converge on e = ė = 0 in a
// finite time. The first of them are the closed form's; the run then finds
// the relay chattering, takes the state onto e = ė = 0 and holds it there by
// the output that keeps ë at 0, so that it ends, and ends at rest on r.
TEST(RelayLoop, AnIdealRelayChattersOntoTheLevelAndRests) {
  const std::vector<double> exact = RelaySwitchings(6, 0);
  for (Method method : {Method::Adams, Method::Gear, Method::RK23, Method::RK45}) {
    RelayRun run = RunRelay(method, 5, 0.01, ErrorChannel(nl::IDEAL_RELAY, kC, 0));
    ASSERT_EQ(run.Accounts.size(), 1u);
    const ElementAccount& a = run.Accounts[0];
    ASSERT_GE(a.Times.size(), exact.size());
    // The half-periods shrink, so each instant carries more of the errors
    // before it than in the cycle above: 1e-7 of t here.
    for (size_t k = 0; k < exact.size(); ++k)
      EXPECT_NEAR(a.Times[k], exact[k], 1e-7 * exact[k]) << CodeOf(method) << " " << k;
    EXPECT_FALSE(std::isnan(a.ChatteringFrom)) << CodeOf(method);
    EXPECT_TRUE(a.Averaged);
    EXPECT_LT(a.Switchings, 10000);
    EXPECT_NEAR(run.Result.Output[0].back(), kR, 1e-9) << CodeOf(method);
    EXPECT_NEAR(run.Result.Output[1].back(), 0, 1e-9) << CodeOf(method);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// An ideal relay of level c before W(s) = K/(s + a): the input's rate ė =
// ṙ − ẏ depends on the relay's output at once, so where e reaches 0 with
// both outputs driving it back the relay slides: Filippov's equivalent
// output w = a y / K keeps y on r. Under a meander r (1 for 0.5 s, then 0)
// the coordinate rises under +c to the step, y = (Kc/a)(1 − e^{−at}), slides
// on r = 1 until the edge, falls under −c to 0, slides there until the next
// edge, and so on. No run chatters.
constexpr double kSlideK = 10, kSlideA = 1, kSlideC = 1;

double Sliding(double t) {
  const double period = 1, reach = -std::log(1 - kSlideA / (kSlideK * kSlideC)) / kSlideA;
  const double fall = std::log(1 + kSlideA / (kSlideK * kSlideC)) / kSlideA;
  const double phase = std::fmod(t, period), g = kSlideK * kSlideC / kSlideA;
  if (phase < reach) return g * (1 - std::exp(-kSlideA * phase));
  if (phase < period / 2) return 1;
  const double tau = phase - period / 2;
  if (tau < fall) return -g + (1 + g) * std::exp(-kSlideA * tau);
  return 0;
}

TEST(RelayLoop, SlidesOnTheSurfaceInsteadOfChattering) {
  const TransferKT v = testing_support::TransferLoop(kSlideK, 0, 1, kSlideA);
  NonlinearModel model;
  std::string error;
  ASSERT_TRUE(
      BuildNonlinearModel(v, nullptr, ErrorChannel(nl::IDEAL_RELAY, kSlideC, 0), model, error))
      << error;
  TimeGrid grid;
  ASSERT_TRUE(MakeGrid(0, 3, 1e-3, grid));
  Inputs in;
  const double meander[8] = {0, 0, 0, 1, 0.5, 0.5, 0, 0};
  const double none[8] = {};
  in.Control = InputSignal(SIG_MEANDER, meander, 1.0, grid, kControlSeed);
  in.Disturbance = InputSignal(SIG_NONE, none, 1.0, grid, kDisturbanceSeed);
  CollectBreaks(grid, in);
  for (Method method : {Method::Adams, Method::Gear, Method::RK23, Method::RK45, Method::Euler}) {
    NonlinearDynamics dynamics(model, in, grid);
    SimulationResult r;
    long over = 0;
    ASSERT_TRUE(
        Simulate(dynamics, dynamics, in, grid, method, Eigen::VectorXd::Zero(1), r, over, error))
        << error;
    const ElementAccount a = dynamics.Accounts(3)[0];
    // Six half-periods: each one switching onto the surface, and one off it
    // at each of the five edges inside the run.
    EXPECT_EQ(a.Switchings, 11) << CodeOf(method);
    EXPECT_TRUE(std::isnan(a.ChatteringFrom));
    // Euler's first-order error, some h·a·y over the run; the others held
    // to the nonlinear run's tolerance.
    const double tolerance = method == Method::Euler ? 1e-2 : 1e-7;
    for (size_t i = 0; i < r.Time.size(); ++i) {
      ASSERT_NEAR(r.Output[0][i], Sliding(r.Time[i]), tolerance)
          << CodeOf(method) << " t = " << r.Time[i];
      // On the surface the relay's output is the equivalent one.
      const double phase = std::fmod(r.Time[i], 1.0);
      if (phase > 0.2 && phase < 0.45) {
        ASSERT_NEAR(r.Channels[1][i], kSlideA * 1 / kSlideK, 10 * tolerance) << r.Time[i];
      }
      if (phase > 0.7 && phase < 0.95) {
        ASSERT_NEAR(r.Channels[1][i], 0, 10 * tolerance) << r.Time[i];
      }
    }
    // The share of the run on the surface: all but the reaching phases.
    const double reach = -std::log(1 - kSlideA / (kSlideK * kSlideC)) / kSlideA;
    const double fall = std::log(1 + kSlideA / (kSlideK * kSlideC)) / kSlideA;
    EXPECT_NEAR(a.TimeIn[1], 3 - 3 * (reach + fall), method == Method::Euler ? 1e-2 : 1e-6)
        << CodeOf(method);
    // Euler steps over those it finds by a function's change of sign; the
    // edges it takes where they are.
    if (method == Method::Euler) {
      EXPECT_EQ(over, 6);
    }
  }
}

}  // namespace
}  // namespace engine
