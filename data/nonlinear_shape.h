// The picture of a nonlinear element's characteristic: the pieces of its
// graph y = N(x) (for the backlash the output angle over the driving one,
// for the dry friction the torque over the velocity) with the parameters
// marked on the axes, in the element's own units, and the same laid into a
// box of pixels. The dialog draws it with the user's values, the scheme's
// marks with typical ones.
#pragma once

#include <string>
#include <vector>

#include "data/nonlinear_table.h"

struct CurvePoint {
  double X = 0, Y = 0;
};

struct Characteristic {
  // The drawn window is -XRange..XRange by -YRange..YRange.
  double XRange = 1, YRange = 1;
  std::vector<std::vector<CurvePoint>> Pieces;  // polylines
  // A parameter marked on an axis: at x = At (OnX) or y = At, named Symbol.
  struct Mark {
    bool OnX = true;
    double At = 0;
    const char* Symbol = "";
  };
  std::vector<Mark> Marks;
};

// The characteristic of a row that the check accepts; an empty one (no
// pieces) for NONE or a row it refuses.
Characteristic CharacteristicOf(int place, const NonlinearElement& e);
// A typical row of each type (1..8), for the small marks on the scheme.
NonlinearElement TypicalElement(int type);

// A point in pixels.
struct PixelPoint {
  int X = 0, Y = 0;
  bool operator==(const PixelPoint&) const = default;
};
// The characteristic's window mapped onto the box of `width` x `height`
// pixels at (left, top), y upwards; the axes cross at the box's middle.
struct PixelBox {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  PixelPoint Map(const Characteristic& c, CurvePoint p) const;
};
std::vector<std::vector<PixelPoint>> PiecesInBox(const Characteristic& c, const PixelBox& box);
