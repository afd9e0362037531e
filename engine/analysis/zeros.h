// The zeros, poles and gain of one channel of a state-space system, for the
// forms whose transfer function is not given by its roots (the matrices and
// the scheme).
//
// With relative degree r (the first non-zero Markov parameter g = c·A^(r−1)·b,
// or g = d for r = 0) the zeros are the eigenvalues of the zero dynamics:
// the feedback u = −(c·A^r·x)/g holds y^(r) at 0, and A − b·c·A^r/g restricted
// to the kernel of [c; c·A; …; c·A^(r−1)] is what remains. r is not decided
// by a threshold on Markov parameters of unknown scale: each candidate is
// tried and the one whose g·∏(s − z)/∏(s − p) matches the system's own
// response on the imaginary axis is kept.
#pragma once

#include <string>

#include "engine/model/state_space.h"

namespace engine {

// Poles are the eigenvalues of A (ClosedLoopPoles' rounding). Answers false
// with the reason when the eigenvalues cannot be computed. `mismatch` is the
// largest relative difference of the result from the system's response.
bool ChannelZpk(const StateSpace& ss, int input, Zpk& out, double& mismatch, std::string& error);

}  // namespace engine
