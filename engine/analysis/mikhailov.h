// Mikhailov's criterion: the hodograph D(jω) of the characteristic
// polynomial for ω from 0 to ∞. D of degree n has all its roots in the left
// half-plane exactly when the curve starts on the positive real axis and
// turns counter-clockwise through n quadrants, never passing the origin; a
// root in the right half-plane takes two quadrants off the count.
#pragma once

#include <complex>
#include <vector>

namespace engine {

struct MikhailovFigures {
  int Degree = 0;
  int Quadrants = 0;           // the turn of arg D(jω) over 0 ≤ ω < ∞ in quarter turns
  bool ThroughOrigin = false;  // a root on the imaginary axis
  bool Stable = false;
  // The curve for the plot, up to past its last crossing of an axis.
  std::vector<double> Frequencies;
  std::vector<std::complex<double>> Points;
};

// `descending` is a0…an with a0 > 0 (see NormalisedPolynomial).
MikhailovFigures Mikhailov(const std::vector<double>& descending);

}  // namespace engine
