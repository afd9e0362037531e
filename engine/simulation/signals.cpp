/*
 * Builds the time grid of a run and evaluates the two input signals on it, each a smooth part plus
 * a piecewise-constant part. MakeInputs is the entry: it makes the grid, checks the settings,
 * constructs both signals and then collects their breakpoints. The grid has to come first, since
 * noise is drawn once per grid point at construction and breakpoints are clipped and snapped to
 * the grid. The evaluating methods are const and take a time t, with a second time inside the
 * interval where the side of a jump matters.
 */
#include "engine/simulation/signals.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Positions in p_, so the order has to match the eight values the constructor is handed; STEP_A,
// for one, is index 6.
enum { HARM_A, HARM_F, LIN_K, MEA_A, MEA_JUMP, MEA_PAUSE, STEP_A, NOISE_A };

}  // namespace

bool MakeGrid(double start, double end, double step, TimeGrid& out) {
  // The comparisons are negated so that a NaN step or bound fails them too; out is left as it was
  // on each false return.
  if (!(step > 0) || !(end >= start) || !std::isfinite(start) || !std::isfinite(end)) return false;
  double intervals = (end - start) / step;
  if (!(intervals < kMaxGridPoints)) return false;
  // An end that is a whole number of steps away (up to rounding) is a grid
  // point; otherwise the grid stops at the last step before the end and the
  // end itself is the last point.
  long k = std::lround(intervals);
  bool whole = std::abs(intervals - static_cast<double>(k)) <= 1e-9 * std::max(1.0, intervals);
  // With start 0 and step 0.1, an end of 1 gives n = 10 and 11 points; an end of 1.05 gives
  // floor(10.5) = 10, so the points 0 to 1 and then 1.05, 12 in all.
  long n = whole ? k : static_cast<long>(std::floor(intervals));
  TimeGrid g;
  g.Start = start;
  g.Step = step;
  g.Times.reserve(static_cast<size_t>(n) + 2);
  for (long i = 0; i <= n; ++i) g.Times.push_back(start + static_cast<double>(i) * step);
  if (whole) {
    g.Times.back() = end;
  } else if (end > g.Times.back()) {
    g.Times.push_back(end);
  }
  g.Points = static_cast<int>(g.Times.size());
  out = std::move(g);
  return true;
}

InputSignal::InputSignal(int type, const double* params, double scale, const TimeGrid& grid,
                         uint32_t seed)
    : type_(type), scale_(scale), gridStart_(grid.Start), gridStep_(grid.Step) {
  for (int i = 0; i < 8; ++i) p_[i] = params[i];
  if (type_ == SIG_NOISE) {
    // mt19937's sequence is fixed by the standard, so a seed gives the same
    // noise everywhere; the mapping to [−A, A] is our own.
    std::mt19937 gen(seed);
    double a = p_[NOISE_A] * scale_;
    noise_.resize(static_cast<size_t>(std::max(grid.Points, 1)));
    // gen() / 2^32 lies in [0, 1): with a = 2, a draw of 0 gives −2 and a draw of 2^31 gives 0.
    // Drawing all values here makes later evaluations independent of their order.
    for (double& x : noise_) x = a * (2.0 * (static_cast<double>(gen()) / 4294967296.0) - 1.0);
  }
}

double InputSignal::Smooth(double t) const {
  switch (type_) {
    case SIG_HARMONIC:
      return scale_ * p_[HARM_A] * std::sin(2 * kPi * p_[HARM_F] * t);
    case SIG_LINEAR:
      return scale_ * p_[LIN_K] * t;
    default:
      return 0;
  }
}

double InputSignal::SmoothDot(double t) const {
  switch (type_) {
    case SIG_HARMONIC: {
      double w = 2 * kPi * p_[HARM_F];
      return scale_ * p_[HARM_A] * w * std::cos(w * t);
    }
    case SIG_LINEAR:
      return scale_ * p_[LIN_K];
    default:
      return 0;
  }
}

double InputSignal::SmoothDdot(double t) const {
  if (type_ != SIG_HARMONIC) return 0;
  double w = 2 * kPi * p_[HARM_F];
  return -scale_ * p_[HARM_A] * w * w * std::sin(w * t);
}

// At an edge itself rounding can pick either side, so callers pass a time off the edge: an
// interval's midpoint, or the shifted t of Value.
double InputSignal::Piecewise(double t) const {
  switch (type_) {
    case SIG_STEP:
      return t >= 0 ? scale_ * p_[STEP_A] : 0;
    case SIG_MEANDER: {
      double jump = p_[MEA_JUMP], pause = p_[MEA_PAUSE];
      if (t < 0 || !(jump > 0)) return 0;
      if (!(pause > 0)) return scale_ * p_[MEA_A];
      // With jump 2 and pause 1, t = 7 has phase 1 and gives the amplitude, t = 8 has phase 2 and
      // gives 0.
      double phase = std::fmod(t, jump + pause);
      return phase < jump ? scale_ * p_[MEA_A] : 0;
    }
    case SIG_NOISE: {
      if (noise_.empty()) return 0;
      double k = std::floor((t - gridStart_) / gridStep_);
      k = std::clamp(k, 0.0, static_cast<double>(noise_.size() - 1));
      return noise_[static_cast<size_t>(k)];
    }
    default:
      return 0;
  }
}

double InputSignal::Value(double t) const {
  // Right-continuous: the piecewise part just after t. Breakpoints lie at
  // least a time step apart, so a millionth of the step is safely inside.
  return Smooth(t) + Piecewise(t + 1e-6 * gridStep_);
}

// The linear signal passes through 0 at t = 0, so level comes from the piecewise part alone. A
// harmonic signal would lose its sine here, so Inputs::Linear() has to hold first.
void InputSignal::Line(double tMid, double& level, double& slope) const {
  slope = type_ == SIG_LINEAR ? scale_ * p_[LIN_K] : 0;
  level = Piecewise(tMid);
}

void InputSignal::Breakpoints(double t0, double t1, std::vector<double>& out) const {
  auto add = [&](double b) {
    if (b > t0 && b < t1) out.push_back(b);
  };
  switch (type_) {
    case SIG_STEP:
      add(0);
      break;
    case SIG_MEANDER: {
      double jump = p_[MEA_JUMP], pause = p_[MEA_PAUSE];
      if (!(jump > 0)) break;
      add(0);
      if (!(pause > 0)) break;
      double period = jump + pause;
      // Starts at the period that holds t0: with period 3 and t0 = 7, k begins at 2, and add drops
      // the edge at 6. For k = 0 the edge at 0 is added a second time; CollectBreaks merges the
      // pair.
      double first = std::max(0.0, std::floor(t0 / period));
      for (double k = first; k * period < t1; k += 1) {
        add(k * period);
        add(k * period + jump);
      }
      break;
    }
    case SIG_NOISE:
      for (size_t k = 1; k < noise_.size(); ++k)
        add(gridStart_ + static_cast<double>(k) * gridStep_);
      break;
    default:
      break;
  }
}

// A step at 0 shows why tMid is separate: on an interval from −1 to 0, At(0, −0.5, u) still gives
// 0, while ValueAt(0, u) gives the full step.
void Inputs::At(double t, double tMid, double u[2]) const {
  u[0] = Control.Smooth(t) + Control.Piecewise(tMid);
  u[1] = DisturbanceApplied ? Disturbance.Smooth(t) + Disturbance.Piecewise(tMid) : 0;
}

void Inputs::ValueAt(double t, double u[2]) const {
  u[0] = Control.Value(t);
  u[1] = DisturbanceApplied ? Disturbance.Value(t) : 0;
}

void Inputs::Derivatives(double t, double du[2], double ddu[2]) const {
  du[0] = Control.SmoothDot(t);
  ddu[0] = Control.SmoothDdot(t);
  du[1] = DisturbanceApplied ? Disturbance.SmoothDot(t) : 0;
  ddu[1] = DisturbanceApplied ? Disturbance.SmoothDdot(t) : 0;
}

bool Inputs::Linear() const {
  return !Control.Harmonic() && !(DisturbanceApplied && Disturbance.Harmonic());
}

void Inputs::Line(double tMid, double level[2], double slope[2]) const {
  Control.Line(tMid, level[0], slope[0]);
  level[1] = slope[1] = 0;
  if (DisturbanceApplied) Disturbance.Line(tMid, level[1], slope[1]);
}

void CollectBreaks(const TimeGrid& grid, Inputs& in) {
  double t0 = grid.Times.front(), t1 = grid.Times.back();
  std::vector<double> b;
  in.Control.Breakpoints(t0, t1, b);
  if (in.DisturbanceApplied) in.Disturbance.Breakpoints(t0, t1, b);
  // Snap onto a grid point within a rounding error.
  double tol = 1e-7 * grid.Step;
  for (double& x : b) {
    double k = std::round((x - grid.Start) / grid.Step);
    if (k >= 0 && k < grid.Points) {
      double g = grid.Times[static_cast<size_t>(k)];
      if (std::abs(g - x) <= tol) x = g;
    }
  }
  // The merge below compares a break with the last one kept only, so it needs ascending order;
  // edges shared by both signals become one.
  std::sort(b.begin(), b.end());
  std::vector<double> unique;
  for (double x : b)
    if (unique.empty() || x - unique.back() > tol) unique.push_back(x);
  // A break a rounding error from an end is no break inside the span.
  while (!unique.empty() && unique.front() - t0 <= tol) unique.erase(unique.begin());
  while (!unique.empty() && t1 - unique.back() <= tol) unique.pop_back();
  in.Breaks = std::move(unique);
}

bool MakeInputs(const RunSettings& s, bool disturbanceApplied, TimeGrid& grid, Inputs& in,
                std::string& error) {
  if (!MakeGrid(s.Start, s.End, s.Step, grid)) {
    error = kBadGrid;
    return false;
  }
  for (int type : {s.ControlType, s.DisturbanceType}) {
    if (type < SIG_HARMONIC || type > SIG_NONE) {
      error = kBadSignal;
      return false;
    }
  }
  for (const auto* signal : {&s.Control, &s.Disturbance}) {
    int type = signal == &s.Control ? s.ControlType : s.DisturbanceType;
    if (type != SIG_MEANDER) continue;
    const int jump = kt::MEANDER_JUMP - kt::SIGNAL_TYPE - 1,
              pause = kt::MEANDER_PAUSE - kt::SIGNAL_TYPE - 1;
    if ((*signal)[jump] < s.Step || (*signal)[pause] < s.Step) {
      error = kBadMeander;
      return false;
    }
  }
  // Nothing in `in` is written before this point, so a refused run leaves it untouched, though
  // grid may already be new.
  in.Control = InputSignal(s.ControlType, s.Control.data(), s.AngleScale, grid, kControlSeed);
  in.Disturbance =
      InputSignal(s.DisturbanceType, s.Disturbance.data(), 1.0, grid, kDisturbanceSeed);
  in.DisturbanceApplied = disturbanceApplied;
  CollectBreaks(grid, in);
  return true;
}

}  // namespace engine
