// Where a loop W = K·∏(s − z)/∏(s − p) may cross the levels that its margins
// are measured at, found without a frequency grid: as the positive real
// roots of two polynomials in ω built from the loop's factors,
//
//   gain crossovers   |W(jω)| = 1:   K²·|N(jω)|² − |D(jω)|² = 0,
//   phase crossovers  W(jω) real:    Im(N(jω)·D(−jω)) = 0,
//
// N = ∏(s − z), D = ∏(s − p); D(−jω) is the conjugate of D(jω) for a real
// loop, so N(jω)·D(−jω) = W(jω)·|D(jω)|²/K has the phase of W. Both are
// polynomials of degree at most 2·15 in ω; their coefficients are formed in
// extended precision on ω scaled by the roots' geometric mean, and their roots
// found by the companion matrix. The roots are candidates only: each is
// brought to the exact level on W(jω) by the caller, and one that is not a
// crossing there (a touch, a complex pair that rounding moved off the axis)
// is dropped.
#pragma once

#include <vector>

#include "engine/model/state_space.h"

namespace engine {

// Candidate frequencies, rad/s, ascending, each > 0. Empty for W ≡ 0.
std::vector<double> GainCrossoverCandidates(const Zpk& w);
std::vector<double> PhaseCrossoverCandidates(const Zpk& w);

}  // namespace engine
