#include "engine/calculation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/nonlinear_texts.h"
#include "engine/codes.h"
#include "engine/model/element_parameters.h"
#include "engine/model/mat_file.h"
#include "engine/model/model_texts.h"
#include "engine/nonlinear/nonlinear_run.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

void ToUserUnits(Calculation& c) {
  SimulationResult& r = c.Result;
  const double angleScale = c.Settings.AngleScale;
  for (double& x : r.Control) x /= angleScale;
  for (auto& o : r.Output)
    for (double& x : o) x /= angleScale;
  for (size_t i = 0; i < r.Channels.size(); ++i)
    if (AngleChannel(c.NonlinearDrive.Places[i / 2]))
      for (double& x : r.Channels[i]) x /= angleScale;
}

// The nonlinear run's own figures: the cycles of the coordinate and of the
// elements' inputs, and whether it settled on a value (then the step
// figures take that value as steady: there is no static gain to give it).
void NonlinearFigures(Calculation& c, double band) {
  const SimulationResult& r = c.Result;
  c.Cycle = MeasureLimitCycle(r.Time, r.Output[0]);
  c.InputCycles.clear();
  for (size_t i = 0; i < r.Channels.size(); i += 2)
    c.InputCycles.push_back(MeasureLimitCycle(r.Time, r.Channels[i]));
  const std::vector<double>& y = r.Output[0];
  // Settled: over the run's last fifth the coordinate stays within a tenth
  // of the allowed band of its end value, which the figures then take for
  // the steady value (to that much), and within a hundredth of its largest
  // excursion from the start. The band alone is no test of rest where the
  // whole response is smaller than it: a saturated drive still creeping
  // towards a far step moves less than the band in a short run.
  c.Settled = !c.Cycle.Found && !y.empty() && std::isfinite(y.back());
  if (!c.Settled) return;
  double excursion = 0;
  for (double v : y) excursion = std::max(excursion, std::abs(v - y.front()));
  const double rest = std::min(0.1 * band, 0.01 * excursion);
  const double tail = r.Time.back() - 0.2 * (r.Time.back() - r.Time.front());
  for (size_t i = 0; i < y.size() && c.Settled; ++i)
    if (r.Time[i] >= tail && !(std::abs(y[i] - y.back()) <= rest)) c.Settled = false;
}

// The step figures need a stable system driven by a step, with a step or no
// load torque beside it.
bool StepDriven(const Calculation& c) {
  const RunSettings& s = c.Settings;
  return s.ControlType == SIG_STEP && (!c.In.DisturbanceApplied || s.DisturbanceType == SIG_NONE ||
                                       s.DisturbanceType == SIG_STEP);
}

// The inputs of a step-driven run after the step, in the model's units: the
// control step and a load torque's step.
Eigen::Vector2d StepInputs(const Calculation& c) {
  const RunSettings& s = c.Settings;
  const int step = kt::STEP_AMPLITUDE - kt::SIGNAL_TYPE - 1;
  return Eigen::Vector2d(
      s.Control[step] * s.AngleScale,
      c.In.DisturbanceApplied && s.DisturbanceType == SIG_STEP ? s.Disturbance[step] : 0.0);
}

void StepFigures(Calculation& c, double final, double band);

// The instants at which a nonlinear run's coordinate may come to a stop: the
// switchings of the gearbox's backlash (the output shaft stands in the gap)
// and of the dry friction (the shaft sticks), ascending.
std::vector<double> HoldTimes(const Calculation& c) {
  std::vector<double> times;
  const std::vector<int>& places = c.NonlinearDrive.Places;
  for (size_t i = 0; i < places.size() && i < c.Accounts.size(); ++i)
    if (places[i] == nl::GEARBOX || places[i] == nl::FRICTION)
      times.insert(times.end(), c.Accounts[i].Times.begin(), c.Accounts[i].Times.end());
  std::sort(times.begin(), times.end());
  return times;
}

bool Figures(Calculation& c, std::string& error) {
  const RunSettings& s = c.Settings;
  const StateSpace& sys = c.Drive.Closed;
  const int step = kt::STEP_AMPLITUDE - kt::SIGNAL_TYPE - 1;
  Metrics& m = c.Figures;
  // The verdict and Euler's limit come from the minimal model's poles: a mode
  // left out of it is never excited and cannot grow.
  if (!ClosedLoopPoles(sys, m.Poles, error)) return false;
  m.RemovedModes = c.Drive.RemovedModes;
  std::vector<std::complex<double>> all = m.Poles;
  all.insert(all.end(), m.RemovedModes.begin(), m.RemovedModes.end());
  RoundModes(m.RemovedModes, PoleRoundingLevel(all));
  m.HiddenUnstable = Classify(m.RemovedModes) == Stability::Unstable;
  m.Verdict = Classify(m.Poles);
  m.EulerLimit = EulerStepLimit(m.Poles);
  m.EulerStepTooLong =
      c.Solver == Method::Euler && m.Verdict == Stability::Stable && c.Grid.Step > m.EulerLimit;

  bool percent = s.ErrorPercent();
  double largestControl = 0;
  for (double u : c.Result.Control) largestControl = std::max(largestControl, std::abs(u));
  m.Error = EndError(c.Result.Control.back(), c.Result.Output[0].back(), s.AllowedError, percent,
                     percent ? 1.0 : UnitScale(s.ErrorUnit) / s.AngleScale, largestControl);

  // The initial state holds before the inputs act; a system with a direct
  // term from the input to the coordinate jumps with an input that acts at
  // the start, and the table's first row shows where it jumped to.
  bool coordinateMet =
      std::find(c.UnmetInitial.begin(), c.UnmetInitial.end(), 0) == c.UnmetInitial.end();
  if (coordinateMet && !c.Result.Output[0].empty()) {
    double wanted = s.InitialUser[0], first = c.Result.Output[0].front();
    m.StartJump = std::abs(first - wanted) > 1e-9 * (1 + std::abs(wanted) + std::abs(first));
    m.StartValue = first;
  }

  if (c.Nonlinear) {
    const double band =
        percent ? std::abs(s.Control[step]) * m.Error.Allowed / 100 : m.Error.Allowed;
    NonlinearFigures(c, band);
    if (StepDriven(c)) StepFigures(c, c.Result.Output[0].back(), band);
    return true;
  }

  if (m.Verdict == Stability::Stable && s.ControlType == SIG_HARMONIC) {
    const int frequency = kt::HARMONIC_FREQUENCY - kt::SIGNAL_TYPE - 1;
    m.Harmonic = HarmonicResponse(sys, s.Control[frequency], c.Result.Time, c.Result.Control,
                                  c.Result.Output[0]);
  }

  if (m.Verdict == Stability::Stable && StepDriven(c)) {
    // The steady value from the static gain: y∞ = (D − C A⁻¹ B) u.
    const Eigen::Vector2d u = StepInputs(c);
    Eigen::MatrixXd gain = sys.D;
    if (sys.Order() > 0) gain -= sys.C * sys.A.partialPivLu().solve(sys.B);
    double final = (gain * u)(0) / s.AngleScale;
    double band = percent ? std::abs(s.Control[step]) * m.Error.Allowed / 100 : m.Error.Allowed;
    StepFigures(c, final, band);
  }
  return true;
}

// The step figures towards `final` within the allowed band, where the run
// leaves them any meaning.
void StepFigures(Calculation& c, double final, double band) {
  const RunSettings& s = c.Settings;
  Metrics& m = c.Figures;
  {
    const std::vector<double>& y = c.Result.Output[0];
    const double initial = s.InitialUser[0];
    // A run that diverged has no figures: Euler beyond its step limit says so
    // itself, and values that are no finite numbers are past any figure.
    m.Diverged = m.EulerStepTooLong ||
                 !std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); });
    // Nor has a step from the initial to the final value within the run's own
    // resolution: what the figures would measure then is the rounding of
    // LinSim and Euler (a relative 1e-9 of the run's values, as the start's
    // jump and the poles are judged), or the error the adaptive methods are
    // allowed (their relative tolerance).
    double scale = std::max(std::abs(initial), std::abs(final));
    for (double v : y) scale = std::max(scale, std::abs(v));
    bool adaptive = c.Solver != Method::LinSim && c.Solver != Method::Euler;
    m.NoStep = std::abs(final - initial) <= (adaptive ? kRelativeTolerance : 1e-9) * scale;
    if (m.Diverged || m.NoStep || (c.Nonlinear && !c.Settled)) {
      m.Step.Final = final;
    } else {
      // Between the grid points: LinSim's exact solution where the inputs
      // are constant over the whole run (it starts no earlier than the
      // step), else the quintic through the recorded coordinate, velocity
      // and acceleration, of a nonlinear run too: its velocity is
      // continuous (an acceleration that jumps at a switching errs within
      // that interval only, where the grid alone errs by the whole step).
      const std::vector<double>& t = c.Result.Time;
      const StateSpace& sys = c.Drive.Closed;
      const HermiteReading hermite(t, y, c.Result.Output[1], c.Result.Output[2]);
      const double t0 = t.front();
      if (c.Nonlinear) {
        const std::vector<double> holds = HoldTimes(c);
        m.Step =
            StepResponseFigures(t, y, initial, final, band, std::max(t0, 0.0), &hermite, &holds);
      } else if (c.Solver == Method::LinSim && t0 >= 0 && sys.Order() > 0) {
        const ExactStepReading exact(sys, StepInputs(c), c.X0, t0, s.AngleScale, t, hermite);
        m.Step = StepResponseFigures(t, y, initial, final, band, t0, &exact);
      } else {
        m.Step = StepResponseFigures(t, y, initial, final, band, std::max(t0, 0.0), &hermite);
      }
    }
  }
}

// The load torque's share of the coordinate: the same run without it, taken
// from the run with it (superposition).
bool TorqueDeviation(Calculation& c, std::string& error) {
  const RunSettings& s = c.Settings;
  c.TorqueDeviation = c.TorqueDeviationAt = NAN;
  if (!c.In.DisturbanceApplied || s.DisturbanceType == SIG_NONE || c.Nonlinear) return true;
  Inputs withoutTorque = c.In;
  withoutTorque.Disturbance = InputSignal(SIG_NONE, s.Disturbance.data(), 1.0, c.Grid, 0);
  SimulationResult unloaded;
  if (!Simulate(c.Drive.Closed, withoutTorque, c.Grid, c.Solver, c.X0, unloaded, error))
    return false;
  const std::vector<double>& with = c.Result.Output[0];
  double largest = 0, at = c.Result.Time.empty() ? NAN : c.Result.Time.front();
  for (size_t i = 0; i < with.size() && i < unloaded.Output[0].size(); ++i) {
    const double deviation = with[i] - unloaded.Output[0][i] / s.AngleScale;
    if (std::abs(deviation) > std::abs(largest)) {
      largest = deviation;
      at = c.Result.Time[i];
    }
  }
  c.TorqueDeviation = largest;
  c.TorqueDeviationAt = at;
  return true;
}

}  // namespace

void ShownOutputs(int code, bool shown[3]) {
  static const bool kTable[8][3] = {
      {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
      {true, true, false},   {true, false, true},  {true, true, true},   {false, true, true}};
  if (code < 1 || code > 7) code = 1;
  for (int i = 0; i < 3; ++i) shown[i] = kTable[code][i];
}

bool AngleChannel(int place) { return AngleParameters(place); }

NonlinearTable ReadCompanion(std::string& fault) {
  NonlinearTable table;
  bool missing = false;
  fault.clear();
  if (!ReadNonlinearTable(CompanionName(kDataFileName), table, missing, fault)) {
    fault += nl::kNlTreatedAsNone;
    return NonlinearTable();
  }
  return table;
}

bool RunCalculation(const TransferKT& data, const Model* model, Calculation& c,
                    std::string& error) {
  return RunCalculation(data, model, NonlinearTable(), c, error);
}

bool RunCalculation(const TransferKT& data, const Model* model, const NonlinearTable& table,
                    Calculation& c, std::string& error) {
  if (!CheckFinite(data, error)) return false;
  c.Table = table;
  c.Data = data;
  c.Settings = ReadRunSettings(data);
  const RunSettings& s = c.Settings;
  if (!MethodFromCode(s.MethodCode, c.Solver)) {
    error = kBadMethod;
    return false;
  }
  if (!BuildDriveModel(data, model, c.Drive, error)) return false;
  if (!MakeInputs(s, c.Drive.HasDisturbance, c.Grid, c.In, error)) return false;
  c.DisturbanceChosen = !c.Drive.HasDisturbance && s.DisturbanceType != SIG_NONE;
  c.NotApplied.clear();
  for (int p = 0; p < nl::kPlaces; ++p)
    if (table.Rows[p].Type != nl::NONE && (p == nl::ERROR_CHANNEL) == (c.Drive.Form == SF_SCHEME))
      c.NotApplied.push_back(p);
  c.Nonlinear = NonlinearApplies(table, c.Drive.Form);
  if (c.Nonlinear) {
    if (c.Solver == Method::LinSim) {
      error = kLinSimNotForNonlinear;
      return false;
    }
    NonlinearRun run;
    if (!BuildNonlinearModel(data, model, table, c.NonlinearDrive, error) ||
        !RunNonlinear(c.NonlinearDrive, c.In, c.Grid, c.Solver, s.Initial, run, error))
      return false;
    c.X0 = run.X0;
    c.UnmetInitial = run.Unmet;
    c.Result = std::move(run.Result);
    c.Accounts = std::move(run.Accounts);
    c.SteppedOver = run.SteppedOver;
  } else {
    const StateSpace& sys = c.Drive.Closed;
    c.X0 = InitialState(sys, s.Initial, c.UnmetInitial);
    if (!Simulate(sys, c.In, c.Grid, c.Solver, c.X0, c.Result, error)) return false;
  }
  ToUserUnits(c);
  return TorqueDeviation(c, error) && Figures(c, error);
}

bool ReadRunFiles(TransferKT& data, Model& model, const Model*& used, std::string& error) {
  used = nullptr;
  if (!ReadTransferKT(kDataFileName, data, error)) return false;
  if (CodeOf(data[kt::SPEC_FORM]) == SF_SCHEME) {
    ModelValueFault fault;
    if (!ReadModelFile(kModelFileName, model, error, &fault)) {
      // The model's values come from the data file: a value there that is no
      // finite number, or one that the model's text cannot hold, is the
      // data's fault, not the model's.
      int index = 0;
      if (fault.Section >= 0 && !CheckFinite(data, error)) return false;
      if (fault.Section >= 0 && ParameterOutOfRange(data, fault.Block, fault.Section, index))
        error = kDataOutOfRange + std::to_string(index) + ParameterName(index) + " = " +
                WrittenValue(data[static_cast<size_t>(index)]) + kDataOutOfRangeWhy;
      return false;
    }
    used = &model;
  }
  return true;
}

bool RunCalculation(Calculation& c, std::string& error) {
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  if (!ReadRunFiles(data, model, used, error)) return false;
  std::string fault;
  const NonlinearTable table = ReadCompanion(fault);
  if (!RunCalculation(data, used, table, c, error)) return false;
  c.TableFault = fault;
  return true;
}

}  // namespace engine
