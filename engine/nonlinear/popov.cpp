#include "engine/nonlinear/popov.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/analysis/margins.h"
#include "engine/model/dense_eigen.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kWiden = 3;  // decades beyond the frequency grid on each side
constexpr int kPerDecade = 40;
constexpr int kGoldenSteps = 80;
const double kGolden = 0.5 * (std::sqrt(5.0) - 1);

Complex Modified(const LinearPart& part, double omega) {
  const Complex w = part.At(omega);
  return {w.real(), omega * w.imag()};
}

// The least of f over [lo, hi] by golden-section search (f unimodal there).
template <typename F>
double GoldenMinimum(F f, double lo, double hi, double& at) {
  double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < kGoldenSteps; ++i) {
    if (f1 < f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kGolden * (hi - lo), f1 = f(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kGolden * (hi - lo), f2 = f(x2);
    }
  }
  at = f1 < f2 ? x1 : x2;
  return std::min(f1, f2);
}

// m(q) = inf over ω of X − q·Y.
double Infimum(const LinearPart& part, const PopovFigures& p, double q) {
  const std::vector<Complex>& w = p.Modified;
  size_t best = 0;
  for (size_t i = 1; i < w.size(); ++i)
    if (w[i].real() - q * w[i].imag() < w[best].real() - q * w[best].imag()) best = i;
  double least = w[best].real() - q * w[best].imag();
  const double lo = std::log(p.Omega[best > 0 ? best - 1 : 0]);
  const double hi = std::log(p.Omega[std::min(best + 1, w.size() - 1)]);
  if (hi > lo) {
    double at = 0;
    least = std::min(least, GoldenMinimum(
                                [&](double v) {
                                  const Complex m = Modified(part, std::exp(v));
                                  return m.real() - q * m.imag();
                                },
                                lo, hi, at));
  }
  return least;
}

// The open loop's poles: all left of the axis, or one at the origin and the
// others left of it.
bool StableOrCritical(const Zpk& w, double hurwitzSector) {
  int atOrigin = 0;
  for (Complex p : w.Poles) {
    if (p == 0.0)
      ++atOrigin;
    else if (!(p.real() < 0))
      return false;
  }
  return atOrigin == 0 || (atOrigin == 1 && hurwitzSector > 0);
}

}  // namespace

bool HurwitzSector(const LinearPart& part, double& sector, std::string& error) {
  sector = kInfinity;
  if (part.Zero()) return true;
  const Margins m = StabilityMargins(part.Transfer, part.Frequency, true);
  double least = kInfinity;
  for (const PhaseCrossover& c : m.Phase) {
    const double k = std::pow(10.0, c.GainMargin / 20);
    if (std::isfinite(k) && k > 0) least = std::min(least, k);
  }
  // Below the least critical gain no root crosses the axis: the loop's
  // stability there is that at any one gain, half of it.
  const double probe = std::isfinite(least) ? 0.5 * least : 1.0;
  const StateSpace& r = part.Realisation;
  ComplexValues roots;
  if (!Eigenvalues(r.A - probe * r.B * r.C, roots, error)) return false;
  double scale = 0;
  for (Complex l : roots) scale = std::max(scale, std::abs(l));
  const bool stable =
      std::all_of(roots.begin(), roots.end(), [&](Complex l) { return l.real() < -1e-12 * scale; });
  sector = stable ? least : 0;
  return true;
}

PopovFigures Popov(const LinearPart& part, bool staticCharacteristic, double hurwitzSector) {
  PopovFigures p;
  if (!staticCharacteristic) {
    p.Use = PopovUse::NotStatic;
    return p;
  }
  if (part.Zero()) {
    p.Sector = kInfinity;
    return p;
  }
  if (!StableOrCritical(part.Transfer, hurwitzSector)) {
    p.Use = PopovUse::LinearPartUnstable;
    return p;
  }
  const std::vector<double>& grid = part.Frequency.Omega;
  const double first = grid.front(), last = grid.back();
  for (int k = static_cast<int>(kWiden * kPerDecade); k > 0; --k)
    p.Omega.push_back(first * std::pow(10.0, -static_cast<double>(k) / kPerDecade));
  p.Omega.insert(p.Omega.end(), grid.begin(), grid.end());
  for (int k = 1; k <= kWiden * kPerDecade; ++k)
    p.Omega.push_back(last * std::pow(10.0, static_cast<double>(k) / kPerDecade));
  for (double omega : p.Omega) p.Modified.push_back(Modified(part, omega));
  double scale = 0;
  for (Complex m : p.Modified) scale = std::max(scale, std::abs(m));

  double theta = 0;
  const double best = -GoldenMinimum([&](double t) { return -Infimum(part, p, std::tan(t)); }, 0,
                                     0.5 * std::numbers::pi * (1 - 1e-9), theta);
  // q = 0 is the end of the range, which the search reaches only to its
  // last interval: compared on its own.
  const double atZero = Infimum(part, p, 0);
  p.Q = atZero >= best ? 0 : std::tan(theta);
  const double top = std::max(best, atZero);
  p.Sector = top >= -1e-12 * scale ? kInfinity : -1 / top;
  return p;
}

}  // namespace engine
