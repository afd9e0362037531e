// The step response of the drive worked out in the tests themselves, for
// checks of what the calculation module proposes and simulates: the exact
// hold of a constant input through the matrix exponential in extended
// precision (exact_response.h), and the drive's equations written out from
// its elements, independent of the model file, the minimal realisation and
// LinSim.
#pragma once

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "data/transfer_kt.h"
#include "tests/support/exact_response.h"

namespace testing_support {

// The overshoot (%) and the settling time into ±5 % of the unit step
// response of x' = A x + B u, y = C x, computed here: the exact hold of the
// constant input through the matrix exponential in extended precision, on
// a grid of 5001 points over the horizon (2.5 times as fine as the
// synthesis's own).
struct Response {
  double Overshoot = 0, Settling = 0, Final = 0;
};
inline Response StepOf(const MatrixL& A, const VectorL& B, const Eigen::RowVectorX<long double>& C,
                       double horizon) {
  const Eigen::Index n = A.rows();
  const int points = 5001;
  const long double h = horizon / (points - 1);
  MatrixL M = MatrixL::Zero(n + 1, n + 1);
  M.topLeftCorner(n, n) = A * h;
  M.topRightCorner(n, 1) = B * h;
  const MatrixL E = ExpLong(M);
  const MatrixL phi = E.topLeftCorner(n, n);
  const VectorL gamma = E.topRightCorner(n, 1);
  Response r;
  r.Final = static_cast<double>(-(C * A.partialPivLu().solve(B))(0));
  VectorL x = VectorL::Zero(n);
  double peak = 0, lastOut = 0;
  for (int k = 0; k < points; ++k) {
    const double y = static_cast<double>((C * x)(0));
    peak = std::max(peak, y);
    if (std::abs(y - r.Final) > 0.05 * std::abs(r.Final))
      lastOut = static_cast<double>(h) * (k + 1);
    x = (phi * x + gamma).eval();
  }
  r.Overshoot = std::max(0.0, 100 * (peak - r.Final) / r.Final);
  r.Settling = lastOut;
  return r;
}

// The drive's equations written out: the link as three first-order pairs
// (T_odd p + 1)/(T_even p + 1) = a + (1 − a)/(T_even p + 1), a = T_odd/T_even,
// the motor T7 M' = K5(u4 − K7 ω) − M, ω' = K6(M − f6 ω), φ' = ω, θ = K8 φ,
// the comparison e1 = r − K11 θ; no velocity or acceleration feedback.
// x = [w1 w2 w3 M ω φ]: x' = A x + B r, θ = C x. With K11 = 0 in `v` it is
// the forward path θ/e1, r standing for e1.
struct DriveSystem {
  MatrixL A;
  VectorL B;
  Eigen::RowVectorX<long double> C;
};
inline DriveSystem DriveEquations(const TransferKT& v) {
  auto at = [&](int i) { return static_cast<long double>(v[static_cast<size_t>(i)]); };
  // The derivative is linear in x and r.
  auto f = [&](const VectorL& x, long double r) {
    VectorL dx = VectorL::Zero(6);
    const long double theta = at(kt::K8) * x(5);
    long double u = at(kt::K1) * at(kt::K2) * (r - at(kt::K11) * theta);
    for (int pair = 0; pair < 3; ++pair) {
      const long double a = at(kt::T1 + 2 * pair), b = at(kt::T1 + 2 * pair + 1);
      if (b == 0) continue;
      dx(pair) = (u - x(pair)) / b;
      u = a / b * u + (1 - a / b) * x(pair);
    }
    const long double u4 = at(kt::K4) * at(kt::K3) * u;
    dx(3) = (at(kt::K5) * (u4 - at(kt::K7) * x(4)) - x(3)) / at(kt::T7);
    dx(4) = at(kt::K6) * (x(3) - at(kt::F6) * x(4));
    dx(5) = x(4);
    return dx;
  };
  DriveSystem s;
  s.A = MatrixL(6, 6);
  for (int j = 0; j < 6; ++j) s.A.col(j) = f(VectorL::Unit(6, j), 0);
  s.B = f(VectorL::Zero(6), 1);
  // A pair without its time constant has no state: keep its mode out of
  // the response (it is neither driven nor seen) but away from zero.
  for (int pair = 0; pair < 3; ++pair)
    if (v[static_cast<size_t>(kt::T1 + 2 * pair + 1)] == 0) s.A(pair, pair) = -1;
  s.C = Eigen::RowVectorX<long double>::Zero(6);
  s.C(5) = at(kt::K8);
  return s;
}

inline Response DriveStep(const TransferKT& v, double horizon) {
  const DriveSystem s = DriveEquations(v);
  return StepOf(s.A, s.B, s.C, horizon);
}

}  // namespace testing_support
