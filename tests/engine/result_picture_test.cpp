// The pictures drawn by the painter: RESULT.PNG's plot, each pixel looked
// for where the scales put it (worked out here from the plot area and the
// axis ranges, not taken from the drawing code), and the image as the PNG
// that the toolkit reads back.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/report/figure.h"
#include "engine/report/painter.h"
#include "engine/report/plot_curves.h"
#include "engine/report/result_picture.h"

namespace engine {
namespace {

constexpr uint32_t kWhite = 0xffffff, kRed = 0xff0000;

// How far a pixel is from a colour, the largest of the channels' gaps.
int Distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) -
                                   static_cast<int>((b >> shift) & 0xff)));
  return most;
}

// Whether a pixel of this colour (within `tolerance` in every channel) lies
// within `radius` of (x, y).
bool ColourNear(Painter& canvas, double x, double y, uint32_t rgb, int radius = 1,
                int tolerance = 8) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = cx + dx, py = cy + dy;
      if (px < 0 || py < 0 || px >= canvas.Width() || py >= canvas.Height()) continue;
      if (Distance(canvas.Pixel(px, py), rgb) <= tolerance) return true;
    }
  return false;
}

int CountNot(Painter& canvas, uint32_t rgb, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(static_cast<int>(canvas.Height()), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(static_cast<int>(canvas.Width()), x1); ++x)
      n += canvas.Pixel(x, y) != rgb;
  return n;
}

TEST(Painter, TheImageReadsBackAsThePixelsDrawn) {
  // Colours in every channel, so that a channel put in another's place or a
  // pixel left out of a row shows.
  auto canvas = Painter::Image(37, 11);
  canvas->FillRect(0, 0, 10, 11, 0x123456);
  canvas->FillRect(10, 0, 20, 5, 0xfedcba);
  canvas->FillRect(20, 3, 37, 11, 0x00ff80);
  std::string png;
  ASSERT_TRUE(canvas->EncodePng(png));
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                 static_cast<int>(png.size()), "PNG"));
  ASSERT_EQ(image.width(), 37);
  ASSERT_EQ(image.height(), 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xffffffu, canvas->Pixel(x, y)) << x << "," << y;
  EXPECT_EQ(canvas->Pixel(5, 5), 0x123456u);
  EXPECT_EQ(canvas->Pixel(15, 2), 0xfedcbau);
  EXPECT_EQ(canvas->Pixel(15, 8), kWhite);
}

TEST(Painter, NothingIsDrawnOutsideTheClipOrForUnusableCoordinates) {
  auto canvas = Painter::Image(50, 50);
  canvas->Clip(10, 10, 40, 40);
  canvas->Polyline({{0, 5}, {50, 5}}, 2, kRed);    // above the clip
  canvas->Polyline({{0, 25}, {50, 25}}, 2, kRed);  // across it
  canvas->Polyline({{-1e300, 30}, {1e300, 30}}, 2, kRed);
  canvas->Polyline({{NAN, 20}, {20, NAN}}, 2, kRed);
  canvas->Disc(1e300, 1e300, 4, kRed);
  canvas->Unclip();
  ASSERT_TRUE(canvas->Ok()) << canvas->Error();
  EXPECT_EQ(CountNot(*canvas, kWhite, 0, 0, 50, 10), 0);
  EXPECT_EQ(CountNot(*canvas, kWhite, 0, 0, 10, 50), 0);
  EXPECT_EQ(CountNot(*canvas, kWhite, 40, 0, 50, 50), 0);
  EXPECT_EQ(canvas->Pixel(20, 24), kRed);
  EXPECT_EQ(canvas->Pixel(20, 30), kRed);  // the line between far points crosses the clip
  EXPECT_EQ(canvas->Pixel(9, 24), kWhite);
  EXPECT_EQ(canvas->Pixel(40, 24), kWhite);
}

TEST(Painter, TextLiesInTheBoxItsMeasuresGive) {
  auto canvas = Painter::Image(200, 200);
  const PaintFont font{12, false, false}, bold{12, true, false};
  const double w = canvas->TextWidth("координата", font);
  EXPECT_NEAR(canvas->TextWidth("00", font), 2 * canvas->TextWidth("0", font), 1e-9);
  EXPECT_GT(canvas->TextWidth("координата", bold), w);  // the bold face is wider
  EXPECT_GT(canvas->LineHeight(font), 10);
  canvas->Text(20, 50, "координата", font, 0x000000);
  const int inked = CountNot(*canvas, kWhite, 0, 0, 200, 200);
  EXPECT_GT(inked, 30);
  EXPECT_EQ(CountNot(*canvas, kWhite, 19, static_cast<int>(50 - canvas->Ascent(font)),
                     static_cast<int>(22 + w), static_cast<int>(51 + canvas->Descent(font))),
            inked);

  // Turned upwards the same letters take the box turned.
  auto turned = Painter::Image(200, 200);
  turned->TextUpwards(30, 150, "координата", font, 0x000000);
  EXPECT_EQ(CountNot(*turned, kWhite, 29, static_cast<int>(148 - w),
                     static_cast<int>(31 + turned->LineHeight(font)), 152),
            CountNot(*turned, kWhite, 0, 0, 200, 200));
  EXPECT_GT(CountNot(*turned, kWhite, 0, 0, 200, 200), 30);
}

// A run of one second with the control 1 and the coordinate the ramp t; the
// velocity 2 - t on its own axis when asked for.
Calculation RampRun(int outputCode) {
  Calculation c;
  c.Settings.Form = 1;
  c.Settings.OutputCode = outputCode;
  c.Settings.DisturbanceType = SIG_NONE;
  c.Solver = Method::LinSim;
  SimulationResult& r = c.Result;
  for (int i = 0; i <= 100; ++i) {
    const double t = i / 100.0;
    r.Time.push_back(t);
    r.Control.push_back(1);
    r.Disturbance.push_back(0);
    r.Output[0].push_back(t);
    r.Output[1].push_back(2 - t);
    r.Output[2].push_back(0);
  }
  c.Figures.Step.Defined = false;
  return c;
}

TEST(ResultPicture, TheCurvesLieWhereTheAxesPutThem) {
  const Calculation c = RampRun(1);
  auto picture = Painter::Image(kResultPictureWidth, kResultPictureHeight);
  Painter& canvas = *picture;
  std::string error;
  PlotArea a;
  ASSERT_TRUE(DrawResultPicture(c, canvas, error, &a)) << error;
  ASSERT_LT(a.Left, a.Right);
  ASSERT_LT(a.Top, a.Bottom);
  // The angles' axis spans [0, 1] with 5 % on either side.
  auto x = [&](double t) { return a.Left + t * (a.Right - a.Left); };
  auto y = [&](double v) { return a.Bottom - (v + 0.05) / 1.1 * (a.Bottom - a.Top); };
  for (double t : {0.1, 0.3, 0.5, 0.8}) {
    EXPECT_TRUE(ColourNear(canvas, x(t), y(1), 0x1f77b4)) << "control at " << t;
    EXPECT_TRUE(ColourNear(canvas, x(t), y(t), 0x2ca02c)) << "coordinate at " << t;
    // Halfway between the two, nothing but the grid.
    const uint32_t between =
        canvas.Pixel(static_cast<int>(x(t)) + 3, static_cast<int>(y((1 + t) / 2 + 0.07)));
    EXPECT_GE(Distance(between, 0x1f77b4), 60) << t;
    EXPECT_GE(Distance(between, 0x2ca02c), 60) << t;
  }
  // Texts: the title above the plot, tick labels left of it and under it,
  // the legend at the bottom with a square of each curve's colour.
  EXPECT_GT(CountNot(canvas, kWhite, 300, 0, 700, static_cast<int>(a.Top) - 2), 50);
  EXPECT_GT(CountNot(canvas, kWhite, 0, static_cast<int>(a.Top), static_cast<int>(a.Left) - 2,
                     static_cast<int>(a.Bottom)),
            50);
  EXPECT_GT(CountNot(canvas, kWhite, static_cast<int>(a.Left), static_cast<int>(a.Bottom) + 2,
                     static_cast<int>(a.Right), static_cast<int>(a.Bottom) + 40),
            50);
  bool blue = false, green = false;
  for (int yy = static_cast<int>(a.Bottom) + 40; yy < kResultPictureHeight; ++yy)
    for (int xx = 0; xx < kResultPictureWidth; ++xx) {
      blue = blue || canvas.Pixel(xx, yy) == 0x1f77b4;
      green = green || canvas.Pixel(xx, yy) == 0x2ca02c;
    }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(green);
}

TEST(ResultPicture, AnotherCoordinateGetsAnAxisOfItsOwnOnTheRight) {
  const Calculation c = RampRun(4);  // coordinate and velocity
  auto picture = Painter::Image(kResultPictureWidth, kResultPictureHeight);
  Painter& canvas = *picture;
  std::string error;
  PlotArea a, alone;
  ASSERT_TRUE(DrawResultPicture(c, canvas, error, &a)) << error;
  auto other = Painter::Image(kResultPictureWidth, kResultPictureHeight);
  ASSERT_TRUE(DrawResultPicture(RampRun(1), *other, error, &alone)) << error;
  EXPECT_LT(a.Right, alone.Right - 30);  // room for the axis, its labels and title
  // The velocity runs from 2 down to 1 over the whole height of its axis.
  auto x = [&](double t) { return a.Left + t * (a.Right - a.Left); };
  auto y = [&](double v) { return a.Bottom - (v - 0.95) / 1.1 * (a.Bottom - a.Top); };
  for (double t : {0.2, 0.5, 0.7}) EXPECT_TRUE(ColourNear(canvas, x(t), y(2 - t), 0xff7f0e)) << t;
  // The axis line and its labels in the curve's colour.
  EXPECT_TRUE(ColourNear(canvas, a.Right, (a.Top + a.Bottom) / 2, 0xff7f0e));
  int orange = 0;
  for (int yy = static_cast<int>(a.Top); yy < static_cast<int>(a.Bottom); ++yy)
    for (int xx = static_cast<int>(a.Right) + 3; xx < kResultPictureWidth; ++xx)
      orange += Distance(canvas.Pixel(xx, yy), 0xff7f0e) <= 8;
  EXPECT_GT(orange, 100);
}

TEST(ResultPicture, TheStepFiguresAreDrawnForAStableStep) {
  Calculation c = RampRun(1);
  StepFigures& f = c.Figures.Step;
  f.Defined = true;
  f.Final = 0.6;
  f.Band = 0.05 * 0.6;
  f.PeakAt = 0.4;
  f.PeakValue = 0.9;
  f.Settling = 0.7;
  f.StepAt = 0;
  c.Figures.Verdict = Stability::Stable;
  auto picture = Painter::Image(kResultPictureWidth, kResultPictureHeight);
  Painter& canvas = *picture;
  std::string error;
  PlotArea a;
  ASSERT_TRUE(DrawResultPicture(c, canvas, error, &a)) << error;
  auto x = [&](double t) { return a.Left + t * (a.Right - a.Left); };
  auto y = [&](double v) { return a.Bottom - (v + 0.05) / 1.1 * (a.Bottom - a.Top); };
  EXPECT_TRUE(ColourNear(canvas, x(0.4), y(0.9), kFigureRed, 0));  // the peak's point
  // The band's dashed line one pixel wide, at least half covering the
  // pixels it crosses: two thirds of them along it in its colour.
  const int from = static_cast<int>(x(0.05)), to = static_cast<int>(x(0.3));
  int dashes = 0;
  for (int xx = from; xx < to; ++xx)
    dashes += ColourNear(canvas, xx + 0.5, y(0.63), kFigureBand, 0, 110);
  EXPECT_GT(dashes, (to - from) / 2);
  EXPECT_LT(dashes, to - from);
  // The settling time's vertical line.
  EXPECT_TRUE(ColourNear(canvas, x(0.7), y(0.3), kFigureRed, 1, 110));
  // The figures' lines under the legend: text in more rows below the plot
  // than in the picture of an unstable run, which has its verdict only.
  auto inkRows = [](Painter& image, double below) {
    int rows = 0;
    for (int yy = static_cast<int>(below); yy < image.Height(); ++yy) {
      bool ink = false;
      for (int xx = 0; xx < image.Width() && !ink; ++xx)
        ink = ColourNear(image, xx + 0.5, yy + 0.5, kFigureText, 0, 60);
      rows += ink;
    }
    return rows;
  };
  const int withFigures = inkRows(canvas, a.Bottom + 60);

  // The same run not stable: none of it.
  c.Figures.Verdict = Stability::Unstable;
  auto plain = Painter::Image(kResultPictureWidth, kResultPictureHeight);
  ASSERT_TRUE(DrawResultPicture(c, *plain, error, &a)) << error;
  EXPECT_FALSE(ColourNear(*plain, x(0.4), y(0.9), kFigureRed, 2));
  EXPECT_GT(withFigures, inkRows(*plain, a.Bottom + 60));
}

}  // namespace
}  // namespace engine
