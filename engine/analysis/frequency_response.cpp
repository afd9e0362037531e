#include "engine/analysis/frequency_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/analysis/grid_size.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

constexpr double kDeg = 180 / std::numbers::pi;
// Roots with a damping ratio below this get points across their resonance,
// 2·kResonancePoints + 1 of them.
constexpr double kLightDamping = 0.3;
constexpr int kResonancePoints = 12;

// Nonzero magnitudes of the roots: the corner frequencies.
void Corners(const Zpk& w, std::vector<double>& out) {
  for (const auto* roots : {&w.Zeros, &w.Poles})
    for (Complex r : *roots)
      if (r != 0.0) out.push_back(std::abs(r));
}

}  // namespace

int Astatism(const Zpk& w) {
  int L = 0;
  for (Complex p : w.Poles) L += p == 0.0;
  for (Complex z : w.Zeros) L -= z == 0.0;
  return L;
}

double BodeGainLog10(const Zpk& w) {
  double g = std::log10(std::abs(w.Gain));
  for (Complex z : w.Zeros)
    if (z != 0.0) g += std::log10(std::abs(z));
  for (Complex p : w.Poles)
    if (p != 0.0) g -= std::log10(std::abs(p));
  return g;
}

int BodeGainSign(const Zpk& w) {
  if (w.Gain == 0) return 0;
  // A conjugate pair gives |r|² > 0; a real root r gives the sign of −r.
  int sign = w.Gain > 0 ? 1 : -1;
  for (const auto* roots : {&w.Zeros, &w.Poles})
    for (Complex r : *roots)
      if (r.imag() == 0 && r.real() > 0) sign = -sign;
  return sign;
}

double BodeGain(const Zpk& w) { return BodeGainSign(w) * std::pow(10.0, BodeGainLog10(w)); }

double LowFrequencyPhaseDeg(const Zpk& w) {
  return (BodeGainSign(w) < 0 ? -180.0 : 0.0) - 90.0 * Astatism(w);
}

LoopResponse::LoopResponse(const Zpk& w)
    : gainLog10_(BodeGainLog10(w)), startDeg_(LowFrequencyPhaseDeg(w)), type_(Astatism(w)) {
  // Each factor is 1 − ω·C − ω²·B − jω·A.
  for (int power : {+1, -1}) {
    std::vector<Complex> roots = power > 0 ? w.Zeros : w.Poles;
    std::erase_if(roots, [](Complex r) { return r == 0.0; });
    std::vector<bool> used(roots.size(), false);
    for (size_t i = 0; i < roots.size(); ++i) {
      if (used[i]) continue;
      used[i] = true;
      const Complex r = roots[i];
      const double n = std::norm(r);
      Factor f;
      f.Power = power;
      if (r.imag() == 0) {
        f.A = 1 / r.real();
        factors_.push_back(f);
        continue;
      }
      // The conjugate, if it is there: the pair as one quadratic.
      size_t partner = roots.size();
      for (size_t j = i + 1; j < roots.size() && partner == roots.size(); ++j)
        if (!used[j] && std::abs(roots[j] - std::conj(r)) <= 1e-12 * std::abs(r)) partner = j;
      if (partner < roots.size()) {
        used[partner] = true;
        f.A = 2 * r.real() / n;
        f.B = 1 / n;
      } else {
        f.A = r.real() / n;
        f.C = r.imag() / n;
      }
      factors_.push_back(f);
    }
  }
}

void LoopResponse::At(double omega, double& db, double& phaseDeg) const {
  // The product of the squared magnitudes, folded into its logarithm before
  // it can overflow; a root on the axis (A = 0) is passed on its left, so
  // its imaginary part is +0 and the phase past it is +π.
  double logs = 0, product = 1, phase = 0;
  for (const Factor& f : factors_) {
    double re = 1 - omega * (f.C + omega * f.B), im = f.A == 0 ? 0.0 : -omega * f.A;
    double m2 = re * re + im * im;
    // A factor far from 1 (ω far above its corner, or a factor near zero)
    // goes to the logarithm whole: with the product kept within 1e±200 and
    // each factor within 1e±100, no product overflows or underflows.
    if (!(m2 < 1e100 && m2 > 1e-100)) {
      logs += 2 * f.Power * std::log10(std::hypot(re, im));
      phase += f.Power * std::atan2(im, re);
      continue;
    }
    product *= f.Power > 0 ? m2 : 1 / m2;
    if (!(product < 1e200 && product > 1e-200)) {
      logs += std::log10(product);
      product = 1;
    }
    phase += f.Power * std::atan2(im, re);
  }
  db = 20 * (gainLog10_ - type_ * std::log10(omega) + 0.5 * (logs + std::log10(product)));
  phaseDeg = startDeg_ + kDeg * phase;
}

double LoopResponse::MagnitudeDb(double omega) const {
  double db, phase;
  At(omega, db, phase);
  return db;
}

double LoopResponse::PhaseDeg(double omega) const {
  double db, phase;
  At(omega, db, phase);
  return phase;
}

double MagnitudeDb(const Zpk& w, double omega) { return LoopResponse(w).MagnitudeDb(omega); }

double PhaseDeg(const Zpk& w, double omega) { return LoopResponse(w).PhaseDeg(omega); }

namespace {

Complex FromPolar(double db, double phaseDeg) {
  return std::polar(std::pow(10.0, db / 20), phaseDeg / kDeg);
}

}  // namespace

std::complex<double> ResponseAt(const Zpk& w, double omega) {
  if (w.Gain == 0) return 0.0;
  double db, phase;
  LoopResponse(w).At(omega, db, phase);
  return FromPolar(db, phase);
}

void FrequencyRange(const Zpk& w, double& lo, double& hi) {
  std::vector<double> corners;
  Corners(w, corners);
  // Where the asymptotes of the low and the high frequencies cross 0 dB:
  // |W| ≈ |K_b| ω^(−L) and |W| ≈ |K| ω^(m−n).
  const int L = Astatism(w);
  const int excess = static_cast<int>(w.Poles.size()) - static_cast<int>(w.Zeros.size());
  if (L != 0) corners.push_back(std::pow(10.0, BodeGainLog10(w) / L));
  if (excess != 0) corners.push_back(std::pow(std::abs(w.Gain), 1.0 / excess));
  std::erase_if(corners, [](double c) { return !std::isfinite(c) || c <= 0; });
  lo = 1, hi = 1;
  if (!corners.empty()) {
    lo = *std::min_element(corners.begin(), corners.end());
    hi = *std::max_element(corners.begin(), corners.end());
  }
  lo /= 100;
  hi *= 100;
}

FrequencyTable FrequencyCharacteristics(const Zpk& w) {
  FrequencyTable t;
  if (w.Gain == 0) return t;
  double lo, hi;
  FrequencyRange(w, lo, hi);
  const LoopResponse response(w);
  const double decades = std::log10(hi / lo);
  const int base = GridSize(decades, 50, 1000);
  std::vector<double>& grid = t.Omega;
  std::vector<double>& magnitude = t.MagnitudeDb;
  std::vector<double>& phase = t.PhaseDeg;
  grid.resize(static_cast<size_t>(base));
  for (int i = 0; i < base; ++i)
    grid[static_cast<size_t>(i)] = lo * std::pow(10.0, decades * i / (base - 1));
  // Every root's natural frequency is a point, and a lightly damped root's
  // resonance ωn(1 ± 3ξ) is covered evenly: a pole pair and a zero pair
  // close together turn the phase there by ±180° each and back within the
  // width 2ξωn, which the logarithmic grid alone may step over entirely.
  // A root on the axis itself is no point: |W| is infinite (or zero) there,
  // and the grid steps past it.
  std::vector<double> onAxis;
  for (const auto* roots : {&w.Zeros, &w.Poles})
    for (Complex r : *roots) {
      const double wn = std::abs(r);
      if (wn == 0) continue;
      if (r.real() == 0) {
        onAxis.push_back(wn);
        continue;
      }
      grid.push_back(wn);
      const double xi = std::abs(r.real()) / wn;
      if (xi >= kLightDamping) continue;
      for (int k = -kResonancePoints; k <= kResonancePoints; ++k)
        grid.push_back(wn * (1 + 3 * xi * k / kResonancePoints));
    }
  std::sort(grid.begin(), grid.end());
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  std::erase_if(grid, [&](double x) {
    if (!(x >= lo && x <= hi)) return true;
    for (double wn : onAxis)
      if (std::abs(x - wn) <= 1e-12 * wn) return true;
    return false;
  });
  magnitude.resize(grid.size());
  phase.resize(grid.size());
  for (size_t k = 0; k < grid.size(); ++k) response.At(grid[k], magnitude[k], phase[k]);

  // Halve every interval over which the phase or the magnitude moves too far,
  // until none does; an interval at the jump of an undamped root stops
  // splitting at a relative width of 1e-7.
  constexpr double kMaxPhaseStep = 3;      // degrees
  constexpr double kMaxMagnitudeStep = 2;  // dB
  constexpr size_t kMaxPoints = 20000;
  for (bool split = true; split && grid.size() < kMaxPoints;) {
    split = false;
    std::vector<double> g{grid[0]}, p{phase[0]}, m{magnitude[0]};
    for (size_t i = 1; i < grid.size(); ++i) {
      bool wide = grid[i] > grid[i - 1] * (1 + 1e-7);
      if (wide && g.size() + (grid.size() - i) < kMaxPoints &&
          (std::abs(phase[i] - phase[i - 1]) > kMaxPhaseStep ||
           std::abs(magnitude[i] - magnitude[i - 1]) > kMaxMagnitudeStep)) {
        // The geometric mean, without the product that overflows.
        double mid = std::sqrt(grid[i]) * std::sqrt(grid[i - 1]), db, deg;
        response.At(mid, db, deg);
        g.push_back(mid);
        p.push_back(deg);
        m.push_back(db);
        split = true;
      }
      g.push_back(grid[i]);
      p.push_back(phase[i]);
      m.push_back(magnitude[i]);
    }
    grid.swap(g);
    phase.swap(p);
    magnitude.swap(m);
  }
  t.Response.reserve(grid.size());
  for (size_t i = 0; i < grid.size(); ++i) t.Response.push_back(FromPolar(magnitude[i], phase[i]));
  return t;
}

}  // namespace engine
