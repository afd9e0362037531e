// The figures of a response to a step: overshoot, rise, peak and settling
// times; and the static error at the end against the allowed one.
#pragma once

#include <cmath>
#include <vector>

#include "engine/analysis/step_reading.h"

namespace engine {

struct StepFigures {
  bool Defined = false;   // a stable system under a step control signal
  double Final = 0;       // the steady value, from the system's static gain
  double Overshoot = 0;   // percent of the final value
  double Rise = NAN;      // 10 % → 90 % of the way from the initial to the final value
  double PeakTime = NAN;  // NaN: no overshoot, no peak
  double Settling = NAN;  // NaN: not settled into the band by the end
  // Where the plot marks them, in the run's own time (not counted from the
  // step): the 10 % and 90 % crossings, the peak and its value, and the
  // band's half-width around the final value.
  double RiseFrom = NAN, RiseTo = NAN;
  double PeakAt = NAN, PeakValue = NAN;
  double Band = 0;
  double StepAt = 0;
};

struct StaticError {
  double Value = 0;      // control − coordinate at the end, the user's unit
  double Allowed = 0;    // the allowed error: percent or the user's unit
  bool Percent = false;  // the allowed error is a percentage of the final control value
  bool Defined = true;   // false: a percentage of a final control value of 0
  double Relative = 0;   // |Value| in percent of the final control value
  bool Within = false;
};

// The static error at the end of the response. `reference` is the largest
// magnitude the control signal took during the run: a final control value
// within rounding of zero against it (a sine ending on a whole period) has
// no percentage.
StaticError EndError(double control, double coordinate, double allowed, bool percent,
                     double allowedScale, double reference = 0);

// Step figures of the response y(t) from `initial` (the value before the
// step) towards `final`, the step acting from `tStep`; `band` is the
// half-width of the allowed band around the final value. Times are counted
// from tStep. With a reading of the response between the grid points the
// peak is where y' vanishes next to the grid's largest value, and the
// crossings are where y meets each level within the interval the grid shows
// it in; without one, the peak is the grid's and the crossings are
// interpolated linearly. A largest value held over grid points (the
// coordinate stood still) is the peak from the moment it was reached: the
// last of `holds` (the ascending instants at which the coordinate came to a
// stop) between the last point below it and the first on it, else that
// first point.
StepFigures StepResponseFigures(const std::vector<double>& t, const std::vector<double>& y,
                                double initial, double final, double band, double tStep,
                                const StepReading* reading = nullptr,
                                const std::vector<double>* holds = nullptr);

}  // namespace engine
