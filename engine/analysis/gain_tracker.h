// The closed loop's poles at a value of the loop's gain, corrected from
// predictions by Newton's method on the characteristic equation in the
// product form of the open loop,
//   1 + (v / v1)·W(s) = 0,   W(s) = g·∏(s − z) / ∏(s − p),
// where W is the open loop at the value v1. Each pole is corrected on its
// own (O(n) per iteration), so a set of n poles costs O(n²); the product
// form keeps the equation as well conditioned as the roots themselves,
// which a polynomial of order 15 in powers of s is not.
#pragma once

#include "engine/analysis/root_locus.h"
#include "engine/model/state_space.h"

namespace engine {

// A tracker over the open loop `loop` (its first input) at the value
// `unitValue` (not 0), whose zeros, poles and gain `zpk` gives. The zeros
// are first polished on the realisation itself, by Newton's method on the
// determinant of the system's pencil [A − sI, b; c, d], so that they are
// the realisation's to rounding (a zero found from the zero dynamics of a
// high relative degree may be off by 1e-5). A prediction whose correction
// does not converge, or leaves the finite numbers, makes it answer false.
PoleTracker LoopGainTracker(const StateSpace& loop, const Zpk& zpk, double unitValue);

}  // namespace engine
