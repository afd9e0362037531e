#include "engine/analysis/crossover_polynomials.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "engine/model/dense_eigen.h"

namespace engine {

namespace {

using Real = long double;
using ComplexReal = std::complex<Real>;
// Coefficients in increasing powers of t = ω/σ.
using Poly = std::vector<ComplexReal>;

// A root's imaginary part below this share of its size is rounding: the
// root is taken as real, a candidate to be checked on W itself.
constexpr Real kRealShare = 1e-3L;

// The roots' geometric mean (roots at the origin left out), so that the
// coefficients in t stay within a modest range of sizes.
double Scale(const Zpk& w) {
  double logs = 0;
  int count = 0;
  for (const auto* roots : {&w.Zeros, &w.Poles})
    for (std::complex<double> r : *roots)
      if (r != 0.0) {
        logs += std::log(std::abs(r));
        ++count;
      }
  return count == 0 ? 1.0 : std::exp(logs / count);
}

// p·(a·t + b).
Poly Times(const Poly& p, ComplexReal a, ComplexReal b) {
  Poly out(p.size() + 1, ComplexReal(0));
  for (size_t k = 0; k < p.size(); ++k) {
    out[k] += b * p[k];
    out[k + 1] += a * p[k];
  }
  return out;
}

// ∏(j·t − r/σ) over the roots, and with `conjugate` the conjugate's
// polynomial ∏(−j·t − r̄/σ): the values N(jσt)/σ^m and N(−jσt)/σ^m on real t.
Poly OnAxis(const std::vector<std::complex<double>>& roots, double sigma, bool conjugate) {
  Poly p{ComplexReal(1)};
  const ComplexReal j(0, 1);
  for (std::complex<double> r : roots) {
    const ComplexReal scaled = ComplexReal(r.real(), r.imag()) / static_cast<Real>(sigma);
    p = conjugate ? Times(p, -j, -std::conj(scaled)) : Times(p, j, -scaled);
  }
  return p;
}

Poly Product(const Poly& a, const Poly& b) {
  Poly out(a.size() + b.size() - 1, ComplexReal(0));
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t k = 0; k < b.size(); ++k) out[i + k] += a[i] * b[k];
  return out;
}

// The roots t > 0 of the real polynomial c (increasing powers), times σ.
std::vector<double> PositiveRoots(std::vector<Real> c, double sigma) {
  std::vector<double> out;
  Real size = 0;
  for (Real x : c) size = std::max(size, std::abs(x));
  if (size == 0) return out;
  // Coefficients at rounding level of the largest are zero: a leading one
  // would put a spurious root near infinity, a trailing one near 0.
  for (Real& x : c)
    if (std::abs(x) <= 1e-30L * size) x = 0;
  while (!c.empty() && c.back() == 0) c.pop_back();
  size_t low = 0;
  while (low < c.size() && c[low] == 0) ++low;
  c.erase(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(low));
  if (c.size() < 2) return out;
  ExtendedValues roots;
  if (c.size() == 2) {
    roots.push_back(-c[0] / c[1]);
  } else {
    // Should the companion matrix's eigenvalues not converge, there are no
    // candidates: the crossings the grid brackets are still found.
    Eigen::Matrix<Real, Eigen::Dynamic, 1> v(static_cast<Eigen::Index>(c.size()));
    for (size_t k = 0; k < c.size(); ++k) v[static_cast<Eigen::Index>(k)] = c[k];
    std::string reason;
    if (!CompanionRoots(v, roots, reason)) return out;
  }
  for (ComplexReal t : roots)
    if (t.real() > 0 && std::abs(t.imag()) <= kRealShare * std::abs(t) &&
        std::isfinite(static_cast<double>(t.real())))
      out.push_back(sigma * static_cast<double>(t.real()));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<double> GainCrossoverCandidates(const Zpk& w) {
  if (w.Gain == 0) return {};
  const double sigma = Scale(w);
  // |N(jσt)|² = N(jσt)·N(−jσt), real and even in t.
  Poly n = Product(OnAxis(w.Zeros, sigma, false), OnAxis(w.Zeros, sigma, true));
  Poly d = Product(OnAxis(w.Poles, sigma, false), OnAxis(w.Poles, sigma, true));
  // K²·σ^(2m)·|N/σ^m|² − σ^(2n)·|D/σ^n|², divided by σ^(2n).
  const Real excess = static_cast<Real>(w.Zeros.size()) - static_cast<Real>(w.Poles.size());
  const Real factor = std::exp(2 * std::log(std::abs(static_cast<Real>(w.Gain))) +
                               2 * excess * std::log(static_cast<Real>(sigma)));
  std::vector<Real> c(std::max(n.size(), d.size()), 0);
  for (size_t k = 0; k < n.size(); ++k) c[k] += factor * n[k].real();
  for (size_t k = 0; k < d.size(); ++k) c[k] -= d[k].real();
  return PositiveRoots(c, sigma);
}

std::vector<double> PhaseCrossoverCandidates(const Zpk& w) {
  if (w.Gain == 0) return {};
  const double sigma = Scale(w);
  Poly h = Product(OnAxis(w.Zeros, sigma, false), OnAxis(w.Poles, sigma, true));
  std::vector<Real> c;
  for (ComplexReal x : h) c.push_back(x.imag());
  return PositiveRoots(c, sigma);
}

}  // namespace engine
