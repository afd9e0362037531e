// The ticks of the plot's axes after any zoom: round 1-2-5 steps, and labels
// that read as those numbers.
#include "engine/report/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double Lo, Hi;
    int Most;
    double Step;
  } cases[] = {
      {0, 0.37, 8, 0.05},     {0.0123, 0.0456, 8, 0.005}, {0, 10, 5, 2},    {0, 1, 10, 0.1},
      {-3e-6, 4e-6, 8, 1e-6}, {0, 6e5, 6, 1e5},           {0.4, 0.4, 8, 0}, {1, 0, 8, 0}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(NiceStep(c.Lo, c.Hi, c.Most), c.Step) << c.Lo << " " << c.Hi;
}

TEST(AxisTicks, TicksAreTheMultiplesOfTheStepInTheRange) {
  const std::vector<double> ticks = TickValues(0.0123, 0.0456, 0.005);
  ASSERT_EQ(ticks.size(), 7u);
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.015 + 0.005 * i, 1e-15);
  // Zero is zero, not a rounding residue of −3·0.1 + 3·0.1.
  const std::vector<double> around = TickValues(-0.3, 0.3, 0.1);
  ASSERT_EQ(around.size(), 7u);
  EXPECT_EQ(around[3], 0.0);
}

TEST(AxisTicks, LabelsReadAsRoundNumbers) {
  const struct {
    double Value, Step, Largest;
    const char* Label;
  } cases[] = {{0.015, 0.005, 0.0456, "0.015"},
               {150, 50, 300, "150"},
               {-0.2, 0.1, 1, "-0.2"},
               {0.3, 0.1, 1, "0.3"},
               {2e-6, 1e-6, 4e-6, "2·10⁻⁶"},
               {1.5e-6, 5e-7, 4e-6, "1.5·10⁻⁶"},
               {-3e-6, 1e-6, 4e-6, "-3·10⁻⁶"},
               {2e5, 1e5, 6e5, "2·10⁵"},
               {0, 1e-6, 4e-6, "0"},
               {4e-17, 0.1, 1, "0"},
               // A fine step near values of ordinary size: decimals, not ·10⁰.
               {0.9995, 5e-4, 1.001, "0.9995"},
               {0.5778516, 1e-7, 0.5778517, "0.5778516"},
               {-1.2e-3, 1e-4, 1.5e-3, "-0.0012"}};
  for (const auto& c : cases) EXPECT_EQ(TickLabel(c.Value, c.Step, c.Largest), c.Label) << c.Value;
}

// The marks of an axis: each a multiple of the step worked out anew, the one
// at zero exactly 0 and labelled so, on an axis of degrees too (k·step −
// 180° is zero only to rounding where the step is fine), no label twice.
TEST(AxisTicks, TheMarkAtZeroIsZeroOnEveryAxis) {
  const struct {
    double Lo, Hi;
    bool Degrees;
  } cases[] = {{-0.0155, 0.02, false}, {-0.0155, 0.02, true}, {-4e-5, 4e-5, true},
               {-3e-6, 4e-6, true},    {-270, 90, true},      {-7, 3, false}};
  for (const auto& c : cases) {
    const std::vector<LabelledTick> marks = RoundTickMarks(c.Lo, c.Hi, c.Degrees);
    const double step = RoundStep(c.Hi - c.Lo, c.Degrees);
    int zeros = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
      const LabelledTick& m = marks[i];
      EXPECT_NEAR(std::remainder(m.Value + (c.Degrees ? 180 : 0), step), 0, step * 1e-6) << m.Label;
      if (i > 0) {
        EXPECT_NE(m.Label, marks[i - 1].Label);
      }
      if (std::abs(m.Value) < step / 2) {
        ++zeros;
        EXPECT_EQ(m.Value, 0.0) << c.Lo << " " << c.Hi;
        EXPECT_EQ(m.Label, "0") << c.Lo << " " << c.Hi;
      }
    }
    EXPECT_EQ(zeros, 1) << c.Lo << " " << c.Hi;
  }
  EXPECT_TRUE(RoundTickMarks(1, 1).empty());
  EXPECT_TRUE(RoundTickMarks(0, NAN).empty());
}

}  // namespace
}  // namespace engine
