#include "engine/simulation/simulation.h"

#include <utility>

#include "engine/simulation/euler.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/simulation/sundials_stepper.h"

namespace engine {

bool Simulate(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
              const Eigen::VectorXd& x0, SimulationResult& out, std::string& error) {
  SimulationResult result;
  Recorder rec(s, in, grid, result);
  Eigen::VectorXd x = x0;
  if (s.Order() == 0 || grid.Points < 2) {
    for (int k = 0; k < grid.Points; ++k) rec.Record(x);
  } else if (method == Method::LinSim) {
    RunLinSim(s, in, grid, x, rec);
  } else if (method == Method::Euler) {
    LinearDynamics model(s, in);
    RunEuler(model, grid, x, rec);
  } else if (!RunVariableStep(s, in, grid, method, x, rec, error)) {
    return false;
  }
  rec.Flush();
  result.FinalState = x;
  if (!rec.Finite()) {
    error = kSolverFailed + "(" + kMethodNames[CodeOf(method)] + "): " + kNotFiniteResult +
            (method == Method::Euler ? kNotFiniteEuler : "");
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace engine
