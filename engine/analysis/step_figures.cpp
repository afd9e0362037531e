#include "engine/analysis/step_figures.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The time at which y crosses `level` between samples i−1 and i.
double Crossing(const std::vector<double>& t, const std::vector<double>& y, size_t i,
                double level) {
  if (i == 0 || y[i] == y[i - 1]) return t[i];
  double f = (level - y[i - 1]) / (y[i] - y[i - 1]);
  return t[i - 1] + std::clamp(f, 0.0, 1.0) * (t[i] - t[i - 1]);
}

}  // namespace

StaticError EndError(double control, double coordinate, double allowed, bool percent,
                     double allowedScale, double reference) {
  StaticError e;
  e.Value = control - coordinate;
  e.Percent = percent;
  if (percent) {
    e.Allowed = allowed;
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
                                double initial, double final, double band, double tStep) {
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
  double over = (y[peak] - final) * sign;
  double base = final != 0 ? std::abs(final) : std::abs(delta);
  f.Overshoot = over > 0 && base > 0 ? 100 * over / base : 0;
  if (f.Overshoot > 0) {
    f.PeakTime = t[peak] - tStep;
    f.PeakAt = t[peak];
    f.PeakValue = y[peak];
  }
  if (delta != 0) {
    double l10 = y0 + 0.1 * delta, l90 = y0 + 0.9 * delta;
    double t10 = NAN, t90 = NAN;
    for (size_t i = 0; i < y.size(); ++i) {
      double s = (y[i] - y0) * sign;
      if (std::isnan(t10) && s >= (l10 - y0) * sign) t10 = Crossing(t, y, i, l10);
      if (s >= (l90 - y0) * sign) {
        t90 = Crossing(t, y, i, l90);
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
    f.Settling = Crossing(t, y, last + 1, level) - tStep;
  }
  return f;
}

}  // namespace engine
