#include "engine/analysis/harmonic.h"

#include <Eigen/Dense>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "engine/analysis/frequency_response.h"
#include "engine/analysis/zeros.h"

namespace engine {

namespace {

using Complex = std::complex<double>;
constexpr double kDeg = 180 / std::numbers::pi;

// The value of `angle` + 360°·k nearest `near`.
double NearestBranch(double angle, double near) {
  return angle + 360 * std::round((near - angle) / 360);
}

// a + jb of the fit y ≈ c + a sin ωt + b cos ωt over the samples from `first`.
Complex Phasor(const std::vector<double>& t, const std::vector<double>& y, size_t first,
               double omega) {
  Eigen::Matrix3d normal = Eigen::Matrix3d::Zero();
  Eigen::Vector3d right = Eigen::Vector3d::Zero();
  for (size_t i = first; i < t.size(); ++i) {
    Eigen::Vector3d row(1, std::sin(omega * t[i]), std::cos(omega * t[i]));
    normal += row * row.transpose();
    right += row * y[i];
  }
  Eigen::Vector3d x = normal.ldlt().solve(right);
  return {x(1), x(2)};
}

}  // namespace

HarmonicFigures HarmonicResponse(const StateSpace& closed, double hertz,
                                 const std::vector<double>& t, const std::vector<double>& control,
                                 const std::vector<double>& coordinate) {
  HarmonicFigures h;
  const double omega = 2 * std::numbers::pi * hertz;
  if (!(omega > 0) || !std::isfinite(omega)) return h;
  Complex T = FrequencyResponse(closed, Complex(0, omega), 0);
  if (!std::isfinite(std::abs(T))) return h;
  h.Defined = true;
  h.Frequency = omega;
  h.AmplitudeRatio = std::abs(T);
  // The lag on its continuous branch: the phase of the roots' factors,
  // brought to the exact response's angle.
  h.PhaseLag = -std::arg(T) * kDeg;
  Zpk zpk;
  double mismatch;
  std::string ignored;
  if (ChannelZpk(closed, 0, zpk, mismatch, ignored) && zpk.Gain != 0)
    h.PhaseLag = NearestBranch(h.PhaseLag, -PhaseDeg(zpk, omega));
  const Complex error = 1.0 - T;
  h.ErrorRatio = std::abs(error);
  h.ErrorShift = std::arg(error) * kDeg;

  // The last whole period of the run, sampled finely enough to fit.
  if (t.size() < 2) return h;
  const double period = 1 / hertz;
  h.ReadTo = t.back();
  h.ReadFrom = h.ReadTo - period;
  if (h.ReadFrom < t.front() - 1e-9 * period) return h;
  size_t first = t.size() - 1;
  while (first > 0 && t[first - 1] >= h.ReadFrom - 1e-9 * period) --first;
  // A whole period holds one of its two ends only: the sample at the start
  // repeats the one at the end.
  if (first + 1 < t.size() && std::abs(t[first] - h.ReadFrom) <= 1e-9 * period) ++first;
  if (t.size() - first < static_cast<size_t>(kSamplesPerPeriod)) return h;
  Complex u = Phasor(t, control, first, omega), y = Phasor(t, coordinate, first, omega);
  if (std::abs(u) == 0) return h;
  h.Read = true;
  h.ReadRatio = std::abs(y / u);
  h.ReadLag = NearestBranch(-std::arg(y / u) * kDeg, h.PhaseLag);
  // The fit is linear in the samples: the error's phasor is u's less y's.
  const Complex e = (u - y) / u;
  h.ReadErrorRatio = std::abs(e);
  h.ReadErrorShift = std::arg(e) * kDeg;
  return h;
}

}  // namespace engine
