#include "engine/analysis/margins.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

}  // namespace

Margins StabilityMargins(const Zpk& w, const FrequencyTable& table, bool closedStable) {
  Margins m;
  const std::vector<double>& grid = table.Omega;
  if (w.Gain == 0 || grid.size() < 2) return m;
  const LoopResponse response(w);
  auto db = [&](double omega) { return response.MagnitudeDb(omega); };
  auto turned = [&](double omega) { return response.PhaseDeg(omega) + 180; };

  // Gain crossovers: sign changes of the magnitude in dB.
  const std::vector<double>& f = table.MagnitudeDb;
  std::vector<double> g(grid.size());
  for (size_t i = 0; i < grid.size(); ++i) g[i] = table.PhaseDeg[i] + 180;
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    double omega;
    if (f[i] == 0 && i == 0)
      omega = grid[0];
    else if (f[i + 1] == 0)
      omega = grid[i + 1];
    else if ((f[i] < 0) != (f[i + 1] < 0) && f[i] != 0)
      omega = Bisect(db, grid[i], grid[i + 1]);
    else
      continue;
    if (!Crosses(db, omega, 0, 1)) continue;
    GainCrossover c;
    c.Frequency = omega;
    c.PhaseMargin = PrincipalDegrees(turned(omega));
    c.Delay = c.PhaseMargin * kRad / omega;
    m.Gain.push_back(c);
  }

  // Phase crossovers: the unwrapped phase passing −180° + 360°·k.
  if (Astatism(w) == 0 && BodeGainSign(w) < 0) m.Phase.push_back({0.0, -20 * BodeGainLog10(w)});
  for (size_t i = 0; i + 1 < grid.size(); ++i) {
    double lo = std::min(g[i], g[i + 1]), hi = std::max(g[i], g[i + 1]);
    for (double k = std::ceil(lo / 360); k <= std::floor(hi / 360); ++k) {
      const double level = 360 * k;
      if (g[i] == level && i > 0) continue;  // found as the end of the interval before
      double omega;
      if (g[i] == level)
        omega = grid[i];
      else if (g[i + 1] == level)
        omega = grid[i + 1];
      else
        omega = Bisect([&](double x) { return turned(x) - level; }, grid[i], grid[i + 1]);
      if (!Crosses(turned, omega, level, 1)) continue;
      m.Phase.push_back({omega, -db(omega)});
    }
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
  if (reported != nullptr) {
    m.PhaseMargin = reported->PhaseMargin;
    m.GainCrossoverFrequency = reported->Frequency;
    m.DelayMargin = reported->Delay;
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
