// The describing functions of the characteristics (harmonic linearisation):
// for an input x = A sin ωt the first harmonic of the output is
//   A (q sin ωt + q' cos ωt) = q(A)·x + (q'(A)/ω)·ẋ,
// and N(A) = q(A) + j·q'(A). A single-valued characteristic has q' = 0; a
// characteristic whose output lags the input (the relay with hysteresis, the
// backlash) has q' < 0, so that −1/N(A) lies below the real axis. The
// constant part of the output (an unsymmetric saturation's bias) is left
// out, as the method leaves it out.
//
// With S(b, A) the saturation of unit slope and limit b,
//   S = 1 for A ≤ b,  S = (2/π)(arcsin β + β√(1 − β²)), β = b/A, beyond,
// the closed forms are, each for A above the threshold (0 below it):
//   saturation b₋ … b₊        q = (S(b₊, A) + S(|b₋|, A))/2
//   dead zone a               q = 1 − S(a, A)
//   saturation with a dead    q = S(b, A) − S(a, A)
//   zone a, b
//   ideal relay c             q = 4c/(πA)
//   relay with a dead zone    q = 4c/(πA)·√(1 − a²/A²)
//   relay with hysteresis     q = 4c/(πA)·√(1 − h²/A²),  q' = −4ch/(πA²)
//   backlash b                q = 1/2 + (arcsin u + u√(1 − u²))/π, u = 1 − 2b/A,
//                             q' = −(4b/(πA))(1 − b/A)
//   dry friction Mc           q = 4Mc/(πA), A the velocity's amplitude
#pragma once

#include <complex>

#include "data/nonlinear_table.h"
#include "engine/nonlinear/characteristic.h"

namespace engine {

struct DescribingValue {
  double Q = 0, QPrime = 0;
};

// A characteristic's DescribingFunction answering with n.
inline bool Answer(const DescribingValue& n, double& q, double& qPrime) {
  q = n.Q;
  qPrime = n.QPrime;
  return true;
}

namespace df {
double UnitSaturation(double limit, double amplitude);
DescribingValue Saturation(double upper, double lower, double amplitude);
DescribingValue DeadZone(double a, double amplitude);
DescribingValue SaturationDeadZone(double a, double b, double amplitude);
DescribingValue IdealRelay(double c, double amplitude);
DescribingValue RelayDeadZone(double a, double c, double amplitude);
DescribingValue RelayHysteresis(double h, double c, double amplitude);
DescribingValue Backlash(double b, double amplitude);
DescribingValue DryFriction(double coulomb, double amplitude);
}  // namespace df

// N(A) of a characteristic through its type's describing function (0 where
// it has none).
std::complex<double> DescribingAt(const Characteristic& c, double amplitude);

// The amplitude at which the output starts to depart from what it is for
// small inputs: the limit of a saturation (the smaller one), the half-width
// of a dead zone, of a hysteresis loop or of a backlash's gap; 0 for the
// ideal relay and the dry friction, which switch at any amplitude.
double DescribingThreshold(const NonlinearElement& e);

// Whether the characteristic is single-valued (q' = 0): all but the relay
// with hysteresis and the backlash.
bool SingleValued(const NonlinearElement& e);

// The sector [0, k] of a single-valued characteristic, k = sup N(x)/x over
// x ≠ 0: 1 for the saturation and the dead zone, (b − a)/b with both, c/a
// for the relay with a dead zone, +∞ for the ideal relay and the dry
// friction (and for a characteristic that is not single-valued).
double CharacteristicSector(const NonlinearElement& e);

}  // namespace engine
