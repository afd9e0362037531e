#include "engine/analysis/zeros.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analysis/analysis_texts.h"
#include "engine/analysis/stability.h"
#include "engine/model/dense_eigen.h"
#include "engine/model/root_clusters.h"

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

// One reading of the zeros and the gain.
struct ZeroCandidate {
  std::vector<Complex> Zeros;
  double Gain = 0;
};

// A coefficient below this share of its row's norm may be rounding of zero:
// both readings are tried.
constexpr double kDoubtShare = 1e-8;
constexpr size_t kMaxCandidates = 32;

// The zeros of x' = A x + b u, y = c x + d u by the staircase (the
// reduction of the system pencil [A b; c d] − λ[I 0; 0 0] to a regular one
// by orthogonal transformations). With d ≠ 0 the zeros are the eigenvalues
// of A − b·c/d and K = d. With d = 0 a reflection H turns b into β·e_n, so
// that only the last state xₙ is driven:
//   [x₁' ; xₙ'] = [A₁₁ a₁₂; a₂₁ a₂₂][x₁; xₙ] + [0; β] u,   y = c₁ x₁ + cₙ xₙ.
// If cₙ ≠ 0 the relative degree is 1: y ≡ 0 forces xₙ = −c₁x₁/cₙ, the zeros
// are the eigenvalues of A₁₁ − a₁₂c₁/cₙ and K = cₙ·β. If cₙ = 0, xₙ drives
// (A₁₁, a₁₂, c₁) as its input and the same step repeats one order lower,
// K gathering each β. Every step is orthogonal, so no Markov parameter
// c·Aᵏ·b of unknown scale is formed. A d or cₙ within kDoubtShare of its
// scale is read both as it is and as zero.
bool StaircaseZeros(Eigen::MatrixXd A, Eigen::VectorXd b, Eigen::RowVectorXd c, double d,
                    std::vector<ZeroCandidate>& out, std::string& error, double gain = 1) {
  const double size = std::max({A.norm(), b.norm(), c.norm(), std::abs(d)});
  if (d != 0) {
    ComplexValues zeros;
    if (!Eigenvalues(A - b * c / d, zeros, error)) return false;
    out.push_back({zeros, gain * d});
    if (std::abs(d) > kDoubtShare * size || out.size() >= kMaxCandidates) return true;
  }
  while (A.rows() > 0) {
    const Eigen::Index n = A.rows();
    const double beta0 = b.norm();
    if (beta0 == 0) return true;  // nothing drives the rest: no further reading
    // H = I − 2wwᵀ/wᵀw, w = b − α·eₙ, α of the sign opposite to bₙ.
    const double alpha = b(n - 1) > 0 ? -beta0 : beta0;
    Eigen::VectorXd w = b;
    w(n - 1) -= alpha;
    const double ww = w.squaredNorm();
    if (ww > 0) {
      A = A - (2 / ww) * w * (w.transpose() * A);
      A = A - (2 / ww) * (A * w) * w.transpose();
      c = c - (2 / ww) * (c.dot(w)) * w.transpose();
    }
    gain *= alpha;
    const double cn = c(n - 1);
    const Eigen::MatrixXd A11 = A.topLeftCorner(n - 1, n - 1);
    const Eigen::VectorXd a12 = A.topRightCorner(n - 1, 1);
    const Eigen::RowVectorXd c1 = c.head(n - 1);
    if (cn != 0) {
      ComplexValues zeros;
      if (n > 1 && !Eigenvalues(A11 - a12 * c1 / cn, zeros, error)) return false;
      out.push_back({zeros, gain * cn});
      if (std::abs(cn) > kDoubtShare * c.norm() || out.size() >= kMaxCandidates) return true;
    }
    A = A11;
    b = a12;
    c = c1;
  }
  return true;
}

// A count of zeros whose mismatch is within kMatchShare of the best (or
// below kMatchFloor) matches as well.
constexpr double kMatchShare = 100;
constexpr double kMatchFloor = 1e-10;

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

  // The candidates of the staircase: every reading of a coefficient that
  // rounding may have moved off zero is tried both ways.
  std::vector<ZeroCandidate> found;
  if (!StaircaseZeros(ss.A, ss.B.col(input), ss.C.row(0), d, found, error)) {
    error = kZerosFailed + error;
    return false;
  }
  // The gain of a reading with m zeros is the Markov parameter c·A^(r−1)·b
  // of its relative degree r = n − m (d for r = 0), exact to rounding in
  // the balanced basis; the staircase's product of reflections is its
  // stand-in where that is no finite number.
  std::vector<double> markov(static_cast<size_t>(n) + 1);
  markov[0] = d;
  const Eigen::VectorXd b = ss.B.col(input);
  Eigen::RowVectorXd cak = ss.C.row(0);
  for (int r = 1; r <= n; ++r) {
    markov[static_cast<size_t>(r)] = cak.dot(b);
    cak = (cak * ss.A).eval();
  }
  struct Candidate {
    Zpk W;
    double Mismatch;
  };
  std::vector<Candidate> candidates;
  double best = std::numeric_limits<double>::infinity();
  for (ZeroCandidate& f : found) {
    if (f.Gain == 0 || !std::isfinite(f.Gain) || f.Zeros.size() > static_cast<size_t>(n)) continue;
    const double g = markov[static_cast<size_t>(n) - f.Zeros.size()];
    if (g != 0 && std::isfinite(g) && (g > 0) == (f.Gain > 0)) f.Gain = g;
    SnapOrigin(f.Zeros, Scale(f.Zeros, result.Poles));
    GatherEigenvalueClusters(f.Zeros);
    Zpk z = result;
    z.Gain = f.Gain;
    z.Zeros = f.Zeros;
    double worst = 0;
    for (int k = 0; k < kPoints; ++k) {
      double scale = std::abs(response[k]);
      worst = std::max(worst, std::abs(ZpkAt(z, s[k]) - response[k]) / std::max(scale, 1e-300));
    }
    candidates.push_back({z, worst});
    best = std::min(best, worst);
  }
  // The fewest zeros that match as well as the best: a zero near 1e15 with
  // a gain near 1e-16 matches as well as the constant −K·z it stands for,
  // and is not the loop's.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    return x.W.Zeros.size() > y.W.Zeros.size();
  });
  Zpk chosen = result;
  double chosenMismatch = best;
  for (const Candidate& k : candidates)
    if (k.Mismatch <= std::max(kMatchShare * best, kMatchFloor)) {
      chosen = k.W;
      chosenMismatch = k.Mismatch;
    }
  best = chosenMismatch;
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
