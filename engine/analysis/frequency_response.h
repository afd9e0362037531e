// The frequency response of a loop given by its zeros, poles and gain,
// computed factor by factor: the magnitude as a sum of logarithms (no
// overflow for order 15 over twenty decades) and the phase as a sum of the
// factors' continuous phases, so that it is unwrapped from the
// low-frequency end by construction:
//
//   W(jω) = K_b (jω)^(−L) ∏(1 − jω/z) / ∏(1 − jω/p),   z, p ≠ 0,
//   K_b = K ∏(−z) / ∏(−p),
//   φ(ω) = arg K_b − 90°·L + Σ arg(1 − jω/z) − Σ arg(1 − jω/p).
//
// arg K_b is 0 or −180°, so a type-2 loop starts at −180° and a type-3 at
// −270°. A root σ + jβ with σ ≠ 0 keeps 1 − jω/r off the negative real axis
// for every ω > 0, so each term is continuous; a root on the imaginary axis
// is passed as if it lay just left of it (the Nyquist contour's indentation
// to the right): the phase jumps by −180° at a pole, +180° at a zero.
#pragma once

#include <complex>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

// Poles at the origin less zeros at the origin.
int Astatism(const Zpk& w);

// log10 |K_b| and the sign of K_b (+1 or −1); 0 for a zero gain.
double BodeGainLog10(const Zpk& w);
int BodeGainSign(const Zpk& w);
// K_b itself (it may overflow where its logarithm does not).
double BodeGain(const Zpk& w);

// The phase at ω → 0+, degrees.
double LowFrequencyPhaseDeg(const Zpk& w);

// 20 log10 |W(jω)|, dB; ω > 0.
double MagnitudeDb(const Zpk& w, double omega);

// The unwrapped phase of W(jω), degrees; ω > 0.
double PhaseDeg(const Zpk& w, double omega);

// W(jω) from the magnitude and the phase above.
std::complex<double> ResponseAt(const Zpk& w, double omega);

// The frequencies of the characteristics: logarithmic from two decades below
// the lowest corner (or asymptotic crossover of 0 dB) to two decades above
// the highest, at least 1000 points, with points added where the phase turns
// by more than a few degrees or the magnitude by more than a few dB between
// neighbours (lightly damped pairs). Ascending.
std::vector<double> FrequencyGrid(const Zpk& w);

}  // namespace engine
