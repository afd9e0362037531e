// The device context the core draws through: fonts, pens, brushes, raster
// operations, rectangles and text, with the semantics of the window system's
// graphics device interface. The window layer implements it on a canvas image
// (canvas_dc.h); tests may record the calls instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A colour reference: 0x00BBGGRR, or a palette index (top byte 1, the index in
// the low 16 bits) into the default 20-colour palette.
using TColor = uint32_t;
constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr TColor PaletteIndex(unsigned index) { return 0x01000000u | (index & 0xFFFFu); }

// The 20 colours of the default palette, as 0x00RRGGBB (see palette.h for the
// conversion of any TColor).
inline constexpr uint32_t kDefaultPaletteRgb[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// 0x00RRGGBB of a colour reference; a palette index outside 0..19 gives black.
uint32_t ResolveColor(TColor color);

// Binary raster operations (drawing modes) 1..16.
enum : int {
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};

// The result of raster operation `rop` for one pixel: destination `dst` and
// pen `pen`, both 0x00RRGGBB, combined bit by bit. An unknown rop leaves dst.
uint32_t ApplyRop2(int rop, uint32_t dst, uint32_t pen);

// A logical font. Face "Terminal" stands for the scheme's cell grid (see
// TextOutCells); "System" and "MS Sans Serif" for the desktop's sans-serif
// font. Sizes of 0 let the system choose; a width is the average character
// width the font is stretched to.
struct TFontSpec {
  std::string Face;
  int Height = 0;
  int Width = 0;
  int Escapement = 0;
  int Orientation = 0;
  int Weight = 0;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int CharSet = 1;
};

class TDC {
 public:
  virtual ~TDC() = default;

  // Select* replace the current object until the matching Restore*. The
  // initial font is the system font, the pen black, the brush white, the
  // drawing mode R2_COPYPEN.
  virtual void SelectFont(const TFontSpec& font) = 0;
  virtual void RestoreFont() = 0;
  virtual void SelectPen(TColor color, int width) = 0;  // a solid pen
  virtual void RestorePen() = 0;
  virtual void SelectBrush(TColor color) = 0;  // a solid brush
  virtual void RestoreBrush() = 0;
  // Sets the drawing mode for pens and brushes; answers the previous one.
  virtual int SetROP2(int mode) = 0;

  // Outlines with the pen and fills with the brush, both in the drawing mode;
  // the right and bottom edges are excluded.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;

  // Draws UTF-8 text in the current font with its top-left at (x, y), black on
  // an opaque white background (so a run of blanks clears what lay there).
  virtual void TextOut(int x, int y, std::string_view utf8) = 0;
  // The width in pixels that TextOut gives the text in the current font. A
  // context that cannot measure counts 8 pixels a character.
  virtual int TextWidth(std::string_view utf8);

  // Draws a line of code page 866 bytes in a grid of cells cellWidth x
  // cellHeight from (x, y): box-drawing characters as lines and filled cells
  // meeting the cell edges, so wires join; every other character in a
  // monospaced font with Cyrillic, black on white.
  virtual void TextOutCells(int x, int y, std::string_view cp866, int cellWidth,
                            int cellHeight) = 0;
};

// A line of one-pixel rectangles from (x0, y0) to (x1, y1), both ends
// included, in the pen's colour and the drawing mode (Bresenham's walk: every
// pixel the line passes once, so an inverting mode draws it without gaps).
void DrawLine(TDC& dc, int x0, int y0, int x1, int y1);

}  // namespace platform
