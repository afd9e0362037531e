/*
 * Supplies the parts of drawing that need no particular canvas: colour references resolved to RGB,
 * raster operations on single pixel values, an estimated text width and a line walk. DrawLine
 * paints only through the context's virtual Rectangle, so pen and drawing mode apply as that
 * context implements them.
 */
#include "platform/device_context.h"

namespace platform {

uint32_t ResolveColor(TColor color) {
  if ((color >> 24) == 0x01) {
    unsigned index = color & 0xFFFFu;
    return index < 20 ? kDefaultPaletteRgb[index] : 0x000000u;
  }
  // Red sits in the low byte of a reference but in the high one of the result: 0x000000FF becomes
  // 0xFF0000.
  unsigned r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

uint32_t ApplyRop2(int rop, uint32_t dst, uint32_t pen) {
  constexpr uint32_t kMask = 0x00FFFFFFu;
  uint32_t d = dst & kMask, p = pen & kMask, result = d;
  switch (rop) {
    case R2_BLACK:
      result = 0;
      break;
    case R2_NOTMERGEPEN:
      result = ~(d | p);
      break;
    case R2_MASKNOTPEN:
      result = d & ~p;
      break;
    case R2_NOTCOPYPEN:
      result = ~p;
      break;
    case R2_MASKPENNOT:
      result = p & ~d;
      break;
    case R2_NOT:
      result = ~d;
      break;
    case R2_XORPEN:
      result = d ^ p;
      break;
    case R2_NOTMASKPEN:
      result = ~(d & p);
      break;
    case R2_MASKPEN:
      result = d & p;
      break;
    case R2_NOTXORPEN:
      result = ~(d ^ p);
      break;
    case R2_NOP:
      result = d;
      break;
    case R2_MERGENOTPEN:
      result = d | ~p;
      break;
    case R2_COPYPEN:
      result = p;
      break;
    case R2_MERGEPENNOT:
      result = p | ~d;
      break;
    case R2_MERGEPEN:
      result = d | p;
      break;
    case R2_WHITE:
      result = kMask;
      break;
    default:
      break;
  }
  // The complementing operations set the top byte as well; this clears it again.
  return result & kMask;
}

int TDC::TextWidth(std::string_view utf8) {
  int characters = 0;
  for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
  return 8 * characters;
}

void DrawLine(TDC& dc, int x0, int y0, int x1, int y1) {
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
  const int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;  // dy ≤ 0
  for (;;) {
    dc.Rectangle(x0, y0, x0 + 1, y0 + 1);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    // Both steps test the same `twice`, so one pass can move diagonally. From (0, 0) to (2, 1) the
    // error starts at 1 and the pixels are (0, 0), (1, 1), (2, 1).
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace platform
