// The compilation of the picture for the current parameter values: hidden
// names, elements taken away with their wires, labels closed up and centred.
#include <array>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "scheme/scheme_picture.h"
#include "scheme/scheme_texts.h"
#include "scheme/str_shema_form.h"

using namespace scheme_picture;

namespace {

enum class Heading { Left, Right, Up, Down };

bool IsSign(char c) { return c == kPlus || c == kMinus; }
bool IsTee(char c) { return c == kTeeLeft || c == kTeeUp || c == kTeeDown || c == kTeeRight; }

// A corner turns a walk that arrives along `along` into `turned`; a walk
// arriving any other way leaves it as `otherwise`.
struct Corner {
  char Symbol;
  Heading Along;
  Heading Turned;
  Heading Otherwise;
};
constexpr Corner kCorners[] = {
    {kTopLeft, Heading::Left, Heading::Down, Heading::Right},
    {kTopRight, Heading::Right, Heading::Down, Heading::Left},
    {kBottomLeft, Heading::Left, Heading::Up, Heading::Right},
    {kBottomRight, Heading::Right, Heading::Up, Heading::Left},
};

const Corner* CornerOf(char c) {
  for (const Corner& corner : kCorners) {
    if (corner.Symbol == c) return &corner;
  }
  return nullptr;
}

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

// One compilation of the display lines of `form` for the values `v`, in
// three passes: the names, the labels, the wires of the removed elements.
// Every fault ends the program through the form's report.
class Compilation {
 public:
  Compilation(StrShemaForm& form, const TransferKT& v)
      : form_(form),
        v_(v),
        grid_(form.DisplayLines),
        removed_(static_cast<size_t>(form.ElementCount), false) {}

  void Run() {
    HideNames();
    CloseUpLabels();
    for (int e = 0; e < form_.ElementCount; ++e) {
      if (removed_[static_cast<size_t>(e)]) EraseWires(e);
    }
  }

 private:
  const ElementRect& Element(int e) const { return form_.Elements[static_cast<size_t>(e)]; }
  [[noreturn]] void Fail(const std::string& message, int number, int line) {
    form_.FailWithNumber(message, static_cast<int16_t>(number), static_cast<uint16_t>(line));
  }

  void HideNames();
  void HideName(int i);
  void CloseUpLabels();
  void CloseUpLabel(int e);
  void EraseWires(int e);
  void Walk(int x, int y, Heading heading);
  void BlankSignsBeside(int x, int y, Heading arrived);
  void RebuildJunction(int x, int y, Heading heading);

  StrShemaForm& form_;
  const TransferKT& v_;
  Grid grid_;
  std::vector<bool> removed_;
};

// Name pass: each name belongs to the first element, in number order, that
// shows it inside its box.
void Compilation::HideNames() {
  for (int i = 0; i < kNameCount; ++i) HideName(i);
}

void Compilation::HideName(int i) {
  const std::string name = kNames[i];
  const double value = v_[static_cast<size_t>(i)];
  for (int e = 0; e < form_.ElementCount; ++e) {
    const ElementRect& r = Element(e);
    const int mid = Mid(r);
    if (grid_.At(r.Left, mid) != kTeeLeft) Fail(kNotCentred, e + 1, mid + 1);
    for (int y = r.Top + 1; y <= r.Bottom - 1; ++y) {
      const size_t found = grid_.Line(y).find(name);
      if (found == std::string::npos) continue;
      const int c = static_cast<int>(found);
      if (c < r.Left || c > r.Right) break;
      // A time constant stands as its factor (Tp+1), with or without the
      // parentheses.
      int start = c;
      int length = static_cast<int>(name.size());
      if (name[0] == 'T') {
        if (grid_.At(c - 1, y) == '(') {
          start = c - 1;
          length += 4;
        } else {
          length += 2;
        }
      }
      bool hide = false;
      if (value == 0.0 && (i == kt::K7 || i >= kt::K9)) {
        hide = true;
        if (name[0] == 'k' || name[0] == 'f') removed_[static_cast<size_t>(e)] = true;
      }
      if (value == 1.0 && (i <= kt::K11 || i == kt::F6)) hide = true;
      if (hide) {
        for (int x = start; x < start + length; ++x) grid_.Blank(x, y);
      }
      return;
    }
  }
}

// Label pass: labels collected, closed up and centred; an element with
// nothing left to show becomes a plain wire along its middle row.
void Compilation::CloseUpLabels() {
  for (int e = 0; e < form_.ElementCount; ++e) CloseUpLabel(e);
}

void Compilation::CloseUpLabel(int e) {
  const ElementRect& r = Element(e);
  std::array<std::string, 3> labels;
  bool content = false;
  if (!removed_[static_cast<size_t>(e)]) {
    int j = 0;
    for (int y = r.Top + 1; y <= r.Bottom - 1; ++y, ++j) {
      if (j == 3) Fail(kTooHigh, e + 1, y);
      for (int x = r.Left + 1; x <= r.Right - 1; ++x) {
        const char c = grid_.At(x, y);
        if (c == ' ') continue;
        labels[static_cast<size_t>(j)] += c;
        grid_.Blank(x, y);
        if (c != kHorizontal) content = true;
      }
    }
  }
  if (removed_[static_cast<size_t>(e)] || !content) {
    grid_.BlankRect(r);
    for (int x = r.Left; x <= r.Right; ++x) grid_.Put(x, Mid(r), kHorizontal);
    return;
  }
  // A fraction whose numerator vanished reads 1; one whose denominator
  // vanished keeps its numerator alone in the middle row, without the bar.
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
    for (int k = 0; k < length; ++k) grid_.Put(at + k, y, label[static_cast<size_t>(k)]);
  }
}

// Wire pass: a removed element takes its wires with it up to the nearest
// junctions, and any element met on the way. Once a walk has erased the
// element (an earlier element's walk included), it is walked no more.
void Compilation::EraseWires(int e) {
  const ElementRect& self = Element(e);
  const int mid = Mid(self);
  if (grid_.At(self.Left, mid) == kHorizontal) {
    Walk(self.Left - 1, mid, Heading::Left);
    if (grid_.At(self.Left, mid) == kHorizontal) Walk(self.Right + 1, mid, Heading::Right);
  }
  grid_.BlankRect(self);
}

// Follows a wire from (x, y), blanking every cell it leaves, until a
// junction, which is rebuilt from the connections it keeps. Every walk
// ends: a walk that comes back to a cell finds a blank and fails.
void Compilation::Walk(int x, int y, Heading heading) {
  while (true) {
    const char c = grid_.At(x, y);
    const Heading arrived = heading;
    const int cellX = x, cellY = y;
    if (c == kHorizontal || c == kArrowLeft || c == kArrowRight) {
      x += heading == Heading::Left ? -1 : 1;
    } else if (c == kVertical || c == kArrowUp || c == kArrowDown) {
      y += heading == Heading::Up ? -1 : 1;
    } else if (const Corner* corner = CornerOf(c)) {
      heading = heading == corner->Along ? corner->Turned : corner->Otherwise;
      x += heading == Heading::Left ? -1 : heading == Heading::Right ? 1 : 0;
      y += heading == Heading::Up ? -1 : heading == Heading::Down ? 1 : 0;
    } else if (IsTee(c) || c == kJunction) {
      // A tee on an element's edge at its middle row is that element's
      // input or output: the element goes whole and the walk goes on behind it.
      const ElementRect* passed = nullptr;
      if (IsTee(c)) {
        for (const ElementRect& other : form_.Elements) {
          if ((other.Left == x || other.Right == x) && Mid(other) == y) {
            passed = &other;
            break;
          }
        }
      }
      if (passed == nullptr) {
        RebuildJunction(x, y, heading);
        return;
      }
      grid_.BlankRect(*passed);
      x = heading == Heading::Left ? passed->Left - 1 : passed->Right + 1;
    } else {
      Fail(kStrayCharacter, x + 1, y + 1);
    }
    grid_.Blank(cellX, cellY);
    BlankSignsBeside(cellX, cellY, arrived);
  }
}

// The sign written where an erased wire entered a summing junction: above or
// below a horizontal run, left or right of a vertical one.
void Compilation::BlankSignsBeside(int x, int y, Heading arrived) {
  if (arrived == Heading::Left || arrived == Heading::Right) {
    if (IsSign(grid_.At(x, y - 1))) grid_.Blank(x, y - 1);
    if (IsSign(grid_.At(x, y + 1))) grid_.Blank(x, y + 1);
  } else {
    if (IsSign(grid_.At(x - 1, y))) grid_.Blank(x - 1, y);
    if (IsSign(grid_.At(x + 1, y))) grid_.Blank(x + 1, y);
  }
}

void Compilation::RebuildJunction(int x, int y, Heading heading) {
  // Neighbours above, right, below, left; the one the walk came from is not
  // a connection any more.
  const bool skip[4] = {heading == Heading::Down, heading == Heading::Left, heading == Heading::Up,
                        heading == Heading::Right};
  const char around[4] = {grid_.At(x, y - 1), grid_.At(x + 1, y), grid_.At(x, y + 1),
                          grid_.At(x - 1, y)};
  bool on[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    on[k] = !skip[k] && around[k] != ' ';
    if (on[k]) ++count;
  }
  if (count == 3) return;
  if (count != 2) Fail(kBadJunction, x + 1, y + 1);
  const bool above = on[0], right = on[1], below = on[2], left = on[3];
  char rebuilt = ' ';
  if (above && right) rebuilt = kBottomLeft;
  if (above && below) rebuilt = kVertical;
  if (right && below) rebuilt = kTopLeft;
  if (above && left) rebuilt = kBottomRight;
  if (right && left) rebuilt = kHorizontal;
  if (below && left) rebuilt = kTopRight;
  grid_.Put(x, y, rebuilt);
}

}  // namespace

void StrShemaForm::Compile(SS_DATA_DISK& store) {
  // The form of description the refresh answers is not needed here.
  uint8_t form = 0;
  store.FormSlot(XFER_LOAD, form, 0);
  DisplayLines = Lines;
  NameCount = kNameCount;
  Compilation(*this, store.Image).Run();
}
