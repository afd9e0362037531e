// The scheme's drive with nonlinear elements against an integration written
// here from the element table: the shipped drive with its main feedback
// closed (K11 = 1) and the feedback links cut off (K9 = K10 = 0, T1…T6 = 0),
//   u4 = K4 K3 K2 K1 (r − K11 θ),  u5 = u4 − K7 ω,
//   M' = (K5 u5 − M)/T7,  ω' = K6 (M − f6 ω − F),  φ' = ω,  θ = K8 φ,
// with the power amplifier's saturation on u4, the backlash on θ, or the dry
// friction F, each by its modes. The reference is the classical Runge–Kutta
// method with a fixed step of 2e-5 s (its error, some (hλ)⁴ with |λ| ≤ 50,
// is far below the 1e-7 the runs are checked to), and each switching is
// located by bisection inside the step on the mode's own function, to 1e-14
// s, where the mode changes and the step goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/nonlinear/backlash.h"
#include "engine/nonlinear/dry_friction.h"
#include "engine/study/run_history.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

// The shipped drive's element parameters.
constexpr double kK1 = 6, kK2 = 100, kK3 = 1, kK4 = 20, kK5 = 0.39, kT7 = 0.2, kK6 = 450,
                 kK7 = 2.567, kF6 = 0.1, kK8 = 0.005, kK11 = 1;
constexpr double kForward = kK1 * kK2 * kK3 * kK4;

using State = std::array<double, 3>;  // M, ω, φ

// A hybrid system: the derivative in a mode, the mode's switching functions
// (negative inside it), the mode after function `which` reached zero (the
// state may change there: a velocity set to 0), and the coordinate.
struct Hybrid {
  int Functions = 2;
  std::function<State(int mode, double t, const State& x)> Derivative;
  std::function<double(int mode, int which, double t, const State& x)> Function;
  std::function<int(int mode, int which, double t, State& x)> Next;
  std::function<double(int mode, const State& x)> Coordinate;
};

State Step(const Hybrid& h, int mode, double t, const State& x, double dt) {
  auto add = [](const State& a, const State& b, double s) {
    return State{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
  };
  const State k1 = h.Derivative(mode, t, x);
  const State k2 = h.Derivative(mode, t + dt / 2, add(x, k1, dt / 2));
  const State k3 = h.Derivative(mode, t + dt / 2, add(x, k2, dt / 2));
  const State k4 = h.Derivative(mode, t + dt, add(x, k3, dt));
  State out;
  for (int i = 0; i < 3; ++i) out[i] = x[i] + dt / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  return out;
}

// The coordinate at the grid times, and the switching instants.
struct Reference {
  std::vector<double> Coordinate, Switchings;
  std::vector<int> Modes;  // the mode at each grid time
};

Reference Integrate(const Hybrid& h, int mode, State x, const std::vector<double>& times) {
  constexpr double kStep = 2e-5;
  Reference out;
  double t = times.front();
  out.Coordinate.push_back(h.Coordinate(mode, x));
  out.Modes.push_back(mode);
  for (size_t k = 1; k < times.size(); ++k) {
    while (t < times[k]) {
      const double dt = std::min(kStep, times[k] - t);
      State next = Step(h, mode, t, x, dt);
      int crossed = -1;
      for (int f = 0; f < h.Functions && crossed < 0; ++f)
        if (h.Function(mode, f, t + dt, next) > 0) crossed = f;
      if (crossed < 0) {
        x = next;
        t += dt;
        continue;
      }
      // The switching inside the step, by bisection on its length.
      double lo = 0, hi = dt;
      while (hi - lo > 1e-14) {
        const double mid = 0.5 * (lo + hi);
        (h.Function(mode, crossed, t + mid, Step(h, mode, t, x, mid)) > 0 ? hi : lo) = mid;
      }
      x = Step(h, mode, t, x, hi);
      t += hi;
      out.Switchings.push_back(t);
      mode = h.Next(mode, crossed, t, x);
    }
    out.Coordinate.push_back(h.Coordinate(mode, x));
    out.Modes.push_back(mode);
  }
  return out;
}

// The data and the model for the scheme with K11 = 1, a step r of
// `amplitude` rad over `end` s, and the method.
struct Drive {
  TransferKT Data;
  Model Scheme;
};

Drive MakeDrive(double amplitude, double end, double step, Method method) {
  Drive d;
  d.Data = DefaultTransferKT();
  TransferKT& v = d.Data;
  v[kt::SPEC_FORM] = SF_SCHEME;
  v[kt::K11] = kK11;
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = amplitude;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_NONE;
  v[kt::START_TIME] = 0;
  v[kt::END_TIME] = end;
  v[kt::TIME_STEP] = step;
  v[kt::METHOD] = CodeOf(method);
  v[kt::ANGLE_UNIT] = UNIT_RADIANS;
  std::string error;
  EXPECT_TRUE(
      ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", d.Scheme, error))
      << error;
  for (ModelStatement& s : d.Scheme.Statements)
    if (s.Name == "TF14") s.Gain = kK11;
  return d;
}

NonlinearTable OnePlace(int place, int type, double p1, double p2) {
  NonlinearTable table;
  table.Rows[place].Type = type;
  table.Rows[place].P[0] = p1;
  table.Rows[place].P[1] = p2;
  return table;
}

Calculation RunDrive(const Drive& d, const NonlinearTable& table) {
  Calculation c;
  std::string error;
  EXPECT_TRUE(RunCalculation(d.Data, &d.Scheme, table, c, error)) << error;
  return c;
}

// The largest coordinate's difference from the reference over the grid,
// relative to the largest coordinate.
double Discrepancy(const Calculation& c, const Reference& ref) {
  double worst = 0, scale = 0;
  for (double y : ref.Coordinate) scale = std::max(scale, std::abs(y));
  EXPECT_EQ(c.Result.Output[0].size(), ref.Coordinate.size());
  for (size_t i = 0; i < ref.Coordinate.size() && i < c.Result.Output[0].size(); ++i)
    worst = std::max(worst, std::abs(c.Result.Output[0][i] - ref.Coordinate[i]));
  return worst / scale;
}

constexpr Method kLocating[] = {Method::Adams, Method::Gear, Method::RK23, Method::RK45};

// The motor and the shaft under the amplifier's output u4 and the friction
// torque F.
State Mechanics(double u4, double F, const State& x) {
  const double M = x[0], w = x[1];
  return {(kK5 * (u4 - kK7 * w) - M) / kT7, kK6 * (M - kF6 * w - F), w};
}

double Amplifier(double r, const State& x) { return kForward * (r - kK11 * kK8 * x[2]); }

// Saturation of the power amplifier at ±110 V under a step of 1 rad, which
// at first asks 12 kV of it: the drive runs at its limit for seconds, then
// leaves it and settles.
TEST(NonlinearDrive, SaturatedAmplifierAgainstTheReference) {
  constexpr double kLimit = 110, kR = 1;
  enum { LINEAR, UPPER, LOWER };
  Hybrid h;
  h.Derivative = [](int mode, double, const State& x) {
    const double u4 = mode == UPPER ? kLimit : mode == LOWER ? -kLimit : Amplifier(kR, x);
    return Mechanics(u4, 0, x);
  };
  h.Function = [](int mode, int which, double, const State& x) {
    const double u = Amplifier(kR, x);
    if (mode == LINEAR) return which == 0 ? u - kLimit : -kLimit - u;
    if (mode == UPPER) return which == 0 ? kLimit - u : -1.0;
    return which == 1 ? u + kLimit : -1.0;
  };
  h.Next = [](int mode, int which, double, State&) {
    return mode != LINEAR ? LINEAR : which == 0 ? UPPER : LOWER;
  };
  h.Coordinate = [](int, const State& x) { return kK8 * x[2]; };
  for (Method method : kLocating) {
    const Drive d = MakeDrive(kR, 8, 0.01, method);
    const Calculation c =
        RunDrive(d, OnePlace(nl::POWER_AMPLIFIER, nl::SATURATION, kLimit, -kLimit));
    const Reference ref = Integrate(h, UPPER, {0, 0, 0}, c.Result.Time);
    ASSERT_GE(ref.Switchings.size(), 1u);
    EXPECT_LT(Discrepancy(c, ref), 1e-6) << "method " << CodeOf(method);
    ASSERT_EQ(c.Accounts.size(), 1u);
    ASSERT_EQ(c.Accounts[0].Times.size(), ref.Switchings.size()) << CodeOf(method);
    for (size_t k = 0; k < ref.Switchings.size(); ++k)
      EXPECT_NEAR(c.Accounts[0].Times[k], ref.Switchings[k], 1e-6) << CodeOf(method);
    // The share of the run spent at the limit: up to the first switching,
    // and between any later ones that enter it again.
    double limited = ref.Switchings[0];
    for (size_t k = 1; k + 1 < ref.Switchings.size(); k += 2)
      limited += ref.Switchings[k + 1] - ref.Switchings[k];
    if (ref.Switchings.size() % 2 == 0) limited += 8 - ref.Switchings.back();
    EXPECT_NEAR(c.Accounts[0].TimeIn[1], limited, 1e-5) << CodeOf(method);
  }
}

// A step that never reaches the limit: the run is the linear drive's (as
// LinSim gives it exactly), and the saturation never switches.
TEST(NonlinearDrive, ASmallStepIsTheLinearRun) {
  const Drive linear = MakeDrive(0.001, 1, 0.005, Method::LinSim);
  const Calculation exact = RunDrive(linear, NonlinearTable());
  for (Method method : kLocating) {
    const Drive d = MakeDrive(0.001, 1, 0.005, method);
    const Calculation c = RunDrive(d, OnePlace(nl::POWER_AMPLIFIER, nl::SATURATION, 110, -110));
    ASSERT_TRUE(c.Nonlinear);
    ASSERT_EQ(c.Accounts.size(), 1u);
    EXPECT_EQ(c.Accounts[0].Switchings, 0);
    EXPECT_EQ(c.Accounts[0].TimeIn[1], 0);
    double scale = 0, worst = 0;
    for (size_t i = 0; i < exact.Result.Output[0].size(); ++i) {
      scale = std::max(scale, std::abs(exact.Result.Output[0][i]));
      worst = std::max(worst, std::abs(c.Result.Output[0][i] - exact.Result.Output[0][i]));
    }
    // The nonlinear run's tolerance 1e-9, a few hundred steps.
    EXPECT_LT(worst, 1e-7 * scale) << CodeOf(method);
  }
}

// The gearbox's backlash, a gap of ±b on the output shaft, under a step r:
// the mode and the held output angle, and the hybrid system they make.
struct Gap {
  int Mode = Backlash::GAP;
  double Held = 0;
};

Hybrid BacklashDrive(double b, double r, const std::shared_ptr<Gap>& gap) {
  auto output = [gap, b](int mode, const State& x) {
    return mode == Backlash::GAP     ? gap->Held
           : mode == Backlash::ABOVE ? kK8 * x[2] - b
                                     : kK8 * x[2] + b;
  };
  Hybrid h;
  h.Derivative = [output, r](int mode, double, const State& x) {
    return Mechanics(kForward * (r - kK11 * output(mode, x)), 0, x);
  };
  h.Function = [gap, b](int mode, int which, double, const State& x) {
    const double z = kK8 * x[2], rate = kK8 * x[1];
    if (mode == Backlash::GAP) return which == 0 ? z - gap->Held - b : gap->Held - b - z;
    if (mode == Backlash::ABOVE) return which == 0 ? -rate : -1.0;
    return which == 1 ? rate : -1.0;
  };
  h.Next = [gap, b](int mode, int which, double, State& x) {
    if (mode == Backlash::GAP) return which == 0 ? int(Backlash::ABOVE) : int(Backlash::BELOW);
    gap->Held = kK8 * x[2] + (mode == Backlash::ABOVE ? -b : b);
    return int(Backlash::GAP);
  };
  h.Coordinate = output;
  return h;
}

// The backlash of the gearbox, a gap of ±0.01 rad on the output shaft: the
// output stays while the motor's side crosses the gap, then follows; at
// every turn of the motor the gap opens again.
TEST(NonlinearDrive, BacklashGapAgainstTheReference) {
  constexpr double kB = 0.01, kR = 0.2;
  auto gap = std::make_shared<Gap>();
  const Hybrid h = BacklashDrive(kB, kR, gap);
  for (Method method : kLocating) {
    *gap = Gap();
    const Drive d = MakeDrive(kR, 2, 0.002, method);
    const Calculation c = RunDrive(d, OnePlace(nl::GEARBOX, nl::BACKLASH, kB, 0));
    const Reference ref = Integrate(h, Backlash::GAP, {0, 0, 0}, c.Result.Time);
    ASSERT_GE(ref.Switchings.size(), 4u) << "the gap closes and opens";
    EXPECT_LT(Discrepancy(c, ref), 1e-6) << "method " << CodeOf(method);
    ASSERT_EQ(c.Accounts.size(), 1u);
    const std::vector<double>& times = c.Accounts[0].Times;
    ASSERT_EQ(times.size(), ref.Switchings.size()) << CodeOf(method);
    for (size_t k = 0; k < times.size(); ++k)
      EXPECT_NEAR(times[k], ref.Switchings[k], 1e-6) << CodeOf(method) << " " << k;
  }
}

// At the first turn of the motor the output shaft stops while the gap opens:
// the largest value is held from that instant on, and the peak time is the
// instant (the reference's switching into the gap), not the first grid point
// after it on the plateau.
TEST(NonlinearDrive, AHeldPeakIsTimedWhereTheGapOpens) {
  constexpr double kB = 0.01, kR = 0.2;
  auto gap = std::make_shared<Gap>();
  const Hybrid h = BacklashDrive(kB, kR, gap);
  for (Method method : kLocating) {
    *gap = Gap();
    const Drive d = MakeDrive(kR, 3, 0.01, method);
    const Calculation c = RunDrive(d, OnePlace(nl::GEARBOX, nl::BACKLASH, kB, 0));
    ASSERT_TRUE(c.Settled) << CodeOf(method);
    // The reference's largest value: the angle held at an opening of the
    // gap (entering it from above), and when it opened.
    const std::vector<double>& grid = c.Result.Time;
    double peak = -1, peakAt = NAN;
    Hybrid timed = h;
    timed.Next = [&](int mode, int which, double t, State& x) {
      const int next = h.Next(mode, which, t, x);
      if (mode == Backlash::ABOVE && gap->Held > peak) {
        peak = gap->Held;
        peakAt = t;
      }
      return next;
    };
    const Reference ref = Integrate(timed, Backlash::GAP, {0, 0, 0}, grid);
    const double end = ref.Coordinate.back();
    ASSERT_GT(peak, end) << "an overshoot, held in the gap";
    // Between the grid's points, so that the grid alone cannot give it.
    ASSERT_GT(std::abs(std::remainder(peakAt, 0.01)), 1e-3) << peakAt;
    const StepFigures& f = c.Figures.Step;
    EXPECT_NEAR(f.PeakTime, peakAt, 1e-6) << CodeOf(method);
    EXPECT_NEAR(f.PeakValue, peak, 1e-7) << CodeOf(method);
    EXPECT_NEAR(f.Overshoot, 100 * (peak - end) / end, 1e-4) << CodeOf(method);
  }
}

// Dry friction with stiction: the shaft stands until the motor's torque
// reaches Ms, slips under Mc, and near the target sticks again with the
// error the stiction holds; the motor's torque relaxing under that error
// may break it away once more. While it stands, its velocity and the
// coordinate's are exactly 0, not small.
TEST(NonlinearDrive, StickSlipAgainstTheReferenceAndStuckExactly) {
  constexpr double kMc = 5, kMs = 30, kR = 0.05;
  Hybrid h;
  h.Derivative = [](int mode, double, const State& x) {
    const double u4 = Amplifier(kR, x);
    if (mode == DryFriction::STUCK) {
      State d = Mechanics(u4, 0, x);
      d[1] = d[2] = 0;
      return d;
    }
    return Mechanics(u4, mode == DryFriction::UP ? kMc : -kMc, x);
  };
  h.Function = [](int mode, int which, double, const State& x) {
    // Stuck, the torque that holds the shaft is the motor's (ω = 0, no load).
    if (mode == DryFriction::STUCK) return which == 0 ? x[0] - kMs : -kMs - x[0];
    if (which == 1) return -1.0;
    return mode == DryFriction::UP ? -x[1] : x[1];
  };
  h.Next = [](int mode, int which, double, State& x) {
    if (mode == DryFriction::STUCK)
      return which == 0 ? int(DryFriction::UP) : int(DryFriction::DOWN);
    x[1] = 0;
    if (std::abs(x[0]) <= kMs) return int(DryFriction::STUCK);
    return x[0] > 0 ? int(DryFriction::UP) : int(DryFriction::DOWN);
  };
  h.Coordinate = [](int, const State& x) { return kK8 * x[2]; };
  for (Method method : kLocating) {
    const Drive d = MakeDrive(kR, 3, 0.001, method);
    const Calculation c = RunDrive(d, OnePlace(nl::FRICTION, nl::DRY_FRICTION, kMc, kMs));
    const Reference ref = Integrate(h, DryFriction::STUCK, {0, 0, 0}, c.Result.Time);
    ASSERT_GE(ref.Switchings.size(), 3u) << "breaks away, sticks, and so on";
    EXPECT_LT(Discrepancy(c, ref), 1e-6) << "method " << CodeOf(method);
    ASSERT_EQ(c.Accounts.size(), 1u);
    const std::vector<double>& times = c.Accounts[0].Times;
    ASSERT_EQ(times.size(), ref.Switchings.size()) << CodeOf(method);
    for (size_t k = 0; k < times.size(); ++k)
      EXPECT_NEAR(times[k], ref.Switchings[k], 1e-6) << CodeOf(method) << " " << k;
    // Wherever the reference stands still, the run's shaft does to the bit:
    // the velocity (the element's input) and the coordinate's rate are 0.
    int stuck = 0;
    for (size_t i = 0; i < ref.Modes.size(); ++i) {
      if (ref.Modes[i] != DryFriction::STUCK) continue;
      const bool nearSwitching = std::any_of(times.begin(), times.end(), [&](double s) {
        return std::abs(s - c.Result.Time[i]) < 1e-5;
      });
      if (nearSwitching) continue;
      ++stuck;
      ASSERT_EQ(c.Result.Channels[0][i], 0.0) << c.Result.Time[i];
      ASSERT_EQ(c.Result.Output[1][i], 0.0) << c.Result.Time[i];
    }
    EXPECT_GT(stuck, 100);
  }
}

// A nonlinear run's table, with its elements' columns after the run's six,
// is kept in the run history like any other and drawn over a later run.
TEST(NonlinearDrive, ARunWithItsElementsColumnsIsKeptInTheHistory) {
  testing_support::ScratchDir dir;
  const Drive d = MakeDrive(0.2, 1, 0.01, Method::RK45);
  const Calculation c = RunDrive(d, OnePlace(nl::GEARBOX, nl::BACKLASH, 0.01, 0));
  ASSERT_EQ(c.Result.Channels.size(), 2u);
  RunHistory history("RUNS");
  std::string error;
  ASSERT_TRUE(history.Add(c, error)) << error;
  std::vector<std::string> damaged;
  const std::vector<HistoryEntry> entries = history.List(damaged);
  EXPECT_TRUE(damaged.empty()) << damaged.front();
  ASSERT_EQ(entries.size(), 1u);
  HistoryCurves curves;
  ASSERT_TRUE(history.Load(entries[0], curves, error)) << error;
  ASSERT_EQ(curves.Output[0].size(), c.Result.Output[0].size());
  for (size_t i = 0; i < curves.Output[0].size(); ++i)
    EXPECT_NEAR(curves.Output[0][i], c.Result.Output[0][i], 1e-14 * 0.3) << i;
}

}  // namespace
}  // namespace engine
