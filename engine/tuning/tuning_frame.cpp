/*
 * Computes one tuning frame in a single pass: the values are applied to the stored data, a step
 * run is made from the result, and the poles, the verdict and the open loop's curves follow. When
 * the run fails, the drive model is built on its own so that poles and loop can still be given.
 * Failures go to separate strings for the frame, the step and the loop, so one part can be missing
 * while the others hold. The two defaults at the end derive a horizon and an amplitude from the
 * stored data.
 */
#include "engine/tuning/tuning_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/analysis/frequency_response.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/codes.h"
#include "engine/model/drive_model.h"
#include "engine/model/mat_file.h"

namespace engine {

namespace {

// The horizon's bounds, s, and how many of the slowest pole's time
// constants it holds, and of its periods.
constexpr double kShortestHorizon = 1e-3, kLongestHorizon = 1e3;
constexpr double kTimeConstants = 8, kPeriods = 4;

// The step's run: from rest, no load torque, LinSim on the even grid.
TransferKT StepRun(const TransferKT& data, const TuningOptions& o) {
  TransferKT run = data;
  auto at = [&run](int index) -> double& { return run[static_cast<size_t>(index)]; };
  at(kt::SIGNAL_TYPE) = SIG_STEP;
  at(kt::STEP_AMPLITUDE) = o.Amplitude;
  at(kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE) = SIG_NONE;
  at(kt::START_TIME) = 0;
  at(kt::END_TIME) = o.Horizon;
  // Points grid points bound Points − 1 intervals: 1 s with 2000 points gives a step of 1/1999 s.
  // Points must therefore be above 1.
  at(kt::TIME_STEP) = o.Horizon / (o.Points - 1);
  at(kt::METHOD) = METHOD_LINSIM;
  for (int i : {kt::INITIAL_COORDINATE, kt::INITIAL_VELOCITY, kt::INITIAL_ACCELERATION}) at(i) = 0;
  return run;
}

// The smallest of 1, 2 and 5 times a power of ten not below x.
double RoundUp(double x) {
  // For x = 0.03 the decade is 0.01 and the first multiple to reach x is 5, giving 0.05. The small
  // relative slack keeps a round x that came out a hair too large from jumping to the next step.
  const double decade = std::pow(10.0, std::floor(std::log10(x)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= x * (1 - 1e-12)) return m * decade;
  return 10 * decade;
}

// Each early return leaves HasLoop false and the curves empty. f.Verdict must be set before the
// call, since the margins are computed with the closed loop's stability as an input.
void LoopCharacteristics(const TransferKT& data, const DriveModel& drive, const TuningOptions& o,
                         TuningFrame& f) {
  f.MainLoop = drive.Form != SF_SCHEME || drive.MainLoopClosed;
  double mismatch = 0;
  if (!LoopRoots(data, drive, f.Loop, mismatch, nullptr, f.LoopError)) return;
  if (f.Loop.Gain == 0) return;  // W ≡ 0 has no characteristics
  double lo, hi;
  FrequencyRange(f.Loop, lo, hi);
  const LoopResponse response(f.Loop);
  const int n = std::max(o.Frequencies, 2);
  const double decades = std::log10(hi / lo);
  FrequencyTable table;
  table.Omega.resize(static_cast<size_t>(n));
  table.MagnitudeDb.resize(table.Omega.size());
  table.PhaseDeg.resize(table.Omega.size());
  for (size_t k = 0; k < table.Omega.size(); ++k) {
    // The exponent's fraction runs from 0 to 1, so lo and hi both lie on the grid; n of at least 2
    // keeps the divisor above 0.
    table.Omega[k] = lo * std::pow(10.0, decades * static_cast<double>(k) / (n - 1));
    response.At(table.Omega[k], table.MagnitudeDb[k], table.PhaseDeg[k]);
  }
  if (f.MainLoop) f.Margin = StabilityMargins(f.Loop, table, f.Verdict == Stability::Stable);
  f.Omega = std::move(table.Omega);
  f.MagnitudeDb = std::move(table.MagnitudeDb);
  f.PhaseDeg = std::move(table.PhaseDeg);
  f.HasLoop = true;
}

}  // namespace

TuningFrame ComputeTuningFrame(const TuningSetting& setting, const std::vector<TunedValue>& values,
                               const TuningOptions& options) {
  TuningFrame f;
  f.Values = values;
  TransferKT data;
  Model model;
  setting.Apply(values, data, model);
  f.RuleFault = setting.RuleFault(data);
  // Apply fills the model only for the structural scheme, so the other forms pass a null pointer
  // instead of the empty model.
  const Model* used = setting.Form() == SF_SCHEME ? &model : nullptr;

  const TransferKT run = StepRun(data, options);
  Calculation c;
  DriveModel drive;
  if (RunCalculation(run, used, c, f.StepError)) {
    f.StepOk = true;
    f.Time = std::move(c.Result.Time);
    f.Response = std::move(c.Result.Output[0]);
    f.Figures = std::move(c.Figures);
    f.Poles = f.Figures.Poles;
    drive = std::move(c.Drive);
  } else {
    // No response (the drive cannot be built, or its solution leaves the
    // numbers): the poles and the characteristics where there is a model.
    if (!CheckFinite(run, f.Error) || !BuildDriveModel(run, used, drive, f.Error) ||
        !ClosedLoopPoles(drive.Closed, f.Poles, f.Error))
      return f;
  }
  f.Ok = true;
  f.Verdict = Classify(f.Poles);
  f.RightPoles = static_cast<int>(
      std::count_if(f.Poles.begin(), f.Poles.end(), [](auto p) { return p.real() > 0; }));
  LoopCharacteristics(data, drive, options, f);
  return f;
}

// A pole pair −2 ± 10i gives 8 / 2 = 4 s from the decay and 4 · 2π / 10 ≈ 2.5 s from the
// oscillation; the larger, 4 s, rounds up to 5 s.
double DefaultHorizon(const TransferKT& stored, const std::vector<std::complex<double>>& poles) {
  const double span = stored[kt::END_TIME] - stored[kt::START_TIME];
  if (CodeOf(stored[kt::SIGNAL_TYPE]) == SIG_STEP && span > 0 && std::isfinite(span)) return span;
  double horizon = 0;
  for (std::complex<double> p : poles) {
    if (!(p.real() < 0)) continue;
    horizon = std::max(horizon, kTimeConstants / -p.real());
    if (p.imag() != 0)
      horizon = std::max(horizon, kPeriods * 2 * std::numbers::pi / std::abs(p.imag()));
  }
  if (!(horizon > 0)) return 1;
  return RoundUp(std::clamp(horizon, kShortestHorizon, kLongestHorizon));
}

double DefaultAmplitude(const TransferKT& stored) {
  const double a = stored[kt::STEP_AMPLITUDE];
  return CodeOf(stored[kt::SIGNAL_TYPE]) == SIG_STEP && a != 0 && std::isfinite(a) ? a : 1;
}

}  // namespace engine
