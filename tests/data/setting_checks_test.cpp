// The time grid check shared by the simulation rules and the calculation
// module: a step that divides the interval up to the rounding of the stored
// doubles passes, however many steps there are; a step that does not fails.
#include "data/setting_checks.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct GridCase {
  double Start, End, Step;
  bool Whole;
};

// The steps are decimal numbers whose doubles are not exact, so q lands
// beside the whole number by rounding alone; "off" steps are wrong by a part
// in a million or more, far beyond any rounding.
constexpr GridCase kGrids[] = {
    {0, 0.5, 0.005, true},
    {0, 100, 0.0001, true},  // q = 999999.99999999995 in doubles
    {0, 1000, 0.0001, true},
    {0, 10000, 0.0001, true},  // 1e8 steps
    {0.1, 0.7, 0.1, true},
    {0.3, 100.3, 0.001, true},
    {0, 3, 0.3, true},
    {0, 1, 1.0 / 3, true},
    {0, 86400, 0.01, true},
    {0, 0.5, 0.003, false},  // q = 166.67
    {1, 0.5, 0.005, false},  // backwards
    {0.5, 0.5, 0.005, false},
    {0, 0.5, 0, false},
    {0, 0.5, -0.005, false},
    {0, 100, 0.0001 * (1 + 1e-6), false},
    {0, 100, 0.00011, false},
    {0, 1, 1 - 1e-9, false},
    {0, 10000, 0.0001 * (1 + 1e-9), false},  // 1e8 steps, off by a tenth of one
    {0, std::numeric_limits<double>::quiet_NaN(), 0.1, false},
    {0, std::numeric_limits<double>::infinity(), 0.1, false},
};

TEST(TimeGrid, AcceptsExactlyTheStepsThatDivideTheInterval) {
  for (const GridCase& c : kGrids) {
    EXPECT_EQ(setting_checks::TimeGridIsWhole(c.Start, c.End, c.Step), c.Whole)
        << c.Start << " .. " << c.End << " by " << c.Step;
  }
}

}  // namespace
