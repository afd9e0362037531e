// Dry friction beside the viscous f6 on the motor shaft: the input z is the
// shaft's velocity ω, the output w the friction torque added to f6·ω (and
// subtracted in the torque balance):
//   slipping up (ω > 0):    w = Mc
//   slipping down (ω < 0):  w = −Mc
//   stuck (ω = 0):          w the torque that holds the shaft, the driving
//                           torque less the load, while |w| ≤ Ms
// (Coulomb's torque Mc ≥ 0, stiction Ms ≥ Mc). Stuck, the velocity is held
// at exactly 0; the shaft breaks away where the holding torque reaches ±Ms.
#pragma once

#include "engine/nonlinear/characteristic.h"

namespace engine {

class DryFriction : public Characteristic {
 public:
  enum Mode { UP, DOWN, STUCK };
  DryFriction(double coulomb, double stiction) : mc_(coulomb), ms_(stiction) {}
  int Type() const override;
  int Mode() const override { return mode_; }
  double Slope() const override { return 0; }
  double Offset() const override { return mode_ == UP ? mc_ : mode_ == DOWN ? -mc_ : 0; }
  bool Equivalent() const override { return mode_ == STUCK; }
  bool HoldsInput() const override { return mode_ == STUCK; }
  double LinearSlope() const override { return 0; }
  // Slipping: the velocity reaching 0 (−ω up, ω down); stuck: the holding
  // torque reaching +Ms (weq − Ms) or −Ms (−Ms − weq).
  void Functions(const NodeSignals& s, double weq, double g[kSwitchings]) const override;
  void Start(const NodeSignals& s) override;
  void Cross(int which, const NodeSignals& s, double weq) override;
  int Activity() const override { return mode_ == STUCK ? 1 : 0; }
  int Activities() const override { return 1; }
  // The Coulomb torque Mc·sign z.
  double Static(double z) const override { return z > 0 ? mc_ : z < 0 ? -mc_ : 0; }
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  // At ω = 0: stuck while a torque within ±Ms holds the shaft (the rates
  // under ±Ms differ in sign), else slipping the way the driving torque
  // takes it.
  int AtRest(const NodeSignals& s) const;

  double mc_, ms_;
  int mode_ = STUCK;
};

}  // namespace engine
