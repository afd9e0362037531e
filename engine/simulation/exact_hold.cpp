#include "engine/simulation/exact_hold.h"

#include <cmath>
#include <unsupported/Eigen/MatrixFunctions>

namespace engine {

void HoldDiscretisation(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B, double h,
                        Eigen::MatrixXd& Phi, Eigen::MatrixXd& Gamma1, Eigen::MatrixXd& Gamma2) {
  const Eigen::Index n = A.rows(), m = B.cols();
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(n + 2 * m, n + 2 * m);
  M.topLeftCorner(n, n) = A * h;
  M.block(0, n, n, m) = B * h;
  M.block(n, n + m, m, m) = Eigen::MatrixXd::Identity(m, m);
  Eigen::MatrixXd E = M.exp();
  Phi = E.topLeftCorner(n, n);
  Gamma1 = E.block(0, n, n, m);
  Gamma2 = E.block(0, n + m, n, m);
}

void RunLinSim(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
               Recorder& rec) {
  const int n = s.Order();
  Eigen::MatrixXd Phi, G1, G2;
  HoldDiscretisation(s.A, s.B, grid.Step, Phi, G1, G2);
  // x⁺ = [Φ | Γ1 − Γ2 | Γ2] [x; u(a); u(b)] in one product.
  Eigen::MatrixXd M(n, n + 4);
  M << Phi, G1 - G2, G2;
  Eigen::MatrixXd phi, h, g2;
  Eigen::VectorXd z(n + 4), next(n);
  size_t b = 0;  // next breakpoint
  rec.Record(0, x);
  for (int k = 0; k + 1 < grid.Points; ++k) {
    double a = grid.Times[static_cast<size_t>(k)], e = grid.Times[static_cast<size_t>(k) + 1];
    while (b < in.Breaks.size() && in.Breaks[b] <= a) ++b;
    double p = a;
    for (;;) {
      double q = e;
      if (b < in.Breaks.size() && in.Breaks[b] < e) q = in.Breaks[b];
      double mid = 0.5 * (p + q), ua[2], ub[2];
      in.At(p, mid, ua);
      in.At(q, mid, ub);
      Eigen::Map<const Eigen::Vector2d> u0(ua), u1(ub);
      const double len = q - p;
      // Grid times carry rounding errors of the order of 1e-16·t; a step
      // that differs from the grid step by that much is the grid step.
      if (std::abs(len - grid.Step) <= 1e-8 * grid.Step) {
        z.head(n) = x;
        z.segment<2>(n) = u0;
        z.tail<2>() = u1;
        next.noalias() = M * z;
      } else {
        HoldDiscretisation(s.A, s.B, len, phi, h, g2);
        h -= g2;
        next.noalias() = phi * x;
        next.noalias() += h * u0;
        next.noalias() += g2 * u1;
      }
      x.swap(next);
      if (q >= e) break;
      p = q;
      ++b;
    }
    rec.Record(k + 1, x);
  }
}

}  // namespace engine
