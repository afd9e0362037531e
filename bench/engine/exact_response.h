// The exact step response of a benchmark problem, against which the
// methods' errors are measured.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/engine/bench_systems.h"
#include "engine/model/dense_eigen.h"

namespace engine::bench {

// y(t) = C V e^{Λ(t−t0)} V⁻¹ (x0 − x∞) + C x∞ + D u with x∞ = −A⁻¹ B u, from
// the eigenvalues (the poles of both systems are distinct).
// The state is scaled first (x = T z, T diagonal, in powers of two) so that
// the rows and columns of T⁻¹ A T have like norms: an eigenvector basis of a
// badly scaled matrix loses digits.
inline Eigen::VectorXd BalancingScale(const Eigen::MatrixXd& A) {
  const Eigen::Index n = A.rows();
  Eigen::VectorXd t = Eigen::VectorXd::Ones(n);
  Eigen::MatrixXd M = A;
  for (bool changed = true; changed;) {
    changed = false;
    for (Eigen::Index i = 0; i < n; ++i) {
      double c = M.col(i).norm() - std::abs(M(i, i)), r = M.row(i).norm() - std::abs(M(i, i));
      if (!(c > 0) || !(r > 0)) continue;
      double f = std::exp2(std::round(0.5 * std::log2(r / c)));
      if (f == 1) continue;
      M.col(i) *= f;
      M.row(i) /= f;
      t(i) *= f;
      changed = true;
    }
  }
  return t;
}

inline std::vector<double> ExactResponse(const Problem& p, const std::vector<double>& times) {
  const StateSpace& s = p.System;
  Eigen::Vector2d u(p.Amplitude, 0);
  const Eigen::VectorXd t = BalancingScale(s.A);
  const Eigen::MatrixXd A = t.cwiseInverse().asDiagonal() * s.A * t.asDiagonal();
  const Eigen::MatrixXd B = t.cwiseInverse().asDiagonal() * s.B;
  const Eigen::RowVectorXd C = s.C * t.asDiagonal();
  Eigen::VectorXd zInf = -A.partialPivLu().solve(B * u);
  ComplexValues lambda;
  Eigen::MatrixXcd V;
  std::string reason;
  if (!EigenDecomposition(A, lambda, V, reason)) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::exit(1);
  }
  Eigen::VectorXcd w =
      V.partialPivLu().solve((p.X0.cwiseQuotient(t) - zInf).cast<std::complex<double>>());
  Eigen::RowVectorXcd cv = C.cast<std::complex<double>>() * V;
  double steady = (C * zInf + s.D * u)(0);
  std::vector<double> y(times.size());
  for (size_t k = 0; k < times.size(); ++k) {
    std::complex<double> sum = 0;
    for (Eigen::Index i = 0; i < w.size(); ++i)
      sum += cv(i) * std::exp(lambda[static_cast<size_t>(i)] * (times[k] - p.Start)) * w(i);
    y[k] = steady + sum.real();
  }
  return y;
}

// The largest deviation of `y` from `exact`, relative to the largest exact
// value.
inline double RelativeError(const std::vector<double>& y, const std::vector<double>& exact) {
  double worst = 0, scale = 0;
  for (size_t k = 0; k < exact.size(); ++k) {
    worst = std::max(worst, std::abs(y[k] - exact[k]));
    scale = std::max(scale, std::abs(exact[k]));
  }
  return worst / scale;
}

// A problem's step over a grid of `points` points and its exact response.
struct StepCase {
  TimeGrid Grid;
  Inputs In;
  std::vector<double> Exact;
};

inline bool MakeStepCase(const Problem& p, int points, StepCase& c, std::string& error) {
  if (!StepInputs(p, points, c.Grid, c.In)) {
    error = "no grid of " + std::to_string(points) + " points";
    return false;
  }
  c.Exact = ExactResponse(p, c.Grid.Times);
  return true;
}

}  // namespace engine::bench
