// LinSim: the exact solution of the linear system through the matrix
// exponential, exact for inputs that are constant or linear between the grid
// points and the input edges.
#pragma once

#include <Eigen/Dense>

#include "engine/model/state_space.h"
#include "engine/simulation/recorder.h"
#include "engine/simulation/signals.h"

namespace engine {

// Φ, Γ1, Γ2 of the first-order hold over a step h:
//   x(h) = Φ x + (Γ1 − Γ2) u(0) + Γ2 u(h)  for u linear on [0, h].
void HoldDiscretisation(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B, double h,
                        Eigen::MatrixXd& Phi, Eigen::MatrixXd& Gamma1, Eigen::MatrixXd& Gamma2);

// Steps x over the grid, splitting a step at every input edge inside it,
// and records every grid point.
void RunLinSim(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
               Recorder& rec);

}  // namespace engine
