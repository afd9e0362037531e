// Absolute stability of the loop of a static characteristic in the sector
// [0, k] and the linear part Wл it sees (z = −Wл w), by Popov's criterion:
// the loop is absolutely stable when, for some q ≥ 0,
//   Re[(1 + jωq)·Wл(jω)] + 1/k > 0 for every ω ≥ 0,
// that is, when the modified hodograph W*(jω) = X + jY,
//   X = Re Wл(jω),  Y = ω·Im Wл(jω),
// lies to the right of a straight line through (−1/k, j0) with the slope
// 1/q, the Popov line X − qY + 1/k = 0. The largest such sector is
//   k_P = −1/max_q m(q),  m(q) = inf_ω (X(ω) − q·Y(ω)),
// unbounded where max m ≥ 0. m is concave in q (an infimum of functions
// affine in q), so its maximum is found by golden-section search on
// q = tan θ, θ ∈ [0, π/2); each infimum over ω on the frequency grid
// widened by three decades each way, then refined between the neighbours of
// the grid's least value by golden-section search in ln ω on the exact
// Wл(jω). The criterion in this form asks of the linear part that it be
// stable, or have one pole at the origin with the others stable and small
// gains stabilising it (the critical case, the sector then (0, k]).
//
// Beside it the Hurwitz sector k_H: the largest k for which the linear loop
// w = k'·z is stable for every gain k' in (0, k). The roots cross the
// imaginary axis only where Wл(jω) = −1/k', on the negative real axis, at
// the phase crossovers of Wл (the margins' ωπ, ω = 0 with them); the least
// of those gains is k_H when the loop is stable below it (checked by the
// eigenvalues at half of it), 0 when it is not, +∞ with no crossing.
// Always k_P ≤ k_H.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "engine/nonlinear/linear_part.h"

namespace engine {

// Why Popov's criterion does not apply.
enum class PopovUse { Applies, NotStatic, LinearPartUnstable };

struct PopovFigures {
  PopovUse Use = PopovUse::Applies;
  double Sector = 0;  // k_P: +∞ where unbounded, 0 where no line passes for any k
  double Q = 0;       // the line's q at the largest sector
  // W*(jω) on its frequencies, ascending.
  std::vector<double> Omega;
  std::vector<std::complex<double>> Modified;
  bool Applies() const { return Use == PopovUse::Applies; }
};

// Answers false with the reason when the eigenvalues cannot be computed.
bool HurwitzSector(const LinearPart& part, double& sector, std::string& error);

// `staticCharacteristic` is false for the relay with hysteresis and the
// backlash, whose output is no function of the input alone.
PopovFigures Popov(const LinearPart& part, bool staticCharacteristic, double hurwitzSector);

}  // namespace engine
