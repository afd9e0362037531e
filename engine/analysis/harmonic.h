// The steady response to a harmonic control u = A·sin(ωt), ω = 2πf, of a
// stable closed loop T(s): the coordinate settles to A·|T(jω)|·sin(ωt − ψ)
// with the phase lag ψ = −arg T(jω), unwrapped from ψ = 0 (or 180°) at
// ω = 0. Beside it the same two figures read off a simulated run: the
// amplitude and phase of the coordinate against those of the control over the
// run's last whole period, by the least-squares fit c + a·sin ωt + b·cos ωt.
// The error e = u − y of a harmonic control has no static part: it settles
// to A·|1 − T(jω)|·sin(ωt + φ) with φ = arg(1 − T(jω)), its shift against
// the control, and is read off the run the same way.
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
  // The error's amplitude over the control's, and its phase shift against
  // the control in degrees (−180, 180]: by T(jω), and read off the run.
  double ErrorRatio = 0;
  double ErrorShift = 0;
  double ReadErrorRatio = 0;
  double ReadErrorShift = 0;
};

constexpr int kSamplesPerPeriod = 8;

// `closed` is the closed loop (input 0 the control, output the coordinate);
// `t`, `control` and `coordinate` the run's table in one unit.
HarmonicFigures HarmonicResponse(const StateSpace& closed, double hertz,
                                 const std::vector<double>& t, const std::vector<double>& control,
                                 const std::vector<double>& coordinate);

}  // namespace engine
