#include "engine/analysis/stability.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/dense_eigen.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/model_texts.h"

namespace engine {

double PoleRoundingLevel(const std::vector<std::complex<double>>& poles) {
  double scale = 1;
  for (auto p : poles) scale = std::max(scale, std::abs(p));
  return 1e-9 * scale;
}

bool RawPoles(const StateSpace& s, std::vector<std::complex<double>>& poles, std::string& error) {
  std::string reason;
  if (Eigenvalues(s.A, poles, reason)) return true;
  error = kPolesFailed + reason;
  return false;
}

bool ClosedLoopPoles(const StateSpace& s, std::vector<std::complex<double>>& poles,
                     std::string& error) {
  if (!RawPoles(s, poles, error)) return false;
  // Parts at rounding level (an integrator's 1e-15, a real pole's tiny
  // imaginary part) are shown as 0; Classify counts them on the axis anyway.
  RoundModes(poles, PoleRoundingLevel(poles));
  return true;
}

void RoundModes(std::vector<std::complex<double>>& modes, double tol) {
  for (auto& p : modes) {
    p = {std::abs(p.real()) <= tol ? 0.0 : p.real(), std::abs(p.imag()) <= tol ? 0.0 : p.imag()};
  }
  SortModes(modes);
  // Real parts that differ by rounding only (the poles of (s+7)¹⁵ + (s+6)¹⁵
  // all lie on Re s = −6.5) are one real part: within it, by imaginary part.
  for (auto first = modes.begin(); first != modes.end();) {
    auto last =
        std::find_if(first, modes.end(), [&](auto p) { return p.real() < first->real() - tol; });
    std::stable_sort(first, last, [](auto a, auto b) { return a.imag() > b.imag(); });
    first = last;
  }
}

Stability Classify(const std::vector<std::complex<double>>& poles) {
  const double tol = PoleRoundingLevel(poles);
  Stability v = Stability::Stable;
  for (auto p : poles) {
    if (p.real() > tol) return Stability::Unstable;
    if (p.real() >= -tol) v = Stability::Marginal;
  }
  return v;
}

double EulerStepLimit(const std::vector<std::complex<double>>& poles) {
  // |1 + hλ|² ≤ 1  ⇔  h ≤ −2·Re λ / |λ|² for a pole in the left half-plane.
  double limit = std::numeric_limits<double>::infinity();
  for (auto p : poles) {
    if (p.real() < 0) limit = std::min(limit, -2 * p.real() / std::norm(p));
  }
  return limit;
}

}  // namespace engine
