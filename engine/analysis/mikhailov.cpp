#include "engine/analysis/mikhailov.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/analysis/grid_size.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

Complex Eval(const std::vector<double>& a, double omega) {
  Complex s(0, omega), v = 0;
  for (double c : a) v = v * s + c;
  return v;
}

// Σ|a_k| ωⁿ⁻ᵏ: the size of the terms whose sum D(jω) is.
double TermsSize(const std::vector<double>& a, double omega) {
  double v = 0;
  for (double c : a) v = v * omega + std::abs(c);
  return v;
}

// Fujiwara's bound on the roots' magnitudes: 2·max |a_k/a0|^(1/k).
double RootBound(const std::vector<double>& a) {
  double bound = 0;
  for (size_t k = 1; k < a.size(); ++k)
    bound = std::max(bound, std::pow(std::abs(a[k] / a[0]), 1.0 / static_cast<double>(k)));
  return 2 * bound;
}

}  // namespace

MikhailovFigures Mikhailov(const std::vector<double>& descending) {
  MikhailovFigures m;
  std::vector<double> a = descending;
  if (a.empty()) return m;
  m.Degree = static_cast<int>(a.size()) - 1;
  if (m.Degree == 0) {
    m.Stable = true;
    m.Frequencies = {0};
    m.Points = {a[0]};
    return m;
  }
  // The roots lie between the bounds of D and of its reversal (D without
  // its roots at the origin, which put the curve's start at the origin).
  std::vector<double> core = a;
  while (core.size() > 1 && core.back() == 0) core.pop_back();
  if (core.size() < a.size()) m.ThroughOrigin = true;
  double hi = core.size() > 1 ? RootBound(core) : 1.0;
  std::vector<double> reversed(core.rbegin(), core.rend());
  double lo = core.size() > 1 ? 1 / RootBound(reversed) : hi;
  lo /= 100;
  hi *= 100;

  const double decades = std::log10(hi / lo);
  const int base = GridSize(decades, 100, 400);
  std::vector<double> omega{0};
  for (int i = 0; i < base; ++i) omega.push_back(lo * std::pow(10.0, decades * i / (base - 1)));
  std::vector<Complex> d(omega.size());
  for (size_t i = 0; i < omega.size(); ++i) d[i] = Eval(a, omega[i]);

  // Halve the intervals over which the curve turns by more than 10° about
  // the origin; one at a root on the axis stops splitting at width 1e-9.
  constexpr double kMaxTurn = 10 * std::numbers::pi / 180;
  constexpr size_t kMaxPoints = 20000;
  for (bool split = true; split && omega.size() < kMaxPoints;) {
    split = false;
    std::vector<double> o{omega[0]};
    std::vector<Complex> v{d[0]};
    for (size_t i = 1; i < omega.size(); ++i) {
      bool wide = omega[i] - omega[i - 1] > 1e-9 * omega[i];
      if (wide && o.size() + (omega.size() - i) < kMaxPoints && d[i - 1] != 0.0 &&
          std::abs(std::arg(d[i] / d[i - 1])) > kMaxTurn) {
        double mid = 0.5 * (omega[i] + omega[i - 1]);
        o.push_back(mid);
        v.push_back(Eval(a, mid));
        split = true;
      }
      o.push_back(omega[i]);
      v.push_back(d[i]);
    }
    omega.swap(o);
    d.swap(v);
  }

  double turn = 0;
  for (size_t i = 0; i < omega.size(); ++i) {
    if (std::abs(d[i]) <= 1e-12 * TermsSize(a, omega[i])) m.ThroughOrigin = true;
    if (i == 0 || d[i - 1] == 0.0 || d[i] == 0.0) continue;
    double step = std::arg(d[i] / d[i - 1]);
    if (std::abs(step) > std::numbers::pi / 2) m.ThroughOrigin = true;
    turn += step;
  }
  m.Quadrants = static_cast<int>(std::lround(turn / (std::numbers::pi / 2)));
  m.Stable = !m.ThroughOrigin && m.Quadrants == m.Degree && a.back() > 0;

  // The plot ends half as far again past the curve's last crossing of an
  // axis, after which it only recedes.
  double last = 0;
  for (size_t i = 1; i < omega.size(); ++i)
    if ((d[i].real() < 0) != (d[i - 1].real() < 0) || (d[i].imag() < 0) != (d[i - 1].imag() < 0))
      last = omega[i];
  double end = last > 0 ? 1.5 * last : hi / 100;
  for (size_t i = 0; i < omega.size() && omega[i] <= end; ++i) {
    m.Frequencies.push_back(omega[i]);
    m.Points.push_back(d[i]);
  }
  return m;
}

}  // namespace engine
