// The first harmonic of a characteristic's output for the input
// x = A sin θ, integrated numerically:
//   q = (1/πA) ∫ y sin θ dθ,  q' = (1/πA) ∫ y cos θ dθ  over one period.
// A static characteristic gives its output through the element's own
// w = N(z); the relay with hysteresis and the backlash through their
// periodic working written here from their definitions (the relay keeps its
// sign until x passes ∓h; the backlash's output stays while the input
// crosses the gap, then follows it shifted by b). The period is cut where x
// meets a level of the characteristic and at the turns of x, so that y is
// smooth on every piece, and each piece is integrated by 24-point
// Gauss–Legendre, whose error on these integrands (sines times polynomials
// in sin θ) is below rounding.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "data/nonlinear_table.h"
#include "engine/nonlinear/characteristic.h"

namespace engine {

// The nodes and weights of n-point Gauss–Legendre on [−1, 1], by Newton's
// method on the Legendre polynomial from Chebyshev's estimates.
struct Quadrature {
  std::vector<double> Nodes, Weights;
  explicit Quadrature(int n) {
    for (int i = 1; i <= n; ++i) {
      double x = std::cos(std::numbers::pi * (i - 0.25) / (n + 0.5)), dp = 0;
      for (int it = 0; it < 100; ++it) {
        double p0 = 1, p1 = x;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (x * p1 - p0) / (x * x - 1);
        const double dx = p1 / dp;
        x -= dx;
        if (std::abs(dx) < 1e-16) break;
      }
      Nodes.push_back(x);
      Weights.push_back(2 / ((1 - x * x) * dp * dp));
    }
  }
};

struct Harmonic {
  double Q = 0, QPrime = 0;
};

// y(θ) over the period [−π/2, 3π/2], cut at the angles where A sin θ meets
// ±level for every level, and at the turns θ = ±π/2.
inline Harmonic FirstHarmonic(const std::function<double(double)>& y, double amplitude,
                              const std::vector<double>& levels) {
  constexpr double kPi = std::numbers::pi;
  static const Quadrature gauss(24);
  const double theta0 = -kPi / 2;
  std::vector<double> cuts{theta0, theta0 + 2 * kPi};
  auto add = [&](double theta) {
    while (theta < theta0) theta += 2 * kPi;
    while (theta > theta0 + 2 * kPi) theta -= 2 * kPi;
    cuts.push_back(theta);
  };
  for (double level : levels) {
    if (std::abs(level) > amplitude) continue;
    const double s = std::asin(level / amplitude);
    for (double base : {s, kPi - s, -s, kPi + s}) add(base);
  }
  for (double turn : {kPi / 2, -kPi / 2}) add(turn);
  std::sort(cuts.begin(), cuts.end());
  Harmonic h;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double lo = cuts[k], hi = cuts[k + 1], half = 0.5 * (hi - lo), mid = 0.5 * (hi + lo);
    if (!(half > 0)) continue;
    for (size_t i = 0; i < gauss.Nodes.size(); ++i) {
      const double theta = mid + half * gauss.Nodes[i], w = half * gauss.Weights[i];
      const double out = y(theta);
      h.Q += w * out * std::sin(theta);
      h.QPrime += w * out * std::cos(theta);
    }
  }
  h.Q /= kPi * amplitude;
  h.QPrime /= kPi * amplitude;
  return h;
}

// The first harmonic of element `e` (made as `element`) at the amplitude;
// `levels` are where a static characteristic's piece changes.
inline Harmonic HarmonicOf(const Characteristic& element, const NonlinearElement& e,
                           double amplitude, const std::vector<double>& levels) {
  // θ from −π/2 to π/2 takes x up from −A to A, then back down.
  auto rising = [](double theta) { return std::cos(theta) > 0; };
  const double p = e.P[0], level = e.P[1];
  if (e.Type == nl::RELAY_HYSTERESIS)
    return FirstHarmonic(
        [&](double theta) {
          const double x = amplitude * std::sin(theta);
          return rising(theta) ? (x >= p ? level : -level) : (x <= -p ? -level : level);
        },
        amplitude, {p});
  if (e.Type == nl::BACKLASH)
    return FirstHarmonic(
        [&](double theta) {
          const double x = amplitude * std::sin(theta);
          return rising(theta) ? std::max(-amplitude + p, x - p) : std::min(amplitude - p, x + p);
        },
        amplitude, {2 * p - amplitude, amplitude - 2 * p});
  return FirstHarmonic([&](double theta) { return element.Static(amplitude * std::sin(theta)); },
                       amplitude, levels);
}

}  // namespace engine
