/*
 * Finds roots by stripping zero coefficients at both ends and solving degree one directly, leaving
 * only higher degrees to Eigen's iterative solver, and evaluates polynomials by Horner's rule.
 */
#include "engine/model/polynomial.h"

#include <unsupported/Eigen/Polynomials>

namespace engine {

using Complex = std::complex<double>;

std::vector<std::complex<double>> PolynomialRoots(const std::vector<double>& descending,
                                                  double& lead) {
  size_t first = 0;
  while (first < descending.size() && descending[first] == 0) ++first;
  std::vector<Complex> roots;
  if (first == descending.size()) {
    lead = 0;
    return roots;
  }
  lead = descending[first];
  size_t last = descending.size();
  // Each trailing zero is one root at zero: {1, 2, 0, 0} gives two of them and leaves {1, 2},
  // whose root is -2.
  while (last > first + 1 && descending[last - 1] == 0) {
    --last;
    roots.push_back(0.0);
  }
  int degree = static_cast<int>(last - first) - 1;
  if (degree == 0) return roots;
  if (degree == 1) {
    roots.push_back(-descending[first + 1] / descending[first]);
    return roots;
  }
  Eigen::VectorXd c(degree + 1);  // increasing degree
  // Eigen wants the lowest power first and a non-zero highest coefficient, which skipping the
  // leading zeros ensures.
  for (int i = 0; i <= degree; ++i) c[i] = descending[last - 1 - static_cast<size_t>(i)];
  Eigen::PolynomialSolver<double, Eigen::Dynamic> solver(c);
  for (Eigen::Index i = 0; i < solver.roots().size(); ++i) roots.push_back(solver.roots()[i]);
  return roots;
}

std::complex<double> EvalPolynomial(const std::vector<double>& descending, std::complex<double> s) {
  Complex v = 0;
  for (double c : descending) v = v * s + c;
  return v;
}

}  // namespace engine
