// The closed loop's characteristics a course reads beside the open loop's:
// its amplitude response A(ω) = |Φ(jω)| from the control to the coordinate,
// with the resonance peak M = max A(ω)/A(0) (показатель колебательности), the
// resonance frequency ωр where it stands and the bandwidth ωп, the lowest
// frequency at which A falls to A(0)/√2; and the transient function h(t)
// (the coordinate after a unit step of the control, from rest) and the
// weight function w(t) = h'(t) (after a unit impulse), on a time grid that
// covers the slowest mode.
//
// Φ is the closed loop as the model computes it: W/(1 + W) for the forms
// 2–5, the scheme's own loops for the structural scheme. The responses are
// exact: x[k+1] = e^(Ah) x[k] + Γ for h(t), w(t) = C e^(At) B.
#pragma once

#include <complex>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

struct ClosedLoopResponse {
  bool Defined = false;           // a closed loop with an input and an output
  std::vector<double> Omega;      // rad/s, ascending
  std::vector<double> Amplitude;  // A(ω) = |Φ(jω)|
  std::vector<double> PhaseDeg;   // arg Φ(jω), unwrapped from the low-frequency end
  double StaticGain = 0;          // A(0) = |Φ(0)|; NaN where Φ has a pole at 0
  // Of a stable loop with a finite nonzero A(0); NaN otherwise. A peak at
  // ω = 0 (A falling from the start) is M = 1, ωр = 0.
  double ResonancePeak = 0;       // M
  double ResonanceFrequency = 0;  // ωр, rad/s
  double Bandwidth = 0;           // ωп, rad/s; NaN when A never falls that low in range
  std::vector<double> Time;       // s, from 0
  std::vector<double> Transient;  // h(t)
  std::vector<double> Weight;     // w(t); D·δ(t) of a direct term is left out
  bool DirectTerm = false;        // Φ(∞) ≠ 0: h jumps at t = 0 and w holds an impulse there
};

// `closed` has the control as its first input and the coordinate as its
// output; `omega` the frequencies to tabulate (the open loop's), refined
// near the peak and the bandwidth; `poles` the closed loop's poles, which
// set the time grid.
ClosedLoopResponse ClosedLoopCharacteristics(const StateSpace& closed,
                                             const std::vector<double>& omega,
                                             const std::vector<std::complex<double>>& poles);

}  // namespace engine
