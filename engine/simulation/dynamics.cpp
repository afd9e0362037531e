#include "engine/simulation/dynamics.h"

namespace engine {

namespace {

// dx = A x + B u for a state of N, in products of fixed size (unrolled at
// compile time): for the small orders the general product's set-up costs
// more than its arithmetic.
template <int N>
void SmallProduct(const StateSpace& s, const double* x, const double u[2], double* dx) {
  using Square = Eigen::Matrix<double, N, N>;
  using Column = Eigen::Matrix<double, N, 1>;
  const Column ux = Eigen::Map<const Column>(s.B.col(0).data()) * u[0] +
                    Eigen::Map<const Column>(s.B.col(1).data()) * u[1];
  Eigen::Map<Column>(dx).noalias() =
      Eigen::Map<const Square>(s.A.data()) * Eigen::Map<const Column>(x) + ux;
}

}  // namespace

void Dynamics::Jacobian(double, const double*, double*) {}

void Dynamics::SwitchingFunctions(double, const double*, double*) {}

bool Dynamics::Enter(double, double*) { return false; }

bool Dynamics::Switch(double, double*, const int*) { return false; }

void LinearDynamics::Interval(double tMid) {
  mid_ = tMid;
  auto smooth = [](const InputSignal& s) {
    return s.Type() == SIG_HARMONIC || s.Type() == SIG_LINEAR;
  };
  constant_ = !smooth(in_.Control) && !(in_.DisturbanceApplied && smooth(in_.Disturbance));
  in_.At(tMid, tMid, u_);
}

void LinearDynamics::Derivative(double t, const double* x, double* dx) {
  const Eigen::Index n = s_.Order();
  double u[2] = {u_[0], u_[1]};
  if (!constant_) in_.At(t, mid_, u);
  switch (n) {
    case 1:
      return SmallProduct<1>(s_, x, u, dx);
    case 2:
      return SmallProduct<2>(s_, x, u, dx);
    case 3:
      return SmallProduct<3>(s_, x, u, dx);
    case 4:
      return SmallProduct<4>(s_, x, u, dx);
    case 5:
      return SmallProduct<5>(s_, x, u, dx);
    case 6:
      return SmallProduct<6>(s_, x, u, dx);
    case 7:
      return SmallProduct<7>(s_, x, u, dx);
    case 8:
      return SmallProduct<8>(s_, x, u, dx);
    default:
      break;
  }
  Eigen::Map<Eigen::VectorXd> d(dx, n);
  d.noalias() = s_.A * Eigen::Map<const Eigen::VectorXd>(x, n);
  d += s_.B.col(0) * u[0] + s_.B.col(1) * u[1];
}

void LinearDynamics::Jacobian(double, const double*, double* J) {
  const Eigen::Index n = s_.Order();
  Eigen::Map<Eigen::MatrixXd>(J, n, n) = s_.A;
}

}  // namespace engine
