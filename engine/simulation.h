// The six integration methods on the assembled system, with output at every
// grid point: Adams and Gear (CVODE), Euler (fixed step, by hand), LinSim
// (exact, through the matrix exponential), Runge-Kutta 2-3 and 4-5 (ARKODE).
// The variable-step methods are stopped and restarted at every breakpoint of
// the inputs.
#pragma once

#include <Eigen/Dense>
#include <string>
#include <vector>

#include "engine/signals.h"
#include "engine/state_space.h"

namespace engine {

// The fixed tolerances of the variable-step methods.
constexpr double kRelativeTolerance = 1e-6;
constexpr double kAbsoluteTolerance = 1e-9;

// The three outputs (coordinate, velocity, acceleration) as functions of the
// state and the inputs: the coordinate y = C x + D u and its derivatives,
//   y' = CA x + CB u + D u',   y'' = CA² x + CAB u + CB u' + D u''
// (the impulses of input jumps left out).
struct OutputMap {
  explicit OutputMap(const StateSpace& s);
  Eigen::MatrixXd C[3];  // C, CA, CA²
  Eigen::MatrixXd D[3];  // D, CB, CAB
  // The same stacked: y = States x + Inputs [u; u'; u''].
  Eigen::Matrix<double, 3, Eigen::Dynamic> States;
  Eigen::Matrix<double, 3, 6> Inputs;
  void Evaluate(const Eigen::VectorXd& x, const double u[2], const double du[2],
                const double ddu[2], double y[3]) const;
};

struct SimulationResult {
  std::vector<double> Time, Control, Disturbance;
  std::vector<double> Output[3];  // coordinate, velocity, acceleration
  Eigen::VectorXd FinalState;
};

// The least-norm initial state that gives the initial coordinate, velocity
// and acceleration `y0` of the system at rest before the inputs act
// (y = C x, y' = CA x, y'' = CA² x). Conditions that cannot be met together
// with the ones before them are left out and listed in `unmet`
// (0 coordinate, 1 velocity, 2 acceleration).
Eigen::VectorXd InitialState(const StateSpace& s, const double y0[3], std::vector<int>& unmet);

// Simulates from x0 over the grid. Answers false with the solver's message on
// a solver failure or an unknown method.
bool Simulate(const StateSpace& s, const Inputs& in, const TimeGrid& grid, int method,
              const Eigen::VectorXd& x0, SimulationResult& out, std::string& error);

// Φ, Γ1, Γ2 of the first-order hold over a step h:
//   x(h) = Φ x + (Γ1 − Γ2) u(0) + Γ2 u(h)  for u linear on [0, h].
void HoldDiscretisation(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B, double h,
                        Eigen::MatrixXd& Phi, Eigen::MatrixXd& Gamma1, Eigen::MatrixXd& Gamma2);

}  // namespace engine
