// The Nyquist criterion on the amplitude-phase characteristic (АФЧХ) W(jω):
// the encirclements of the point (−1, j0) by W(s) as s runs up the
// imaginary axis from −j∞ to +j∞, passing the open loop's poles on the axis
// by small semicircles to their right, and back along the infinite
// semicircle. With P open-loop poles in the right half-plane the closed loop
// has Z = P − N poles there, N counted counter-clockwise.
#pragma once

#include <vector>

#include "engine/analysis/frequency_response.h"
#include "engine/model/state_space.h"

namespace engine {

struct NyquistFigures {
  int Encirclements = 0;   // N, counter-clockwise
  int OpenRhpPoles = 0;    // P
  int ClosedRhpPoles = 0;  // Z = P − N
  // The arc of infinite radius that the indentation at s = 0 maps to: L·180°
  // clockwise for a loop with L poles at the origin (0 for none).
  int ArcHalfTurns = 0;
  // The curve passes through (−1, j0): the closed loop has a pole on the
  // imaginary axis, and N is not defined.
  bool ThroughCriticalPoint = false;
  bool Stable() const { return !ThroughCriticalPoint && ClosedRhpPoles == 0; }
};

// N from the curve as FrequencyCharacteristics gives it. The
// winding of 1 + W is followed where |W| < 1 as arg(1 + W), whose real part
// is positive there, and where |W| ≥ 1 as φ + arg(1 + 1/W), φ the unwrapped
// phase: neither branch can lose a turn between grid points.
NyquistFigures Nyquist(const Zpk& w, const FrequencyTable& f);

}  // namespace engine
