#include "engine/analysis/limit_cycle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr size_t kMostPeriods = 8;
constexpr double kAgreement = 1e-3;
constexpr size_t kLeastSamples = 8;
// A swing below this share of the run's largest value is the integration's
// noise (the methods hold a nonlinear run to 1e-8 of its values).
constexpr double kNoise = 1e-6;

// The polynomial through the samples `first` … `first + n − 1` in Newton's
// form on the times less t[first], with its value and first two
// derivatives at any time.
struct Interpolant {
  static constexpr size_t kMost = 5;
  size_t N = 0;
  double Origin = 0;
  std::array<double, kMost> X{}, C{};

  Interpolant(const std::vector<double>& t, const std::vector<double>& v, size_t first, size_t n)
      : N(n), Origin(t[first]) {
    for (size_t k = 0; k < n; ++k) X[k] = t[first + k] - Origin, C[k] = v[first + k];
    for (size_t j = 1; j < n; ++j)
      for (size_t k = n - 1; k >= j; --k) C[k] = (C[k] - C[k - 1]) / (X[k] - X[k - j]);
  }
  // p(at), p′(at), p″(at).
  std::array<double, 3> At(double at) const {
    const double s = at - Origin;
    double p = C[N - 1], d = 0, d2 = 0;
    for (size_t k = N - 1; k-- > 0;) {
      d2 = d2 * (s - X[k]) + 2 * d;
      d = d * (s - X[k]) + p;
      p = p * (s - X[k]) + C[k];
    }
    return {p, d, d2};
  }
};

// The extreme of the samples i0 … i1 (the largest, or with sign −1 the
// smallest), refined between the grid's points: the vertex of the parabola
// through it and its neighbours, then Newton's method on the derivative of
// the quartic through the five samples about it (an error of the fifth
// order in the step, where the parabola's is of the third), kept between
// the neighbours.
double Extreme(const std::vector<double>& t, const std::vector<double>& v, size_t i0, size_t i1,
               double sign) {
  size_t best = i0;
  for (size_t i = i0; i <= i1; ++i)
    if (sign * v[i] > sign * v[best]) best = i;
  if (best == 0 || best + 1 >= v.size()) return v[best];
  // A value held over two samples (the output shaft at rest in the
  // backlash's gap) is the extreme itself: nothing lies beyond a plateau.
  if (v[best - 1] == v[best] || v[best + 1] == v[best]) return v[best];
  const double h0 = t[best] - t[best - 1], h1 = t[best + 1] - t[best];
  const double a = v[best - 1], b = v[best], c = v[best + 1];
  // The parabola through the three points: its vertex.
  const double d0 = (b - a) / h0, d1 = (c - b) / h1;
  const double curvature = (d1 - d0) / (0.5 * (h0 + h1));
  if (!(sign * curvature < 0)) return b;
  const double slope = d0 + 0.5 * curvature * h0;  // the rate at t[best]
  const double vertex = b - 0.5 * slope * slope / curvature;
  if (best < 2 || best + 2 >= v.size()) return vertex;
  const Interpolant quartic(t, v, best - 2, 5);
  double at = t[best] - slope / curvature;
  for (int k = 0; k < 20; ++k) {
    const std::array<double, 3> p = quartic.At(at);
    if (!(sign * p[2] < 0)) return vertex;
    const double next = at - p[1] / p[2];
    if (!(next > t[best - 1] && next < t[best + 1])) return vertex;
    const bool done = std::abs(next - at) <= 1e-15 * (std::abs(at) + h0 + h1);
    at = next;
    if (done) break;
  }
  return quartic.At(at)[0];
}

// Where v passes `level` between samples i and i + 1 (v[i] < level ≤ v[i + 1]):
// the straight line's crossing, refined by Newton's method on the cubic
// through i − 1 … i + 2, kept within the interval.
double Crossing(const std::vector<double>& t, const std::vector<double>& v, size_t i,
                double level) {
  const double linear = t[i] + (level - v[i]) / (v[i + 1] - v[i]) * (t[i + 1] - t[i]);
  if (i == 0 || i + 2 >= v.size()) return linear;
  const Interpolant cubic(t, v, i - 1, 4);
  double at = linear;
  for (int k = 0; k < 20; ++k) {
    const std::array<double, 3> p = cubic.At(at);
    if (!(p[1] > 0)) return linear;
    const double next = at - (p[0] - level) / p[1];
    if (!(next >= t[i] && next <= t[i + 1])) return linear;
    const bool done = std::abs(next - at) <= 1e-15 * (std::abs(at) + t[i + 1] - t[i]);
    at = next;
    if (done) break;
  }
  return at;
}

}  // namespace

LimitCycle MeasureLimitCycle(const std::vector<double>& t, const std::vector<double>& v) {
  LimitCycle cycle;
  const size_t n = std::min(t.size(), v.size());
  if (n < 4 * kLeastSamples) return cycle;
  const size_t start = n / 2;
  double lo = v[start], hi = v[start], scale = 0;
  // Rounding is judged against the whole run's values: an oscillation that
  // died out leaves a swing at the integration's noise, which is no cycle
  // however regular it looks against its own size.
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return cycle;
    scale = std::max(scale, std::abs(v[i]));
    if (i < start) continue;
    lo = std::min(lo, v[i]);
    hi = std::max(hi, v[i]);
  }
  if (!(hi - lo > kNoise * scale)) return cycle;
  const double level = 0.5 * (lo + hi);
  // The upward crossings of the mid-level, and the sample after each.
  std::vector<double> crossing;
  std::vector<size_t> after;
  for (size_t i = start; i + 1 < n; ++i) {
    if (v[i] < level && v[i + 1] >= level) {
      crossing.push_back(Crossing(t, v, i, level));
      after.push_back(i + 1);
    }
  }
  if (crossing.size() < 3) return cycle;
  const size_t periods = std::min(kMostPeriods, crossing.size() - 1);
  const size_t first = crossing.size() - 1 - periods;
  std::vector<double> lengths, highs, lows;
  for (size_t k = first; k < crossing.size() - 1; ++k) {
    if (after[k + 1] - after[k] < kLeastSamples) return cycle;
    lengths.push_back(crossing[k + 1] - crossing[k]);
    highs.push_back(Extreme(t, v, after[k], after[k + 1] - 1, 1));
    lows.push_back(Extreme(t, v, after[k], after[k + 1] - 1, -1));
  }
  const double period = (crossing.back() - crossing[first]) / static_cast<double>(periods);
  const double high = [&] {
    double s = 0;
    for (double x : highs) s += x;
    return s / static_cast<double>(periods);
  }();
  const double low = [&] {
    double s = 0;
    for (double x : lows) s += x;
    return s / static_cast<double>(periods);
  }();
  const double swing = high - low;
  for (size_t k = 0; k < periods; ++k) {
    if (std::abs(lengths[k] - period) > kAgreement * period) return cycle;
    if (std::abs(highs[k] - high) > kAgreement * swing) return cycle;
    if (std::abs(lows[k] - low) > kAgreement * swing) return cycle;
  }
  cycle.Found = true;
  cycle.Amplitude = 0.5 * swing;
  cycle.Mean = 0.5 * (high + low);
  cycle.Period = period;
  cycle.Periods = static_cast<int>(periods);
  cycle.From = crossing[first];
  cycle.To = crossing.back();
  return cycle;
}

}  // namespace engine
