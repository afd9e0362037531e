// The describing functions against the first harmonic of each
// characteristic's output for the input x = A sin θ, integrated here:
//   q = (1/πA) ∫ y sin θ dθ,  q' = (1/πA) ∫ y cos θ dθ  over one period.
// The static characteristics give their output through the element's own
// w = N(z); the relay with hysteresis and the backlash through their
// periodic working written from their definitions (the relay keeps its sign
// until x passes ∓h; the backlash's output stays while the input crosses the
// gap, then follows it shifted by b). The period is cut where x meets a
// level of the characteristic and at the turns of x, so that y is smooth on
// every piece, and each piece is integrated by 24-point Gauss–Legendre, whose
// error on these integrands (sines times polynomials in sin θ) is below
// rounding: the 1e-9 the closed forms are held to is the rounding of the
// sum of some hundred terms of size up to |y|.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/nonlinear/describing_function.h"
#include "engine/nonlinear/nonlinear_dynamics.h"

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// The nodes and weights of n-point Gauss–Legendre on [−1, 1], by Newton's
// method on the Legendre polynomial from Chebyshev's estimates.
struct Quadrature {
  std::vector<double> Nodes, Weights;
  explicit Quadrature(int n) {
    for (int i = 1; i <= n; ++i) {
      double x = std::cos(kPi * (i - 0.25) / (n + 0.5)), dp = 0;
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

// y(θ) over one period [θ0, θ0 + 2π], cut at the angles where A sin θ
// meets ±level for every level, and at the turns θ = ±π/2.
struct Harmonic {
  double Q = 0, QPrime = 0;
};
Harmonic FirstHarmonic(const std::function<double(double)>& y, double amplitude,
                       const std::vector<double>& levels, double theta0) {
  static const Quadrature gauss(24);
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

NonlinearElement Element(int type, double p1, double p2 = 0) {
  NonlinearElement e;
  e.Type = type;
  e.P[0] = p1;
  e.P[1] = p2;
  return e;
}

struct Case {
  const char* Name;
  NonlinearElement E;
  std::vector<double> Levels;  // where the output's piece changes, besides the turns
  double Scale;                // the threshold, or the level for the relays
};

// θ rising from −π/2 to π/2 takes x up from −A to A, then back down.
bool Rising(double theta) { return std::cos(theta) > 0; }

TEST(DescribingFunction, EveryCharacteristicAgainstItsFirstHarmonic) {
  const Case cases[] = {
      {"saturation", Element(nl::SATURATION, 0.3, -0.3), {0.3}, 0.3},
      {"unsymmetric saturation", Element(nl::SATURATION, 0.5, -0.2), {0.5, 0.2}, 0.2},
      {"dead zone", Element(nl::DEAD_ZONE, 0.05), {0.05}, 0.05},
      {"saturation with a dead zone", Element(nl::SATURATION_DEAD_ZONE, 0.1, 0.4), {0.1, 0.4}, 0.1},
      {"ideal relay", Element(nl::IDEAL_RELAY, 2), {0}, 2},
      {"relay with a dead zone", Element(nl::RELAY_DEAD_ZONE, 0.2, 1.5), {0.2}, 0.2},
      {"relay with hysteresis", Element(nl::RELAY_HYSTERESIS, 0.1, 3), {0.1}, 0.1},
      {"backlash", Element(nl::BACKLASH, 0.02), {}, 0.02},
      {"dry friction", Element(nl::DRY_FRICTION, 0.7, 0.9), {0}, 0.7},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Characteristic> element = MakeCharacteristic(c.E);
    ASSERT_TRUE(element != nullptr) << c.Name;
    const double threshold = DescribingThreshold(c.E);
    // From just above the threshold to a thousand times it; the relays that
    // switch at any amplitude from a thousandth of their level up.
    std::vector<double> amplitudes;
    for (double r : {1 + 1e-6, 1.001, 1.05, 1.5, 2.0, 3.7, 10.0, 100.0, 1000.0})
      amplitudes.push_back(threshold > 0 ? threshold * r : c.Scale * r * 1e-3);
    for (double amplitude : amplitudes) {
      std::function<double(double)> y;
      std::vector<double> levels = c.Levels;
      const double h = c.E.P[0], b = c.E.P[0], level = c.E.P[1];
      if (c.E.Type == nl::RELAY_HYSTERESIS) {
        y = [&](double theta) {
          const double x = amplitude * std::sin(theta);
          return Rising(theta) ? (x >= h ? level : -level) : (x <= -h ? -level : level);
        };
      } else if (c.E.Type == nl::BACKLASH) {
        levels = {2 * b - amplitude, amplitude - 2 * b};
        y = [&](double theta) {
          const double x = amplitude * std::sin(theta);
          return Rising(theta) ? std::max(-amplitude + b, x - b) : std::min(amplitude - b, x + b);
        };
      } else {
        y = [&](double theta) { return element->Static(amplitude * std::sin(theta)); };
      }
      const Harmonic numeric = FirstHarmonic(y, amplitude, levels, -kPi / 2);
      double q = NAN, qPrime = NAN;
      ASSERT_TRUE(element->DescribingFunction(amplitude, q, qPrime)) << c.Name;
      const double tolerance = 1e-9 * std::max(1.0, std::hypot(numeric.Q, numeric.QPrime));
      EXPECT_NEAR(q, numeric.Q, tolerance) << c.Name << " at A = " << amplitude;
      EXPECT_NEAR(qPrime, numeric.QPrime, tolerance) << c.Name << " at A = " << amplitude;
      // A lagging output has q' < 0; a single-valued one none.
      if (SingleValued(c.E))
        EXPECT_EQ(qPrime, 0) << c.Name;
      else
        EXPECT_LT(qPrime, 0) << c.Name;
    }
  }
}

// Below the threshold the output is the input itself (the saturation), or
// nothing that oscillates (a dead zone, a loop or a gap never crossed).
TEST(DescribingFunction, BelowTheThreshold) {
  const struct {
    NonlinearElement E;
    double Q;
  } cases[] = {
      {Element(nl::SATURATION, 0.3, -0.4), 1},          {Element(nl::DEAD_ZONE, 0.05), 0},
      {Element(nl::SATURATION_DEAD_ZONE, 0.1, 0.4), 0}, {Element(nl::RELAY_DEAD_ZONE, 0.2, 1), 0},
      {Element(nl::RELAY_HYSTERESIS, 0.1, 3), 0},       {Element(nl::BACKLASH, 0.02), 0},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<Characteristic> element = MakeCharacteristic(c.E);
    double q = NAN, qPrime = NAN;
    ASSERT_TRUE(element->DescribingFunction(0.9 * DescribingThreshold(c.E), q, qPrime));
    EXPECT_EQ(q, c.Q) << c.E.Type;
    EXPECT_EQ(qPrime, 0) << c.E.Type;
  }
}

// The sector [0, k] each single-valued characteristic lies in: the largest
// N(x)/x, found here on a fine logarithmic scan of x from 10⁻⁶ to 10⁶.
TEST(DescribingFunction, TheSectorOfEachStaticCharacteristic) {
  for (const NonlinearElement& e :
       {Element(nl::SATURATION, 0.3, -0.2), Element(nl::DEAD_ZONE, 0.05),
        Element(nl::SATURATION_DEAD_ZONE, 0.1, 0.4), Element(nl::RELAY_DEAD_ZONE, 0.2, 1.5)}) {
    const std::unique_ptr<Characteristic> element = MakeCharacteristic(e);
    double largest = 0;
    for (int i = -600000; i <= 600000; ++i) {
      const double x = std::pow(10.0, 1e-5 * i);
      largest = std::max({largest, element->Static(x) / x, element->Static(-x) / -x});
    }
    EXPECT_NEAR(CharacteristicSector(e), largest, 1e-3 * largest) << e.Type;
  }
  EXPECT_TRUE(std::isinf(CharacteristicSector(Element(nl::IDEAL_RELAY, 1))));
}

}  // namespace
}  // namespace engine
