/*
 * Checks a predicted self-oscillation against a time-domain run of the same nonlinear drive.
 * SimulateCycle takes a starting state and a time scale from the prediction, then tries up to
 * three run lengths until a cycle is measured or the motion has died out. A measured cycle is
 * paired with the closest stable prediction. Results gather in a local copy handed over at the
 * end, so a solver failure leaves `out` untouched.
 */
#include "engine/nonlinear/cycle_check.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/analysis/limit_cycle.h"
#include "engine/analysis/margins.h"
#include "engine/nonlinear/describing_function.h"
#include "engine/nonlinear/nonlinear_run.h"
#include "engine/simulation/initial_state.h"

namespace engine {

namespace {

constexpr int kPointsPerPeriod = 128;
constexpr int kRunPeriods[] = {60, 240, 960};
constexpr double kStartShare = 0.1;
// The oscillation has died out when the input's swing over the run's last
// tenth is below this share of its largest value.
constexpr double kDied = 1e-6;

// The predicted stable cycle of the largest amplitude (−1: none).
int LargestStable(const GoldfarbFigures& g) {
  // Cycles ascend in amplitude, so the last stable index met is the largest.
  int best = -1;
  for (size_t i = 0; i < g.Cycles.size(); ++i)
    if (g.Cycles[i].Stable()) best = static_cast<int>(i);
  return best;
}

// The angular frequency the run is timed by: the predicted cycle's, or the
// linear part's first phase crossover, or the mean size of its roots.
double TimeScale(const GoldfarbFigures& g, const LinearPart& part) {
  const int stable = LargestStable(g);
  if (stable >= 0) return g.Cycles[static_cast<size_t>(stable)].Frequency;
  // With no stable cycle, the largest unstable one still sets the time scale.
  if (!g.Cycles.empty()) return g.Cycles.back().Frequency;
  if (!part.Zero()) {
    const Margins m = StabilityMargins(part.Transfer, part.Frequency, true);
    for (const PhaseCrossover& c : m.Phase)
      if (c.Frequency > 0) return c.Frequency;
  }
  // Geometric mean of the root magnitudes: sizes 1 and 100 give 10. Roots at the origin are
  // skipped because their logarithm is infinite.
  double logs = 0;
  int count = 0;
  for (auto* roots : {&part.Transfer.Poles, &part.Transfer.Zeros})
    for (std::complex<double> r : *roots)
      if (r != 0.0) logs += std::log(std::abs(r)), ++count;
  return count > 0 ? std::exp(logs / count) : 1.0;
}

// The offset of the coordinate (or the velocity, or the acceleration) that
// starts the element's input at `target`: z(0) = H x0 is linear in it.
void Offset(const NonlinearModel& model, int node, double target, double y0[3]) {
  const StateSpace linear = model.LinearDrive();
  for (int k = 0; k < 3; ++k) {
    double unit[3] = {0, 0, 0};
    unit[k] = 1;
    std::vector<int> unmet;
    const Eigen::VectorXd x0 = InitialState(linear, unit, unmet);
    if (std::find(unmet.begin(), unmet.end(), k) != unmet.end()) continue;
    // The response to a unit value gives the scale: z0 = −0.5 and target 0.2 set y0[k] to 0.4, so
    // the input starts at −0.2. The other entries are not written, so y0 must arrive zeroed.
    const double z0 = model.H.row(node).dot(x0);
    if (std::abs(z0) > 1e-12) {
      y0[k] = target / std::abs(z0);
      return;
    }
  }
  y0[0] = target;
}

Inputs AtRest(const TimeGrid& grid) {
  Inputs in;
  const double none[8] = {};
  in.Control = InputSignal(SIG_NONE, none, 1.0, grid, kControlSeed);
  in.Disturbance = InputSignal(SIG_NONE, none, 1.0, grid, kDisturbanceSeed);
  CollectBreaks(grid, in);
  return in;
}

}  // namespace

bool SimulateCycle(const NonlinearModel& model, int node, const GoldfarbFigures& predicted,
                   const LinearPart& part, const NonlinearElement& e, const double initial[3],
                   SimulatedCycle& out, std::string& error) {
  SimulatedCycle s;
  std::copy(initial, initial + 3, s.Initial);
  s.Offset = initial[0] == 0 && initial[1] == 0 && initial[2] == 0;
  if (s.Offset) {
    const int stable = LargestStable(predicted);
    const double scale = stable >= 0 ? predicted.Cycles[static_cast<size_t>(stable)].Amplitude
                         : DescribingThreshold(e) > 0 ? DescribingThreshold(e)
                                                      : 4 * e.P[0] / std::numbers::pi;
    Offset(model, node, kStartShare * (scale > 0 ? scale : 1), s.Initial);
  }
  const double period = 2 * std::numbers::pi / TimeScale(predicted, part);
  // A longer attempt starts again from s.Initial rather than continuing the previous run.
  for (int periods : kRunPeriods) {
    TimeGrid grid;
    // A grid that cannot be made ends the attempts without an error, and Span keeps the previous
    // run's length.
    if (!MakeGrid(0, periods * period, period / kPointsPerPeriod, grid)) break;
    const Inputs in = AtRest(grid);
    NonlinearRun run;
    if (!RunNonlinear(model, in, grid, Method::RK45, s.Initial, run, error)) return false;
    const std::vector<double>& t = run.Result.Time;
    const std::vector<double>& z = run.Result.Channels[2 * static_cast<size_t>(node)];
    s.Span = t.back() - t.front();
    const LimitCycle cycle = MeasureLimitCycle(t, z);
    if (cycle.Found) {
      s.Found = true;
      s.Amplitude = cycle.Amplitude;
      s.Frequency = 2 * std::numbers::pi / cycle.Period;
      s.Mean = cycle.Mean;
      s.Periods = cycle.Periods;
      s.From = cycle.From;
      s.To = cycle.To;
      break;
    }
    // The tail is measured from the final sample, so settling at a nonzero constant also counts as
    // decay.
    double largest = 0, tail = 0;
    const size_t last = z.size() - z.size() / 10;
    for (size_t i = 0; i < z.size(); ++i) {
      largest = std::max(largest, std::abs(z[i]));
      if (i >= last) tail = std::max(tail, std::abs(z[i] - z.back()));
    }
    // Equality matters: an input that stayed at zero gives 0 <= 0 and counts as died out.
    if (tail <= kDied * largest) {
      s.Decayed = true;
      break;
    }
  }
  if (s.Found) {
    double nearest = 0;
    for (size_t i = 0; i < predicted.Cycles.size(); ++i) {
      const SelfOscillation& c = predicted.Cycles[i];
      if (!c.Stable()) continue;
      // Distance is by ratio: against a simulated 1, predictions 0.5 and 1.8 lie 0.69 and 0.59
      // away, so 1.8 is matched.
      const double apart = std::abs(std::log(c.Amplitude / s.Amplitude));
      if (s.Matched < 0 || apart < nearest) s.Matched = static_cast<int>(i), nearest = apart;
    }
    if (s.Matched >= 0) {
      const SelfOscillation& c = predicted.Cycles[static_cast<size_t>(s.Matched)];
      // Relative to the simulated values: amplitude 1.1 against 1 and frequency 9.8 against 10
      // give 10 % and 2 %, so 10.
      s.Discrepancy = 100 * std::max(std::abs(c.Amplitude - s.Amplitude) / s.Amplitude,
                                     std::abs(c.Frequency - s.Frequency) / s.Frequency);
    }
  }
  out = s;
  return true;
}

}  // namespace engine
