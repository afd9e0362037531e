// The steady oscillation a run settles into (a limit cycle of a nonlinear
// drive): its amplitude and period measured over the last whole periods of
// a signal sampled on the grid. The harmonic balance predicts the same two
// figures; this is what a prediction is compared with.
#pragma once

#include <limits>
#include <vector>

namespace engine {

struct LimitCycle {
  bool Found = false;
  // Half the swing from the lowest to the highest value, the mid-level of
  // the swing, and the period, over `Periods` whole periods from From to To.
  double Amplitude = std::numeric_limits<double>::quiet_NaN();
  double Mean = std::numeric_limits<double>::quiet_NaN();
  double Period = std::numeric_limits<double>::quiet_NaN();
  int Periods = 0;
  double From = std::numeric_limits<double>::quiet_NaN();
  double To = std::numeric_limits<double>::quiet_NaN();
};

// The cycle of v(t) in the second half of the run: the periods between its
// upward crossings of the swing's mid-level (interpolated between grid
// points), the extremes of each period (from the parabola through the
// extreme sample and its neighbours). Found where at least two whole
// periods are there, the last ones (up to eight) agree in length and in
// their extremes to 1e-3 of the period and of the swing, each period holds
// at least eight samples, and the swing is more than rounding of the
// run's values (1e-6 of the largest over the whole run: an oscillation that
// died out down to the integration's noise is none). A run that settles, or
// grows, or wanders, has none.
LimitCycle MeasureLimitCycle(const std::vector<double>& t, const std::vector<double>& v);

}  // namespace engine
