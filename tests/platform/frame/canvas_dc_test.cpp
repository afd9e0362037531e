/*
 * Draws through TCanvasDC into small in-memory images and reads the pixels back, so no window is
 * needed and colours can be compared exactly. The helpers convert between 0xRRGGBB numbers, image
 * pixels and TColor; for text, whose exact shape depends on the font, DarkPixels and InkBounds
 * measure ink instead. The tests go from raster operations and rectangles to the palette, fonts
 * and character cells. Each one builds its own canvas, and the DC draws straight into it, so
 * pixels can be read while the DC is still alive.
 */
#include "platform/canvas_dc.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

constexpr uint32_t kWhiteRgb = 0xFFFFFF;

QImage WhiteCanvas(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// pixel() returns the alpha byte as well; masking it off lets the result be compared with plain
// 0xRRGGBB values.
uint32_t RgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0x00FFFFFFu; }

// Format_RGB32 expects the top byte to be 0xFF, so it is put back here.
void SetRgb(QImage& image, int x, int y, uint32_t rgb) { image.setPixel(x, y, 0xFF000000u | rgb); }

// Red is the top byte of the number: 0xAA55F0 becomes Rgb(0xAA, 0x55, 0xF0).
TColor AsColor(uint32_t rgb) { return Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The binary raster operations as the window system defines them: the result
// bit for pen bit p and destination bit d is bit (2p + d) of (rop - 1).
uint32_t ExpectedRop(int rop, uint32_t dst, uint32_t pen) {
  // For R2_XORPEN, which is 7, rop - 1 is binary 0110. Pen 0 over destination 1 reads bit 1 and
  // pen 1 over destination 0 reads bit 2, both set; equal bits read bit 0 or bit 3, both clear.
  // That is exclusive or.
  uint32_t result = 0;
  for (int bit = 0; bit < 24; ++bit) {
    unsigned p = (pen >> bit) & 1u, d = (dst >> bit) & 1u;
    result |= ((static_cast<unsigned>(rop - 1) >> (2 * p + d)) & 1u) << bit;
  }
  return result;
}

// Every raster operation, on pixels whose bits hold each pen/destination pair
// in every channel.
TEST(CanvasRasterOperation, EveryModeFollowsItsTruthTableOnTheCanvas) {
  // The first value of each list already covers all four bit pairs in every channel. In red,
  // destination 0xAA is 10101010 and pen 0xCC is 11001100, which gives 1/1, 0/1, 1/0 and 0/0 in
  // the upper four bits.
  const uint32_t destinations[] = {0xAA55F0, 0x000000, 0xFFFFFF, 0x3C3C3C};
  const uint32_t pens[] = {0xCC33CC, 0xFFFFFF, 0x000000, 0x0F0F0F};
  // The modes are numbered 1 to 16 without gaps, one for each possible truth table of two bits.
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    for (uint32_t dst : destinations) {
      for (uint32_t pen : pens) {
        // Fresh for each combination, since the operation mixes with what is already there. The
        // border of one pixel around the target shows any spilling.
        QImage canvas = WhiteCanvas(3, 3);
        SetRgb(canvas, 1, 1, dst);
        TCanvasDC dc(canvas);
        dc.SelectPen(AsColor(pen), 1);
        // The same colour as the pen, so it does not matter which of the two paints the pixel, but
        // painting it with both would show: under R2_XORPEN the second pass would undo the first.
        dc.SelectBrush(AsColor(pen));
        dc.SetROP2(rop);
        dc.Rectangle(1, 1, 2, 2);  // one pixel, all outline
        EXPECT_EQ(RgbAt(canvas, 1, 1), ExpectedRop(rop, dst, pen))
            << "rop " << rop << " dst " << std::hex << dst << " pen " << pen;
        EXPECT_EQ(RgbAt(canvas, 0, 0), kWhiteRgb) << "rop " << rop << " spilled";
        EXPECT_EQ(RgbAt(canvas, 2, 2), kWhiteRgb) << "rop " << rop << " spilled";
      }
    }
  }
}

TEST(CanvasRasterOperation, SetRop2AnswersThePreviousModeAndIgnoresUnknownOnes) {
  QImage canvas = WhiteCanvas(2, 2);
  TCanvasDC dc(canvas);
  EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
  // 0 and 17 lie just outside the valid range. Such a call still answers the current mode but does
  // not change it, as the R2_XORPEN answered by the last call confirms.
  EXPECT_EQ(dc.SetROP2(0), R2_XORPEN);
  EXPECT_EQ(dc.SetROP2(17), R2_XORPEN);
  EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_XORPEN);
}

// The highlight of the scheme: drawn once it changes the picture, drawn again
// it restores it exactly, text and lines included.
TEST(CanvasRasterOperation, InvertingRectangleDrawnTwiceRestoresThePicture) {
  // Each of these modes is its own inverse. R2_NOT flips the destination whatever the pen; with
  // the other two the pen enters twice and cancels out.
  for (int rop : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
    QImage canvas = WhiteCanvas(60, 40);
    TCanvasDC dc(canvas);
    dc.TextOut(2, 2, "Двигатель");
    dc.TextOutCells(0, 20, "\xC4\xC2\xC4", 8, 12);
    // A deep copy, kept apart from the pixels the DC goes on changing.
    const QImage before = canvas.copy();
    dc.SelectPen(PaletteIndex(13), 1);
    dc.SelectBrush(PaletteIndex(13));
    dc.SetROP2(rop);
    dc.Rectangle(5, 5, 45, 35);
    // Guards the check after it: a Rectangle that drew nothing would also leave the picture equal
    // to `before`.
    EXPECT_NE(canvas, before) << "rop " << rop;
    dc.Rectangle(5, 5, 45, 35);
    EXPECT_EQ(canvas, before) << "rop " << rop;
  }
}

TEST(CanvasRectangle, OutlinesWithThePenFillsWithTheBrushAndLeavesRightAndBottomOut) {
  QImage canvas = WhiteCanvas(10, 10);
  TCanvasDC dc(canvas);
  dc.SelectPen(Rgb(255, 0, 0), 1);
  dc.SelectBrush(Rgb(0, 0, 255));
  // Covers columns 2 to 6 and rows 2 to 5. The outline is one pixel wide, so the brush gets
  // columns 3 to 5 of rows 3 and 4.
  dc.Rectangle(2, 2, 7, 6);
  struct {
    int x, y;
    uint32_t rgb;
  } const cases[] = {
      {2, 2, 0xFF0000},  {6, 2, 0xFF0000},  {2, 5, 0xFF0000},  {6, 5, 0xFF0000},   // corners
      {4, 2, 0xFF0000},  {2, 3, 0xFF0000},                                         // edges
      {3, 3, 0x0000FF},  {5, 4, 0x0000FF},                                         // interior
      {7, 3, kWhiteRgb}, {4, 6, kWhiteRgb}, {1, 3, kWhiteRgb}, {4, 1, kWhiteRgb},  // outside
  };
  for (const auto& c : cases) EXPECT_EQ(RgbAt(canvas, c.x, c.y), c.rgb) << c.x << "," << c.y;
}

TEST(CanvasRectangle, SwappedCornersAndClippingAreHandled) {
  QImage canvas = WhiteCanvas(6, 6);
  TCanvasDC dc(canvas);
  dc.SelectBrush(Rgb(0, 255, 0));
  // No pen was selected, so the outline is the initial black one. With the corners put in order
  // the rectangle covers pixels 1 to 3, and (4, 4) stays white.
  dc.Rectangle(4, 4, 1, 1);  // same as (1, 1, 4, 4)
  EXPECT_EQ(RgbAt(canvas, 1, 1), 0x000000u);
  EXPECT_EQ(RgbAt(canvas, 2, 2), 0x00FF00u);
  EXPECT_EQ(RgbAt(canvas, 4, 4), kWhiteRgb);
  dc.Rectangle(-10, -10, 100, 100);  // larger than the canvas: no crash, fills it
  // Green and not black: the outline lies beyond the canvas and is cut off. Moving the corners to
  // the canvas edge instead would draw a black frame here.
  EXPECT_EQ(RgbAt(canvas, 0, 0), 0x00FF00u);
  EXPECT_EQ(RgbAt(canvas, 5, 5), 0x00FF00u);
}

TEST(CanvasRectangle, RestoreGoesBackToThePreviousPenAndBrush) {
  QImage canvas = WhiteCanvas(8, 8);
  TCanvasDC dc(canvas);
  dc.SelectPen(Rgb(255, 0, 0), 1);
  dc.SelectPen(Rgb(0, 255, 0), 1);
  // Selections nest: this drops green and brings back red, and the next RestorePen drops red and
  // brings back the initial pen.
  dc.RestorePen();
  dc.SelectBrush(Rgb(0, 0, 255));
  dc.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(RgbAt(canvas, 0, 0), 0xFF0000u);
  EXPECT_EQ(RgbAt(canvas, 1, 1), 0x0000FFu);
  dc.RestorePen();
  dc.RestoreBrush();
  dc.RestoreBrush();  // one more than selected: the initial objects stay
  dc.Rectangle(4, 4, 8, 8);
  EXPECT_EQ(RgbAt(canvas, 4, 4), 0x000000u);  // initial pen: black
  EXPECT_EQ(RgbAt(canvas, 5, 5), kWhiteRgb);  // initial brush: white
}

TEST(CanvasPalette, PaletteIndexesDrawTheDefaultPaletteColours) {
  const uint32_t palette[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  QImage canvas = WhiteCanvas(22, 3);
  TCanvasDC dc(canvas);
  // Runs one index past the 20 colours on purpose; the canvas is wide enough for that extra pixel
  // and a margin.
  for (int i = 0; i < 21; ++i) {
    dc.SelectPen(PaletteIndex(i), 1);
    // A rectangle one pixel in size is all outline, so the pen alone decides its colour.
    dc.Rectangle(i, 1, i + 1, 2);
    dc.RestorePen();
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RgbAt(canvas, i, 1), palette[i]) << "index " << i;
  EXPECT_EQ(RgbAt(canvas, 20, 1), 0x000000u) << "an index past the palette is black";
}

// The tint of the actual-scheme window: mask-pen with palette index 9 turns
// white ground into the tint and leaves black ink black.
TEST(CanvasPalette, MaskPenTintsWhiteAndKeepsBlack) {
  QImage canvas = WhiteCanvas(4, 4);
  SetRgb(canvas, 2, 2, 0x000000);
  TCanvasDC dc(canvas);
  dc.SelectPen(PaletteIndex(9), 1);
  dc.SelectBrush(PaletteIndex(9));
  // Mask-pen is a bitwise and: 0xFFFFFF & 0xA6CAF0 gives 0xA6CAF0, and 0x000000 stays 0. Pen and
  // brush share the index, so the edge gets the same tint as the inside.
  dc.SetROP2(R2_MASKPEN);
  dc.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(RgbAt(canvas, 1, 1), 0xA6CAF0u);
  EXPECT_EQ(RgbAt(canvas, 0, 0), 0xA6CAF0u);
  EXPECT_EQ(RgbAt(canvas, 2, 2), 0x000000u);
}

// Counts the pixels darker than middle grey, so the pale fringe of smoothed glyphs is left out.
// bottom() and right() of a QRect are still inside it, hence the <= in the loops.
int DarkPixels(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++count;
  return count;
}

// The smallest rectangle around all dark pixels. Uniting with a null QRect gives the other one, so
// no first-pixel case is needed; an image without ink gives a null result.
QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

TEST(CanvasText, TextIsBlackOnAnOpaqueGroundSoBlanksClearWhatWasThere) {
  QImage canvas(200, 40, QImage::Format_RGB32);
  // Black at the start, because blanks drawn on white would look the same whether or not they
  // paint their ground.
  canvas.fill(Qt::black);
  TCanvasDC dc(canvas);
  dc.TextOut(10, 5, std::string(20, ' '));
  // The area is well inside the run of 20 blanks that starts at (10, 5), so it does not depend on
  // the exact size of the font.
  EXPECT_EQ(DarkPixels(canvas, QRect(12, 8, 20, 5)), 0) << "blanks left the old picture";
  EXPECT_EQ(RgbAt(canvas, 5, 8), 0x000000u) << "blanks spilled left of the point";

  QImage white = WhiteCanvas(200, 40);
  TCanvasDC text(white);
  text.TextOut(10, 5, "Чувствительный элемент");
  QRect ink = InkBounds(white);
  ASSERT_FALSE(ink.isNull());
  EXPECT_GE(ink.left(), 10);
  EXPECT_GE(ink.top(), 5);
}

TEST(CanvasText, FontHeightAndWeightChangeTheGlyphs) {
  auto inkOf = [](const TFontSpec& font) {
    QImage canvas = WhiteCanvas(300, 80);
    TCanvasDC dc(canvas);
    dc.SelectFont(font);
    dc.TextOut(0, 0, "ЖЖЖ");
    return std::pair{InkBounds(canvas), DarkPixels(canvas, canvas.rect())};
  };
  TFontSpec small{"System"};
  small.Height = 12;
  TFontSpec large = small;
  large.Height = 36;
  TFontSpec bold = small;
  bold.Weight = 700;
  // The heights differ by a factor of 3, 36 against 12; asking for more than 2 leaves room for
  // rounding to whole pixels. The widths 15 and 5 below are compared in the same way.
  EXPECT_GT(inkOf(large).first.height(), 2 * inkOf(small).first.height());
  // Weight is judged by the amount of ink, since bold letters need not be taller.
  EXPECT_GT(inkOf(bold).second, inkOf(small).second);
  // A width asks for the average character width, at the same height.
  TFontSpec narrow = small;
  narrow.Width = 5;
  TFontSpec wide = small;
  wide.Width = 15;
  EXPECT_GT(inkOf(wide).first.width(), 2 * inkOf(narrow).first.width());
  EXPECT_NEAR(inkOf(wide).first.height(), inkOf(narrow).first.height(), 2);
}

// Wires of the scheme: box-drawing characters reach the cell edges at the
// same place in every cell, so horizontal and vertical runs join.
TEST(CanvasCells, BoxDrawingWiresJoinAcrossCells) {
  const int cw = 8, ch = 12;
  QImage canvas = WhiteCanvas(5 * cw, 2 * ch);
  TCanvasDC dc(canvas);
  dc.TextOutCells(0, 0, "\xC4\xC4\xC2\xC4\xBF", cw, ch);  // ──┬─┐
  dc.TextOutCells(0, ch, "  \xB3 \xB3", cw, ch);          //   │ │
  const int row = ch / 2;
  // With 8 by 12 cells the wire lies in row 6. It runs through four whole cells and the left half
  // of the corner cell, x 0 to 35.
  for (int x = 0; x < 4 * cw + cw / 2; ++x)
    EXPECT_EQ(RgbAt(canvas, x, row), 0x000000u) << "gap in the wire at x " << x;
  // The stems stand in the middle of cells 2 and 4, at x 20 and 36, and are followed from the wire
  // down through the second row of cells.
  for (int column : {2 * cw + cw / 2, 4 * cw + cw / 2})
    for (int y = row; y < 2 * ch; ++y)
      EXPECT_EQ(RgbAt(canvas, column, y), 0x000000u) << "gap at " << column << "," << y;
  // The corner has no arm to the right, so the last column of its cell, x 39, must stay white.
  EXPECT_EQ(RgbAt(canvas, 4 * cw + cw - 1, row), kWhiteRgb) << "corner ran past its arm";
  EXPECT_EQ(DarkPixels(canvas, QRect(0, ch, 2 * cw, ch)), 0) << "blank cells hold ink";
}

TEST(CanvasCells, ArrowHeadsSitOnTheWireTheyEnd) {
  const int cw = 8, ch = 12;
  QImage canvas = WhiteCanvas(4 * cw, 2 * ch);
  TCanvasDC dc(canvas);
  dc.TextOutCells(0, 0, "\xC4\x10\xB3", cw, ch);  // ─►│
  dc.TextOutCells(0, ch, "\x1A\x1A", cw, ch);     // →→
  for (int x = 0; x < 2 * cw; ++x)                // up to the point, which meets the box edge
    EXPECT_EQ(RgbAt(canvas, x, ch / 2), 0x000000u) << "the head left a gap at x " << x;
  // A bare wire through the cell would be 8 dark pixels; more than that means a head was drawn on
  // it.
  EXPECT_GT(DarkPixels(canvas, QRect(cw, 0, cw, ch)), cw) << "no head drawn";
  // The two top rows stay clear, which tells an arrow head from a filled block.
  EXPECT_EQ(DarkPixels(canvas, QRect(cw, 0, cw, 2)), 0) << "the head fills its cell";
  for (int x = 0; x < 2 * cw; ++x)
    EXPECT_EQ(RgbAt(canvas, x, ch + ch / 2), 0x000000u) << "arrows do not join at x " << x;
}

TEST(CanvasCells, DoubleLinesAndBlocksFillTheirParts) {
  const int cw = 8, ch = 12;
  QImage canvas = WhiteCanvas(4 * cw, ch);
  TCanvasDC dc(canvas);
  dc.TextOutCells(0, 0, "\xCD\xCD\xDB\xDC", cw, ch);  // ══█▄
  for (int x = 0; x < 2 * cw; ++x) {
    // The two lines run in rows 5 and 7 with row 6 white between them, at the same height in both
    // cells so that they join.
    EXPECT_EQ(RgbAt(canvas, x, ch / 2 - 1), 0x000000u) << x;
    EXPECT_EQ(RgbAt(canvas, x, ch / 2 + 1), 0x000000u) << x;
    EXPECT_EQ(RgbAt(canvas, x, ch / 2), kWhiteRgb) << x;
  }
  // The full block darkens all 96 pixels of its cell; the half block darkens the lower 48 and
  // leaves the upper half white.
  EXPECT_EQ(DarkPixels(canvas, QRect(2 * cw, 0, cw, ch)), cw * ch);
  EXPECT_EQ(DarkPixels(canvas, QRect(3 * cw, 0, cw, ch / 2)), 0);
  EXPECT_EQ(DarkPixels(canvas, QRect(3 * cw, ch / 2, cw, ch / 2)), cw * ch / 2);
}

TEST(CanvasCells, LettersStayInsideTheirCellsAndBlanksClear) {
  const int cw = 8, ch = 12;
  QImage canvas(6 * cw, ch, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  TCanvasDC dc(canvas);
  // "K1 фвх" in code page 866: K, 1, blank, ф, в, х.
  dc.TextOutCells(0, 0, "K1 \xE4\xA2\xE5", cw, ch);
  EXPECT_EQ(DarkPixels(canvas, QRect(2 * cw, 0, cw, ch)), 0) << "the blank cell kept ink";
  // Cell 2 is left out because it is the blank checked above.
  for (int cell : {0, 1, 3, 4, 5}) {
    int ink = DarkPixels(canvas, QRect(cell * cw, 0, cw, ch));
    EXPECT_GT(ink, 0) << "cell " << cell << " is empty";
    // The canvas began black, so a cell whose ground was not painted would be almost all dark. A
    // letter on a cleared cell stays under half of it, 48 pixels.
    EXPECT_LT(ink, cw * ch / 2) << "cell " << cell << " is not cleared";
  }
  QImage narrow = WhiteCanvas(3 * cw, ch);
  TCanvasDC cells(narrow);
  // A wide letter in the middle of three cells, so that ink running over on either side lands in a
  // cell that is checked.
  cells.TextOutCells(cw, 0, "W", cw, ch);
  EXPECT_EQ(DarkPixels(narrow, QRect(0, 0, cw, ch)), 0) << "glyph left its cell";
  EXPECT_EQ(DarkPixels(narrow, QRect(2 * cw, 0, cw, ch)), 0) << "glyph left its cell";
}

}  // namespace
}  // namespace platform
