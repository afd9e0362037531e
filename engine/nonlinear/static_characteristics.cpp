/*
 * Turns the parameters of each characteristic into the table of affine pieces that the base class
 * works from, and keeps the same parameters for the describing function. The table serves the
 * motion in time, the describing function the harmonic analysis, so a change to one has to be
 * matched in the other.
 */
#include "engine/nonlinear/static_characteristics.h"

#include "data/nonlinear_table.h"
#include "engine/nonlinear/describing_function.h"

namespace engine {

// Each table lists the pieces from below, {upper end, slope, offset, kind};
// the last piece's upper end is +∞ whatever it says.

Saturation::Saturation(double upper, double lower)
    : PiecewiseCharacteristic(
          {{lower, 0, lower, kSaturated}, {upper, 1, 0, 0}, {0, 0, upper, kSaturated}}, 1, 0),
      upper_(upper),
      lower_(lower) {}
int Saturation::Type() const { return nl::SATURATION; }

bool Saturation::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::Saturation(upper_, lower_, amplitude), q, qPrime);
}

// Neighbouring pieces agree at ±a, so there is no jump and the sliding kind stays 0. With a = 0.2,
// z = 0.5 gives 0.3.
DeadZone::DeadZone(double a)
    : PiecewiseCharacteristic({{-a, 1, a, 0}, {a, 0, 0, kInDeadZone}, {0, 1, -a, 0}}, 1, 0),
      a_(a) {}
int DeadZone::Type() const { return nl::DEAD_ZONE; }

bool DeadZone::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::DeadZone(a_, amplitude), q, qPrime);
}

// The upper ends ascend only for 0 ≤ a ≤ b. With a = 1 and b = 3, z = 2 gives 1, and from z = 3 on
// the output holds at 2.
SaturationDeadZone::SaturationDeadZone(double a, double b)
    : PiecewiseCharacteristic({{-b, 0, a - b, kSaturatedBeyondDeadZone},
                               {-a, 1, a, 0},
                               {a, 0, 0, kInDeadZone},
                               {b, 1, -a, 0},
                               {0, 0, b - a, kSaturatedBeyondDeadZone}},
                              2, 0),
      a_(a),
      b_(b) {}
int SaturationDeadZone::Type() const { return nl::SATURATION_DEAD_ZONE; }

bool SaturationDeadZone::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::SaturationDeadZone(a_, b_, amplitude), q, qPrime);
}

// Both pieces count as kind 0; kind 1 is reached only by sliding on the jump at 0.
IdealRelay::IdealRelay(double c)
    : PiecewiseCharacteristic({{0, 0, -c, 0}, {0, 0, c, 0}}, 1, 1), c_(c) {}
int IdealRelay::Type() const { return nl::IDEAL_RELAY; }

bool IdealRelay::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::IdealRelay(c_, amplitude), q, qPrime);
}

// The output jumps by c at both -a and a, so either level can carry sliding, kind 2.
RelayDeadZone::RelayDeadZone(double a, double c)
    : PiecewiseCharacteristic({{-a, 0, -c, 0}, {a, 0, 0, 1}, {0, 0, c, 0}}, 2, 2), a_(a), c_(c) {}
int RelayDeadZone::Type() const { return nl::RELAY_DEAD_ZONE; }

bool RelayDeadZone::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::RelayDeadZone(a_, c_, amplitude), q, qPrime);
}

}  // namespace engine
