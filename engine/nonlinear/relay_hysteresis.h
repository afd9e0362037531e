// The relay with hysteresis: w = ±c, the sign kept until the input passes
// ∓h (the loop's half-width h > 0). Its discrete state is the side it is on;
// at the start, inside the loop, the side of the input's sign (+c at 0).
#pragma once

#include "engine/nonlinear/characteristic.h"

namespace engine {

class RelayHysteresis : public Characteristic {
 public:
  enum Mode { PLUS, MINUS };
  RelayHysteresis(double h, double c) : h_(h), c_(c) {}
  int Type() const override;
  int Mode() const override { return mode_; }
  double Slope() const override { return 0; }
  double Offset() const override { return mode_ == PLUS ? c_ : -c_; }
  // +c: −h − z (down through −h); −c: z − h (up through +h).
  void Functions(const NodeSignals& s, double weq, double g[kSwitchings]) const override;
  void Start(const NodeSignals& s) override;
  void Cross(int which, const NodeSignals& s, double weq) override;
  // The upper branch: +c from −h on, −c below.
  double Static(double z) const override { return z >= -h_ ? c_ : -c_; }
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  double h_, c_;
  int mode_ = PLUS;
};

}  // namespace engine
