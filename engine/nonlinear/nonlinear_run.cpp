#include "engine/nonlinear/nonlinear_run.h"

#include <algorithm>
#include <cmath>

#include "engine/simulation/initial_state.h"

namespace engine {

bool RunNonlinear(const NonlinearModel& model, const Inputs& in, const TimeGrid& grid,
                  Method method, const double y0[3], NonlinearRun& run, std::string& error) {
  const double t0 = grid.Times.front(), t1 = grid.Times.back();
  run.X0 = InitialState(model.LinearDrive(), y0, run.Unmet);
  const double firstMid = in.Breaks.empty() ? 0.5 * (t0 + t1) : 0.5 * (t0 + in.Breaks.front());
  {
    // The elements' modes at the start, and the drive's outputs there with
    // the inputs at rest.
    NonlinearDynamics start(model, in, grid);
    Eigen::VectorXd x = run.X0;
    start.Begin(t0, firstMid, x.data());
    double y[3];
    start.AtRest(t0, x.data(), y);
    // The coordinate and the velocity: the acceleration at rest depends on
    // what the elements put out before anything moves (a relay's ±c), which
    // the initial conditions do not fix.
    for (int k = 0; k < 2; ++k) {
      const bool met = std::abs(y[k] - y0[k]) <= 1e-9 * (1 + std::abs(y0[k]) + std::abs(y[k]));
      if (!met && std::find(run.Unmet.begin(), run.Unmet.end(), k) == run.Unmet.end())
        run.Unmet.push_back(k);
    }
    std::sort(run.Unmet.begin(), run.Unmet.end());
  }
  NonlinearDynamics dynamics(model, in, grid);
  if (!Simulate(dynamics, dynamics, in, grid, method, run.X0, run.Result, run.SteppedOver, error))
    return false;
  run.Accounts = dynamics.Accounts(t1);
  return true;
}

}  // namespace engine
