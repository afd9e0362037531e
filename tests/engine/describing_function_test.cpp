// The describing functions against the first harmonic of each
// characteristic's output for a sine input, integrated numerically
// (first_harmonic.h): the 1e-9 the closed forms are held to is the rounding
// of the quadrature's sum of some two hundred terms of size up to |y|.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/nonlinear/describing_function.h"
#include "engine/nonlinear/nonlinear_dynamics.h"
#include "tests/engine/first_harmonic.h"

namespace engine {
namespace {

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
  std::vector<double> Levels;  // where a static output's piece changes
  double Scale;                // the threshold, or the level for the relays
};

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
      const Harmonic numeric = HarmonicOf(*element, c.E, amplitude, c.Levels);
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
