/*
 * Checks the bit arithmetic that combines a pen colour with a destination colour, and the
 * conversion of colour references and palette indexes to 0xRRGGBB values. The operations are
 * tested through one pair of bit patterns that covers every pen and destination combination, then
 * through identities that must restore the starting colour.
 */
#include "platform/device_context.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Pen 1010 and destination 1100 in every nibble: each nibble of the result is
// the operation's truth table over the four pen/destination combinations.
constexpr uint32_t kPen = 0xAAAAAA;
// Read a nibble from its high bit: the pairs are pen 1 dst 1, pen 0 dst 1, pen 1 dst 0, pen 0 dst
// 0. R2_MASKPENNOT is pen AND NOT dst, so 1010 & 0011 = 0010, the digit 2 in its expected value.
constexpr uint32_t kDst = 0xCCCCCC;

TEST(ApplyRop2, TruthTableOfEveryOperation) {
  struct Case {
    int rop;
    uint32_t expected;
  };
  const Case cases[] = {
      {R2_BLACK, 0x000000},      {R2_NOTMERGEPEN, 0x111111}, {R2_MASKNOTPEN, 0x444444},
      {R2_NOTCOPYPEN, 0x555555}, {R2_MASKPENNOT, 0x222222},  {R2_NOT, 0x333333},
      {R2_XORPEN, 0x666666},     {R2_NOTMASKPEN, 0x777777},  {R2_MASKPEN, 0x888888},
      {R2_NOTXORPEN, 0x999999},  {R2_NOP, 0xCCCCCC},         {R2_MERGENOTPEN, 0xDDDDDD},
      {R2_COPYPEN, 0xAAAAAA},    {R2_MERGEPENNOT, 0xBBBBBB}, {R2_MERGEPEN, 0xEEEEEE},
      {R2_WHITE, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    EXPECT_EQ(ApplyRop2(c.rop, kDst, kPen), c.expected);
    // The byte above the colour never leaks into the result.
    EXPECT_EQ(ApplyRop2(c.rop, kDst | 0xFF000000u, kPen | 0x7F000000u), c.expected);
  }
}

TEST(ApplyRop2, UnknownOperationLeavesTheDestination) {
  // The sixteen operations are numbered 1 to 16, so 0 and 17 test both edges of the range.
  for (int rop : {0, 17, -1, 100}) EXPECT_EQ(ApplyRop2(rop, 0x123456, kPen), 0x123456u) << rop;
}

TEST(ApplyRop2, InvertingTwiceRestores) {
  for (uint32_t dst : {0x000000u, 0xFFFFFFu, 0xC0DCC0u, 0x123456u}) {
    EXPECT_EQ(ApplyRop2(R2_NOT, ApplyRop2(R2_NOT, dst, 0), 0), dst);
    EXPECT_EQ(ApplyRop2(R2_XORPEN, ApplyRop2(R2_XORPEN, dst, 0xFFFFFF), 0xFFFFFF), dst);
    // With a zero pen NOT XOR is a plain complement, so two passes cancel.
    EXPECT_EQ(ApplyRop2(R2_NOTXORPEN, ApplyRop2(R2_NOTXORPEN, dst, 0), 0), dst);
  }
}

TEST(Palette, DefaultColoursByIndex) {
  const uint32_t expected[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (unsigned i = 0; i < 20; ++i) EXPECT_EQ(ResolveColor(PaletteIndex(i)), expected[i]) << i;
  // The table ends at index 19; an index past it gives black.
  EXPECT_EQ(ResolveColor(PaletteIndex(20)), 0x000000u);
  EXPECT_EQ(ResolveColor(PaletteIndex(0xFFFF)), 0x000000u);
}

TEST(Palette, ColourReferencesAreBlueGreenRed) {
  // Rgb puts red in the low byte, so this reference is 0x563412 and ResolveColor swaps its outer
  // bytes.
  EXPECT_EQ(ResolveColor(Rgb(0x12, 0x34, 0x56)), 0x123456u);
  EXPECT_EQ(Rgb(0xFF, 0, 0), 0x0000FFu);
  EXPECT_EQ(ResolveColor(Rgb(0, 0, 0xFF)), 0x0000FFu);
}

}  // namespace
}  // namespace platform
