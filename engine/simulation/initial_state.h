// The initial state of a run from the initial coordinate, velocity and
// acceleration the user gives.
#pragma once

#include <Eigen/Dense>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

// The least-norm initial state that gives the initial coordinate, velocity
// and acceleration `y0` of the system at rest before the inputs act
// (y = C x, y' = CA x, y'' = CA² x). Conditions that cannot be met together
// with the ones before them are left out and listed in `unmet`
// (0 coordinate, 1 velocity, 2 acceleration).
Eigen::VectorXd InitialState(const StateSpace& s, const double y0[3], std::vector<int>& unmet);

}  // namespace engine
