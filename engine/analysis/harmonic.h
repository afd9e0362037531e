// The steady response to a harmonic control u = A·sin(ωt), ω = 2πf, of a
// stable closed loop T(s): the coordinate settles to A·|T(jω)|·sin(ωt − ψ)
// with the phase lag ψ = −arg T(jω), unwrapped from ψ = 0 (or 180°) at
// ω = 0. Beside it the same two figures read off a simulated run: the
// amplitude and phase of the coordinate against those of the control over the
// run's last whole period, by the least-squares fit c + a·sin ωt + b·cos ωt.
#pragma once

#include <vector>

#include "engine/model/state_space.h"

namespace engine {

struct HarmonicFigures {
  bool Defined = false;  // a harmonic control of a stable closed loop
  double Frequency = 0;  // ω, rad/s
  double AmplitudeRatio = 0;
  double PhaseLag = 0;  // degrees
  // The run's last period: read when the run holds a whole period with at
  // least kSamplesPerPeriod grid points in it.
  bool Read = false;
  double ReadFrom = 0, ReadTo = 0;  // s
  double ReadRatio = 0;
  double ReadLag = 0;  // degrees, on the branch nearest PhaseLag
};

constexpr int kSamplesPerPeriod = 8;

// `closed` is the closed loop (input 0 the control, output the coordinate);
// `t`, `control` and `coordinate` the run's table in one unit.
HarmonicFigures HarmonicResponse(const StateSpace& closed, double hertz,
                                 const std::vector<double>& t, const std::vector<double>& control,
                                 const std::vector<double>& coordinate);

}  // namespace engine
