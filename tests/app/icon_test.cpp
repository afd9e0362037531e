// Icon 1001: a 32 x 32 emblem in the 16 colours of the standard palette,
// yellow discs with red centres in a ring around a green square crossed by a
// red grid, on a blue ground.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <numbers>
#include <set>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

constexpr QRgb kBlue = 0xFF000080;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF008000;

QImage Icon() {
  RegisterIcons();
  return platform::FindIcon(1001).convertToFormat(QImage::Format_ARGB32);
}

TEST(MainIcon, IsAnEmblemOfSixteenColoursOnBlue) {
  const QImage icon = Icon();
  ASSERT_EQ(icon.width(), 32);
  ASSERT_EQ(icon.height(), 32);

  const std::set<QRgb> palette = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000,
                                  0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
                                  0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                  0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_TRUE(palette.count(icon.pixel(x, y))) << x << "," << y;
    }
  }
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(icon.pixel(x, y), kBlue) << x << "," << y;
  }
}

TEST(MainIcon, EightYellowDiscsWithRedCentresRingTheGreenGrid) {
  const QImage icon = Icon();
  for (int i = 0; i < 8; ++i) {
    const double angle = 2 * std::numbers::pi * i / 8;
    const int x = static_cast<int>(std::lround(16 + 11 * std::sin(angle)));
    const int y = static_cast<int>(std::lround(16 - 11 * std::cos(angle)));
    EXPECT_EQ(icon.pixel(x, y), kRed) << "disc " << i;
    EXPECT_EQ(icon.pixel(x + 2, y), kYellow) << "disc " << i;
    EXPECT_EQ(icon.pixel(x - 3, y), kYellow) << "disc " << i;
  }
  // The square between the discs: green, crossed by red lines.
  int green = 0, red = 0;
  for (int y = 11; y < 21; ++y) {
    for (int x = 11; x < 21; ++x) {
      green += icon.pixel(x, y) == kGreen;
      red += icon.pixel(x, y) == kRed;
    }
  }
  EXPECT_GT(green, 40);
  EXPECT_GT(red, 20);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
