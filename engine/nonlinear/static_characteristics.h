// The static characteristics of the list, each a table of pieces (see
// piecewise_characteristic.h), w = N(z) on the element's output as its
// linear element gives it, so that the slope is the element's own gain:
//   saturation            z clipped to b₋ … b₊
//   dead zone             0 for |z| ≤ a, z − a·sign z beyond
//   saturation with a     the dead zone held at ±(b − a) beyond ±b
//   dead zone
//   ideal relay           c·sign z
//   relay with a dead     0 for |z| ≤ a, c·sign z beyond
//   zone
// Their describing functions are those of describing_function.h.
#pragma once

#include "engine/nonlinear/piecewise_characteristic.h"

namespace engine {

// The kinds of working the report counts (besides 0, the linear piece).
enum StaticActivity : int { kSaturated = 1, kInDeadZone = 1, kSaturatedBeyondDeadZone = 2 };

class Saturation : public PiecewiseCharacteristic {
 public:
  Saturation(double upper, double lower);
  int Type() const override;
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  double upper_, lower_;
};

class DeadZone : public PiecewiseCharacteristic {
 public:
  explicit DeadZone(double a);
  int Type() const override;
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  double a_;
};

class SaturationDeadZone : public PiecewiseCharacteristic {
 public:
  SaturationDeadZone(double a, double b);
  int Type() const override;
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  double a_, b_;
};

// Sliding on z = 0 is its kind 1.
class IdealRelay : public PiecewiseCharacteristic {
 public:
  explicit IdealRelay(double c);
  int Type() const override;
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  double c_;
};

// Inside the dead zone is its kind 1, sliding on z = ±a its kind 2.
class RelayDeadZone : public PiecewiseCharacteristic {
 public:
  RelayDeadZone(double a, double c);
  int Type() const override;
  bool DescribingFunction(double amplitude, double& q, double& qPrime) const override;

 private:
  double a_, c_;
};

}  // namespace engine
