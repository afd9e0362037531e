/*
 * Carries out the calls of a pixel-based drawing context on a Painter, so that the same picture
 * code can draw into a figure. Selected fonts, pens and brushes are kept on stacks: selecting
 * pushes, restoring pops, and the top one is in force. Drawing also widens the recorded right and
 * bottom reach of the picture. Text in cells is drawn partly as glyphs and partly as lines and
 * filled shapes, so that neighbouring cells join without gaps.
 */
#include "engine/lab_report/vector_dc.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/box_drawing.h"
#include "platform/code_page.h"

namespace engine {

namespace {

constexpr uint32_t kBlack = 0x000000;
// The desktop's sans-serif font as the screen's canvas takes it for a size
// of 0: 9 points at 96 dots an inch.
constexpr double kSystemFontPixels = 12;
constexpr double kLine = 1;  // a wire, in the picture's pixels

// Up to three bytes, which covers code points to U+FFFF and so all of code page 866. U+2588
// becomes e2 96 88.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
  return out;
}

}  // namespace

VectorDC::VectorDC(Painter& painter) : p_(painter) {}

void VectorDC::SelectFont(const platform::TFontSpec& font) { fonts_.push_back(font); }
void VectorDC::RestoreFont() {
  if (!fonts_.empty()) fonts_.pop_back();
}
// A width of 0 or less is taken as 1, so a selected pen always leaves a line.
void VectorDC::SelectPen(platform::TColor color, int width) {
  pens_.emplace_back(color, std::max(1, width));
}
void VectorDC::RestorePen() {
  if (!pens_.empty()) pens_.pop_back();
}
void VectorDC::SelectBrush(platform::TColor color) { brushes_.push_back(color); }
void VectorDC::RestoreBrush() {
  if (!brushes_.empty()) brushes_.pop_back();
}

// Returns the mode in force before the call even when the new one is out of range and ignored, so
// a caller can always hand the result back to restore it.
int VectorDC::SetROP2(int mode) {
  const int previous = rop_;
  if (mode >= platform::R2_BLACK && mode <= platform::R2_WHITE) rop_ = mode;
  return previous;
}

void VectorDC::Reach(double x, double y) {
  right_ = std::max(right_, x);
  bottom_ = std::max(bottom_, y);
}

void VectorDC::Rectangle(int left, int top, int right, int bottom) {
  // Only plain copying is drawn; under another mode the rectangle neither paints nor widens the
  // reach.
  if (rop_ != platform::R2_COPYPEN) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  // With nothing selected the pen is black and one pixel wide and the brush white. The fill comes
  // before the outline, which it would otherwise partly cover.
  const auto [pen, width] =
      pens_.empty() ? std::pair<platform::TColor, int>{platform::Rgb(0, 0, 0), 1} : pens_.back();
  const platform::TColor brush = brushes_.empty() ? platform::Rgb(255, 255, 255) : brushes_.back();
  p_.FillRect(left, top, right, bottom, platform::ResolveColor(brush));
  p_.StrokeRect(left, top, right, bottom, width, platform::ResolveColor(pen));
  Reach(right, bottom);
}

PaintFont VectorDC::Font() const {
  const platform::TFontSpec selected =
      fonts_.empty() ? platform::TFontSpec{"System"} : fonts_.back();
  PaintFont font;
  // The sign of the height is dropped, so −16 and 16 both give a size of 16.
  font.Size = selected.Height != 0 ? std::abs(selected.Height) : kSystemFontPixels;
  font.Bold = selected.Weight >= 600;
  return font;
}

void VectorDC::TextOut(int x, int y, std::string_view utf8) {
  if (utf8.empty()) return;
  const PaintFont font = Font();
  const std::string text(utf8);
  const double ascent = p_.Ascent(font);
  // The caller's y is the top of the text while the painter takes the baseline, hence the ascent.
  p_.Text(x, y + ascent, text, font, kBlack);
  Reach(x + p_.TextWidth(text, font), y + p_.LineHeight(font));
}

int VectorDC::TextWidth(std::string_view utf8) {
  // Rounds up, so the text fits the width reported: 40.2 gives 41, while 40 stays 40. An excess
  // below a thousandth is ignored.
  return static_cast<int>(p_.TextWidth(std::string(utf8), Font()) + 0.999);
}

void VectorDC::TextOutCells(int x, int y, std::string_view cp866, int cellWidth, int cellHeight) {
  if (cellWidth <= 0 || cellHeight <= 0) return;
  const double w = cellWidth, h = cellHeight;
  // The letters as tall as the cell lets them be, centred in it.
  PaintFont mono;
  mono.Mono = true;
  mono.Size = h;
  // Measured at size h and scaled in proportion. In a cell of 8 by 16, a line height of 20 allows
  // 12.8 and a "W" 9.6 wide allows 13.3, so 12.8 is taken.
  const double fit = std::min(h / p_.LineHeight(mono) * h, w / p_.TextWidth("W", mono) * h);
  mono.Size = std::max(1.0, fit);
  const double ascent = p_.Ascent(mono), descent = p_.Descent(mono);
  for (size_t i = 0; i < cp866.size(); ++i) {
    // One byte is one cell in this code page, so the byte's index is its column.
    const double x0 = x + static_cast<double>(i) * w, y0 = y;
    const char32_t c = platform::Cp866ToUnicode(static_cast<unsigned char>(cp866[i]));
    // A blank keeps its column but draws nothing and does not widen the reach.
    if (c == U' ') continue;
    Reach(x0 + w, y0 + h);
    const double cx = x0 + w / 2, cy = y0 + h / 2;
    if (const platform::BoxArms* arms = platform::FindBoxArms(c)) {
      // Each arm from the cell's centre (and half a line past it, so that
      // the arms close a corner) to its edge; a double arm is two lines a
      // line either side of that.
      auto arm = [&](unsigned char kind, double dx, double dy) {
        if (kind == 0) return;
        const double sx = cx - dx * kLine / 2, sy = cy - dy * kLine / 2;
        const double ex = cx + dx * w / 2, ey = cy + dy * h / 2;
        const double offsets[2] = {-kLine, kLine};
        for (int k = 0; k < (kind == 2 ? 2 : 1); ++k) {
          const double d = kind == 2 ? offsets[k] : 0;
          // The offset is applied across the arm's direction: a horizontal arm is shifted up and
          // down, a vertical one left and right.
          p_.Polyline({{sx - dy * d, sy + dx * d}, {ex - dy * d, ey + dx * d}}, kLine, kBlack);
        }
      };
      arm(arms->Left, -1, 0);
      arm(arms->Right, 1, 0);
      arm(arms->Up, 0, -1);
      arm(arms->Down, 0, 1);
      continue;
    }
    // A case that draws its own shape continues with the next cell; the rest break out to the
    // font's glyph below.
    switch (c) {
      case U'█':
        p_.FillRect(x0, y0, x0 + w, y0 + h, kBlack);
        continue;
      case U'▀':
        p_.FillRect(x0, y0, x0 + w, y0 + h / 2, kBlack);
        continue;
      case U'▄':
        p_.FillRect(x0, y0 + h / 2, x0 + w, y0 + h, kBlack);
        continue;
      case U'▌':
        p_.FillRect(x0, y0, x0 + w / 2, y0 + h, kBlack);
        continue;
      case U'▐':
        p_.FillRect(x0 + w / 2, y0, x0 + w, y0 + h, kBlack);
        continue;
      case U'↑':
      case U'↓': {
        // A shaft from edge to edge with its head, on the wire's line.
        const double tip = c == U'↓' ? y0 + h : y0, back = c == U'↓' ? -1 : 1;
        p_.Polyline({{cx, y0}, {cx, y0 + h}}, kLine, kBlack);
        p_.FillPolygon(
            {{cx, tip}, {cx - w / 3, tip + back * h / 3}, {cx + w / 3, tip + back * h / 3}},
            kBlack);
        continue;
      }
      case U'►':
      case U'◄': {
        // The tip touches the cell's edge, and back points from it into the cell: for ► the base
        // lies one cell width to the left.
        const double tip = c == U'►' ? x0 + w : x0, back = c == U'►' ? -1 : 1;
        p_.FillPolygon({{tip, cy}, {tip + back * w, cy - h / 3}, {tip + back * w, cy + h / 3}},
                       kBlack);
        continue;
      }
      case U'▲':
      case U'▼': {
        const double tip = c == U'▼' ? y0 + h : y0, back = c == U'▼' ? -1 : 1;
        p_.FillPolygon({{cx, tip}, {cx - w / 2, tip + back * h}, {cx + w / 2, tip + back * h}},
                       kBlack);
        continue;
      }
      default:
        break;
    }
    const std::string glyph = Utf8(c);
    const double advance = p_.TextWidth(glyph, mono);
    // Centres the glyph by its own advance across and by ascent plus descent down, then moves from
    // the top of the letters to the baseline.
    p_.Text(x0 + (w - advance) / 2, y0 + (h - ascent - descent) / 2 + ascent, glyph, mono, kBlack);
  }
}

}  // namespace engine
