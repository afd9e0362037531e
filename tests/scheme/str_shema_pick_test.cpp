// Picking on the main window's picture: strict hit tests, stepping with
// wrap, and the highlight that moves, is removed by drawing it again and
// writes the element's name under the picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/element_names.h"
#include "scheme/data_file.h"
#include "scheme/str_shema_form.h"
#include "tests/scheme/recording_dc.h"
#include "tests/scheme/scheme_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using scheme_test::RunUntilEnd;

class SchemePick : public ::testing::Test {
 protected:
  // The pixel rectangles are computed from the grid in the settings, so these tests need the real
  // settings file along with the picture.
  void SetUp() override {
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "SSFORM.INI", "SSFORM.INI");
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "STRSHEMA.VIK", "STRSHEMA.VIK");
    ASSERT_FALSE(RunUntilEnd([&] {
                   settings.Load("SSFORM.INI", &owner);
                   scheme.Load("STRSHEMA.VIK", &owner, settings);
                 }).Ended);
  }
  testing_support::ScratchDir dir;
  platform::TWindow owner;
  DATA_FILE settings;
  StrShemaForm scheme;
};

TEST_F(SchemePick, HitTestIsStrictOnEveryEdge) {
  // PixelRect and Selected count from 0, so 4 is the fifth element.
  const ElementRect px = scheme.PixelRect(4);  // the motor
  // For each of the four edges, a point on the edge misses and the point one pixel inside hits;
  // the other coordinate stays at the middle so that only one edge is tested at a time.
  struct Case {
    int X, Y;
    bool Hit;
  } cases[] = {
      {px.Left, (px.Top + px.Bottom) / 2, false},   {px.Left + 1, (px.Top + px.Bottom) / 2, true},
      {px.Right, (px.Top + px.Bottom) / 2, false},  {px.Right - 1, (px.Top + px.Bottom) / 2, true},
      {(px.Left + px.Right) / 2, px.Top, false},    {(px.Left + px.Right) / 2, px.Top + 1, true},
      {(px.Left + px.Right) / 2, px.Bottom, false}, {(px.Left + px.Right) / 2, px.Bottom - 1, true},
  };
  for (const Case& c : cases) {
    // Reset before each point, so a 4 afterwards comes from this hit and a 0 shows that a miss
    // leaves the selection alone.
    scheme.Selected = 0;
    EXPECT_EQ(scheme.HitTest({c.X, c.Y}), c.Hit) << c.X << "," << c.Y;
    EXPECT_EQ(scheme.Selected, c.Hit ? 4 : 0) << c.X << "," << c.Y;
  }
  // The pixel rectangle follows the cell grid of the settings.
  const ElementRect& r = scheme.Elements[4];
  // A pixel is the cell times the grid step plus an offset; the bottom edge lies 3 pixels lower
  // still.
  EXPECT_EQ(px.Left, r.Left * settings.mxrectangless + settings.dxrectangless);
  EXPECT_EQ(px.Bottom, r.Bottom * settings.myrectangless + settings.dyrectangless + 3);
}

TEST_F(SchemePick, EveryElementIsPickedAtItsCentre) {
  for (int e = 0; e < scheme.ElementCount; ++e) {
    const ElementRect px = scheme.PixelRect(e);
    ASSERT_TRUE(scheme.HitTest({(px.Left + px.Right) / 2, (px.Top + px.Bottom) / 2})) << e;
    EXPECT_EQ(scheme.Selected, e);
  }
  EXPECT_FALSE(scheme.HitTest({0, 0}));
  // The miss just before keeps the last element picked.
  EXPECT_EQ(scheme.Selected, scheme.ElementCount - 1);
}

TEST_F(SchemePick, SteppingWrapsBothWays) {
  scheme.Selected = 13;
  scheme.Step('+');
  EXPECT_EQ(scheme.Selected, 0);
  scheme.Step('-');
  EXPECT_EQ(scheme.Selected, 13);
  // Any key other than '+' and '-' leaves the selection as it is.
  scheme.Step('x');
  EXPECT_EQ(scheme.Selected, 13);
}

TEST_F(SchemePick, HighlightMovesAndDrawingItAgainRestoresThePicture) {
  scheme_test::RecordingDC dc(640, 320);
  scheme.DrawPicture(dc, StrShemaForm::STORED);
  EXPECT_EQ(scheme.Highlighted, -1);
  // A copy of the picture without a highlight, against which single pixels are compared later.
  const std::vector<uint32_t> plain = dc.Pixels;

  scheme.Highlight(dc);  // element 1, after start-up
  EXPECT_EQ(scheme.Highlighted, 0);
  ASSERT_FALSE(dc.Texts.empty());
  EXPECT_EQ(dc.Texts.back().Text, kElementNames[0]);
  EXPECT_EQ(dc.Texts.back().X, 20);
  EXPECT_EQ(dc.Texts.back().Y, 300);
  // The drawing mode and the pen must be put back, or whatever is drawn next on this context would
  // come out wrong.
  EXPECT_EQ(dc.Rop(), platform::R2_COPYPEN);
  EXPECT_EQ(dc.PenDepth(), 1u);
  const ElementRect px = scheme.PixelRect(0);
  // A point halfway along the element and 2 pixels below its top edge, where the highlight changes
  // the picture. Pixels are stored row by row, hence cy * Width + cx.
  const int cx = (px.Left + px.Right) / 2, cy = px.Top + 2;
  EXPECT_NE(dc.At(cx, cy), plain[static_cast<size_t>(cy * dc.Width + cx)]);
  const std::vector<uint32_t> first = dc.Pixels;

  // The same element again draws nothing.
  const size_t texts = dc.Texts.size();
  // Drawing the highlight twice removes it, so a repeated call for the same element has to do
  // nothing or the mark would vanish.
  scheme.Highlight(dc);
  EXPECT_EQ(dc.Texts.size(), texts);
  EXPECT_EQ(dc.Pixels, first);

  scheme.Step('+');
  scheme.Highlight(dc);
  EXPECT_EQ(dc.Texts.back().Text, kElementNames[1]);
  // Moving on has erased the mark of the first element, so the sampled pixel is back to its plain
  // value.
  EXPECT_EQ(dc.At(cx, cy), plain[static_cast<size_t>(cy * dc.Width + cx)]);
  scheme.Step('-');
  scheme.Highlight(dc);
  EXPECT_EQ(dc.Pixels, first);
}

}  // namespace
