// The settings of a run as the data file holds them, read once: the form and
// the method, the units, the time grid, the two signals, the initial
// conditions and the allowed static error. Codes are read as codes (NaN and
// values beyond the int range as 0); nothing is checked here.
#pragma once

#include <array>

#include "data/transfer_kt.h"

namespace engine {

// The eight values of a signal after its type: the harmonic's amplitude and
// frequency, the slope, the meander's amplitude, jump and pause, the step's
// and the noise's amplitude.
using SignalParameters = std::array<double, 8>;

struct RunSettings {
  int Form = 0;
  int MethodCode = 0;
  int AngleUnit = UNIT_RADIANS;  // degrees or radians; any other code is radians
  double AngleScale = 1;         // radians per unit of the user's angle
  int OutputCode = 1;            // 1..7; an unknown code shows the coordinate
  double Start = 0, End = 0, Step = 0;
  int ControlType = 0, DisturbanceType = 0;
  SignalParameters Control{}, Disturbance{};
  // Coordinate, velocity, acceleration: as the user gives them and in radians.
  double InitialUser[3] = {0, 0, 0};
  double Initial[3] = {0, 0, 0};
  double AllowedError = 0;
  int ErrorUnit = 0;  // percent, radians or degrees
  bool ErrorPercent() const { return ErrorUnit == UNIT_PERCENT; }
};

RunSettings ReadRunSettings(const TransferKT& v);

// Radians per unit: π/180 for degrees, 1 otherwise.
double UnitScale(int unit);

}  // namespace engine
