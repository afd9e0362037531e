#include "data/nonlinear_shape.h"

#include <algorithm>
#include <cmath>

#include "data/nonlinear_texts.h"

namespace {

// The room above the highest level and beside the farthest breakpoint, so
// that the graph's ends do not touch the box.
constexpr double kLevelRoom = 1.3;

using Mark = Characteristic::Mark;

}  // namespace

Characteristic CharacteristicOf(int place, const NonlinearElement& e) {
  Characteristic c;
  int field = 0;
  std::string reason;
  if (e.Type == nl::NONE || !CheckNonlinearElement(place, e, field, reason)) return c;
  const double p1 = e.P[0], p2 = e.P[1];
  const char* const* symbols = nl::kTypeTexts[e.Type].Symbols;
  switch (e.Type) {
    case nl::SATURATION: {  // clipped to b₋..b₊
      const double reach = std::max(p1, -p2), x = 2 * reach;
      c.XRange = x;
      c.YRange = kLevelRoom * reach;
      c.Pieces = {{{-x, p2}, {p2, p2}, {p1, p1}, {x, p1}}};
      c.Marks = {{false, p1, symbols[0]}, {false, p2, symbols[1]}};
      break;
    }
    case nl::DEAD_ZONE: {  // 0 inside ±a, x − a·sign x beyond
      const double x = 3 * p1;
      c.XRange = x;
      c.YRange = kLevelRoom * (x - p1);
      c.Pieces = {{{-x, -(x - p1)}, {-p1, 0}, {p1, 0}, {x, x - p1}}};
      c.Marks = {{true, p1, symbols[0]}};
      break;
    }
    case nl::SATURATION_DEAD_ZONE: {  // the dead zone held at ±(b − a) beyond ±b
      const double x = 1.5 * p2, level = p2 - p1;
      c.XRange = x;
      c.YRange = kLevelRoom * level;
      c.Pieces = {{{-x, -level}, {-p2, -level}, {-p1, 0}, {p1, 0}, {p2, level}, {x, level}}};
      c.Marks = {{true, p1, symbols[0]}, {true, p2, symbols[1]}};
      break;
    }
    case nl::IDEAL_RELAY: {  // c·sign x
      c.YRange = kLevelRoom * p1;
      c.Pieces = {{{-1, -p1}, {0, -p1}, {0, p1}, {1, p1}}};
      c.Marks = {{false, p1, symbols[0]}};
      break;
    }
    case nl::RELAY_DEAD_ZONE: {  // 0 inside ±a, c·sign x beyond
      const double x = 3 * p1;
      c.XRange = x;
      c.YRange = kLevelRoom * p2;
      c.Pieces = {{{-x, -p2}, {-p1, -p2}, {-p1, 0}, {p1, 0}, {p1, p2}, {x, p2}}};
      c.Marks = {{true, p1, symbols[0]}, {false, p2, symbols[1]}};
      break;
    }
    case nl::RELAY_HYSTERESIS: {  // −c until x passes +h, +c until it passes −h
      const double x = 3 * p1;
      c.XRange = x;
      c.YRange = kLevelRoom * p2;
      c.Pieces = {{{-x, -p2}, {p1, -p2}, {p1, p2}}, {{x, p2}, {-p1, p2}, {-p1, -p2}}};
      c.Marks = {{true, p1, symbols[0]}, {false, p2, symbols[1]}};
      break;
    }
    case nl::BACKLASH: {  // θ = φ ∓ b along the gap's sides, held while inside it
      const double x = 4 * p1;
      c.XRange = x;
      c.YRange = x;
      c.Pieces = {
          {{x, x - p1}, {x - 2 * p1, x - p1}, {-x, -x + p1}, {-x + 2 * p1, -x + p1}, {x, x - p1}}};
      c.Marks = {{true, p1, symbols[0]}};
      break;
    }
    case nl::DRY_FRICTION: {  // Mc·sign ω moving, up to ±Ms at rest
      c.YRange = p2 > 0 ? kLevelRoom * p2 : 1;
      c.Pieces = {{{-1, -p1}, {0, -p1}}, {{0, -p2}, {0, p2}}, {{0, p1}, {1, p1}}};
      c.Marks = {{false, p1, symbols[0]}, {false, p2, symbols[1]}};
      break;
    }
    default:
      break;
  }
  return c;
}

NonlinearElement TypicalElement(int type) {
  static constexpr double kTypical[nl::kTypes][2] = {
      {0, 0}, {1, -1}, {0.5, 0}, {0.4, 1}, {1, 0}, {0.4, 1}, {0.4, 1}, {0.3, 0}, {0.5, 1},
  };
  NonlinearElement e;
  if (type <= nl::NONE || type >= nl::kTypes) return e;
  e.Type = type;
  e.P[0] = kTypical[type][0];
  e.P[1] = kTypical[type][1];
  return e;
}

PixelPoint PixelBox::Map(const Characteristic& c, CurvePoint p) const {
  // Pixel centres 0..Width-1 span -XRange..XRange; y grows downwards.
  const double u = (p.X / c.XRange + 1) / 2 * (Width - 1);
  const double v = (1 - p.Y / c.YRange) / 2 * (Height - 1);
  return {Left + static_cast<int>(std::lround(u)), Top + static_cast<int>(std::lround(v))};
}

std::vector<std::vector<PixelPoint>> PiecesInBox(const Characteristic& c, const PixelBox& box) {
  std::vector<std::vector<PixelPoint>> pieces;
  for (const std::vector<CurvePoint>& piece : c.Pieces) {
    std::vector<PixelPoint> points;
    for (const CurvePoint& p : piece) points.push_back(box.Map(c, p));
    pieces.push_back(std::move(points));
  }
  return pieces;
}
