#include "engine/analysis/zeros.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analysis/stability.h"
#include "engine/model/dense_eigen.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

// Roots within rounding of a root of multiplicity m at the origin are that
// root: an m-fold eigenvalue of a matrix of scale σ spreads to about
// σ·ε^(1/m) around it, the spread's mean staying within σ·ε (the trace).
void SnapOrigin(std::vector<Complex>& roots, double scale) {
  std::vector<Complex*> bySize;
  for (Complex& r : roots) bySize.push_back(&r);
  std::sort(bySize.begin(), bySize.end(),
            [](const Complex* a, const Complex* b) { return std::abs(*a) < std::abs(*b); });
  constexpr double kEps = 64 * std::numeric_limits<double>::epsilon();
  size_t m = 0;
  Complex sum = 0;
  for (size_t k = 1; k <= bySize.size(); ++k) {
    sum += *bySize[k - 1];
    double spread = scale * std::pow(kEps, 1.0 / static_cast<double>(k));
    if (std::abs(*bySize[k - 1]) <= spread &&
        std::abs(sum) <= 1e3 * kEps * scale * static_cast<double>(k))
      m = k;
  }
  for (size_t k = 0; k < m; ++k) *bySize[k] = 0.0;
}

double Scale(const std::vector<Complex>& a, const std::vector<Complex>& b) {
  double scale = 1;
  for (const auto* roots : {&a, &b})
    for (Complex r : *roots) scale = std::max(scale, std::abs(r));
  return scale;
}

Complex ZpkAt(const Zpk& z, Complex s) {
  Complex v = z.Gain;
  for (Complex r : z.Zeros) v *= s - r;
  for (Complex p : z.Poles) v /= s - p;
  return v;
}

}  // namespace

bool ChannelZpk(const StateSpace& ss, int input, Zpk& out, double& mismatch, std::string& error) {
  mismatch = 0;
  Zpk result;
  const int n = ss.Order();
  const double d = ss.D(0, input);
  if (n == 0) {
    result.Gain = d;
    out = result;
    return true;
  }
  StateSpace a;
  a.A = ss.A;
  if (!ClosedLoopPoles(a, result.Poles, error)) return false;
  SnapOrigin(result.Poles, Scale(result.Poles, {}));

  // The test frequencies, spread over the poles' magnitudes.
  double lo = 0, hi = 0;
  for (Complex p : result.Poles) {
    double m = std::abs(p);
    if (m == 0) continue;
    lo = lo == 0 ? m : std::min(lo, m);
    hi = std::max(hi, m);
  }
  if (hi == 0) lo = hi = 1;
  constexpr int kPoints = 24;
  std::vector<Complex> s(kPoints), response(kPoints);
  double size = 0;
  for (int k = 0; k < kPoints; ++k) {
    s[k] = Complex(0, lo * 0.1 * std::pow(hi / lo * 100, static_cast<double>(k) / (kPoints - 1)));
    response[k] = FrequencyResponse(ss, s[k], input);
    size = std::max(size, std::abs(response[k]));
  }
  if (size == 0) {
    // No input reaches the output: W ≡ 0.
    result.Poles.clear();
    result.Gain = 0;
    out = result;
    return true;
  }

  const Eigen::VectorXd b = ss.B.col(input);
  const Eigen::RowVectorXd c = ss.C.row(0);
  double best = std::numeric_limits<double>::infinity();
  Zpk chosen = result;
  auto consider = [&](double gain, std::vector<Complex> zeros) {
    SnapOrigin(zeros, Scale(zeros, result.Poles));
    Zpk z = result;
    z.Gain = gain;
    z.Zeros = zeros;
    double worst = 0;
    for (int k = 0; k < kPoints; ++k) {
      double scale = std::abs(response[k]);
      worst = std::max(worst, std::abs(ZpkAt(z, s[k]) - response[k]) / std::max(scale, 1e-300));
    }
    if (worst < best) {
      best = worst;
      chosen = z;
    }
  };
  // A candidate whose eigenvalues cannot be computed is none.
  std::string reason;
  ComplexValues zeros;
  if (d != 0 && Eigenvalues(ss.A - b * c / d, zeros, reason)) consider(d, zeros);
  // cA^k, each row scaled to unit length for the kernel (which scaling
  // leaves alone).
  Eigen::MatrixXd O(n, n);
  Eigen::RowVectorXd cak = c;
  for (int r = 1; r <= n; ++r) {
    O.row(r - 1) = cak / std::max(cak.norm(), 1e-300);
    double g = cak.dot(b);
    Eigen::RowVectorXd next = cak * ss.A;
    if (g != 0 && std::isfinite(g)) {
      Eigen::MatrixXd zeroDynamics = ss.A - b * next / g;
      zeros.clear();
      SingularDecomposition svd;
      if (r == n) {
        consider(g, zeros);
      } else if (SingularValues(O.topRows(r), kFullV, svd, reason)) {
        Eigen::MatrixXd N = svd.V.rightCols(n - r);
        if (Eigenvalues(N.transpose() * zeroDynamics * N, zeros, reason)) consider(g, zeros);
      }
    }
    cak = next;
  }
  mismatch = best;

  // Parts at rounding level shown as 0, as for the poles.
  std::vector<Complex> all = chosen.Poles;
  all.insert(all.end(), chosen.Zeros.begin(), chosen.Zeros.end());
  const double tol = PoleRoundingLevel(all);
  for (Complex& z : chosen.Zeros)
    z = {std::abs(z.real()) <= tol ? 0.0 : z.real(), std::abs(z.imag()) <= tol ? 0.0 : z.imag()};
  std::sort(chosen.Zeros.begin(), chosen.Zeros.end(), [](Complex x, Complex y) {
    return x.real() != y.real() ? x.real() > y.real() : x.imag() > y.imag();
  });
  out = chosen;
  return true;
}

}  // namespace engine
