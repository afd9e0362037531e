// The closed loop's poles and the stability verdict they give, and the
// longest step with which Euler's method keeps every mode from growing.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

enum class Stability { Stable, Marginal, Unstable };

// The eigenvalues of A, parts at rounding level shown as 0, sorted by real
// part descending, then imaginary part descending. Answers false with the
// reason when the eigenvalue computation does not converge (or the matrix
// holds numbers that are not finite): no verdict can then be given.
bool ClosedLoopPoles(const StateSpace& s, std::vector<std::complex<double>>& poles,
                     std::string& error);

// Shows parts of modes at or below `tol` as 0, and sorts them as the poles:
// by real part descending (parts within `tol` of each other counting as
// one), then imaginary part descending.
void RoundModes(std::vector<std::complex<double>>& modes, double tol);

// The eigenvalues of A as computed: unsorted, no part rounded to 0. The
// same failures as ClosedLoopPoles.
bool RawPoles(const StateSpace& s, std::vector<std::complex<double>>& poles, std::string& error);

Stability Classify(const std::vector<std::complex<double>>& poles);

// The longest step for which Euler's method keeps every pole's mode from
// growing: min over the poles with Re λ < 0 of −2·Re λ / |λ|²; infinite for none.
double EulerStepLimit(const std::vector<std::complex<double>>& poles);

// Below this a part of a pole is a rounding error of the largest pole: an
// integrator's eigenvalue comes out as 1e-15, not as an exact zero.
double PoleRoundingLevel(const std::vector<std::complex<double>>& poles);

}  // namespace engine
