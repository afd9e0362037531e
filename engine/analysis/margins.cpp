#include "engine/analysis/margins.h"

#include "engine/analysis/crossover_polynomials.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr double kRad = std::numbers::pi / 180;

// The root of f between a < b, where f(a) and f(b) differ in sign, by
// bisection on ln ω down to a relative width of 1e-14: every step keeps the
// bracket, whatever the shape of f.
double Bisect(const std::function<double(double)>& f, double a, double b) {
  double fa = f(a);
  for (int i = 0; i < 200 && b > a * (1 + 1e-14); ++i) {
    double mid = std::sqrt(a * b);
    double fm = f(mid);
    if (fm == 0) return mid;
    if ((fm < 0) == (fa < 0)) {
      a = mid;
      fa = fm;
    } else {
      b = mid;
    }
  }
  return std::sqrt(a * b);
}

// Whether x(ω) passes through `level` at ω: from one side to the other over
// ω·(1 ± 1e-9), by more than rounding (a phase or a magnitude that only
// rests on the level, an all-pass's 0 dB) and by less than `jump` (the
// phase's jump at a root on the imaginary axis).
bool Crosses(const std::function<double(double)>& x, double omega, double level, double jump) {
  const double before = x(omega * (1 - 1e-9)) - level, after = x(omega * (1 + 1e-9)) - level;
  const double step = std::abs(after - before);
  return ((before < 0 && after > 0) || (before > 0 && after < 0)) && step > 1e-12 && step < jump;
}

// Into (−180°, 180°].
double PrincipalDegrees(double x) { return x - 360 * std::ceil((x - 180) / 360); }

// The root of f near the estimate `guess`: a bracket is sought at relative
// distances growing from 1e-12 by factors of 4 up to `reach` (default 0.05),
// then bisected. False when f keeps its sign (a touch, or a candidate that
// was no root of f).
bool Polish(const std::function<double(double)>& f, double guess, double reach, double& root) {
  if (!(guess > 0) || !std::isfinite(guess)) return false;
  if (reach <= 0) reach = 0.05;
  const double at = f(guess);
  if (at == 0) {
    root = guess;
    return true;
  }
  for (double d = 1e-12; d <= reach; d *= 4) {
    const double lo = guess * (1 - d), hi = guess * (1 + d);
    const double flo = f(lo), fhi = f(hi);
    if ((flo < 0) != (at < 0) && flo != 0) {
      root = Bisect(f, lo, guess);
      return true;
    }
    if ((fhi < 0) != (at < 0) && fhi != 0) {
      root = Bisect(f, guess, hi);
      return true;
    }
    if (flo == 0 || fhi == 0) {
      root = flo == 0 ? lo : hi;
      return true;
    }
  }
  return false;
}

// Ascending, values within a relative 1e-9 of the one before dropped: the
// same crossing found from the polynomial and from the grid.
std::vector<double> Distinct(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::vector<double> out;
  for (double v : values)
    if (out.empty() || v > out.back() * (1 + 1e-9)) out.push_back(v);
  return out;
}

}  // namespace

Margins StabilityMargins(const Zpk& w, const FrequencyTable& table, bool closedStable) {
  Margins m;
  const std::vector<double>& grid = table.Omega;
  if (w.Gain == 0) return m;
  const LoopResponse response(w);
  auto db = [&](double omega) { return response.MagnitudeDb(omega); };
  auto turned = [&](double omega) { return response.PhaseDeg(omega) + 180; };

  // Gain crossovers: the roots of K²|N(jω)|² − |D(jω)|², and the sign
  // changes of the magnitude on the grid besides (the same crossings, a
  // second time), each brought to |W| = 1 on the exact W(jω).
  std::vector<double> gains;
  for (double c : GainCrossoverCandidates(w)) {
    double omega;
    if (Polish(db, c, 0, omega)) gains.push_back(omega);
  }
  const std::vector<double>& f = table.MagnitudeDb;
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    if (f[i] == 0 && i == 0)
      gains.push_back(grid[0]);
    else if (f[i + 1] == 0)
      gains.push_back(grid[i + 1]);
    else if ((f[i] < 0) != (f[i + 1] < 0) && f[i] != 0)
      gains.push_back(Bisect(db, grid[i], grid[i + 1]));
  }
  for (double omega : Distinct(gains)) {
    if (!Crosses(db, omega, 0, 1)) continue;
    GainCrossover c;
    c.Frequency = omega;
    c.PhaseMargin = PrincipalDegrees(turned(omega));
    c.Delay = c.PhaseMargin * kRad / omega;
    m.Gain.push_back(c);
  }

  // Phase crossovers: where W(jω) is real, the roots of Im(N(jω)·D(−jω)),
  // and where the unwrapped phase passes −180° + 360°·k on the grid; each
  // kept where the phase crosses such a level (W real and negative).
  std::vector<double> phases;
  for (double c : PhaseCrossoverCandidates(w)) {
    const double level = 360 * std::round(turned(c) / 360);
    double omega;
    if (Polish([&](double x) { return turned(x) - level; }, c, 0, omega)) phases.push_back(omega);
  }
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    const double gi = table.PhaseDeg[i] + 180, gj = table.PhaseDeg[i + 1] + 180;
    for (double k = std::ceil(std::min(gi, gj) / 360); k <= std::floor(std::max(gi, gj) / 360);
         ++k) {
      const double level = 360 * k;
      if (gi == level)
        phases.push_back(grid[i]);
      else if (gj == level)
        phases.push_back(grid[i + 1]);
      else
        phases.push_back(Bisect([&](double x) { return turned(x) - level; }, grid[i], grid[i + 1]));
    }
  }
  for (size_t i = 0; i + 1 < grid.size() && !m.PhaseOnLevel; ++i) {
    const double gi = table.PhaseDeg[i] + 180, gj = table.PhaseDeg[i + 1] + 180;
    const double level = 360 * std::round(gi / 360);
    m.PhaseOnLevel = std::abs(gi - level) <= 1e-9 && std::abs(gj - level) <= 1e-9;
  }
  if (Astatism(w) == 0 && BodeGainSign(w) < 0) m.Phase.push_back({0.0, -20 * BodeGainLog10(w)});
  for (double omega : Distinct(phases)) {
    const double level = 360 * std::round(turned(omega) / 360);
    if (!Crosses(turned, omega, level, 1)) continue;
    m.Phase.push_back({omega, -db(omega)});
  }

  for (const PhaseCrossover& c : m.Phase)
    if (std::isinf(m.GainMargin) || std::abs(c.GainMargin) < std::abs(m.GainMargin)) {
      m.GainMargin = c.GainMargin;
      m.PhaseCrossoverFrequency = c.Frequency;
    }
  const GainCrossover* reported = nullptr;
  for (const GainCrossover& c : m.Gain)
    if (reported == nullptr || std::abs(c.PhaseMargin) < std::abs(reported->PhaseMargin))
      reported = &c;
  if (!closedStable) m.DelayMargin = std::numeric_limits<double>::quiet_NaN();
  if (reported != nullptr) {
    m.PhaseMargin = reported->PhaseMargin;
    m.GainCrossoverFrequency = reported->Frequency;
    if (closedStable) {
      // A delay τ lags the phase at ωср by ωср·τ: the closed loop first
      // loses stability where the lag Δφ (taken in [0°, 360°)) is reached
      // soonest.
      m.DelayMargin = Margins::kInfinite;
      for (const GainCrossover& c : m.Gain) {
        double lag = c.PhaseMargin < 0 ? c.PhaseMargin + 360 : c.PhaseMargin;
        m.DelayMargin = std::min(m.DelayMargin, lag * kRad / c.Frequency);
      }
    }
  }
  return m;
}

}  // namespace engine
