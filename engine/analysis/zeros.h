// The zeros, poles and gain of one channel of a state-space system, for the
// forms whose transfer function is not given by its roots (the matrices and
// the scheme).
//
// The poles are the eigenvalues of A; the zeros the finite eigenvalues of
// the system pencil [A b; c d] − λ[I 0; 0 0], found by the staircase: the
// pencil reduced by orthogonal transformations to a regular one of the
// zero dynamics (see zeros.cpp), with the gain gathered on the way, so that
// no Markov parameter of unknown scale decides how many zeros there are. A
// coefficient that rounding may have moved off zero is read both ways, and
// of the readings the one with the fewest zeros whose K·∏(s − z)/∏(s − p)
// matches the system's own response on the imaginary axis as well as the
// best is kept: a leading coefficient at noise level (a zero near 1e15, a
// gain near 1e-16) is not taken for the loop's.
#pragma once

#include <string>

#include "engine/model/state_space.h"

namespace engine {

// Poles are the eigenvalues of A (ClosedLoopPoles' rounding). Answers false
// with the reason when the eigenvalues or the pencil's cannot be computed. `mismatch` is the
// largest relative difference of the result from the system's response.
bool ChannelZpk(const StateSpace& ss, int input, Zpk& out, double& mismatch, std::string& error);

}  // namespace engine
