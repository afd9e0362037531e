#include "engine/report/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Ticks are multiples of the step: a value within this share of the step of
// zero is the tick at zero, off by rounding (of k·step, or of an anchor).
constexpr double kZeroShare = 1e-6;

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // A value that rounds to zero has no sign.
    bool zero = true;
    for (char c : s) zero = zero && (c == '-' || c == '0' || c == '.');
    if (zero) s.erase(0, 1);
  }
  return s;
}

}  // namespace

std::string Superscript(int exponent) {
  static const char* const kDigits[10] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = exponent < 0 ? "⁻" : "";
  const std::string digits = std::to_string(std::abs(exponent));
  for (char d : digits) text += kDigits[d - '0'];
  return text;
}

double NiceStep(double lo, double hi, int most) {
  const double span = hi - lo;
  if (!(span > 0) || !std::isfinite(span) || most < 1) return 0;
  const double raw = span / most;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (;;) {
    for (double m : {1.0, 2.0, 5.0}) {
      // A step within rounding of the raw one counts as large enough.
      if (m * power >= raw * (1 - 1e-12)) return m * power;
    }
    power *= 10;
  }
}

double RoundStep(double span, bool degrees, int most) {
  most = std::max(most, 1);
  double raw = span / most;
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  if (degrees && raw > 10) {
    for (double d : {15.0, 30.0, 45.0, 90.0})
      if (d >= raw) return d;
    return 90 * std::pow(2.0, std::ceil(std::log2(raw / 90)));
  }
  const double step = NiceStep(0, span, most);
  return step > 0 ? step : 1;
}

std::vector<double> TickValues(double lo, double hi, double step) {
  std::vector<double> ticks;
  if (!(step > 0)) return ticks;
  const double slack = step * 1e-9;
  for (double k = std::ceil((lo - slack) / step); k * step <= hi + slack; k += 1) {
    const double value = k * step;
    ticks.push_back(std::abs(value) < slack ? 0.0 : value);
    if (ticks.size() > 1000) break;
  }
  return ticks;
}

std::vector<LabelledTick> RoundTickMarks(double lo, double hi, bool degrees, int most) {
  std::vector<LabelledTick> ticks;
  if (!(hi > lo) || !std::isfinite(hi - lo)) return ticks;
  const double step = RoundStep(hi - lo, degrees, most);
  const double anchor = degrees ? -180 : 0;
  const double largest = std::max(std::abs(lo), std::abs(hi));
  for (double v : TickValues(lo - anchor, hi - anchor, step)) {
    // k·step − 180 is zero only to rounding where the step is fine.
    double value = v + anchor;
    if (std::abs(value) < step * kZeroShare) value = 0;
    std::string label = TickLabel(value, step, largest);
    bool seen = false;
    for (const LabelledTick& t : ticks) seen = seen || t.Label == label;
    if (!seen) ticks.push_back({value, std::move(label)});
  }
  return ticks;
}

std::string TickLabel(double value, double step, double largest) {
  if (!(step > 0)) return Fixed(value, 0);
  if (std::abs(value) < step * kZeroShare) return "0";
  const int stepExponent = static_cast<int>(std::floor(std::log10(step) + 1e-12));
  const double top = std::max(std::abs(largest), step);
  // A fine step over values of ordinary size (a zoom into the settled value
  // near 1) keeps the decimals it needs: "0.9995", never "0.9995·10⁰".
  if (step < 1e5 && (step >= 1e-3 || top >= 1e-3)) return Fixed(value, std::max(0, -stepExponent));
  const int exponent = static_cast<int>(std::floor(std::log10(top) + 1e-12));
  const double mantissa = value / std::pow(10.0, exponent);
  return Fixed(mantissa, std::max(0, exponent - stepExponent)) + "·10" + Superscript(exponent);
}

}  // namespace engine
