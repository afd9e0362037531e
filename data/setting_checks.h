// The checks of the stored signal and simulation settings, with their
// limits: the signal and simulation rules refuse what they find, and the
// calculation module refuses to run on it, so both read the same limits
// from here. Header only: the module includes it without linking the data
// library.
#pragma once

#include <cfloat>
#include <cmath>

#include "data/transfer_kt.h"

namespace setting_checks {

// The range of every angle: 2π in radians, 360 in degrees.
constexpr double kAngleLimitRadians = 6.283185307179586;
constexpr double kAngleLimitDegrees = 360.0;
// A static error given in percent of the final control value.
constexpr double kStaticErrorPercentLimit = 100.0;
// The smallest tolerance of the time grid, in steps.
constexpr double kGridTolerance = 1e-11;

// What a check found; None when the values pass.
enum class Fault {
  None,
  HarmonicAmplitude,    // index 24 outside [-L, L]
  NegativeFrequency,    // the harmonic frequency below 0
  MeanderLengths,       // a jump or pause length below the time step
  MeanderAmplitude,     // index 27 outside [-L, L]
  StepAmplitude,        // index 30 outside [-L, L]
  NoiseAmplitude,       // index 31 outside [-L, L]
  InitialCoordinate,    // index 207 outside [-L, L]
  StaticErrorNegative,  // index 210 below 0
  StaticErrorAngle,     // index 210 above L, given in the angle unit
  StaticErrorPercent,   // index 210 above 100, given in percent
  TimeGrid,             // no whole number of steps from the start to the end
  NegativeTimes,        // the start, the end or the step below 0
};

inline double At(const TransferKT& v, int index) { return v[static_cast<size_t>(index)]; }

// The whole-number part of a stored code, as TruncateCode reads it; NaN and
// values beyond the int range read as 0.
inline int CodeOf(double value) {
  if (!(std::fabs(value) < 2147483647.0)) return 0;
  return static_cast<int>(value);
}

// L: the limit of every angle, by the unit at index 206.
inline double AngleLimit(const TransferKT& v) {
  return CodeOf(At(v, kt::ANGLE_UNIT)) == UNIT_RADIANS ? kAngleLimitRadians : kAngleLimitDegrees;
}

inline bool Outside(double value, double limit) { return value > limit || value < -limit; }

// Whether the grid from `start` to `end` holds a whole number of steps:
// q = (end − start) / step, in extended precision, lies above 0 and within
// the tolerance of a whole number. The tolerance grows with the size of the
// times against the step: the stored doubles carry a rounding error of half
// an ulp each, which moves q by up to ε·(|start| + |end|) / step (100 / 0.0001
// is 999999.99999999995 in doubles), so four times that, and never less than
// kGridTolerance, accepts every step that divides the interval to rounding
// while a step off by a millionth stays refused. A step of 0, or a value that
// is not a number, fails without dividing.
inline bool TimeGridIsWhole(double start, double end, double step) {
  if (step == 0 || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step))
    return false;
  const long double q = (static_cast<long double>(end) - start) / step;
  if (!std::isfinite(q) || !(q > 0)) return false;
  const long double rounding = 4.0L * DBL_EPSILON *
                               (std::fabs(static_cast<long double>(start)) + std::fabs(end)) /
                               std::fabs(static_cast<long double>(step));
  const long double tolerance = rounding > kGridTolerance ? rounding : kGridTolerance;
  return q - std::floor(q) <= tolerance || std::ceil(q) - q <= tolerance;
}

// The signal checks of the signal at `base` (kt::CONTROL_BASE or
// kt::DISTURBANCE_BASE), by its type; the amplitudes tested are the control
// signal's, for both signals.
inline Fault CheckSignal(const TransferKT& v, int base) {
  const double limit = AngleLimit(v);
  switch (CodeOf(At(v, kt::SIGNAL_TYPE + base))) {
    case SIG_HARMONIC:
      if (Outside(At(v, kt::HARMONIC_AMPLITUDE), limit)) return Fault::HarmonicAmplitude;
      if (At(v, kt::HARMONIC_FREQUENCY + base) < 0) return Fault::NegativeFrequency;
      return Fault::None;
    case SIG_MEANDER: {
      const double step = At(v, kt::TIME_STEP);
      if (At(v, kt::MEANDER_JUMP + base) < step || At(v, kt::MEANDER_PAUSE + base) < step)
        return Fault::MeanderLengths;
      if (Outside(At(v, kt::MEANDER_AMPLITUDE), limit)) return Fault::MeanderAmplitude;
      return Fault::None;
    }
    case SIG_STEP:
      return Outside(At(v, kt::STEP_AMPLITUDE), limit) ? Fault::StepAmplitude : Fault::None;
    case SIG_NOISE:
      return Outside(At(v, kt::NOISE_AMPLITUDE), limit) ? Fault::NoiseAmplitude : Fault::None;
    default:
      return Fault::None;
  }
}

// The simulation checks, in the order the rules report them.
inline Fault CheckSimulation(const TransferKT& v) {
  const double limit = AngleLimit(v);
  if (Outside(At(v, kt::INITIAL_COORDINATE), limit)) return Fault::InitialCoordinate;
  const double staticError = At(v, kt::STATIC_ERROR);
  const bool percent = CodeOf(At(v, kt::STATIC_ERROR_UNIT)) == UNIT_PERCENT;
  if (staticError < 0) return Fault::StaticErrorNegative;
  if (staticError > limit && !percent) return Fault::StaticErrorAngle;
  if (staticError > kStaticErrorPercentLimit && percent) return Fault::StaticErrorPercent;
  const double start = At(v, kt::START_TIME), end = At(v, kt::END_TIME),
               step = At(v, kt::TIME_STEP);
  if (!TimeGridIsWhole(start, end, step)) return Fault::TimeGrid;
  if (start < 0 || end < 0 || step < 0) return Fault::NegativeTimes;
  return Fault::None;
}

}  // namespace setting_checks
