#include "engine/analysis/nyquist.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/analysis/frequency_response.h"

namespace engine {

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

// The nearest value to `near` of the angle `a` plus whole turns.
double Nearest(double a, double near) { return a + kTurn * std::round((near - a) / kTurn); }

}  // namespace

NyquistFigures Nyquist(const Zpk& w, const FrequencyTable& f) {
  NyquistFigures n;
  for (Complex p : w.Poles) n.OpenRhpPoles += p.real() > 0;
  const int L = Astatism(w);
  n.ArcHalfTurns = std::max(L, 0);
  if (w.Gain == 0 || f.Omega.empty()) {
    n.ClosedRhpPoles = n.OpenRhpPoles;
    return n;
  }

  // arg(1 + W) at ω → 0+.
  double theta0;
  if (L > 0) {
    theta0 = LowFrequencyPhaseDeg(w) * kPi / 180;
  } else if (L == 0) {
    Complex start = 1.0 + static_cast<double>(BodeGainSign(w)) * std::pow(10.0, BodeGainLog10(w));
    if (std::abs(start) == 0) n.ThroughCriticalPoint = true;
    theta0 = std::arg(start);
  } else {
    theta0 = 0;
  }

  double theta = theta0;
  double closest = INFINITY;
  bool inB = false;    // the last point was followed on the branch |W| ≥ 1
  double offsetB = 0;  // whole turns added to φ + arg(1 + 1/W) on this run
  for (size_t i = 0; i < f.Omega.size(); ++i) {
    const Complex W = f.Response[i];
    closest = std::min(closest, std::abs(1.0 + W));
    if (std::abs(W) >= 1) {
      double value = f.PhaseDeg[i] * kPi / 180 + std::arg(1.0 + 1.0 / W);
      // Within a run the unwrapped phase carries the turns (its jumps at
      // poles on the axis are the indentations); a run begins where it
      // meets the last value.
      if (!inB) offsetB = Nearest(value, theta) - value;
      theta = value + offsetB;
      inB = true;
    } else {
      theta = Nearest(std::arg(1.0 + W), theta);
      inB = false;
    }
  }
  // ω → ∞: W → 0, or the direct term for as many zeros as poles.
  Complex end = w.Zeros.size() == w.Poles.size() ? Complex(1 + w.Gain) : Complex(1);
  theta = Nearest(std::arg(end), theta);

  const double turns = (2 * (theta - theta0) - L * kPi * (L > 0)) / kTurn;
  n.Encirclements = static_cast<int>(std::lround(turns));
  if (closest <= 1e-9 || std::abs(turns - n.Encirclements) > 0.25) n.ThroughCriticalPoint = true;
  n.ClosedRhpPoles = n.OpenRhpPoles - n.Encirclements;
  return n;
}

}  // namespace engine
