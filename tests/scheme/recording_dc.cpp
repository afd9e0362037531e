/*
 * Draws rectangles and text pixel by pixel through Plot, which clips to the buffer and combines
 * each colour with the pixel already there. Rectangle uses the pen, brush and raster operation in
 * force, while both text methods record their text and then paint opaque cells, whatever the
 * operation set.
 */
#include "tests/scheme/recording_dc.h"

#include "platform/code_page.h"

namespace scheme_test {

void RecordingDC::Plot(int x, int y, uint32_t rgb, int rop) {
  // Without the check on x, a point just past the right edge would land on the first pixel of the
  // next row.
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  uint32_t& p = Pixels[static_cast<size_t>(y * Width + x)];
  p = platform::ApplyRop2(rop, p, rgb);
}

// Right and bottom are exclusive, and the outermost pixels take the pen. The pen and brush stacks
// start with one entry, so back() is valid as long as restores do not outnumber selects.
void RecordingDC::Rectangle(int left, int top, int right, int bottom) {
  const uint32_t pen = platform::ResolveColor(pens_.back());
  const uint32_t brush = platform::ResolveColor(brushes_.back());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
      Plot(x, y, edge ? pen : brush, rop_);
    }
  }
}

void RecordingDC::TextOut(int x, int y, std::string_view utf8) {
  FontsSelected.push_back(fonts_.empty() ? platform::TFontSpec{"System"} : fonts_.back());
  Texts.push_back({x, y, std::string(utf8), Face()});
  // Cells are counted in characters: a Cyrillic letter is two bytes in UTF-8 and would otherwise
  // fill two cells.
  const std::u32string text = platform::Utf8ToUtf32(utf8);
  for (size_t i = 0; i < text.size(); ++i) {
    for (int dy = 0; dy < 12; ++dy) {
      for (int dx = 0; dx < 8; ++dx) {
        Plot(x + static_cast<int>(i) * 8 + dx, y + dy, text[i] == U' ' ? kWhite : 0,
             platform::R2_COPYPEN);
      }
    }
  }
}

void RecordingDC::TextOutCells(int x, int y, std::string_view cp866, int cellWidth,
                               int cellHeight) {
  Texts.push_back({x, y, platform::Cp866ToUtf8(cp866), Face()});
  for (size_t i = 0; i < cp866.size(); ++i) {
    for (int dy = 0; dy < cellHeight; ++dy) {
      for (int dx = 0; dx < cellWidth; ++dx) {
        // A one-pixel cross through the cell of any character but a blank.
        bool ink = cp866[i] != ' ' && (dx == cellWidth / 2 || dy == cellHeight / 2);
        Plot(x + static_cast<int>(i) * cellWidth + dx, y + dy, ink ? 0 : kWhite,
             platform::R2_COPYPEN);
      }
    }
  }
}

}  // namespace scheme_test
