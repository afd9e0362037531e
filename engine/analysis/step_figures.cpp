#include "engine/analysis/step_figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {

namespace {

// The zero of f on [0, h] where f(0) and f(h) have opposite signs: the
// Illinois method, every third step a bisection, to a few rounding units of
// the time `at` + τ.
template <typename F>
double Zero(F f, double h, double f0, double fh, double at) {
  double a = 0, b = h, fa = f0, fb = fh;
  const double width = 8 * std::numeric_limits<double>::epsilon() * (std::abs(at) + h);
  for (int iter = 0; iter < 200 && b - a > width; ++iter) {
    double c = iter % 3 == 2 ? 0.5 * (a + b) : b - fb * (b - a) / (fb - fa);
    if (!(c > a && c < b)) c = 0.5 * (a + b);
    const double fc = f(c);
    if (fc == 0) return c;
    if ((fc > 0) == (fb > 0)) {
      b = c;
      fb = fc;
      fa *= 0.5;
    } else {
      a = c;
      fa = fc;
      fb *= 0.5;
    }
  }
  return 0.5 * (a + b);
}

// The time at which y crosses `level` between samples i−1 and i: on the
// reading where there is one and it brackets the level, else linearly.
double Crossing(const std::vector<double>& t, const std::vector<double>& y, size_t i, double level,
                const StepReading* reading) {
  if (i == 0 || y[i] == y[i - 1]) return t[i];
  if (reading != nullptr) {
    const size_t k = i - 1;
    const double h = t[i] - t[k];
    auto f = [&](double tau) {
      double v, d;
      reading->At(k, tau, v, d);
      return v - level;
    };
    const double f0 = f(0), fh = f(h);
    if ((f0 <= 0 && fh >= 0) || (f0 >= 0 && fh <= 0)) {
      if (f0 == 0) return t[k];
      if (fh == 0) return t[i];
      return t[k] + Zero(f, h, f0, fh, t[k]);
    }
  }
  double f = (level - y[i - 1]) / (y[i] - y[i - 1]);
  return t[i - 1] + std::clamp(f, 0.0, 1.0) * (t[i] - t[i - 1]);
}

// The largest excursion in the direction `sign` next to the grid's largest
// value p: where the reading's y' changes from rising to falling within
// the interval before p or after it.
void Peak(const std::vector<double>& t, size_t p, double sign, const StepReading& reading,
          double& at, double& value) {
  for (size_t k : {p - 1, p}) {
    if (k >= t.size() - 1 || (k == p - 1 && p == 0)) continue;
    const double h = t[k + 1] - t[k];
    auto slope = [&](double tau) {
      double v, d;
      reading.At(k, tau, v, d);
      return sign * d;
    };
    const double s0 = slope(0), sh = slope(h);
    if (!(s0 > 0 && sh < 0)) continue;
    const double tau = Zero(slope, h, s0, sh, t[k]);
    double v, d;
    reading.At(k, tau, v, d);
    if ((v - value) * sign > 0) {
      value = v;
      at = t[k] + tau;
    }
  }
}

}  // namespace

StaticError EndError(double control, double coordinate, double allowed, bool percent,
                     double allowedScale, double reference) {
  StaticError e;
  e.Value = control - coordinate;
  e.Percent = percent;
  if (percent) {
    e.Allowed = allowed;
    // With a reference of 5, a final control of 1e-12 lies under the 5e-9 threshold: Relative then
    // stays 0 and Within false.
    e.Defined = control != 0 && std::abs(control) > 1e-9 * std::abs(reference);
    e.Relative = e.Defined ? 100 * std::abs(e.Value) / std::abs(control) : 0;
    e.Within = e.Defined && e.Relative <= allowed;
  } else {
    e.Allowed = allowed * allowedScale;
    e.Within = std::abs(e.Value) <= e.Allowed;
  }
  return e;
}

StepFigures StepResponseFigures(const std::vector<double>& t, const std::vector<double>& y,
                                double initial, double final, double band, double tStep,
                                const StepReading* reading, const std::vector<double>* holds) {
  StepFigures f;
  f.Defined = true;
  f.Final = final;
  f.Band = band;
  f.StepAt = tStep;
  if (t.empty()) return f;
  double y0 = initial;
  double delta = final - y0;
  double sign = delta >= 0 ? 1 : -1;
  // Peak: the largest excursion in the direction of the change. A response
  // that never passes its final value has no peak (its largest value is
  // the last one, or the final value approached): no peak time, as it has
  // no overshoot.
  size_t peak = 0;
  for (size_t i = 1; i < y.size(); ++i)
    if ((y[i] - y[peak]) * sign > 0) peak = i;
  double peakAt = t[peak], peakValue = y[peak];
  // A held maximum (an output shaft standing while the gap opens, a stuck
  // shaft): the same value, to rounding, at the grid's neighbouring points.
  // It was reached at the plateau's start, which lies between the last
  // point below it and the first on it: at the switching that stopped the
  // coordinate there, where one is known; else the first point on it.
  const double heldLevel = 1e-12 * std::max(std::abs(y[peak]), std::abs(final - y0));
  size_t first = peak;
  while (first > 0 && std::abs(y[first - 1] - y[peak]) <= heldLevel) --first;
  const bool held =
      first != peak || (peak + 1 < y.size() && std::abs(y[peak + 1] - y[peak]) <= heldLevel);
  if (held) {
    peakAt = t[first];
    if (holds != nullptr && first > 0) {
      // The last stop at or before the plateau's first point, if it falls
      // after the point before.
      auto after = std::upper_bound(holds->begin(), holds->end(), t[first]);
      if (after != holds->begin() && *std::prev(after) > t[first - 1]) peakAt = *std::prev(after);
    }
  } else if (reading != nullptr && t.size() > 1) {
    Peak(t, peak, sign, *reading, peakAt, peakValue);
  }
  double over = (peakValue - final) * sign;
  double base = final != 0 ? std::abs(final) : std::abs(delta);
  // An excess within rounding of the values (1e-12 of their size, some
  // thousands of units of the last place) is the arithmetic's, no overshoot.
  const double rounding = 1e-12 * std::max({std::abs(final), std::abs(y0), std::abs(peakValue)});
  f.Overshoot = over > rounding && base > 0 ? 100 * over / base : 0;
  if (f.Overshoot > 0) {
    f.PeakTime = peakAt - tStep;
    f.PeakAt = peakAt;
    f.PeakValue = peakValue;
  }
  if (delta != 0) {
    double l10 = y0 + 0.1 * delta, l90 = y0 + 0.9 * delta;
    double t10 = NAN, t90 = NAN;
    for (size_t i = 0; i < y.size(); ++i) {
      double s = (y[i] - y0) * sign;
      if (std::isnan(t10) && s >= (l10 - y0) * sign) t10 = Crossing(t, y, i, l10, reading);
      if (s >= (l90 - y0) * sign) {
        t90 = Crossing(t, y, i, l90, reading);
        break;
      }
    }
    if (!std::isnan(t10) && !std::isnan(t90)) {
      f.Rise = t90 - t10;
      f.RiseFrom = t10;
      f.RiseTo = t90;
    }
  }
  // Settling: the response stays within the band from then on.
  size_t last = y.size();  // the last sample outside the band
  for (size_t i = y.size(); i-- > 0;)
    if (std::abs(y[i] - final) > band) {
      last = i;
      break;
    }
  if (last == y.size()) {
    f.Settling = std::max(0.0, t.front() - tStep);
  } else if (last + 1 < y.size()) {
    double level = final + (y[last] > final ? band : -band);
    f.Settling = Crossing(t, y, last + 1, level, reading) - tStep;
  }
  return f;
}

}  // namespace engine
