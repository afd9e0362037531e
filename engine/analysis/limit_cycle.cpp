#include "engine/analysis/limit_cycle.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr size_t kMostPeriods = 8;
constexpr double kAgreement = 1e-3;
constexpr size_t kLeastSamples = 8;
// A swing below this share of the run's largest value is the integration's
// noise (the methods hold a nonlinear run to 1e-8 of its values).
constexpr double kNoise = 1e-6;

// The extreme of the samples i0 … i1 (the largest, or with sign −1 the
// smallest), refined by the parabola through it and its neighbours.
double Extreme(const std::vector<double>& t, const std::vector<double>& v, size_t i0, size_t i1,
               double sign) {
  size_t best = i0;
  for (size_t i = i0; i <= i1; ++i)
    if (sign * v[i] > sign * v[best]) best = i;
  if (best == 0 || best + 1 >= v.size()) return v[best];
  const double h0 = t[best] - t[best - 1], h1 = t[best + 1] - t[best];
  const double a = v[best - 1], b = v[best], c = v[best + 1];
  // The parabola through the three points: its vertex.
  const double d0 = (b - a) / h0, d1 = (c - b) / h1;
  const double curvature = (d1 - d0) / (0.5 * (h0 + h1));
  if (!(sign * curvature < 0)) return b;
  const double slope = d0 + 0.5 * curvature * h0;  // the rate at t[best]
  return b - 0.5 * slope * slope / curvature;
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
      crossing.push_back(t[i] + (level - v[i]) / (v[i + 1] - v[i]) * (t[i + 1] - t[i]));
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
