// Forward Euler with the grid step: x[k+1] = x[k] + h (A x[k] + B u(t_k)).
// Stable only while |1 + hλ| ≤ 1 for every pole λ; the report says when the
// step is beyond that.
#pragma once

#include <Eigen/Dense>

#include "engine/model/state_space.h"
#include "engine/simulation/recorder.h"
#include "engine/simulation/signals.h"

namespace engine {

void RunEuler(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
              Recorder& rec);

}  // namespace engine
