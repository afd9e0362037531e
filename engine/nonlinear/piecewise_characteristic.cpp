/*
 * Works out a static characteristic made of straight pieces in ascending order of input, and keeps
 * the mode it works in. A mode below Pieces() is a piece; Pieces() + level is sliding on the jump
 * between pieces level − 1 and level, so levels count from 1. Start sets the mode, Functions gives
 * the two switching values for it, and Cross takes the index of the crossed one to the next mode.
 * Static alone disregards the mode.
 */
#include "engine/nonlinear/piecewise_characteristic.h"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}

PiecewiseCharacteristic::PiecewiseCharacteristic(std::vector<Piece> pieces, int activities,
                                                 int slidingActivity)
    : pieces_(std::move(pieces)), activities_(activities), slidingActivity_(slidingActivity) {
  // The list must not be empty. The last piece has no upper end, whatever bound it came with.
  pieces_.back().Upper = kInfinity;
}

double PiecewiseCharacteristic::Lower(int k) const { return k == 0 ? -kInfinity : At(k - 1).Upper; }

double PiecewiseCharacteristic::UpperOf(int k) const { return At(k).Upper; }

bool PiecewiseCharacteristic::Jumps(int level) const {
  const double z = Lower(level);
  // The comparison is exact: pieces that differ at the level only by rounding count as a jump.
  return OutputOf(level - 1, z) != OutputOf(level, z);
}

double PiecewiseCharacteristic::Slope() const { return Sliding() ? 0 : At(mode_).Slope; }

double PiecewiseCharacteristic::Offset() const { return Sliding() ? 0 : At(mode_).Offset; }

void PiecewiseCharacteristic::Functions(const NodeSignals& s, double weq,
                                        double g[kSwitchings]) const {
  if (Sliding()) {
    const int level = mode_ - Pieces();
    const double z = Lower(level);
    // Sliding lasts while weq lies between the two pieces' outputs. With outputs −2 and 2, weq =
    // 2.5 gives g[0] = 0.5, and Cross goes to the upper piece.
    g[0] = weq - OutputOf(level, z);
    g[1] = OutputOf(level - 1, z) - weq;
    return;
  }
  const double hi = UpperOf(mode_), lo = Lower(mode_);
  g[0] = std::isfinite(hi) ? s.Z - hi : kUnused;
  g[1] = std::isfinite(lo) ? lo - s.Z : kUnused;
}

int PiecewiseCharacteristic::AtLevel(int level, int from, const NodeSignals& s) const {
  if (!Jumps(level)) return from == level ? level - 1 : level;
  const double z = Lower(level);
  switch (AtSurface(s, OutputOf(level - 1, z), OutputOf(level, z))) {
    case Side::Sliding:
      return Pieces() + level;
    case Side::Above:
      return level;
    default:
      return level - 1;
  }
}

int PiecewiseCharacteristic::ModeOf(const NodeSignals& s) const {
  int k = 0;
  while (k + 1 < Pieces() && s.Z > UpperOf(k)) ++k;
  if (k + 1 < Pieces() && s.Z == UpperOf(k)) {
    // On the level: a continuous one is left the way the input moves.
    if (Jumps(k + 1)) return AtLevel(k + 1, s.ZDot >= 0 ? k : k + 1, s);
    // A zero rate counts as rising.
    return s.ZDot >= 0 ? k + 1 : k;
  }
  return k;
}

void PiecewiseCharacteristic::Start(const NodeSignals& s) { mode_ = ModeOf(s); }

void PiecewiseCharacteristic::Cross(int which, const NodeSignals& s, double) {
  if (Sliding()) {
    const int level = mode_ - Pieces();
    mode_ = which == 0 ? level : level - 1;
    return;
  }
  const int level = which == 0 ? mode_ + 1 : mode_;
  const int next = which == 0 ? mode_ + 1 : mode_ - 1;
  // A step that carried the input past the next piece (Euler's, an input's
  // edge) lands where the input is.
  if (s.Z > UpperOf(next) || s.Z < Lower(next)) {
    mode_ = ModeOf(s);
    return;
  }
  mode_ = AtLevel(level, mode_, s);
}

void PiecewiseCharacteristic::Jumped(const NodeSignals& s) {
  // A piece mode is kept, since its switching functions show by their sign an input outside it.
  if (Sliding()) mode_ = ModeOf(s);
}

bool PiecewiseCharacteristic::Slide(const NodeSignals& s) {
  int nearest = 0;
  // Level 0 stands for none found; of two equally near jumps the lower is kept.
  for (int level = 1; level < Pieces(); ++level)
    if (Jumps(level) &&
        (nearest == 0 || std::abs(s.Z - Lower(level)) < std::abs(s.Z - Lower(nearest))))
      nearest = level;
  if (nearest == 0) return false;
  mode_ = Pieces() + nearest;
  return true;
}

int PiecewiseCharacteristic::Activity() const {
  return Sliding() ? slidingActivity_ : At(mode_).Activity;
}

double PiecewiseCharacteristic::Static(double z) const {
  int k = 0;
  while (k + 1 < Pieces() && z > UpperOf(k)) ++k;
  // Exactly on a level the lower piece gives the output.
  return OutputOf(k, z);
}

}  // namespace engine
