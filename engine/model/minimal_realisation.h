// The model the module computes on: a linear system less the modes that no
// input reaches or the output does not see, in a balanced basis.
//
// An assembled drive carries the states of every element, also of those cut
// off by a zero gain (the velocity feedback's link with K9 = 0, the
// acceleration feedback's with K10 = 0). Such a mode changes no response, yet
// it would count in the order, stand among the poles, set Euler's step limit
// and, through couplings of 10^9 and more around it, spoil the matrix
// exponential. The minimal realisation drops it; the balancing then scales
// the state so that the matrix exponential and the eigenvalue solver work on
// entries of the size of the poles rather than of the gains.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

// Scales the state, x = T x̃ with T diagonal of powers of 2, so that each row
// of [A B] and column of [A; C] (off A's diagonal) have norms within a factor
// of 2 of each other: A → T⁻¹AT, B → T⁻¹B, C → CT. The scaling is exact in
// binary floating point, so the system is the same to the last bit of every
// response; only the rounding of what is computed from it improves: the
// eigenvalues of A, and the matrix exponential of the hold, which works on
// [A h, B h] and whose number of squarings grows with its norm. The inputs'
// and the output's own scales are physical and stay.
void BalanceState(StateSpace& s);

// The minimal part of `s`: the modes reachable from any of its inputs and
// seen at its outputs, balanced. `removed` are the eigenvalues of the modes
// left out, sorted by real part, then imaginary part, descending. Answers
// false with the reason when an eigenvalue computation of the removed part
// fails (entries that are not finite numbers).
bool MinimalRealisation(const StateSpace& s, StateSpace& minimal,
                        std::vector<std::complex<double>>& removed, std::string& error);

// Sorts modes by real part, then imaginary part, descending.
void SortModes(std::vector<std::complex<double>>& modes);

}  // namespace engine
