// One run of the nonlinear drive: its initial state, the elements' modes at
// the start, the simulation with every switching located (Euler: stepped
// over), and what the run did with each element.
#pragma once

#include <string>
#include <vector>

#include "engine/nonlinear/nonlinear_dynamics.h"
#include "engine/simulation/method.h"
#include "engine/simulation/simulation.h"

namespace engine {

struct NonlinearRun {
  Eigen::VectorXd X0;
  // The initial conditions not met (0 coordinate, 1 velocity, 2
  // acceleration), ascending.
  std::vector<int> Unmet;
  SimulationResult Result;  // in the units of computation
  std::vector<ElementAccount> Accounts;
  long SteppedOver = 0;  // Euler's switchings, not located
};

// The initial state is the linear drive's on the same state (every element
// replaced by its linear element: see NonlinearModel::LinearDrive), from the
// coordinate, velocity and acceleration y0 as for the linear drive. The
// elements start in the modes that state gives them (the backlash's output
// at the middle of the gap); a coordinate or velocity that the drive with
// its elements does not have there (a velocity that the gap does not pass
// on) is named.
bool RunNonlinear(const NonlinearModel& model, const Inputs& in, const TimeGrid& grid,
                  Method method, const double y0[3], NonlinearRun& run, std::string& error);

}  // namespace engine
