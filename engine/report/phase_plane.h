// The phase plane of a run: the trajectory of the error e = r − θ and its
// derivative ė = ṙ − θ̇ (the course's plane for relay and backlash systems),
// or of the coordinate θ and the velocity θ̇, point by point on the run's
// grid, in the user's units. ṙ is the control's own rate (its smooth part:
// the slope of a ramp, the harmonic's derivative; a step, a meander and held
// noise are constant between their edges), θ̇ the run's velocity, so the
// plane needs no differences of the samples.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/calculation.h"

namespace engine {

enum class PhaseCoordinates { Error, Coordinate };

struct PhasePlane {
  PhaseCoordinates Which = PhaseCoordinates::Error;
  std::vector<double> T, X, Y;
  // The axes' titles with their units ("ошибка e, рад").
  std::string XTitle, YTitle;
};

PhasePlane MakePhasePlane(const Calculation& c, PhaseCoordinates which);

// The points drawn: a long trajectory thinned as a plot's curve is, keeping
// what either coordinate needs (its first, smallest and largest sample of
// each bucket), and the last point.
std::vector<size_t> PhaseIndices(const PhasePlane& p);

// Where the direction of motion is marked: `count` points spread evenly
// over the length of the trajectory as drawn (each coordinate measured in
// its own range, as the plot scales it), each with neighbours apart from it,
// so that the motion there has a direction. Ascending.
std::vector<size_t> DirectionMarks(const PhasePlane& p, int count);

// The neighbours of point i that give the direction of motion there: the
// nearest points before and after it that lie apart from it (i itself at
// the ends); equal when the trajectory stands still.
void DirectionNeighbours(const PhasePlane& p, size_t i, size_t& before, size_t& after);

// The table t, then the two coordinates (a header line, 15 significant
// digits), through the one-step replacement; false with the reason.
bool WritePhaseCsv(const std::string& path, const PhasePlane& p, std::string& error);

}  // namespace engine
