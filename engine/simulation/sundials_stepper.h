// The variable-step methods on SUNDIALS over the grid: Adams and Gear
// (CVODE), Runge-Kutta 2-3 (ARKODE's explicit stepper) and 4-5 (the
// module's own Dormand-Prince pair), with the
// fixed tolerances. The solver is stopped and restarted at every breakpoint
// of the inputs and at every located switching of the model.
#pragma once

#include <Eigen/Dense>
#include <string>

#include "engine/model/state_space.h"
#include "engine/simulation/dynamics.h"
#include "engine/simulation/method.h"
#include "engine/simulation/recorder.h"
#include "engine/simulation/signals.h"

namespace engine {

// How the grid points are reached: from the interpolant of each internal
// step, the solver taken one step at a time (the runs'), or by asking the
// solver for each point in turn (a reference for the first).
enum class GridFill { FromSteps, PerPoint };

// Integrates `model` from x over the grid with one of the four
// variable-step methods, the inputs' breakpoints those of `in`. Answers
// false with the solver's message on a failure.
bool RunVariableStep(Dynamics& model, const Inputs& in, const TimeGrid& grid, Method method,
                     Eigen::VectorXd& x, Recorder& rec, std::string& error,
                     GridFill fill = GridFill::FromSteps);

// The same on the linear system x' = A x + B u.
bool RunVariableStep(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
                     Eigen::VectorXd& x, Recorder& rec, std::string& error,
                     GridFill fill = GridFill::FromSteps);

}  // namespace engine
