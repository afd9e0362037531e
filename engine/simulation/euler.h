// Forward Euler with the grid step: x[k+1] = x[k] + h f(t_k, x[k]), the
// inputs at t_k those from t_k on. Stable only while |1 + hλ| ≤ 1 for every
// pole λ; the report says when the step is beyond that.
//
// Euler locates no switching: a model's mode changes at the end of the step
// in which one of its switching functions crossed zero, and the run counts
// these switchings stepped over.
#pragma once

#include <Eigen/Dense>

#include "engine/simulation/dynamics.h"
#include "engine/simulation/recorder.h"
#include "engine/simulation/signals.h"

namespace engine {

// Answers the number of switchings stepped over; `in` gives the inputs'
// breakpoints, where the model takes its modes anew.
long RunEuler(Dynamics& model, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
              Recorder& rec);

}  // namespace engine
