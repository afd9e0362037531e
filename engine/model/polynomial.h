// Real polynomials as the data file holds them, highest coefficient first:
// their roots and their values.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "data/transfer_kt.h"

namespace engine {

// Roots of a polynomial given with its highest coefficient first, the way the
// data file holds it; leading zero coefficients are dropped first and
// trailing ones give exact roots at zero. `lead` is the highest non-zero
// coefficient, 0 when all are zero. Answers false with the reason when the
// eigenvalues of the companion matrix cannot be found.
bool PolynomialRoots(const std::vector<double>& descending,
                     std::vector<std::complex<double>>& roots, double& lead, std::string& error);

// The transfer-function form's numerator a15..a0 and denominator b15..b0,
// highest coefficient first, as the vector holds them.
std::vector<double> FormNumerator(const TransferKT& v);
std::vector<double> FormDenominator(const TransferKT& v);

// The polynomial's value at s (highest coefficient first).
std::complex<double> EvalPolynomial(const std::vector<double>& descending, std::complex<double> s);

}  // namespace engine
