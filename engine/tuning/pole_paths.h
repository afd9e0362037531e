// The paths of the closed loop's poles while one tuned parameter runs over
// its slider's range, the others held where they are: the root locus of
// that parameter (engine/analysis/root_locus.h), followed branch by branch
// on the loop-gain path where the parameter is the loop's gain. The
// tuning window draws them faintly under the present poles, and a pole
// dragged along its path sets the parameter to the value of the point it
// is dragged to.
#pragma once

#include <string>
#include <vector>

#include "engine/analysis/root_locus.h"
#include "engine/tuning/tuning_setting.h"

namespace engine {

// The values over the range a path is computed at before its refinement.
constexpr int kPathValues = 240;

struct PolePaths {
  long long Sequence = 0;  // the order of the request it answers
  int Row = -1;            // the tuned value that runs (its place in the values)
  TuningRange Range;
  bool Ok = false;
  std::string Error;
  std::vector<LocusBranch> Branches;
  std::vector<CriticalValue> Critical;  // where a pole crosses the axis
};

// The paths of values[row] over `range`, the other values as they are.
PolePaths ComputePolePaths(const TuningSetting& setting, const std::vector<TunedValue>& values,
                           int row, const TuningRange& range);

// The point of a path nearest to `z` (in the units of the plane, with the
// horizontal distance scaled by `xScale` and the vertical by `yScale`, so
// that the nearness is the screen's): its value interpolated between the
// path's two points around it, and the pole there; false when there is
// no path.
struct PathPoint {
  int Branch = -1;
  double Value = 0;
  std::complex<double> Pole;
  double Distance = 0;  // in the scaled units
};
// With `branch` ≥ 0 only that branch is searched.
bool NearestPathPoint(const PolePaths& paths, std::complex<double> z, double xScale, double yScale,
                      PathPoint& out, int branch = -1);

}  // namespace engine
