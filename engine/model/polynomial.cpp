/*
 * Finds the roots of real polynomials and evaluates them, with coefficients ordered from the
 * highest degree down. Zero coefficients at both ends are stripped first, degrees 0 and 1 are
 * solved directly, and only the rest goes to the companion matrix.
 */
#include "engine/model/polynomial.h"

#include <Eigen/Core>

#include "engine/model/dense_eigen.h"

namespace engine {

using Complex = std::complex<double>;

bool PolynomialRoots(const std::vector<double>& descending,
                     std::vector<std::complex<double>>& roots, double& lead, std::string& error) {
  size_t first = 0;
  while (first < descending.size() && descending[first] == 0) ++first;
  roots.clear();
  if (first == descending.size()) {
    lead = 0;
    return true;
  }
  lead = descending[first];
  size_t last = descending.size();
  // Each trailing zero is a factor s taken out exactly. For {0, 2, -6, 0} the lead is 2, one root
  // is 0, and the remaining 2s - 6 gives 3.
  while (last > first + 1 && descending[last - 1] == 0) {
    --last;
    roots.push_back(0.0);
  }
  int degree = static_cast<int>(last - first) - 1;
  if (degree == 0) return true;
  if (degree == 1) {
    roots.push_back(-descending[first + 1] / descending[first]);
    return true;
  }
  // CompanionRoots takes the opposite order, so the stripped range is copied backwards.
  Eigen::VectorXd c(degree + 1);  // increasing degree
  for (int i = 0; i <= degree; ++i) c[i] = descending[last - 1 - static_cast<size_t>(i)];
  ComplexValues found;
  if (!CompanionRoots(c, found, error)) return false;
  roots.insert(roots.end(), found.begin(), found.end());
  return true;
}

namespace {

std::vector<double> Coefficients(const TransferKT& v, int first) {
  return std::vector<double>(v.begin() + first, v.begin() + first + kt::POLYNOMIAL_SIZE);
}

}  // namespace

std::vector<double> FormNumerator(const TransferKT& v) { return Coefficients(v, kt::NUMERATOR); }

std::vector<double> FormDenominator(const TransferKT& v) {
  return Coefficients(v, kt::DENOMINATOR);
}

std::complex<double> EvalPolynomial(const std::vector<double>& descending, std::complex<double> s) {
  // Horner's scheme: 2s - 6 at s = 3 runs 0, 2, 0. An empty list gives 0.
  Complex v = 0;
  for (double c : descending) v = v * s + c;
  return v;
}

}  // namespace engine
