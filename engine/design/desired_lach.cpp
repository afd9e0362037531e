#include "engine/design/desired_lach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// Frequencies within this relative distance are one corner.
constexpr double kSameCorner = 1e-12;
// The oscillation index the fit of σ against M reaches at both ends.
constexpr double kLeastM = 1.05, kMostM = 1.8;

}  // namespace

double OscillationIndexFor(double overshootPercent) {
  return std::clamp(1 + (overshootPercent - 16) / 40, kLeastM, kMostM);
}

double SettlingFactor(double m) { return 2 + 1.5 * (m - 1) + 2.5 * (m - 1) * (m - 1); }

Asymptote MakeAsymptote(double gainDb, int lowSlope, std::vector<Corner> corners) {
  Asymptote a;
  a.GainDb = gainDb;
  a.LowSlope = lowSlope;
  std::sort(corners.begin(), corners.end(),
            [](const Corner& x, const Corner& y) { return x.Frequency < y.Frequency; });
  for (const Corner& c : corners) {
    if (!a.Corners.empty() && c.Frequency <= a.Corners.back().Frequency * (1 + kSameCorner))
      a.Corners.back().SlopeChange += c.SlopeChange;
    else
      a.Corners.push_back({c.Frequency, c.SlopeChange, 0});
  }
  std::erase_if(a.Corners, [](const Corner& c) { return c.SlopeChange == 0; });
  int slope = lowSlope;
  for (Corner& c : a.Corners) c.SlopeAfter = slope += c.SlopeChange;
  return a;
}

int SlopeAbove(const Asymptote& a, double omega) {
  int slope = a.LowSlope;
  for (const Corner& c : a.Corners)
    if (c.Frequency <= omega * (1 + kSameCorner)) slope = c.SlopeAfter;
  return slope;
}

namespace {

// The joint of the low-frequency part with the middle one that begins at
// ω2, and the part above ω3: the corners of the desired ЛАЧХ for the
// middle part [w2, w3]. Sets the joint's fields of `d`.
std::vector<Corner> DesiredCorners(const Asymptote& u, DesiredLach& d, double w2, double w3) {
  const int nu = d.Type;
  const double k = d.Gain, wc = d.Crossover;
  std::vector<Corner> corners;
  d.JointSlope = 0;
  if (nu == 0) {
    // The horizontal line 20 lg K meets the middle line at ωср/K.
    d.JointFrom = d.JointTo = wc / k;
    d.MiddleNarrowed = d.JointTo > w2 * (1 + kSameCorner);
    corners.push_back({d.JointTo, -1, 0});
  } else if (nu == 1) {
    d.JointTo = w2;
    d.JointFrom = wc * w2 / k;
    if (d.JointFrom < d.JointTo * (1 - kSameCorner)) {
      d.JointSlope = -2;
      corners.push_back({d.JointFrom, -1, 0});
      corners.push_back({d.JointTo, +1, 0});
    } else {
      d.JointFrom = d.JointTo;
    }
  } else {
    const double meet = std::pow(k / wc, 1.0 / (nu - 1));
    if (meet <= w2 * (1 + kSameCorner)) {
      d.JointFrom = d.JointTo = meet;
      corners.push_back({meet, nu - 1, 0});
    } else {
      d.JointSlope = -(nu + 1);
      d.JointFrom = wc * std::pow(w2, nu) / k;
      d.JointTo = w2;
      corners.push_back({d.JointFrom, -1, 0});
      corners.push_back({d.JointTo, nu, 0});
    }
  }
  // Above ω3: the uncorrected slopes, never flatter than the middle part's.
  int slope = -1;
  auto follow = [&](double at, int uncorrected) {
    const int next = std::min(-1, uncorrected);
    if (next != slope) corners.push_back({at, next - slope, 0});
    slope = next;
  };
  follow(w3, SlopeAbove(u, w3));
  for (const Corner& c : u.Corners)
    if (c.Frequency > w3 * (1 + kSameCorner)) follow(c.Frequency, c.SlopeAfter);
  return corners;
}

// The widest the middle part is made, as a factor on each side.
constexpr double kMostWidening = 100;

}  // namespace

double MinimumPhaseMarginDeg(const Asymptote& a, double omega) {
  // Each step of the slope by ±20 dB/dec is a real zero or pole at the
  // corner: ±arctg(ω/ω_i).
  double phase = 90.0 * a.LowSlope;
  for (const Corner& c : a.Corners)
    phase += c.SlopeChange * std::atan(omega / c.Frequency) * 180 / std::numbers::pi;
  return 180 + phase;
}

DesiredLach BuildDesiredLach(const Asymptote& u, double overshootPercent, double settling,
                             double requiredGain, double gainMin, double gainMax) {
  DesiredLach d;
  d.Type = -u.LowSlope;
  d.UncorrectedGain = std::pow(10.0, u.GainDb / 20);
  d.RequiredGain = requiredGain;
  const double m = d.OscillationIndex = OscillationIndexFor(overshootPercent);
  d.Factor = SettlingFactor(m);
  d.Crossover = d.Factor * std::numbers::pi / settling;
  d.LevelLowDb = 20 * std::log10(m / (m - 1));
  d.LevelHighDb = 20 * std::log10(m / (m + 1));
  d.PhaseMarginWanted = std::asin(1 / m) * 180 / std::numbers::pi;
  const int nu = d.Type;

  // The least gain whose low-frequency line reaches the middle part at ω2:
  // type 0 must stand at L(ω2) there; type 1 runs parallel to the middle
  // line and must not lie below it; a steeper one meets it anyway, and
  // without a requirement meets it at ω2 itself.
  const double w2 = d.Crossover * (m - 1) / m;
  double least = nu == 0 ? m / (m - 1) : nu == 1 ? d.Crossover : 0;
  double wanted = std::isnan(requiredGain) ? (nu >= 2 ? d.Crossover * std::pow(w2, nu - 1) : least)
                                           : std::max(requiredGain, least);
  d.Gain = std::clamp(wanted, gainMin, gainMax);
  d.GainLimited = d.Gain != wanted;
  if (nu == 1 && d.Gain < d.Crossover) {
    // The line K/ω lies under the middle line: the crossover is K.
    d.Crossover = d.Gain;
    d.CrossoverMoved = true;
  }
  const double wc = d.Crossover;
  d.MiddleLow = wc * (m - 1) / m;
  d.MiddleHigh = wc * (m + 1) / m;

  // The middle part as M gives it; widened on both sides by the least
  // factor q that gives the desired ЛАЧХ (as a minimum-phase loop) the
  // phase margin arcsin(1/M) that the index asks for at ωср.
  auto build = [&](double q) {
    std::vector<Corner> corners = DesiredCorners(u, d, d.MiddleLow / q, d.MiddleHigh * q);
    d.Lines = MakeAsymptote(20 * std::log10(d.Gain), -nu, corners);
    return MinimumPhaseMarginDeg(d.Lines, wc);
  };
  d.PhaseMargin = d.PhaseMarginNarrow = build(1);
  if (d.PhaseMargin < d.PhaseMarginWanted && build(kMostWidening) >= d.PhaseMarginWanted) {
    double lo = 1, hi = kMostWidening;
    for (int i = 0; i < 60 && hi - lo > 1e-9 * hi; ++i) {
      const double q = std::sqrt(lo * hi);
      (build(q) >= d.PhaseMarginWanted ? hi : lo) = q;
    }
    d.Widening = hi;
  }
  d.PhaseMargin = build(d.Widening);
  d.MiddleLow /= d.Widening;
  d.MiddleHigh *= d.Widening;
  return d;
}

LinkLach LinkFromDifference(const Asymptote& desired, const Asymptote& uncorrected, int pairs) {
  LinkLach link;
  std::vector<Corner> corners = desired.Corners;
  for (const Corner& c : uncorrected.Corners) corners.push_back({c.Frequency, -c.SlopeChange, 0});
  link.Lines = MakeAsymptote(desired.GainDb - uncorrected.GainDb,
                             desired.LowSlope - uncorrected.LowSlope, corners);
  link.Gain = std::pow(10.0, link.Lines.GainDb / 20);
  for (const Corner& c : link.Lines.Corners)
    for (int i = 0; i < std::abs(c.SlopeChange); ++i)
      (c.SlopeChange > 0 ? link.Zeros : link.Poles).push_back(c.Frequency);
  const int last =
      link.Lines.Corners.empty() ? link.Lines.LowSlope : link.Lines.Corners.back().SlopeAfter;
  link.Balanced = link.Lines.LowSlope == 0 && last == 0;
  if (!link.Balanced) return link;
  // The pair whose corners lie nearest each other changes the ЛАЧХ least.
  while (link.Zeros.size() > static_cast<size_t>(std::max(pairs, 0))) {
    size_t bz = 0, bp = 0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < link.Zeros.size(); ++i)
      for (size_t j = 0; j < link.Poles.size(); ++j) {
        const double apart = std::abs(std::log(link.Zeros[i] / link.Poles[j]));
        if (apart < best) best = apart, bz = i, bp = j;
      }
    link.Cancelled.push_back({link.Zeros[bz], link.Poles[bp]});
    link.Zeros.erase(link.Zeros.begin() + static_cast<std::ptrdiff_t>(bz));
    link.Poles.erase(link.Poles.begin() + static_cast<std::ptrdiff_t>(bp));
  }
  return link;
}

}  // namespace engine
