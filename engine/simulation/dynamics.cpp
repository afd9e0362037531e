#include "engine/simulation/dynamics.h"

namespace engine {

void Dynamics::Jacobian(double, const double*, double*) {}

void Dynamics::SwitchingFunctions(double, const double*, double*) {}

bool Dynamics::Enter(double, double*) { return false; }

bool Dynamics::Switch(double, double*, const int*) { return false; }

void LinearDynamics::Derivative(double t, const double* x, double* dx) {
  const Eigen::Index n = s_.Order();
  Eigen::Map<const Eigen::VectorXd> xs(x, n);
  Eigen::Map<Eigen::VectorXd> d(dx, n);
  double u[2];
  in_.At(t, mid_, u);
  d.noalias() = s_.A * xs;
  d += s_.B.col(0) * u[0] + s_.B.col(1) * u[1];
}

void LinearDynamics::Jacobian(double, const double*, double* J) {
  const Eigen::Index n = s_.Order();
  Eigen::Map<Eigen::MatrixXd>(J, n, n) = s_.A;
}

}  // namespace engine
