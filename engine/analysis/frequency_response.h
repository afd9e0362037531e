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

// The loop made ready to be evaluated at many frequencies: each root's
// factor reduced to real coefficients, a conjugate pair to one quadratic.
class LoopResponse {
 public:
  explicit LoopResponse(const Zpk& w);
  // 20 lg|W(jω)| and the unwrapped phase in degrees; ω > 0.
  void At(double omega, double& db, double& phaseDeg) const;
  double MagnitudeDb(double omega) const;
  double PhaseDeg(double omega) const;

 private:
  // The factor 1 − ω·C − ω²·B − jω·A, raised to Power (+1 a zero, −1 a
  // pole): for a real root r, A = 1/r; for a pair σ ± jβ, (1 − jω/r)(1 − jω/r̄)
  // with A = 2σ/|r|², B = 1/|r|²; for a complex root without its conjugate,
  // A = σ/|r|², C = β/|r|².
  struct Factor {
    double A = 0, B = 0, C = 0;
    int Power = 1;
  };
  std::vector<Factor> factors_;
  double gainLog10_ = 0, startDeg_ = 0;
  int type_ = 0;
};

double MagnitudeDb(const Zpk& w, double omega);
double PhaseDeg(const Zpk& w, double omega);
// W(jω) from the magnitude and the phase.
std::complex<double> ResponseAt(const Zpk& w, double omega);

// The characteristics on their frequencies.
struct FrequencyTable {
  std::vector<double> Omega;                   // rad/s, ascending
  std::vector<double> MagnitudeDb;             // 20 lg|W(jω)|
  std::vector<double> PhaseDeg;                // unwrapped from the low-frequency end
  std::vector<double> AsymptoteDb;             // filled by the caller that has the asymptote
  std::vector<std::complex<double>> Response;  // W(jω)
};

// From two decades below the lowest corner (or asymptotic crossover of
// 0 dB) to two decades above the highest; 0.01 to 100 rad/s without any.
void FrequencyRange(const Zpk& w, double& lo, double& hi);

// The frequencies: logarithmic from two decades below the lowest corner (or
// asymptotic crossover of 0 dB) to two decades above the highest, at least
// 1000 points, with points added where the phase turns by more than 3° or
// the magnitude moves by more than 2 dB between neighbours (lightly damped
// pairs); and the magnitude, phase and W(jω) on them. Empty for W ≡ 0.
FrequencyTable FrequencyCharacteristics(const Zpk& w);

}  // namespace engine
