/*
 * Runs one simulation from an initial state over a time grid, for a linear system or for a general
 * model. Both overloads fill a local result through a Recorder, choose the integrator from the
 * method and the grid, and end in Finish unless the run has failed before. Finish alone moves the
 * result to the caller, so a failed run leaves `out` as it was.
 */
#include "engine/simulation/simulation.h"

#include <utility>

#include "engine/simulation/euler.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/simulation/sundials_stepper.h"

namespace engine {

namespace {

// The recorder's last rows; a run whose values left the finite numbers is a
// fault.
bool Finish(Recorder& rec, const Eigen::VectorXd& x, Method method, SimulationResult& result,
            SimulationResult& out, std::string& error) {
  // The recorder was built over `result`, so its pending rows go out before the finite check and
  // the move below.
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

}  // namespace

bool Simulate(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Method method,
              const Eigen::VectorXd& x0, SimulationResult& out, std::string& error) {
  SimulationResult result;
  Recorder rec(s, in, grid, result);
  Eigen::VectorXd x = x0;
  if (s.Order() == 0) {
    // A static system: nothing to integrate, whatever the method.
    rec.RecordStatic();
  } else if (grid.Points < 2) {
    // A single point leaves no interval to integrate: x0 is recorded as it stands.
    for (int k = 0; k < grid.Points; ++k) rec.Record(x);
  } else if (method == Method::LinSim) {
    RunLinSim(s, in, grid, x, rec);
  } else if (method == Method::Euler) {
    LinearDynamics model(s, in);
    RunEuler(model, in, grid, x, rec);
  } else if (!RunVariableStep(s, in, grid, method, x, rec, error)) {
    return false;
  }
  return Finish(rec, x, method, result, out, error);
}

bool Simulate(Dynamics& model, PointOutputs& outputs, const Inputs& in, const TimeGrid& grid,
              Method method, const Eigen::VectorXd& x0, SimulationResult& out, long& steppedOver,
              std::string& error) {
  // Set ahead of the method check, so a refused LinSim run and a variable-step one both report 0.
  steppedOver = 0;
  if (method == Method::LinSim) {
    error = kSolverFailed + "(" + kMethodNames[CodeOf(method)] + ")";
    return false;
  }
  SimulationResult result;
  Recorder rec(outputs, model.Order(), in, grid, result);
  Eigen::VectorXd x = x0;
  if (grid.Points < 2) {
    // The model is told its interval, then entered at the start, before its outputs are recorded.
    model.Interval(grid.Times.front());
    model.Enter(grid.Times.front(), x.data());
    for (int k = 0; k < grid.Points; ++k) rec.Record(x);
  } else if (method == Method::Euler) {
    steppedOver = RunEuler(model, in, grid, x, rec);
  } else if (!RunVariableStep(model, in, grid, method, x, rec, error)) {
    return false;
  }
  return Finish(rec, x, method, result, out, error);
}

}  // namespace engine
