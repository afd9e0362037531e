#include "engine/analysis/hurwitz.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/dense_eigen.h"

namespace engine {

namespace {

// Below this share of the terms it came from, a computed entry is a rounding
// error of zero.
constexpr double kZeroShare = 1e-10;

// The determinant of the leading k×k block of the n×n matrix h (row-major)
// by Gaussian elimination with partial pivoting in quadruple precision: a
// Hurwitz minor of order 15 is a sum of terms that cancel over many decades
// (Δ15 of ∏(s + k) is 1e134 against terms of 1e150 and more), which double
// precision resolves to 1e-8 only; 113 bits leave it exact to the double
// that holds it.
using Quad = __float128;

Quad LeadingMinor(const std::vector<double>& h, int n, int k) {
  std::vector<Quad> m(static_cast<size_t>(k * k));
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j)
      m[static_cast<size_t>(i * k + j)] = static_cast<Quad>(h[static_cast<size_t>(i * n + j)]);
  auto at = [&](int i, int j) -> Quad& { return m[static_cast<size_t>(i * k + j)]; };
  auto magnitude = [](Quad x) { return x < 0 ? -x : x; };
  Quad det = 1;
  for (int c = 0; c < k; ++c) {
    int pivot = c;
    for (int r = c + 1; r < k; ++r)
      if (magnitude(at(r, c)) > magnitude(at(pivot, c))) pivot = r;
    if (at(pivot, c) == 0) return 0;
    if (pivot != c) {
      for (int j = 0; j < k; ++j) std::swap(at(c, j), at(pivot, j));
      det = -det;
    }
    det *= at(c, c);
    for (int r = c + 1; r < k; ++r) {
      const Quad f = at(r, c) / at(c, c);
      for (int j = c; j < k; ++j) at(r, j) -= f * at(c, j);
    }
  }
  return det;
}

// A quadruple-precision value (range 1e±4932) in decimal form: a minor of
// order 15 of roots at 1000 is near 1e600, past any double.
DecimalNumber Decimal(Quad x) {
  DecimalNumber d;
  if (x == 0) return d;
  Quad m = x < 0 ? -x : x;
  for (; m >= 10; m /= 10) ++d.Exponent;
  for (; m < 1; m *= 10) --d.Exponent;
  d.Mantissa = static_cast<double>(x < 0 ? -m : m);
  return d;
}

// Sign changes along the values, zeros passed over.
int SignChanges(const std::vector<double>& values, size_t from) {
  int changes = 0;
  double last = 0;
  for (size_t i = from; i < values.size(); ++i) {
    if (values[i] == 0) continue;
    if (last != 0 && (values[i] < 0) != (last < 0)) ++changes;
    last = values[i];
  }
  return changes;
}

}  // namespace

std::vector<double> NormalisedPolynomial(const std::vector<double>& descending, bool& turned) {
  std::vector<double> a(
      std::find_if(descending.begin(), descending.end(), [](double c) { return c != 0; }),
      descending.end());
  turned = !a.empty() && a[0] < 0;
  if (turned)
    for (double& c : a) c = -c;
  return a;
}

HurwitzFigures Hurwitz(const std::vector<double>& descending) {
  HurwitzFigures h;
  h.Coefficients = NormalisedPolynomial(descending, h.SignsTurned);
  const std::vector<double>& a = h.Coefficients;
  if (a.empty()) return h;
  const int n = static_cast<int>(a.size()) - 1;
  auto coefficient = [&](int k) { return k >= 0 && k <= n ? a[static_cast<size_t>(k)] : 0.0; };
  std::vector<double> H(static_cast<size_t>(n * n));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      H[static_cast<size_t>((i - 1) * n + j - 1)] = coefficient(2 * j - i);
  // The signs are decided on D(αt)/αⁿ, α the roots' geometric mean, with
  // rows and columns equilibrated: positive scalings of every minor that
  // bring its entries to one size, so that a minor counts as zero only when
  // it is singular to rounding, not when its entries span ten decades.
  double alpha = a.back() != 0 && a[0] != 0
                     ? std::pow(std::abs(a.back() / a[0]), 1.0 / static_cast<double>(n))
                     : 1.0;
  Eigen::MatrixXd S(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      S(i - 1, j - 1) = coefficient(2 * j - i) / std::pow(alpha, 2 * j - i);
  h.Stable = true;
  for (int k = 1; k <= n; ++k) {
    const Quad exact = LeadingMinor(H, n, k);
    const double det = static_cast<double>(exact);
    Eigen::MatrixXd m = S.topLeftCorner(k, k);
    for (int pass = 0; pass < 3; ++pass) {
      for (int i = 0; i < k; ++i) {
        double big = m.row(i).cwiseAbs().maxCoeff();
        if (big > 0) m.row(i) /= big;
      }
      for (int j = 0; j < k; ++j) {
        double big = m.col(j).cwiseAbs().maxCoeff();
        if (big > 0) m.col(j) /= big;
      }
    }
    // A minor whose singular values cannot be found (entries that are no
    // finite numbers) has no sign either.
    SingularDecomposition svd;
    std::string reason;
    const bool found = SingularValues(m, kNoVectors, svd, reason);
    const Eigen::VectorXd& sv = svd.Values;
    bool zero = det == 0 || !found || !(sv(k - 1) > kZeroShare * sv(0));
    Sign s = zero ? Sign::Zero : det > 0 ? Sign::Positive : Sign::Negative;
    h.Determinants.push_back(zero ? 0.0 : det);
    h.Decimal.push_back(zero ? DecimalNumber{} : Decimal(exact));
    h.Signs.push_back(s);
    h.Stable = h.Stable && s == Sign::Positive;
  }
  return h;
}

RouthFigures Routh(const std::vector<double>& descending) {
  RouthFigures r;
  bool turned;
  std::vector<double> a = NormalisedPolynomial(descending, turned);
  if (a.empty()) return r;
  // Roots at the origin lie on the axis; the table is that of D(s)/s^k.
  while (a.size() > 1 && a.back() == 0) {
    a.pop_back();
    ++r.ImaginaryAxisRoots;
  }
  const size_t n = a.size() - 1;
  const size_t columns = n / 2 + 1;
  r.Rows.assign(n + 1, RouthRow{std::vector<double>(columns, 0.0)});
  for (size_t k = 0; k <= n; ++k) r.Rows[k % 2].Entries[k / 2] = a[k];

  bool auxiliarySeen = false;
  size_t auxiliaryRow = 0;
  int auxiliaryDegree = 0;
  for (size_t i = 2; i <= n; ++i) {
    std::vector<double>& pp = r.Rows[i - 2].Entries;
    RouthRow& prevRow = r.Rows[i - 1];
    std::vector<double>& prev = prevRow.Entries;
    if (std::all_of(prev.begin(), prev.end(), [](double x) { return x == 0; })) {
      // The auxiliary polynomial of the row above, of degree p in s with
      // steps of two, and its derivative in place of the zero row.
      const int p = static_cast<int>(n - (i - 2));
      for (size_t k = 0; k < columns; ++k) prev[k] = pp[k] * (p - 2 * static_cast<int>(k));
      prevRow.Auxiliary = true;
      if (!auxiliarySeen) {
        auxiliarySeen = true;
        auxiliaryRow = i - 2;
        auxiliaryDegree = p;
      }
    }
    if (prev[0] == 0) {
      double scale = 0;
      for (double x : prev) scale = std::max(scale, std::abs(x));
      for (double x : pp) scale = std::max(scale, std::abs(x));
      prev[0] = 1e-9 * scale;
      prevRow.Epsilon = true;
      if (r.Epsilon == 0) r.Epsilon = prev[0];
    }
    std::vector<double>& row = r.Rows[i].Entries;
    // (prev₀·pp_(j+1) − pp₀·prev_(j+1)) / prev₀, formed without the products,
    // which overflow long before the entries do.
    for (size_t j = 0; j + 1 < columns; ++j) {
      const double t1 = pp[j + 1], t2 = pp[0] * (prev[j + 1] / prev[0]);
      const double value = t1 - t2;
      const double scale = std::abs(t1) + std::abs(t2);
      row[j] = std::abs(value) <= kZeroShare * scale ? 0.0 : value;
    }
  }
  for (const RouthRow& row : r.Rows) r.FirstColumn.push_back(row.Entries[0]);
  r.SignChanges = SignChanges(r.FirstColumn, 0);
  // The auxiliary polynomial's roots are symmetric about the origin: those
  // in the right half-plane change the signs below it, those left mirror
  // them, and the rest lie on the axis.
  if (auxiliarySeen)
    r.ImaginaryAxisRoots += auxiliaryDegree - 2 * SignChanges(r.FirstColumn, auxiliaryRow);
  r.Stable = r.SignChanges == 0 && r.ImaginaryAxisRoots == 0;
  return r;
}

}  // namespace engine
