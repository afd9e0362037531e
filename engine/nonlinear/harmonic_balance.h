// Goldfarb's method: the self-oscillations z ≈ A sin ωt of a loop of one
// nonlinear element N and the linear part Wл that it sees are the points
// where the АФЧХ Wл(jω) meets the curve −1/N(A),
//   N(A)·Wл(jω) + 1 = 0,
// two real equations in A and ω. Every meeting is found by Newton's method
// on them, in ln(A − a) and ln ω (a the threshold, so that A stays above
// it), from the seeds where the two curves, drawn as polylines over the
// frequency grid and a logarithmic grid of amplitudes, cross; each to a
// relative 1e-12 of A − a and of ω.
//
// The verdict on each cycle (Loeb's rule, the course's criterion): a small
// change ΔA of the amplitude moves the root jω of 1 + N(A)Wл(s) = 0 to
// jω + δs with Wл'(jω)·δs = Z'(A)·ΔA, Z = −1/N. The cycle is stable when a
// growing amplitude makes the oscillation decay, Re δs/ΔA < 0, which is
//   Im(Z'(A)·conj(dWл(jω)/dω)) > 0:
// the growing-A direction of −1/N(A) points to the left of the АФЧХ walked
// towards growing ω, out of the region that Wл(jω) encloses (where the
// linear loop with the gain N would be unstable). Besides, every other root
// of the harmonically linearised loop 1 + (q + q's/ω)·Wл(s) = 0 must lie to
// the left of the imaginary axis.
#pragma once

#include <complex>
#include <vector>

#include "data/nonlinear_table.h"
#include "engine/nonlinear/characteristic.h"
#include "engine/nonlinear/linear_part.h"

namespace engine {

struct SelfOscillation {
  double Amplitude = 0;        // at the element's input
  double Frequency = 0;        // rad/s
  std::complex<double> N;      // N(A)
  std::complex<double> Point;  // Wл(jω) = −1/N(A)
  bool Leaves = false;         // Loeb's rule
  bool OthersLeft = false;     // the other roots of the linearised loop left of the axis
  bool Stable() const { return Leaves && OthersLeft; }
};

// Why there is no self-oscillation.
enum class NoCycle {
  None,                // there are cycles
  NoFeedback,          // Wл ≡ 0: the element's output does not come back to its input
  NoOutput,            // N ≡ 0 (dry friction without a Coulomb torque)
  StableForEveryGain,  // single-valued: the linear loop is stable for every gain q(A) takes
  NoCrossing,          // the curves do not meet
};

struct GoldfarbFigures {
  // The curve −1/N(A) on its amplitudes, ascending, where N(A) ≠ 0.
  std::vector<double> Amplitudes;
  std::vector<std::complex<double>> Curve;
  std::vector<SelfOscillation> Cycles;  // ascending in the amplitude
  NoCycle Reason = NoCycle::None;
  // The gains q(A) of a single-valued characteristic: from 0 up to this
  // (its value below the threshold included: 1 for the saturation).
  double LargestGain = 0;
};

// The amplitudes the curve is drawn on: logarithmic in A − a from 1e-8 a
// to 1e8 a above the threshold a, or in A around 4c/π (the level at which
// an ideal relay's −1/N is −1) for the characteristics without one.
std::vector<double> CurveAmplitudes(const NonlinearElement& e);

// `hurwitzSector` is the largest k for which the linear loop is stable with
// every gain in (0, k) (+∞ for every gain).
GoldfarbFigures Goldfarb(const Characteristic& c, const NonlinearElement& e, const LinearPart& part,
                         double hurwitzSector);

}  // namespace engine
