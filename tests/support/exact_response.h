// References for the numerical tests of the calculation module: the matrix
// exponential in extended precision by its Taylor series, and the response of
// a linear system under a constant input through it. Independent of the
// module's own exponential (Padé approximants in double).
#pragma once

#include <Eigen/Dense>
#include <cmath>

namespace testing_support {

using MatrixL = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using VectorL = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// e^M: M scaled by 2^-s to a 1-norm of at most 1/2, where 30 terms of the
// series leave a remainder below 2^-30/30! (1e-42), then squared s times.
inline MatrixL ExpLong(const MatrixL& M) {
  long double norm = 0;
  for (Eigen::Index j = 0; j < M.cols(); ++j) norm = std::max(norm, M.col(j).cwiseAbs().sum());
  int s = 0;
  for (; norm > 0.5L; norm /= 2) ++s;
  const MatrixL X = M / std::ldexp(1.0L, s);
  MatrixL term = MatrixL::Identity(M.rows(), M.cols()), sum = term;
  for (int k = 1; k <= 30; ++k) {
    term = (term * X / static_cast<long double>(k)).eval();
    sum += term;
  }
  for (int i = 0; i < s; ++i) sum = (sum * sum).eval();
  return sum;
}

// The state at time t of x' = A x + f, f constant, from x(0) = x0:
// [x(t); 1] = exp([A f; 0 0] t) [x0; 1].
inline VectorL StateAt(const MatrixL& A, const VectorL& f, const VectorL& x0, long double t) {
  const Eigen::Index n = A.rows();
  MatrixL M = MatrixL::Zero(n + 1, n + 1);
  M.topLeftCorner(n, n) = A * t;
  M.topRightCorner(n, 1) = f * t;
  const MatrixL E = ExpLong(M);
  return E.topLeftCorner(n, n) * x0 + E.topRightCorner(n, 1);
}

}  // namespace testing_support
