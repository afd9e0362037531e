#include "engine/analysis/step_reading.h"

#include <cmath>
#include <unsupported/Eigen/MatrixFunctions>

namespace engine {

namespace {

// The series' terms: enough that the last is below rounding for ‖A‖ h ≤
// kLongStep (4^40/40! ≈ 1e-24).
constexpr int kTerms = 40;

}  // namespace

void HermiteReading::At(size_t k, double tau, double& y, double& dy) const {
  // p(s) = Σ c_j s^j, s = τ/h: c0..c2 from the left end; c3..c5 from what
  // the right end's value, slope and curvature leave to them.
  const double h = t_[k + 1] - t_[k];
  const double c0 = y_[k], c1 = h * dy_[k], c2 = 0.5 * h * h * ddy_[k];
  const double Y = y_[k + 1] - (c0 + c1 + c2), Y1 = h * dy_[k + 1] - (c1 + 2 * c2),
               Y2 = h * h * ddy_[k + 1] - 2 * c2;
  const double c3 = 10 * Y - 4 * Y1 + 0.5 * Y2, c4 = -15 * Y + 7 * Y1 - Y2,
               c5 = 6 * Y - 3 * Y1 + 0.5 * Y2;
  const double s = tau / h;
  y = c0 + s * (c1 + s * (c2 + s * (c3 + s * (c4 + s * c5))));
  dy = (c1 + s * (2 * c2 + s * (3 * c3 + s * (4 * c4 + s * 5 * c5)))) / h;
}

ExactStepReading::ExactStepReading(const StateSpace& s, const Eigen::Vector2d& u,
                                   const Eigen::VectorXd& x0, double t0, double scale,
                                   const std::vector<double>& t, const HermiteReading& fallback)
    : s_(s), t0_(t0), scale_(scale), t_(t), fallback_(fallback) {
  xInf_ = -s.A.partialPivLu().solve(s.B * u);
  d0_ = x0 - xInf_;
  yInf_ = (s.C * xInf_ + s.D * u)(0);
  norm_ = s.A.lpNorm<1>();
}

void ExactStepReading::At(size_t k, double tau, double& y, double& dy) const {
  const double h = t_[k + 1] - t_[k];
  if (norm_ * h > kLongStep) return fallback_.At(k, tau, y, dy);
  if (cached_ != k) {
    // x_k − x∞ = e^{A(t_k − t0)} (x0 − x∞), then the series' coefficients.
    const Eigen::MatrixXd E = (s_.A * (t_[k] - t0_)).exp();
    Eigen::VectorXd v = E * d0_;
    w_.assign(kTerms, 0);
    double factorial = 1;
    for (int j = 0; j < kTerms; ++j) {
      if (j > 0) factorial *= j;
      w_[static_cast<size_t>(j)] = (s_.C * v)(0) / (factorial * scale_);
      v = s_.A * v;
    }
    cached_ = k;
  }
  // y = y∞ + Σ w_j τ^j, y' = Σ j w_j τ^(j−1), by Horner.
  double p = 0, q = 0;
  for (int j = kTerms - 1; j >= 0; --j) {
    q = q * tau + p;
    p = p * tau + w_[static_cast<size_t>(j)];
  }
  y = yInf_ / scale_ + p;
  dy = q;
}

}  // namespace engine
