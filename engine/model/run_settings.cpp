/*
 * Copies the run's settings out of the flat data array into named fields, replacing unknown angle
 * units and output codes by defaults and converting the initial conditions to radians.
 */
#include "engine/model/run_settings.h"

#include <cmath>

#include "engine/codes.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

double At(const TransferKT& v, int i) { return v[static_cast<size_t>(i)]; }

SignalParameters Parameters(const TransferKT& v, int base) {
  // Both signals share one layout, shifted by base: the type comes first, and p[0] to p[7] are the
  // eight values right after it.
  SignalParameters p;
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = v[static_cast<size_t>(kt::SIGNAL_TYPE + base) + 1 + i];
  return p;
}

}  // namespace

double UnitScale(int unit) { return unit == UNIT_DEGREES ? kPi / 180 : 1.0; }

RunSettings ReadRunSettings(const TransferKT& v) {
  RunSettings s;
  s.Form = CodeOf(At(v, kt::SPEC_FORM));
  s.MethodCode = CodeOf(At(v, kt::METHOD));
  s.AngleUnit = CodeOf(At(v, kt::ANGLE_UNIT)) == UNIT_DEGREES ? UNIT_DEGREES : UNIT_RADIANS;
  // Must be set before the initial conditions below are scaled: with degrees, 90 becomes about
  // 1.5708.
  s.AngleScale = UnitScale(s.AngleUnit);
  double outputCode = At(v, kt::OUTPUT);
  s.OutputCode = std::isfinite(outputCode) ? CodeOf(outputCode) : 1;
  if (s.OutputCode < 1 || s.OutputCode > 7) s.OutputCode = 1;
  s.Start = At(v, kt::START_TIME);
  s.End = At(v, kt::END_TIME);
  s.Step = At(v, kt::TIME_STEP);
  s.ControlType = CodeOf(At(v, kt::SIGNAL_TYPE + kt::CONTROL_BASE));
  s.DisturbanceType = CodeOf(At(v, kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE));
  s.Control = Parameters(v, kt::CONTROL_BASE);
  s.Disturbance = Parameters(v, kt::DISTURBANCE_BASE);
  const int initial[3] = {kt::INITIAL_COORDINATE, kt::INITIAL_VELOCITY, kt::INITIAL_ACCELERATION};
  for (int i = 0; i < 3; ++i) {
    s.InitialUser[i] = At(v, initial[i]);
    s.Initial[i] = s.InitialUser[i] * s.AngleScale;
  }
  // Left in the unit it was given in, since ErrorUnit may be percent, which has no fixed factor to
  // radians.
  s.AllowedError = At(v, kt::STATIC_ERROR);
  s.ErrorUnit = CodeOf(At(v, kt::STATIC_ERROR_UNIT));
  return s;
}

}  // namespace engine
