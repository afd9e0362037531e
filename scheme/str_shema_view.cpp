// Drawing the picture and the parameter list, the highlight of the selected
// element, and picking by mouse and keys.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/element_names.h"
#include "data/transfer_kt.h"
#include "scheme/scheme_picture.h"
#include "scheme/scheme_texts.h"
#include "scheme/str_shema_form.h"

using namespace scheme_picture;

namespace {

// A code that is neither SIG_NONE nor 1 to 5 yields the bare label, so the name table is never
// indexed out of that range.
std::string SignalLine(int type, const std::string& typed, const std::string& absent) {
  if (type == SIG_NONE) return absent;
  if (type >= 1 && type <= 5) return typed + kSignalTypeNames[type - 1];
  return typed;
}

// The parameter list's columns: their least width, and the room after the
// longest entry of a wider one.
constexpr int kColumnWidth = 128;
constexpr int kColumnGap = 16;

// Fifteen significant digits hide binary rounding: 0.1 prints as "0.1". The longest result, with
// sign and exponent, fits well within the buffer.
std::string ValueText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

void StrShemaForm::DrawPicture(platform::TDC& dc, Which which) {
  if (settings_ == nullptr) return;  // nothing loaded yet
  const DATA_FILE& s = *settings_;
  platform::TFontSpec font;
  font.Face = "Terminal";
  font.Height = s.height;
  font.Width = s.width;
  font.Escapement = s.escapement;
  font.Orientation = s.orientation;
  font.Weight = s.weight;
  font.CharSet = 1;
  dc.SelectFont(font);
  const std::vector<std::string>& lines = which == STORED ? Lines : DisplayLines;
  // The second bound covers a DisplayLines with fewer rows than LineCount.
  for (int i = 0; i < LineCount && i < static_cast<int>(lines.size()); ++i) {
    dc.TextOutCells(s.dxputss, i * s.istring, lines[static_cast<size_t>(i)], s.mxrectangless,
                    s.istring);
  }
  // The fresh picture has painted over the old highlight, so the next Highlight must draw the
  // selected element without undoing a previous one.
  Highlighted = -1;
  dc.RestoreFont();
}

void StrShemaForm::DrawValues(platform::TDC& dc, SS_DATA_DISK& store, int bottom, int right,
                              int lowest) {
  if (settings_ == nullptr) return;
  const DATA_FILE& s = *settings_;
  const int top = LineCount * s.istring + 20;
  const TransferKT& v = store.Image;
  // The entries the compiled picture shows, in name order.
  std::vector<std::string> entries;
  // The index i serves both the name and its value, so kNames and the store's image must keep the
  // same order.
  for (int i = 0; i < NameCount && i < kNameCount; ++i) {
    const std::string name = kNames[i];
    bool shown = false;
    for (const std::string& line : DisplayLines) {
      if (line.find(name) != std::string::npos) {
        shown = true;
        break;
      }
    }
    if (shown) {
      // The name is cut at its first 'p', so "k1p" would be listed as "k1"; a name without one is
      // kept whole.
      entries.push_back(name.substr(0, name.find('p')) + " = " +
                        ValueText(v[static_cast<size_t>(i)]));
    }
  }
  const std::string control =
      SignalLine(TruncateCode(v[kt::SIGNAL_TYPE]), kControlType, kNoControl);
  // The disturbance's type lies DISTURBANCE_BASE places after the control's.
  const std::string disturbance = SignalLine(
      TruncateCode(v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE]), kDisturbanceType, kNoDisturbance);
  platform::TFontSpec system;
  system.Face = "system";
  system.Weight = 400;
  system.CharSet = 1;

  // Columns run down to `columnBottom`; each is at least 128 pixels wide and
  // as wide as its longest entry needs, so that no value is drawn over. The
  // places of the entries, and of the signal lines after them.
  struct Layout {
    std::vector<std::pair<int, int>> At;
    int X = 0, Y = 0, Right = 0;
  };
  // Only measures and places, drawing nothing, so it can be run again with another bottom before
  // any text appears.
  auto layOut = [&](int columnBottom) {
    Layout layout;
    int x = s.dxputss, y = top, columnWidth = kColumnWidth;
    for (const std::string& entry : entries) {
      layout.At.emplace_back(x, y);
      const int width = dc.TextWidth(entry);
      layout.Right = std::max(layout.Right, x + width);
      // An entry 140 pixels wide moves the next column 156 to the right; narrow entries leave it
      // at 128.
      columnWidth = std::max(columnWidth, width + kColumnGap);
      y += s.istring;
      // Tested after placing, so a column holds at least one entry. With rows of 16, top 340 and
      // bottom 400, entries go to 340, 356 and 372; the next y, 388, is past 384 and starts a new
      // column.
      if (y >= columnBottom - s.istring) {
        y = top;
        x += columnWidth;
        columnWidth = kColumnWidth;
      }
    }
    layout.X = x;
    layout.Y = y;
    // The signal lines are measured in the font they are drawn in; the entries use the font the
    // caller had selected, both here and when drawn.
    dc.SelectFont(system);
    layout.Right =
        std::max(layout.Right, x + std::max(dc.TextWidth(control), dc.TextWidth(disturbance)));
    dc.RestoreFont();
    return layout;
  };
  Layout layout = layOut(bottom);
  // Where the columns would run past the right edge, they run lower down.
  if (right > 0 && layout.Right > right && lowest > bottom) layout = layOut(lowest);

  for (size_t k = 0; k < entries.size(); ++k)
    dc.TextOut(layout.At[k].first, layout.At[k].second, entries[k]);
  dc.SelectFont(system);
  dc.TextOut(layout.X, layout.Y, control);
  dc.TextOut(layout.X, layout.Y + 15, disturbance);
  dc.RestoreFont();
}

// Checks neither settings_ nor the index, so callers must. With cells 8 wide and an offset of 4,
// columns 5 to 12 become 5*8+4 = 44 to 12*8+4+4 = 104. Rows are scaled by myrectangless, not by
// the text step istring.
ElementRect StrShemaForm::PixelRect(int element) const {
  const DATA_FILE& s = *settings_;
  const ElementRect& r = Elements[static_cast<size_t>(element)];
  ElementRect px;
  px.Left = static_cast<int16_t>(r.Left * s.mxrectangless + s.dxrectangless);
  px.Top = static_cast<int16_t>(r.Top * s.myrectangless + s.dyrectangless);
  px.Right = static_cast<int16_t>(r.Right * s.mxrectangless + s.dxrectangless + 4);
  px.Bottom = static_cast<int16_t>(r.Bottom * s.myrectangless + s.dyrectangless + 3);
  return px;
}

void StrShemaForm::DrawElementRect(platform::TDC& dc, int element) const {
  if (element < 0 || element >= ElementCount) return;
  const ElementRect px = PixelRect(element);
  dc.Rectangle(px.Left, px.Top, px.Right, px.Bottom);
}

// Returns early when the selection is already highlighted, because drawing it again would erase
// it.
void StrShemaForm::Highlight(platform::TDC& dc) {
  if (Highlighted == Selected || settings_ == nullptr) return;
  const DATA_FILE& s = *settings_;
  const platform::TColor color = platform::PaletteIndex(static_cast<unsigned>(s.roppenbrush));
  dc.SelectPen(color, 1);
  dc.SelectBrush(color);
  const int previousMode = dc.SetROP2(s.setrop2);
  DrawElementRect(dc, Selected);
  // Drawn a second time, the old highlight is undone by the inverting mode.
  if (Highlighted != -1) DrawElementRect(dc, Highlighted);
  dc.SetROP2(previousMode);
  // Blanks first, so that a longer previous name leaves no tail behind a shorter one.
  dc.TextOut(20, 300, std::string(149, ' '));
  // The element count comes from the picture and may exceed the name table; such an element gets
  // no name.
  if (Selected >= 0 && Selected < kElementCount) dc.TextOut(20, 300, kElementNames[Selected]);
  Highlighted = Selected;
  dc.RestoreBrush();
  dc.RestorePen();
}

// The edges themselves do not count: for a rectangle from 44 to 104, x = 45 and 103 hit while 44
// and 104 miss. Where rectangles overlap, the lowest index wins.
int StrShemaForm::ElementAt(SchemePoint point) const {
  if (settings_ == nullptr) return -1;
  for (int e = 0; e < ElementCount; ++e) {
    const ElementRect px = PixelRect(e);
    if (px.Left < point.x && point.x < px.Right && px.Top < point.y && point.y < px.Bottom)
      return e;
  }
  return -1;
}

// A miss keeps the old selection. Nothing is drawn here; the change shows at the next Highlight.
bool StrShemaForm::HitTest(SchemePoint point) {
  const int e = ElementAt(point);
  if (e < 0) return false;
  Selected = static_cast<int16_t>(e);
  return true;
}

// Wraps at both ends: with 8 elements, '+' goes from 7 to 0 and '-' from 0 to 7. Other characters
// change nothing, and the empty case must return first, or Selected would become -1 on '-'.
void StrShemaForm::Step(char direction) {
  if (ElementCount == 0) return;
  if (direction == '+') {
    if (++Selected >= ElementCount) Selected = 0;
  } else if (direction == '-') {
    if (--Selected < 0) Selected = static_cast<int16_t>(ElementCount - 1);
  }
}
