// The six integration methods on the assembled system, with output at every
// grid point: Adams and Gear (CVODE), Euler (fixed step, by hand), LinSim
// (exact, through the matrix exponential), Runge-Kutta 2-3 and 4-5 (ARKODE).
// The variable-step methods are stopped and restarted at every breakpoint of
// the inputs.
#pragma once

#include <Eigen/Dense>
#include <string>

#include "engine/model/state_space.h"
#include "engine/simulation/dynamics.h"
#include "engine/simulation/exact_hold.h"
#include "engine/simulation/initial_state.h"
#include "engine/simulation/method.h"
#include "engine/simulation/recorder.h"
#include "engine/simulation/signals.h"

namespace engine {

// Simulates from x0 over the grid. Answers false with the solver's message on
// a solver failure, or when the solution leaves the representable numbers.
bool Simulate(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
              const Eigen::VectorXd& x0, SimulationResult& out, std::string& error);

// The same for a model that is no linear system, its outputs point by point
// from `outputs` (the model itself, as a rule): by Euler, which steps over
// the model's switchings (counted in `steppedOver`), or by a variable-step
// method, which locates them. LinSim does not apply: false.
bool Simulate(Dynamics& model, PointOutputs& outputs, const Inputs& in, const TimeGrid& grid,
              Method method, const Eigen::VectorXd& x0, SimulationResult& out, long& steppedOver,
              std::string& error);

}  // namespace engine
