// The analysis as the analysis window's panel and ANALYSIS.TXT show it: the
// loop analysed, its roots and the asymptotic ЛАЧХ, the margins at every
// crossover, the Nyquist criterion, the closed loop's poles, the
// characteristic polynomial with Hurwitz's determinants, Routh's table and
// Mikhailov's hodograph. The decisions it states are the analysis's; the
// report only words them.
#pragma once

#include <complex>
#include <string>

#include "engine/analysis/loop_analysis.h"

namespace engine {

std::string FormatAnalysis(const LoopAnalysis& a);

// A root as the analysis writes it: σ, or a pair σ ± ωj.
std::string RootText(std::complex<double> r);

// The polynomial a0·sⁿ + … + an.
std::string PolynomialText(const std::vector<double>& descending);

// Δk as the report shows it: six digits, in decimal form ("2.35e+412")
// where the determinant lies beyond the range of doubles.
std::string DeterminantText(const HurwitzFigures& h, size_t k);

}  // namespace engine
