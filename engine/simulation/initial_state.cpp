#include "engine/simulation/initial_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using MatrixL = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using VectorL = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
using RowL = Eigen::Matrix<long double, 1, Eigen::Dynamic>;

// Solves O x = r for the rows O = [C; CA; …; CAⁿ⁻¹] of unit norm: the first m
// (the user's conditions) exactly, the rest (the higher derivatives, zero)
// as far as the system tells them apart, with the least state where it does
// not.
//
// Why not a plain solve: the rows grow as |λ|ᵏ, and the slow modes of a
// drive with poles from 0.3 to 2000 enter the higher derivatives only by a
// share of (0.3/2000)ᵏ, while a cluster of poles (an order-15 system with
// all its poles near −6.5) makes the rows nearly dependent. So the work is
// in extended precision, on the complement of the user's conditions, and a
// direction whose share in the higher rows is below √ε of the largest is
// taken as not fixed by them: meeting them there would need a state 1/√ε
// times larger than the conditions, whose components cancel in the output,
// and the state's rounding to double would then show in the coordinate it
// starts from. Such a direction takes the least norm instead, which changes
// the higher derivatives by less than √ε of their scale.
VectorL ConditionedSolve(const MatrixL& O, const VectorL& r, int m) {
  const Eigen::Index n = O.cols();
  // x = Q₁ w + Q₂ z with Eᵀ = Q [R; 0]: E x = R ᵀ w = r_E for any z.
  Eigen::HouseholderQR<MatrixL> qr(O.topRows(m).transpose());
  const MatrixL Q = qr.householderQ();
  const MatrixL R = qr.matrixQR().topRows(m).triangularView<Eigen::Upper>();
  const VectorL w = R.transpose().triangularView<Eigen::Lower>().solve(r.head(m));
  VectorL x = Q.leftCols(m) * w;
  if (n == m) return x;
  const MatrixL F = O.bottomRows(n - m);
  Eigen::CompleteOrthogonalDecomposition<MatrixL> cod;
  cod.setThreshold(std::sqrt(static_cast<long double>(std::numeric_limits<double>::epsilon())));
  cod.compute(F * Q.rightCols(n - m));
  const VectorL z = cod.solve(VectorL(r.tail(n - m) - F * x));
  return x + Q.rightCols(n - m) * z;
}

}  // namespace

Eigen::VectorXd InitialState(const StateSpace& s, const double y0[3], std::vector<int>& unmet) {
  const int n = s.Order();
  unmet.clear();
  // A static system has no state: its coordinate is D u from the start, and
  // every given condition but a zero one is unmet.
  if (n == 0) {
    for (int k = 0; k < 3; ++k)
      if (y0[k] != 0) unmet.push_back(k);
    return Eigen::VectorXd();
  }
  // The rows C Aᵏ and their targets: the three given, zeros after them.
  const int rows = std::max(n, 3);
  const MatrixL A = s.A.cast<long double>();
  MatrixL O(rows, n);
  VectorL r = VectorL::Zero(rows);
  RowL row = s.C.row(0).cast<long double>();
  for (int k = 0; k < rows; ++k) {
    O.row(k) = row;
    if (k < 3) r(k) = y0[k];
    if (k + 1 < rows) row = (row * A).eval();
  }
  Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
  if (n > 0) {
    MatrixL square = O.topRows(n);
    VectorL target = r.head(n);
    for (int k = 0; k < n; ++k) {
      long double norm = square.row(k).norm();
      if (norm > 0) {
        square.row(k) /= norm;
        target(k) /= norm;
      }
    }
    x = ConditionedSolve(square, target, std::min(n, 3)).cast<double>();
  }
  // The conditions beyond the order: met when the state happens to give
  // them, to rounding.
  for (int k = n; k < 3; ++k) {
    double value = n > 0 ? static_cast<double>((O.row(k) * x.cast<long double>())(0)) : 0.0;
    if (std::abs(value - y0[k]) > 1e-9 * (1 + std::abs(y0[k]) + std::abs(value)))
      unmet.push_back(k);
  }
  return x;
}

}  // namespace engine
