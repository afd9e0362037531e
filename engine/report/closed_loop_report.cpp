/*
 * Words the closed loop's frequency response through the caller's line sink, leaving out a figure
 * that does not exist or saying so in its place.
 */
#include "engine/report/closed_loop_report.h"

#include <cmath>

#include "engine/analysis/closed_loop_texts.h"

namespace engine {

void ClosedLoopLines(const ClosedLoopResponse& r, Lines& line) {
  if (!r.Defined) return;
  line(kClosedLoopHeading);
  if (std::isfinite(r.StaticGain)) line(kClosedStaticGain + Num(r.StaticGain));
  // A NaN peak marks the response as undefined, so neither peak nor bandwidth is printed.
  if (std::isnan(r.ResonancePeak)) {
    line(kClosedUndefined);
  } else {
    if (r.ResonanceFrequency > 0)
      line(kClosedPeak + Num(r.ResonancePeak) + kClosedPeakAt + Num(r.ResonanceFrequency) +
           kClosedRadPerSecond);
    else
      line(kClosedNoPeak);
    line(std::isnan(r.Bandwidth) ? kClosedNoBandwidth
                                 : kClosedBandwidth + Num(r.Bandwidth) + kClosedRadPerSecond);
  }
  if (r.DirectTerm) line(kClosedDirectTerm);
}

}  // namespace engine
