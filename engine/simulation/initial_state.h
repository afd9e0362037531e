// The initial state of a run from the initial coordinate, velocity and
// acceleration the user gives.
#pragma once

#include <Eigen/Dense>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

// The state x of the minimal system `s` whose output, with the inputs at
// rest before t = 0, starts with the coordinate, velocity and acceleration
// `y0` and, for orders n above 3, with the higher derivatives
// y'''(0) … y⁽ⁿ⁻¹⁾(0) zero:  C Aᵏ x = y⁽ᵏ⁾(0), k = 0 … n − 1. A minimal system
// is observable, so these n conditions fix x, and the response from it is
// the same whatever the realisation. An order below 3 leaves no room for the
// conditions from the n-th on: those that its state does not meet are listed
// in `unmet` (0 coordinate, 1 velocity, 2 acceleration).
Eigen::VectorXd InitialState(const StateSpace& s, const double y0[3], std::vector<int>& unmet);

}  // namespace engine
