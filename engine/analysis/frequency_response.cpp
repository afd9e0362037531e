#include "engine/analysis/frequency_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using Complex = std::complex<double>;

constexpr double kDeg = 180 / std::numbers::pi;

// The continuous phase of 1 − jω/r, radians, from 0 at ω = 0.
double FactorPhase(Complex r, double omega) {
  if (r.real() == 0) {
    // On the imaginary axis: 1 − ω/β, real; past ω = β it is negative, and
    // the root is passed as if just left of the axis (arg → +π).
    return r.imag() > 0 && omega > r.imag() ? std::numbers::pi : 0.0;
  }
  return std::arg(1.0 - Complex(0, omega) / r);
}

double FactorLog10(Complex r, double omega) {
  return std::log10(std::abs(1.0 - Complex(0, omega) / r));
}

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

double MagnitudeDb(const Zpk& w, double omega) {
  double g = BodeGainLog10(w) - Astatism(w) * std::log10(omega);
  for (Complex z : w.Zeros)
    if (z != 0.0) g += FactorLog10(z, omega);
  for (Complex p : w.Poles)
    if (p != 0.0) g -= FactorLog10(p, omega);
  return 20 * g;
}

double PhaseDeg(const Zpk& w, double omega) {
  double phase = 0;
  for (Complex z : w.Zeros)
    if (z != 0.0) phase += FactorPhase(z, omega);
  for (Complex p : w.Poles)
    if (p != 0.0) phase -= FactorPhase(p, omega);
  return LowFrequencyPhaseDeg(w) + kDeg * phase;
}

std::complex<double> ResponseAt(const Zpk& w, double omega) {
  if (w.Gain == 0) return 0.0;
  return std::polar(std::pow(10.0, MagnitudeDb(w, omega) / 20), PhaseDeg(w, omega) / kDeg);
}

std::vector<double> FrequencyGrid(const Zpk& w) {
  std::vector<double> corners;
  Corners(w, corners);
  // Where the asymptotes of the low and the high frequencies cross 0 dB:
  // |W| ≈ |K_b| ω^(−L) and |W| ≈ |K| ω^(m−n).
  const int L = Astatism(w);
  const int excess = static_cast<int>(w.Poles.size()) - static_cast<int>(w.Zeros.size());
  if (w.Gain != 0) {
    if (L != 0) corners.push_back(std::pow(10.0, BodeGainLog10(w) / L));
    if (excess != 0) corners.push_back(std::pow(std::abs(w.Gain), 1.0 / excess));
  }
  std::erase_if(corners, [](double c) { return !std::isfinite(c) || c <= 0; });
  double lo = 1, hi = 1;
  if (!corners.empty()) {
    lo = *std::min_element(corners.begin(), corners.end());
    hi = *std::max_element(corners.begin(), corners.end());
  }
  lo /= 100;
  hi *= 100;

  const double decades = std::log10(hi / lo);
  const int base = std::max(1000, static_cast<int>(std::ceil(50 * decades)));
  std::vector<double> grid(static_cast<size_t>(base));
  for (int i = 0; i < base; ++i)
    grid[static_cast<size_t>(i)] = lo * std::pow(10.0, decades * i / (base - 1));
  if (w.Gain == 0) return grid;

  // Halve every interval over which the phase or the magnitude moves too far,
  // until none does; an interval at the jump of an undamped root stops
  // splitting at a relative width of 1e-7.
  constexpr double kMaxPhaseStep = 3;      // degrees
  constexpr double kMaxMagnitudeStep = 2;  // dB
  constexpr size_t kMaxPoints = 20000;
  std::vector<double> phase(grid.size()), magnitude(grid.size());
  for (size_t i = 0; i < grid.size(); ++i) {
    phase[i] = PhaseDeg(w, grid[i]);
    magnitude[i] = MagnitudeDb(w, grid[i]);
  }
  for (bool split = true; split && grid.size() < kMaxPoints;) {
    split = false;
    std::vector<double> g{grid[0]}, p{phase[0]}, m{magnitude[0]};
    for (size_t i = 1; i < grid.size(); ++i) {
      bool wide = grid[i] > grid[i - 1] * (1 + 1e-7);
      if (wide && g.size() + (grid.size() - i) < kMaxPoints &&
          (std::abs(phase[i] - phase[i - 1]) > kMaxPhaseStep ||
           std::abs(magnitude[i] - magnitude[i - 1]) > kMaxMagnitudeStep)) {
        double mid = std::sqrt(grid[i] * grid[i - 1]);
        g.push_back(mid);
        p.push_back(PhaseDeg(w, mid));
        m.push_back(MagnitudeDb(w, mid));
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
  return grid;
}

}  // namespace engine
