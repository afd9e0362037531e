#include "engine/calculation.h"

#include <algorithm>
#include <cmath>

#include "engine/codes.h"
#include "engine/engine_texts.h"
#include "engine/model/mat_file.h"

namespace engine {

namespace {

void ToUserUnits(SimulationResult& r, double angleScale) {
  for (double& x : r.Control) x /= angleScale;
  for (auto& o : r.Output)
    for (double& x : o) x /= angleScale;
}

// The step figures need a stable system driven by a step, with a step or no
// load torque beside it.
bool StepDriven(const Calculation& c) {
  const RunSettings& s = c.Settings;
  return s.ControlType == SIG_STEP && (!c.In.DisturbanceApplied || s.DisturbanceType == SIG_NONE ||
                                       s.DisturbanceType == SIG_STEP);
}

bool Figures(Calculation& c, std::string& error) {
  const RunSettings& s = c.Settings;
  const StateSpace& sys = c.Drive.Closed;
  const int step = kt::STEP_AMPLITUDE - kt::SIGNAL_TYPE - 1;
  Metrics& m = c.Figures;
  if (!ClosedLoopPoles(sys, m.Poles, error)) return false;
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

  if (m.Verdict == Stability::Stable && s.ControlType == SIG_HARMONIC) {
    const int frequency = kt::HARMONIC_FREQUENCY - kt::SIGNAL_TYPE - 1;
    m.Harmonic = HarmonicResponse(sys, s.Control[frequency], c.Result.Time, c.Result.Control,
                                  c.Result.Output[0]);
  }

  if (m.Verdict == Stability::Stable && StepDriven(c)) {
    // The steady value from the static gain: y∞ = (D − C A⁻¹ B) u.
    Eigen::Vector2d u(
        s.Control[step] * s.AngleScale,
        c.In.DisturbanceApplied && s.DisturbanceType == SIG_STEP ? s.Disturbance[step] : 0.0);
    Eigen::MatrixXd gain = sys.D;
    if (sys.Order() > 0) gain -= sys.C * sys.A.partialPivLu().solve(sys.B);
    double final = (gain * u)(0) / s.AngleScale;
    double band = percent ? std::abs(s.Control[step]) * m.Error.Allowed / 100 : m.Error.Allowed;
    m.Step = StepResponseFigures(c.Result.Time, c.Result.Output[0], s.InitialUser[0], final, band,
                                 std::max(c.Grid.Times.front(), 0.0));
  }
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

bool RunCalculation(const TransferKT& data, const Model* model, Calculation& c,
                    std::string& error) {
  if (!CheckFinite(data, error)) return false;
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
  const StateSpace& sys = c.Drive.Closed;
  c.X0 = InitialState(sys, s.Initial, c.UnmetInitial);
  if (!Simulate(sys, c.In, c.Grid, c.Solver, c.X0, c.Result, error)) return false;
  ToUserUnits(c.Result, s.AngleScale);
  return Figures(c, error);
}

bool ReadRunFiles(TransferKT& data, Model& model, const Model*& used, std::string& error) {
  used = nullptr;
  if (!ReadTransferKT(kDataFileName, data, error)) return false;
  if (CodeOf(data[kt::SPEC_FORM]) == SF_SCHEME) {
    if (!ReadModelFile(kModelFileName, model, error)) return false;
    used = &model;
  }
  return true;
}

bool RunCalculation(Calculation& c, std::string& error) {
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  return ReadRunFiles(data, model, used, error) && RunCalculation(data, used, c, error);
}

}  // namespace engine
