/*
 * Words the locus study as plain text, one section after another: range, failures, present poles,
 * open loop, critical values, stable ranges. Pole lists go through one helper that sorts and
 * rounds them, while critical values and range ends share a formatter with more digits.
 */
#include "engine/study/study_report.h"

#include <algorithm>
#include <cmath>

#include "engine/report/text_format.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace {

// The poles sorted by real part descending, a complex pair on one line as
// σ ± ωj (the member of negative imaginary part left out).
void PoleLines(PoleList poles, std::string& out) {
  if (poles.empty()) {
    out += kLocusNone + "\n";
    return;
  }
  // Sorted on the raw values, before tiny parts are rounded to zero below.
  std::sort(poles.begin(), poles.end(), [](auto a, auto b) {
    return a.real() != b.real() ? a.real() > b.real() : a.imag() > b.imag();
  });
  // Parts below 1e-9 of the largest modulus are taken as zero. Starting at 1 keeps the tolerance
  // from shrinking for small poles: with a largest modulus of 1000 it is 1e-6, with 0.01 still
  // 1e-9.
  double scale = 1;
  for (auto p : poles) scale = std::max(scale, std::abs(p));
  for (auto p : poles) {
    double im = std::abs(p.imag()) <= 1e-9 * scale ? 0.0 : p.imag();
    // Relies on complex poles coming in conjugate pairs; the partner's line stands for both.
    if (im < 0) continue;
    double re = std::abs(p.real()) <= 1e-9 * scale ? 0.0 : p.real();
    out += "  " + (im == 0 ? Num(re) : Num(re) + " ± " + Num(im) + "j") + "\n";
  }
}

}  // namespace

// The comparison also catches -0.0, which %g would print as "-0".
std::string CriticalNumber(double value) { return value == 0 ? "0" : Fmt("%.10g", value); }

std::string PoleText(std::complex<double> p) {
  if (p.imag() == 0) return Num(p.real());
  // The sign serves as the joiner, so the magnitude is printed after it: (-1.5, -2) gives "-1.5 -
  // 2j".
  return Num(p.real()) + (p.imag() < 0 ? " - " : " + ") + Num(std::abs(p.imag())) + "j";
}

std::string CriticalEvent(const CriticalValue& c) {
  // Tested first, since a passage through infinity has no crossing frequency to print. A negative
  // frequency falls through to the last line.
  if (c.ThroughInfinity) return kLocusPoleThroughInfinity + kLocusThroughInfinity;
  if (c.Frequency > 0)
    return kLocusPairCrosses + kLocusOmega + Num(c.Frequency) + kLocusRadPerSecond;
  if (c.Frequency == 0) return kLocusRealThroughZero;
  return kLocusBranchCrosses;  // the poles at the crossing were not found
}

std::string FormatLocusReport(const LocusStudy& s, const std::string& parameter) {
  const RootLocus& l = s.Locus;
  std::string out = kLocusTitle + parameter + "\n";
  if (!s.LinearPart.empty()) out += s.LinearPart + "\n";
  out += "\n";
  out += kLocusRange + Num(s.Arguments.From) + kLocusRangeTo + Num(s.Arguments.To) +
         kLocusScales[s.Arguments.Log ? 1 : 0] + "\n";
  out += kLocusValues + std::to_string(s.Arguments.Count) + kLocusRefined +
         std::to_string(l.Values.size()) + "\n";
  // `first` is set whenever `failed` is above zero, so its message can be read below without a
  // null check.
  int failed = 0;
  const PoleSet* first = nullptr;
  for (const PoleSet& p : l.Poles)
    if (!p.Ok) {
      ++failed;
      if (first == nullptr) first = &p;
    }
  if (failed > 0)
    out += kLocusFailed + std::to_string(failed) + kLocusFailedFirst + first->Error + "\n";

  out += "\n" + kLocusCurrent + parameter + " = " + Num(s.Current) + "\n";
  if (s.CurrentPoles.Ok) {
    out += kLocusCurrentPoles + "\n";
    PoleLines(s.CurrentPoles.Poles, out);
  } else {
    out += s.CurrentPoles.Error + "\n";
  }
  if (s.LoopGain) {
    out += "\n" + kLocusGain + "\n" + kLocusOpenPoles + "\n";
    PoleLines(s.OpenPoles, out);
    out += kLocusOpenZeros + "\n";
    PoleLines(s.OpenZeros, out);
  }
  out += "\n";
  if (l.Critical.empty()) {
    out += kLocusNoCritical + "\n";
  } else {
    out += kLocusCritical + "\n";
    for (const CriticalValue& c : l.Critical)
      out += "  " + parameter + " = " + CriticalNumber(c.Value) + " (" + CriticalEvent(c) + ")" +
             (c.BecomesStable ? kLocusToStable : kLocusToUnstable) + "\n";
  }
  // Reported apart from the critical values: a range without any crossing may be stable or
  // unstable throughout.
  if (l.Stable.empty()) {
    out += kLocusNeverStable + "\n";
  } else {
    for (const StableRange& r : l.Stable)
      out += kLocusStableFrom + parameter + kLocusStableFromValue + CriticalNumber(r.From) +
             kLocusRangeTo + CriticalNumber(r.To) + "\n";
  }
  return out;
}

}  // namespace engine
