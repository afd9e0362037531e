// The gearbox's backlash: a gap of total width 2b between the driving angle
// z (the motor's side brought to the output shaft) and the driven angle w
// (the output shaft). In the gap the output stays where it was left; in
// contact it follows the driving side shifted by b:
//   gap:            w = held,  until z − held reaches ±b
//   contact above:  w = z − b, while the driving side moves up (ż ≥ 0)
//   contact below:  w = z + b, while it moves down.
// The output starts at the middle of the gap, w = z.
#pragma once

#include "engine/nonlinear/characteristic.h"

namespace engine {

class Backlash : public Characteristic {
 public:
  enum Mode { GAP, ABOVE, BELOW };
  explicit Backlash(double b) : b_(b) {}
  int Type() const override;
  int Mode() const override { return mode_; }
  double Slope() const override { return mode_ == GAP ? 0 : 1; }
  double Offset() const override { return mode_ == GAP ? held_ : mode_ == ABOVE ? -b_ : b_; }
  // Gap: z − held − b (contact above), held − b − z (below); in contact:
  // the rate turning back, −ż above, ż below.
  void Functions(const NodeSignals& s, double weq, double g[kSwitchings]) const override;
  void Start(const NodeSignals& s) override;
  void Cross(int which, const NodeSignals& s, double weq) override;
  // A contact held while the driving side stood still (a stuck shaft) is
  // left when it starts back.
  bool Turned(const NodeSignals& s) override;
  int Activity() const override { return mode_ == GAP ? 1 : 0; }
  int Activities() const override { return 1; }
  double Static(double z) const override { return z; }
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;
  double Held() const { return held_; }

 private:
  void Release(double z);

  double b_;
  int mode_ = GAP;
  double held_ = 0;
};

}  // namespace engine
