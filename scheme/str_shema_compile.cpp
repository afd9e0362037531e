// The compilation of the picture for the current parameter values: hidden
// names, elements taken away with their wires, labels closed up and centred.
#include <array>
#include <string>

#include "data/transfer_kt.h"
#include "scheme/scheme_picture.h"
#include "scheme/scheme_texts.h"
#include "scheme/str_shema_form.h"

using namespace scheme_picture;

namespace {

enum class Heading { Left, Right, Up, Down };

bool IsSign(char c) { return c == kPlus || c == kMinus; }
bool IsTee(char c) { return c == kTeeLeft || c == kTeeUp || c == kTeeDown || c == kTeeRight; }

// The display lines with the cells past a line's end reading as blanks.
class Grid {
 public:
  explicit Grid(std::vector<std::string>& lines) : lines_(lines) {}
  char At(int x, int y) const {
    if (y < 0 || y >= static_cast<int>(lines_.size())) return ' ';
    const std::string& line = lines_[static_cast<size_t>(y)];
    if (x < 0 || x >= static_cast<int>(line.size())) return ' ';
    return line[static_cast<size_t>(x)];
  }
  void Put(int x, int y, char c) {
    if (y < 0 || y >= static_cast<int>(lines_.size())) return;
    std::string& line = lines_[static_cast<size_t>(y)];
    if (x < 0 || x >= static_cast<int>(line.size())) return;
    line[static_cast<size_t>(x)] = c;
  }
  void Blank(int x, int y) { Put(x, y, ' '); }
  void BlankRect(const ElementRect& r) {
    for (int y = r.Top; y <= r.Bottom; ++y) {
      for (int x = r.Left; x <= r.Right; ++x) Blank(x, y);
    }
  }
  std::string& Line(int y) { return lines_[static_cast<size_t>(y)]; }

 private:
  std::vector<std::string>& lines_;
};

int Mid(const ElementRect& r) { return (r.Top + r.Bottom) / 2; }

}  // namespace

void StrShemaForm::Compile(SS_DATA_DISK& store) {
  uint8_t form = 0;
  store.FormSlot(XFER_LOAD, form, 0);
  const TransferKT& v = store.Image;

  DisplayLines = Lines;
  Grid grid(DisplayLines);
  NameCount = kNameCount;
  std::vector<bool> removed(static_cast<size_t>(ElementCount), false);

  // Name pass: each name belongs to the first element, in number order, that
  // shows it inside its box.
  for (int i = 0; i < kNameCount; ++i) {
    const std::string name = kNames[i];
    const double value = v[static_cast<size_t>(i)];
    bool handled = false;
    for (int e = 0; e < ElementCount && !handled; ++e) {
      const ElementRect& r = Elements[static_cast<size_t>(e)];
      const int mid = Mid(r);
      if (grid.At(r.Left, mid) != kTeeLeft) {
        FailWithNumber(kNotCentred, static_cast<int16_t>(e + 1), static_cast<uint16_t>(mid + 1));
      }
      for (int y = r.Top + 1; y <= r.Bottom - 1; ++y) {
        const size_t found = grid.Line(y).find(name);
        if (found == std::string::npos) continue;
        const int c = static_cast<int>(found);
        if (c < r.Left || c > r.Right) break;
        int start = c;
        int length = static_cast<int>(name.size());
        if (name[0] == 'T') {
          if (grid.At(c - 1, y) == '(') {
            start = c - 1;
            length += 4;
          } else {
            length += 2;
          }
        }
        bool hide = false;
        if (value == 0.0 && (i == kt::K7 || i >= kt::K9)) {
          hide = true;
          if (name[0] == 'k' || name[0] == 'f') removed[static_cast<size_t>(e)] = true;
        }
        if (value == 1.0 && (i <= kt::K11 || i == kt::F6)) hide = true;
        if (hide) {
          for (int x = start; x < start + length; ++x) grid.Blank(x, y);
        }
        handled = true;
        break;
      }
    }
  }

  // Label pass: labels collected, closed up and centred; an element with
  // nothing left to show becomes a plain wire along its middle row.
  for (int e = 0; e < ElementCount; ++e) {
    const ElementRect& r = Elements[static_cast<size_t>(e)];
    std::array<std::string, 3> labels;
    bool content = false;
    if (!removed[static_cast<size_t>(e)]) {
      int j = 0;
      for (int y = r.Top + 1; y <= r.Bottom - 1; ++y, ++j) {
        if (j == 3) {
          FailWithNumber(kTooHigh, static_cast<int16_t>(e + 1), static_cast<uint16_t>(y));
        }
        for (int x = r.Left + 1; x <= r.Right - 1; ++x) {
          const char c = grid.At(x, y);
          if (c == ' ') continue;
          labels[static_cast<size_t>(j)] += c;
          grid.Blank(x, y);
          if (c != kHorizontal) content = true;
        }
      }
    }
    if (removed[static_cast<size_t>(e)] || !content) {
      grid.BlankRect(r);
      for (int x = r.Left; x <= r.Right; ++x) grid.Put(x, Mid(r), kHorizontal);
      continue;
    }
    std::array<int, 3> order = {0, 1, 2};
    if (r.Bottom - r.Top > 2) {
      if (labels[0].empty()) {
        labels[0] = "1";
      } else if (labels[2].empty()) {
        labels[1].clear();
        labels[2].clear();
        order = {2, 0, 2};
      }
    }
    int j = 0;
    for (int y = r.Top + 1; y <= r.Bottom - 1 && j < 3; ++y, ++j) {
      const std::string& label = labels[static_cast<size_t>(order[static_cast<size_t>(j)])];
      const int length = static_cast<int>(label.size());
      const int at = (r.Left + r.Right + 1 - length) / 2;
      for (int k = 0; k < length; ++k) grid.Put(at + k, y, label[static_cast<size_t>(k)]);
    }
  }

  // Wire pass: a removed element takes its wires with it up to the nearest
  // junctions, and any element met on the way.
  for (int e = 0; e < ElementCount; ++e) {
    if (!removed[static_cast<size_t>(e)]) continue;
    const ElementRect& self = Elements[static_cast<size_t>(e)];
    const int mid = Mid(self);
    for (Heading start : {Heading::Left, Heading::Right}) {
      if (grid.At(self.Left, mid) != kHorizontal) break;
      Heading heading = start;
      int x = start == Heading::Left ? self.Left - 1 : self.Right + 1;
      int y = mid;
      while (true) {
        const char c = grid.At(x, y);
        const Heading arrived = heading;
        const int cellX = x, cellY = y;
        if (c == kHorizontal || c == kArrowLeft || c == kArrowRight) {
          x += heading == Heading::Left ? -1 : 1;
        } else if (c == kVertical || c == kArrowUp || c == kArrowDown) {
          y += heading == Heading::Up ? -1 : 1;
        } else if (c == kTopLeft) {
          if (heading == Heading::Left) {
            heading = Heading::Down;
            ++y;
          } else {
            heading = Heading::Right;
            ++x;
          }
        } else if (c == kTopRight) {
          if (heading == Heading::Right) {
            heading = Heading::Down;
            ++y;
          } else {
            heading = Heading::Left;
            --x;
          }
        } else if (c == kBottomLeft) {
          if (heading == Heading::Left) {
            heading = Heading::Up;
            --y;
          } else {
            heading = Heading::Right;
            ++x;
          }
        } else if (c == kBottomRight) {
          if (heading == Heading::Right) {
            heading = Heading::Up;
            --y;
          } else {
            heading = Heading::Left;
            --x;
          }
        } else if (IsTee(c) || c == kJunction) {
          const ElementRect* passed = nullptr;
          if (IsTee(c)) {
            for (const ElementRect& other : Elements) {
              if ((other.Left == x || other.Right == x) && Mid(other) == y) {
                passed = &other;
                break;
              }
            }
          }
          if (passed == nullptr) {
            RebuildJunction(x, y,
                            heading == Heading::Left    ? 'L'
                            : heading == Heading::Right ? 'R'
                            : heading == Heading::Up    ? 'U'
                                                        : 'D');
            break;
          }
          grid.BlankRect(*passed);
          x = heading == Heading::Left ? passed->Left - 1 : passed->Right + 1;
        } else {
          FailWithNumber(kStrayCharacter, static_cast<int16_t>(x + 1),
                         static_cast<uint16_t>(y + 1));
        }
        grid.Blank(cellX, cellY);
        if (arrived == Heading::Left || arrived == Heading::Right) {
          if (IsSign(grid.At(cellX, cellY - 1))) grid.Blank(cellX, cellY - 1);
          if (IsSign(grid.At(cellX, cellY + 1))) grid.Blank(cellX, cellY + 1);
        } else {
          if (IsSign(grid.At(cellX - 1, cellY))) grid.Blank(cellX - 1, cellY);
          if (IsSign(grid.At(cellX + 1, cellY))) grid.Blank(cellX + 1, cellY);
        }
      }
    }
    grid.BlankRect(self);
  }
}

void StrShemaForm::RebuildJunction(int x, int y, char heading) {
  Grid grid(DisplayLines);
  // Neighbours above, right, below, left; the one the walk came from is not
  // a connection any more.
  const bool skip[4] = {heading == 'D', heading == 'L', heading == 'U', heading == 'R'};
  const char around[4] = {grid.At(x, y - 1), grid.At(x + 1, y), grid.At(x, y + 1),
                          grid.At(x - 1, y)};
  bool on[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    on[k] = !skip[k] && around[k] != ' ';
    if (on[k]) ++count;
  }
  const bool above = on[0], right = on[1], below = on[2], left = on[3];
  char rebuilt = ' ';
  if (count == 2) {
    if (above && right) rebuilt = kBottomLeft;
    if (above && below) rebuilt = kVertical;
    if (right && below) rebuilt = kTopLeft;
    if (above && left) rebuilt = kBottomRight;
    if (right && left) rebuilt = kHorizontal;
    if (below && left) rebuilt = kTopRight;
  } else if (count == 3) {
    return;
  } else {
    FailWithNumber(kBadJunction, static_cast<int16_t>(x + 1), static_cast<uint16_t>(y + 1));
  }
  grid.Put(x, y, rebuilt);
}
