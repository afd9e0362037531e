/*
 * Supplies do-nothing defaults for models without a Jacobian or switchings, and evaluates x' = A x
 * + B u(t) for the linear one. Interval decides whether B u is held in bu_ or formed at each
 * evaluation, so it must run before Derivative whenever the inputs pass a breakpoint.
 */
#include "engine/simulation/dynamics.h"

#include "engine/simulation/fixed_order.h"

namespace engine {

void Dynamics::Jacobian(double, const double*, double*) {}

void Dynamics::SwitchingFunctions(double, const double*, double*) {}

bool Dynamics::Enter(double, double*) { return false; }

bool Dynamics::Switch(double, double*, const int*) { return false; }

LinearDynamics::LinearDynamics(const StateSpace& s, const Inputs& in)
    : s_(s), in_(in), bu_(s.Order()) {
  Interval(0);
}

void LinearDynamics::Interval(double tMid) {
  mid_ = tMid;
  auto smooth = [](const InputSignal& s) {
    return s.Type() == SIG_HARMONIC || s.Type() == SIG_LINEAR;
  };
  // A harmonic or linear disturbance that is not applied does not count: bu_ is then still formed
  // once.
  constant_ = !smooth(in_.Control) && !(in_.DisturbanceApplied && smooth(in_.Disturbance));
  InputPart(tMid);
}

void LinearDynamics::InputPart(double t) {
  double u[2];
  in_.At(t, mid_, u);
  bu_.noalias() = s_.B.col(0) * u[0] + s_.B.col(1) * u[1];
}

void LinearDynamics::Derivative(double t, const double* x, double* dx) {
  WithFixedOrder(s_.Order(), [&]<int N>() {
    if constexpr (N > 0) {
      DerivativeOf<N>(t, x, dx);
    } else {
      if (!constant_) InputPart(t);
      const Eigen::Index n = s_.Order();
      Eigen::Map<Eigen::VectorXd> d(dx, n);
      // noalias writes straight into dx, so dx must not overlap x.
      d.noalias() = s_.A * Eigen::Map<const Eigen::VectorXd>(x, n);
      d += bu_;
    }
  });
}

void LinearDynamics::Jacobian(double, const double*, double* J) {
  const Eigen::Index n = s_.Order();
  Eigen::Map<Eigen::MatrixXd>(J, n, n) = s_.A;
}

}  // namespace engine
