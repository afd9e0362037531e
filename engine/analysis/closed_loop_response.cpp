#include "engine/analysis/closed_loop_response.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unsupported/Eigen/MatrixFunctions>

namespace engine {

namespace {

using Complex = std::complex<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDeg = 180 / std::numbers::pi;
constexpr int kTimePoints = 1000;

double Amplitude(const StateSpace& c, double omega) {
  return std::abs(FrequencyResponse(c, Complex(0, omega), 0));
}

// The maximum of A between a and b (a bracket around a grid maximum) by
// golden sections: A is smooth and has one peak there.
double PeakBetween(const StateSpace& c, double a, double b) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double x1 = b - g * (b - a), x2 = a + g * (b - a);
  double f1 = Amplitude(c, x1), f2 = Amplitude(c, x2);
  for (int i = 0; i < 200 && b - a > 1e-13 * b; ++i) {
    if (f1 < f2) {
      a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = Amplitude(c, x2);
    } else {
      b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = Amplitude(c, x1);
    }
  }
  return (a + b) / 2;
}

// The ω in [a, b] where A crosses `level` (A(a) above it, A(b) below), by
// bisection on the logarithm of ω.
double CrossingBetween(const StateSpace& c, double a, double b, double level) {
  for (int i = 0; i < 200 && b - a > 1e-14 * b; ++i) {
    const double m = std::sqrt(a * b);
    (Amplitude(c, m) > level ? a : b) = m;
  }
  return std::sqrt(a * b);
}

// The run of h(t) and w(t): long enough for the slowest mode to die out
// (or to grow by e⁵), fine enough for the fastest mode and oscillation.
double TimeSpan(const std::vector<Complex>& poles) {
  double slowest = std::numeric_limits<double>::infinity(), fastest = 0, rightmost = -slowest;
  for (Complex p : poles) {
    rightmost = std::max(rightmost, p.real());
    if (std::abs(p) > 0) {
      fastest = std::max(fastest, std::abs(p));
      if (p.real() < 0) slowest = std::min(slowest, -p.real());
    }
  }
  if (poles.empty() || fastest == 0) return 10;
  if (rightmost > 0) return 5 / rightmost;
  if (rightmost == 0 || !std::isfinite(slowest)) return 20 * std::numbers::pi / fastest;
  // Seven time constants of the slowest mode leave e⁻⁷ ≈ 0.1 % of it, but
  // no more than a thousand of the fastest: the grid still resolves it.
  return std::min(7 / slowest, 1000 / fastest);
}

}  // namespace

ClosedLoopResponse ClosedLoopCharacteristics(const StateSpace& closed,
                                             const std::vector<double>& omega,
                                             const std::vector<Complex>& poles) {
  ClosedLoopResponse r;
  if (closed.B.cols() < 1 || closed.C.rows() < 1) return r;
  const int n = closed.Order();
  const Eigen::VectorXd b = closed.B.col(0);
  const Eigen::RowVectorXd c = closed.C.row(0);
  const double d = closed.D(0, 0);
  r.Defined = true;
  r.DirectTerm = d != 0;

  // A(0) = |D − C A⁻¹ B|, where A is regular.
  bool stable = true;
  for (Complex p : poles) stable = stable && p.real() < 0;
  r.StaticGain = kNaN;
  if (n == 0) {
    r.StaticGain = std::abs(d);
  } else {
    Eigen::FullPivLU<Eigen::MatrixXd> lu(closed.A);
    if (lu.isInvertible()) r.StaticGain = std::abs(d - (c * lu.solve(b))(0));
  }

  double previousPhase = 0;
  for (double w : omega) {
    const Complex value = FrequencyResponse(closed, Complex(0, w), 0);
    r.Omega.push_back(w);
    r.Amplitude.push_back(std::abs(value));
    double phase = std::arg(value) * kDeg;
    if (!r.PhaseDeg.empty()) phase += 360 * std::round((previousPhase - phase) / 360);
    r.PhaseDeg.push_back(phase);
    previousPhase = phase;
  }

  r.ResonancePeak = r.ResonanceFrequency = r.Bandwidth = kNaN;
  const double a0 = r.StaticGain;
  if (stable && std::isfinite(a0) && a0 > 0 && !r.Omega.empty()) {
    size_t top = 0;
    for (size_t i = 0; i < r.Amplitude.size(); ++i)
      if (r.Amplitude[i] > r.Amplitude[top]) top = i;
    double peak = 0, at = 0;
    if (r.Amplitude[top] > a0) {
      at = PeakBetween(closed, top > 0 ? r.Omega[top - 1] : r.Omega[top] / 10,
                       top + 1 < r.Omega.size() ? r.Omega[top + 1] : r.Omega[top] * 10);
      peak = Amplitude(closed, at);
    }
    if (peak > a0) {
      r.ResonancePeak = peak / a0;
      r.ResonanceFrequency = at;
    } else {
      r.ResonancePeak = 1;
      r.ResonanceFrequency = 0;
    }
    // The first fall below A(0)/√2 past the peak.
    const double level = a0 / std::sqrt(2.0);
    for (size_t i = 1; i < r.Omega.size(); ++i) {
      if (r.Omega[i] < r.ResonanceFrequency) continue;
      if (r.Amplitude[i - 1] > level && r.Amplitude[i] <= level) {
        r.Bandwidth = CrossingBetween(closed, r.Omega[i - 1], r.Omega[i], level);
        break;
      }
    }
    if (std::isnan(r.Bandwidth) && r.Amplitude.front() <= level)
      r.Bandwidth = CrossingBetween(closed, r.Omega.front() / 1e6, r.Omega.front(), level);
  }

  // h(t) and w(t) on a uniform grid: e^(Ah) once, then step by step.
  const double span = TimeSpan(poles);
  const double h = span / kTimePoints;
  Eigen::MatrixXd phi = Eigen::MatrixXd::Identity(n, n), gamma = Eigen::MatrixXd::Zero(n, 1);
  if (n > 0) {
    // exp([[A h, B h], [0, 0]]) = [[Φ, Γ], [0, 1]].
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(n + 1, n + 1);
    m.topLeftCorner(n, n) = closed.A * h;
    m.topRightCorner(n, 1) = b * h;
    const Eigen::MatrixXd e = m.exp();
    phi = e.topLeftCorner(n, n);
    gamma = e.topRightCorner(n, 1);
  }
  Eigen::VectorXd x = Eigen::VectorXd::Zero(n), impulse = b;
  for (int k = 0; k <= kTimePoints; ++k) {
    r.Time.push_back(k * h);
    r.Transient.push_back(n > 0 ? (c * x)(0) + d : d);
    r.Weight.push_back(n > 0 ? (c * impulse)(0) : 0);
    if (n > 0) {
      x = phi * x + gamma;
      impulse = phi * impulse;
    }
  }
  return r;
}

}  // namespace engine
