// A static characteristic w = N(z) made of pieces, each affine on its range
// of z: the saturation, the dead zone and both together (continuous), the
// ideal relay and the relay with a dead zone (with jumps). Each piece is a
// mode; so is sliding on a level where the output jumps, when both pieces'
// outputs drive the input back to it.
#pragma once

#include <vector>

#include "engine/nonlinear/characteristic.h"

namespace engine {

struct Piece {
  double Upper;  // the piece is [the previous piece's Upper, Upper]; the last one's is +∞
  double Slope, Offset;
  int Activity;  // the kind of working the report counts its time in
};

class PiecewiseCharacteristic : public Characteristic {
 public:
  // Modes 0 … P − 1 are the pieces from below; P + k slides on the level
  // between pieces k − 1 and k.
  int Mode() const override { return mode_; }
  double Slope() const override;
  double Offset() const override;
  bool Equivalent() const override { return Sliding(); }
  // In a piece: z − its upper end (up into the next piece), its lower end −
  // z (down into the one before). Sliding: the equivalent output past the
  // upper piece's output at the level (up into it), the lower piece's output
  // past it (down into that).
  void Functions(const NodeSignals& s, double weq, double g[kSwitchings]) const override;
  void Start(const NodeSignals& s) override;
  void Cross(int which, const NodeSignals& s, double weq) override;
  void Jumped(const NodeSignals& s) override;
  bool Slide(const NodeSignals& s) override;
  int Activity() const override;
  int Activities() const override { return activities_; }
  double Static(double z) const override;

 protected:
  // `slidingActivity` is the kind of sliding on a level (where the output
  // jumps); `activities` the number of kinds besides 0.
  PiecewiseCharacteristic(std::vector<Piece> pieces, int activities, int slidingActivity);

 private:
  int Pieces() const { return static_cast<int>(pieces_.size()); }
  bool Sliding() const { return mode_ >= Pieces(); }
  double Lower(int k) const;
  double UpperOf(int k) const;
  const Piece& At(int k) const { return pieces_[static_cast<size_t>(k)]; }
  double OutputOf(int k, double z) const { return At(k).Slope * z + At(k).Offset; }
  // Whether the output jumps at level k (between pieces k − 1 and k).
  bool Jumps(int level) const;
  // The mode at level k, reached from the piece `from`.
  int AtLevel(int level, int from, const NodeSignals& s) const;
  // The mode where z is: the piece it is inside, or at a level the side the
  // rates take it to.
  int ModeOf(const NodeSignals& s) const;

  std::vector<Piece> pieces_;
  int activities_, slidingActivity_;
  int mode_ = 0;
};

}  // namespace engine
