#include "engine/nonlinear/static_characteristics.h"

#include "data/nonlinear_table.h"

namespace engine {

// Each table lists the pieces from below, {upper end, slope, offset, kind};
// the last piece's upper end is +∞ whatever it says.

Saturation::Saturation(double upper, double lower)
    : PiecewiseCharacteristic(
          {{lower, 0, lower, kSaturated}, {upper, 1, 0, 0}, {0, 0, upper, kSaturated}}, 1, 0) {}
int Saturation::Type() const { return nl::SATURATION; }

DeadZone::DeadZone(double a)
    : PiecewiseCharacteristic({{-a, 1, a, 0}, {a, 0, 0, kInDeadZone}, {0, 1, -a, 0}}, 1, 0) {}
int DeadZone::Type() const { return nl::DEAD_ZONE; }

SaturationDeadZone::SaturationDeadZone(double a, double b)
    : PiecewiseCharacteristic({{-b, 0, a - b, kSaturatedBeyondDeadZone},
                               {-a, 1, a, 0},
                               {a, 0, 0, kInDeadZone},
                               {b, 1, -a, 0},
                               {0, 0, b - a, kSaturatedBeyondDeadZone}},
                              2, 0) {}
int SaturationDeadZone::Type() const { return nl::SATURATION_DEAD_ZONE; }

IdealRelay::IdealRelay(double c) : PiecewiseCharacteristic({{0, 0, -c, 0}, {0, 0, c, 0}}, 1, 1) {}
int IdealRelay::Type() const { return nl::IDEAL_RELAY; }

RelayDeadZone::RelayDeadZone(double a, double c)
    : PiecewiseCharacteristic({{-a, 0, -c, 0}, {a, 0, 0, 1}, {0, 0, c, 0}}, 2, 2) {}
int RelayDeadZone::Type() const { return nl::RELAY_DEAD_ZONE; }

}  // namespace engine
