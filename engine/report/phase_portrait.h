// The phase portrait of a run: its trajectory on the plane of the error and
// its rate (e = r − y, ė = ṙ − ẏ; the impulses of the control's jumps left
// out, as in the velocity) or of the coordinate and its velocity, in the
// user's units, with marks of the direction of motion along it — the
// course's tool for relay and backlash drives.
#pragma once

#include <vector>

#include "engine/calculation.h"

namespace engine {

enum class PhasePlane { Error, Coordinate };

struct PhaseTrajectory {
  std::vector<double> X, Y;  // one point a grid point
};

PhaseTrajectory TrajectoryOf(const Calculation& c, PhasePlane plane);

// An arrowhead: its tip on the trajectory and the ends of its two wings,
// pointing the way the trajectory runs there.
struct PhaseArrow {
  double TipX, TipY, LeftX, LeftY, RightX, RightY;
};

// `count` arrowheads at even steps of the trajectory's length (measured with
// each axis scaled to its range, so that a flat trajectory is marked as
// evenly as a round one), each wing 3 % of the ranges long.
std::vector<PhaseArrow> DirectionMarks(const PhaseTrajectory& p, int count);

}  // namespace engine
