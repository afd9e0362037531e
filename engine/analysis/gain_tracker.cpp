#include "engine/analysis/gain_tracker.h"

#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Complex = std::complex<double>;

// Newton's steps stop when a step is below kStepTolerance of the root's size
// (or of kFloorShare of the open loop's scale, for a root near the origin):
// convergence is quadratic there, so the root is then good to rounding.
constexpr double kStepTolerance = 1e-10;
constexpr double kFloorShare = 1e-6;
constexpr int kIterations = 8;

// 1/d without the library's general division (d is never tiny here: a
// root that close to a pole or zero of W is no root of 1 + r·W).
inline Complex Inverse(Complex d) {
  const double n = d.real() * d.real() + d.imag() * d.imag();
  return {d.real() / n, -d.imag() / n};
}

// Newton's method on det M(s), M = [A − sI, b; c, d]: (det M)'/det M =
// tr(M⁻¹ dM/ds) = −Σ_{i<n} (M⁻¹)_ii, so the step is 1/Σ_{i<n} (M⁻¹)_ii. The
// iterate is kept while the steps shrink (a multiple zero converges slowly
// and stops where rounding takes over).
Complex PolishZero(const StateSpace& loop, Complex zero) {
  const Eigen::Index n = loop.A.rows();
  Eigen::MatrixXcd m(n + 1, n + 1);
  m.topLeftCorner(n, n) = loop.A.cast<Complex>();
  m.topRightCorner(n, 1) = loop.B.col(0).cast<Complex>();
  m.bottomLeftCorner(1, n) = loop.C.row(0).cast<Complex>();
  m(n, n) = loop.D(0, 0);
  Complex best = zero;
  double last = std::numeric_limits<double>::infinity();
  for (int it = 0; it < 2 * kIterations; ++it) {
    Eigen::MatrixXcd at = m;
    at.topLeftCorner(n, n).diagonal().array() -= best;
    Eigen::PartialPivLU<Eigen::MatrixXcd> lu(at);
    const Eigen::MatrixXcd inverse = lu.inverse();
    const Complex trace = inverse.diagonal().head(n).sum();
    const Complex step = 1.0 / trace;
    if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) break;
    if (std::abs(step) >= last) break;
    last = std::abs(step);
    best += step;
    if (last <= 1e-15 * std::max(std::abs(best), 1e-300)) break;
  }
  return best;
}

class GainNewton {
 public:
  GainNewton(const StateSpace& loop, const Zpk& open, double unitValue)
      : zeros_(open.Zeros), poles_(open.Poles), gain_(open.Gain), unit_(unitValue) {
    for (Complex& z : zeros_) {
      // A real zero stays real; a complex one is polished above the axis
      // and its partner is its conjugate.
      Complex polished = PolishZero(loop, z.imag() < 0 ? std::conj(z) : z);
      if (z.imag() == 0) polished = polished.real();
      z = z.imag() < 0 ? std::conj(polished) : polished;
    }
    double scale = 1;
    for (Complex p : poles_) scale = std::max(scale, std::abs(p));
    for (Complex z : zeros_) scale = std::max(scale, std::abs(z));
    floor_ = kFloorShare * scale;
  }

  bool operator()(double value, PoleList& roots) const {
    const double rg = value / unit_ * gain_;
    if (!std::isfinite(rg) || rg == 0) return false;
    for (Complex& s : roots)
      if (!Correct(rg, s)) return false;
    return true;
  }

 private:
  // F(s) = 1 + R(s), R = r·W; F'(s) = R·(Σ 1/(s − z) − Σ 1/(s − p)).
  bool Correct(double rg, Complex& s) const {
    for (int it = 0; it < kIterations; ++it) {
      Complex num = rg, den = 1, slope = 0;
      for (Complex z : zeros_) {
        Complex d = s - z;
        num *= d;
        slope += Inverse(d);
      }
      for (Complex p : poles_) {
        Complex d = s - p;
        den *= d;
        slope -= Inverse(d);
      }
      const Complex r = num * Inverse(den);
      const Complex step = -(1.0 + r) * Inverse(r * slope);
      s += step;
      if (!std::isfinite(s.real()) || !std::isfinite(s.imag())) return false;
      if (std::abs(step) <= kStepTolerance * std::max(std::abs(s), floor_)) return true;
    }
    return false;
  }

  PoleList zeros_, poles_;
  double gain_, unit_;
  double floor_ = 0;
};

}  // namespace

PoleTracker LoopGainTracker(const StateSpace& loop, const Zpk& zpk, double unitValue) {
  return GainNewton(loop, zpk, unitValue);
}

}  // namespace engine
