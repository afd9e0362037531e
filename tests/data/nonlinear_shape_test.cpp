// The drawn characteristics against the characteristics themselves, written
// out here from their definitions, and the status line's summary.
#include "data/nonlinear_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "data/nonlinear_store.h"
#include "data/transfer_kt.h"
#include "platform/message_box_script.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace {

double Sign(double x) { return (x > 0) - (x < 0); }

// The y of a polyline at x, when one of its segments spans x without being
// vertical there; NaN when none does.
double YAt(const std::vector<CurvePoint>& piece, double x) {
  for (size_t k = 1; k < piece.size(); ++k) {
    const CurvePoint a = piece[k - 1], b = piece[k];
    if (a.X == b.X || x < std::min(a.X, b.X) || x > std::max(a.X, b.X)) continue;
    return a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
  }
  return std::nan("");
}

struct StaticCase {
  const char* Name;
  NonlinearElement Row;
  std::function<double(double)> N;  // the characteristic by its definition
};

class StaticShapeTest : public ::testing::TestWithParam<StaticCase> {};

// Single-valued characteristics: one piece, which is the graph of N over the
// whole drawn range (the relays' jump a vertical segment at the threshold).
TEST_P(StaticShapeTest, TheGraphIsTheCharacteristic) {
  const StaticCase& c = GetParam();
  const Characteristic shape = CharacteristicOf(nl::AMPLIFIER, c.Row);
  ASSERT_EQ(shape.Pieces.size(), 1u);
  double highest = 0;
  // Half-step samples never fall on a breakpoint, where a jump has two values.
  for (int k = -200; k < 200; ++k) {
    const double x = shape.XRange * (k + 0.5) / 200.0;
    const double y = YAt(shape.Pieces[0], x);
    ASSERT_FALSE(std::isnan(y)) << "x = " << x;
    highest = std::max(highest, std::fabs(y));
    // The breakpoints are the parameters themselves: exact up to rounding.
    EXPECT_NEAR(y, c.N(x), 1e-12) << "x = " << x;
  }
  EXPECT_EQ(shape.Pieces[0].front().X, -shape.XRange);
  EXPECT_EQ(shape.Pieces[0].back().X, shape.XRange);
  EXPECT_LT(highest, shape.YRange);  // the graph stays inside the window
  EXPECT_GT(highest, shape.YRange / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Types, StaticShapeTest,
    ::testing::Values(
        StaticCase{"saturation",
                   {nl::SATURATION, {2, -0.5, 0, 0}},
                   [](double x) { return std::clamp(x, -0.5, 2.0); }},
        StaticCase{"dead_zone",
                   {nl::DEAD_ZONE, {0.3, 0, 0, 0}},
                   [](double x) { return std::fabs(x) <= 0.3 ? 0 : x - 0.3 * Sign(x); }},
        StaticCase{"saturation_dead_zone",
                   {nl::SATURATION_DEAD_ZONE, {0.2, 1.5, 0, 0}},
                   [](double x) {
                     const double dz = std::fabs(x) <= 0.2 ? 0 : x - 0.2 * Sign(x);
                     return std::clamp(dz, -1.3, 1.3);
                   }},
        StaticCase{
            "ideal_relay", {nl::IDEAL_RELAY, {4, 0, 0, 0}}, [](double x) { return 4 * Sign(x); }},
        StaticCase{"relay_dead_zone",
                   {nl::RELAY_DEAD_ZONE, {0.5, 3, 0, 0}},
                   [](double x) { return std::fabs(x) <= 0.5 ? 0 : 3 * Sign(x); }}),
    testing_support::CaseName());

TEST(NonlinearShape, HysteresisKeepsItsSignUntilTheInputPassesTheLoop) {
  const double h = 0.25, c = 2;
  const Characteristic shape = CharacteristicOf(nl::ERROR_CHANNEL, {nl::RELAY_HYSTERESIS, {h, c}});
  ASSERT_EQ(shape.Pieces.size(), 2u);
  // The branch coming from the left stays at −c up to +h; the one coming
  // from the right stays at +c down to −h.
  for (double x : {-0.7, -0.2, 0.0, 0.2, 0.249}) EXPECT_EQ(YAt(shape.Pieces[0], x), -c) << x;
  for (double x : {0.7, 0.2, 0.0, -0.2, -0.249}) EXPECT_EQ(YAt(shape.Pieces[1], x), c) << x;
  EXPECT_TRUE(std::isnan(YAt(shape.Pieces[0], 0.3)));
  EXPECT_TRUE(std::isnan(YAt(shape.Pieces[1], -0.3)));
}

TEST(NonlinearShape, BacklashFollowsShiftedByTheHalfGap) {
  const double b = 0.05;
  const Characteristic shape = CharacteristicOf(nl::GEARBOX, {nl::BACKLASH, {b}});
  ASSERT_EQ(shape.Pieces.size(), 1u);
  // A closed loop whose slanted sides are θ = φ − b (driving forward) and
  // θ = φ + b (driving back), the flat ones where the drive turns.
  const std::vector<CurvePoint>& loop = shape.Pieces[0];
  EXPECT_EQ(loop.front().X, loop.back().X);
  EXPECT_EQ(loop.front().Y, loop.back().Y);
  int forward = 0, back = 0;
  for (size_t k = 1; k < loop.size(); ++k) {
    const CurvePoint a = loop[k - 1], z = loop[k];
    if (a.Y == z.Y) continue;
    const double shift = a.Y - a.X;
    EXPECT_NEAR(z.Y - z.X, shift, 1e-15);
    forward += std::fabs(shift + b) < 1e-15;
    back += std::fabs(shift - b) < 1e-15;
  }
  EXPECT_EQ(forward, 1);
  EXPECT_EQ(back, 1);
}

TEST(NonlinearShape, DryFrictionHoldsUpToStictionAtRest) {
  const Characteristic shape = CharacteristicOf(nl::FRICTION, {nl::DRY_FRICTION, {0.1, 0.3}});
  ASSERT_EQ(shape.Pieces.size(), 3u);
  EXPECT_EQ(YAt(shape.Pieces[0], -0.5), -0.1);
  EXPECT_EQ(YAt(shape.Pieces[2], 0.5), 0.1);
  const auto& rest = shape.Pieces[1];  // ω = 0: any torque in −Ms..Ms
  EXPECT_EQ(rest.front().X, 0);
  EXPECT_EQ(rest.back().X, 0);
  EXPECT_EQ(std::min(rest.front().Y, rest.back().Y), -0.3);
  EXPECT_EQ(std::max(rest.front().Y, rest.back().Y), 0.3);
}

TEST(NonlinearShape, NothingIsDrawnForARowTheCheckRefuses) {
  EXPECT_TRUE(CharacteristicOf(nl::SENSING, {nl::NONE}).Pieces.empty());
  EXPECT_TRUE(CharacteristicOf(nl::SENSING, {nl::SATURATION, {0, -1}}).Pieces.empty());
  EXPECT_TRUE(CharacteristicOf(nl::MOTOR, {nl::BACKLASH, {0.1}}).Pieces.empty());
  for (int type = 1; type < nl::kTypes; ++type) {
    const int place = type == nl::BACKLASH       ? nl::GEARBOX
                      : type == nl::DRY_FRICTION ? nl::FRICTION
                                                 : nl::SENSING;
    EXPECT_FALSE(CharacteristicOf(place, TypicalElement(type)).Pieces.empty()) << type;
  }
}

TEST(NonlinearShape, TheBoxPutsTheWindowsCornersOnItsCornerPixels) {
  Characteristic c;
  c.XRange = 4;
  c.YRange = 2;
  const PixelBox box{10, 20, 101, 51};
  EXPECT_EQ(box.Map(c, {-4, 2}), (PixelPoint{10, 20}));
  EXPECT_EQ(box.Map(c, {4, -2}), (PixelPoint{110, 70}));
  EXPECT_EQ(box.Map(c, {0, 0}), (PixelPoint{60, 45}));
  EXPECT_EQ(box.Map(c, {2, 1}), (PixelPoint{85, 33}));  // 32.5 rounded away from zero
}

// --- The status line's summary ------------------------------------------------

TEST(NonlinearSummaryTest, NamesThePlacesOfTheCurrentForm) {
  NonlinearTable t;
  EXPECT_EQ(NonlinearSummary(t, SF_SCHEME), "");
  t.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {1, -1}};
  t.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.01}};
  t.Rows[nl::ERROR_CHANNEL] = {nl::RELAY_HYSTERESIS, {0.1, 1}};
  EXPECT_EQ(NonlinearSummary(t, SF_SCHEME), "Нелинейности: насыщение (4), люфт (7)");
  for (int form = SF_MATRICES; form <= SF_ZEROS_POLES; ++form)
    EXPECT_EQ(NonlinearSummary(t, form), "Нелинейности: реле с гистерезисом (канал ошибки)");
  t.Rows[nl::SENSING] = {nl::DEAD_ZONE, {0.1}};
  t.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0.1, 0.2}};
  EXPECT_EQ(NonlinearSummary(t, SF_SCHEME),
            "Нелинейности: зона нечувствительности (1), насыщение (4), люфт (7), сухое трение (8)");
}

TEST(NonlinearSummaryTest, ADamagedCompanionIsSilentlyNone) {
  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  testing_support::WriteText("TORVIK.NL", "not a MAT file");
  EXPECT_FALSE(PeekNonlinear("TORVIK.NL").AnyOn());
  EXPECT_FALSE(PeekNonlinear("MISSING.NL").AnyOn());
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
