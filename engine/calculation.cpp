#include "engine/calculation.h"

#include <algorithm>
#include <cmath>

#include "engine/codes.h"
#include "engine/engine_texts.h"
#include "engine/mat_file.h"
#include "engine/model_file.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

double At(const TransferKT& v, int i) { return v[static_cast<size_t>(i)]; }

double UnitScale(int unit) { return unit == UNIT_DEGREES ? kPi / 180 : 1.0; }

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
  c.Form = CodeOf(At(data, kt::SPEC_FORM));
  c.Method = CodeOf(At(data, kt::METHOD));
  c.AngleUnit = CodeOf(At(data, kt::ANGLE_UNIT)) == UNIT_DEGREES ? UNIT_DEGREES : UNIT_RADIANS;
  c.AngleScale = UnitScale(c.AngleUnit);
  double outputCode = At(data, kt::OUTPUT);
  c.OutputCode = std::isfinite(outputCode) ? CodeOf(outputCode) : 1;
  if (c.OutputCode < 1 || c.OutputCode > 7) c.OutputCode = 1;
  if (c.Method < METHOD_ADAMS || c.Method > METHOD_RK45) {
    error = kBadMethod;
    return false;
  }
  if (!BuildSystem(data, model, c.System, error)) return false;
  if (!MakeGrid(At(data, kt::START_TIME), At(data, kt::END_TIME), At(data, kt::TIME_STEP),
                c.Grid)) {
    error = kBadGrid;
    return false;
  }
  int controlType = CodeOf(At(data, kt::SIGNAL_TYPE));
  int disturbanceType = CodeOf(At(data, kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE));
  if (controlType < SIG_HARMONIC || controlType > SIG_NONE || disturbanceType < SIG_HARMONIC ||
      disturbanceType > SIG_NONE) {
    error = kBadSignal;
    return false;
  }
  // A meander faster than the grid cannot be resolved (and would stop the
  // solvers at edges closer than a step).
  for (int base : {kt::CONTROL_BASE, kt::DISTURBANCE_BASE}) {
    if (CodeOf(At(data, kt::SIGNAL_TYPE + base)) != SIG_MEANDER) continue;
    double step = At(data, kt::TIME_STEP);
    if (At(data, kt::MEANDER_JUMP + base) < step || At(data, kt::MEANDER_PAUSE + base) < step) {
      error = kBadMeander;
      return false;
    }
  }
  c.In.Control =
      InputSignal(controlType, &data[kt::SIGNAL_TYPE + 1], c.AngleScale, c.Grid, kControlSeed);
  c.In.Disturbance = InputSignal(disturbanceType, &data[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE + 1],
                                 1.0, c.Grid, kDisturbanceSeed);
  c.In.DisturbanceApplied = c.System.HasDisturbance;
  c.DisturbanceChosen = !c.System.HasDisturbance && disturbanceType != SIG_NONE;
  CollectBreaks(c.Grid, c.In);

  double y0[3] = {At(data, kt::INITIAL_COORDINATE) * c.AngleScale,
                  At(data, kt::INITIAL_VELOCITY) * c.AngleScale,
                  At(data, kt::INITIAL_ACCELERATION) * c.AngleScale};
  const StateSpace& sys = c.System.System;
  c.X0 = InitialState(sys, y0, c.UnmetInitial);
  if (!Simulate(sys, c.In, c.Grid, c.Method, c.X0, c.Result, error)) return false;

  // Into the user's units.
  for (double& x : c.Result.Control) x /= c.AngleScale;
  for (auto& o : c.Result.Output)
    for (double& x : o) x /= c.AngleScale;

  Metrics& m = c.Figures;
  m.Poles = ClosedLoopPoles(sys);
  m.Verdict = Classify(m.Poles);
  int errorUnit = CodeOf(At(data, kt::STATIC_ERROR_UNIT));
  bool percent = errorUnit == UNIT_PERCENT;
  double largestControl = 0;
  for (double u : c.Result.Control) largestControl = std::max(largestControl, std::abs(u));
  m.Error = EndError(c.Result.Control.back(), c.Result.Output[0].back(), At(data, kt::STATIC_ERROR),
                     percent, percent ? 1.0 : UnitScale(errorUnit) / c.AngleScale, largestControl);
  bool stepDrive =
      controlType == SIG_STEP &&
      (!c.In.DisturbanceApplied || disturbanceType == SIG_NONE || disturbanceType == SIG_STEP);
  if (m.Verdict == Stability::Stable && stepDrive) {
    // The steady value from the static gain: y∞ = (D − C A⁻¹ B) u.
    Eigen::Vector2d u(At(data, kt::STEP_AMPLITUDE) * c.AngleScale,
                      c.In.DisturbanceApplied && disturbanceType == SIG_STEP
                          ? At(data, kt::STEP_AMPLITUDE + kt::DISTURBANCE_BASE)
                          : 0.0);
    Eigen::MatrixXd gain = sys.D;
    if (sys.Order() > 0) gain -= sys.C * sys.A.partialPivLu().solve(sys.B);
    double final = (gain * u)(0) / c.AngleScale;
    double band =
        percent ? std::abs(At(data, kt::STEP_AMPLITUDE)) * m.Error.Allowed / 100 : m.Error.Allowed;
    m.Step =
        StepResponseFigures(c.Result.Time, c.Result.Output[0], At(data, kt::INITIAL_COORDINATE),
                            final, band, std::max(c.Grid.Times.front(), 0.0));
  }
  return true;
}

bool RunCalculation(Calculation& c, std::string& error) {
  TransferKT data;
  if (!ReadTransferKT(kDataFileName, data, error)) return false;
  Model model;
  const Model* used = nullptr;
  if (CodeOf(At(data, kt::SPEC_FORM)) == SF_SCHEME) {
    if (!ReadModelFile(kModelFileName, model, error)) return false;
    used = &model;
  }
  return RunCalculation(data, used, c, error);
}

}  // namespace engine
