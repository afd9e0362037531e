#include "engine/nonlinear/describing_function.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace df {

namespace {
constexpr double kPi = std::numbers::pi;
// 4/(πA) of a relay's level c.
double RelayGain(double c, double amplitude) { return 4 * c / (kPi * amplitude); }
}  // namespace

double UnitSaturation(double limit, double amplitude) {
  if (amplitude <= limit) return 1;
  const double beta = limit / amplitude;
  return 2 / kPi * (std::asin(beta) + beta * std::sqrt(1 - beta * beta));
}

DescribingValue Saturation(double upper, double lower, double amplitude) {
  // Each half-wave of the input meets one limit only: the halves of the
  // first harmonic are those of the symmetric saturations.
  return {0.5 * (UnitSaturation(upper, amplitude) + UnitSaturation(-lower, amplitude)), 0};
}

DescribingValue DeadZone(double a, double amplitude) {
  if (amplitude <= a) return {};
  return {1 - UnitSaturation(a, amplitude), 0};
}

DescribingValue SaturationDeadZone(double a, double b, double amplitude) {
  // The characteristic is the saturation at b less the saturation at a.
  if (amplitude <= a) return {};
  return {UnitSaturation(b, amplitude) - UnitSaturation(a, amplitude), 0};
}

DescribingValue IdealRelay(double c, double amplitude) {
  if (!(amplitude > 0)) return {};
  return {RelayGain(c, amplitude), 0};
}

DescribingValue RelayDeadZone(double a, double c, double amplitude) {
  if (amplitude <= a) return {};
  const double r = a / amplitude;
  return {RelayGain(c, amplitude) * std::sqrt(1 - r * r), 0};
}

DescribingValue RelayHysteresis(double h, double c, double amplitude) {
  // The relay switches up where x rises through +h, at ωt = arcsin(h/A),
  // and down half a period later: its square wave lags the input by that
  // angle, whose sine is h/A.
  if (amplitude <= h) return {};
  const double r = h / amplitude;
  const double g = RelayGain(c, amplitude);
  return {g * std::sqrt(1 - r * r), -g * r};
}

DescribingValue Backlash(double b, double amplitude) {
  // The output stays at A − b from the input's peak until the input has come
  // back by the gap 2b, at ωt = π − arcsin u, then follows at x + b.
  if (amplitude <= b) return {};
  const double beta = b / amplitude, u = 1 - 2 * beta;
  return {0.5 + (std::asin(u) + u * std::sqrt(std::max(0.0, 1 - u * u))) / kPi,
          -4 * beta * (1 - beta) / kPi};
}

DescribingValue DryFriction(double coulomb, double amplitude) {
  return IdealRelay(coulomb, amplitude);
}

}  // namespace df

std::complex<double> DescribingAt(const Characteristic& c, double amplitude) {
  double q = 0, qPrime = 0;
  if (!c.DescribingFunction(amplitude, q, qPrime)) return 0;
  return {q, qPrime};
}

double DescribingThreshold(const NonlinearElement& e) {
  switch (e.Type) {
    case nl::SATURATION:
      return std::min(e.P[0], -e.P[1]);
    case nl::DEAD_ZONE:
    case nl::SATURATION_DEAD_ZONE:
    case nl::RELAY_DEAD_ZONE:
    case nl::RELAY_HYSTERESIS:
    case nl::BACKLASH:
      return e.P[0];
    default:
      return 0;
  }
}

bool SingleValued(const NonlinearElement& e) {
  return e.Type != nl::RELAY_HYSTERESIS && e.Type != nl::BACKLASH;
}

double CharacteristicSector(const NonlinearElement& e) {
  switch (e.Type) {
    case nl::SATURATION:
    case nl::DEAD_ZONE:
      return 1;
    case nl::SATURATION_DEAD_ZONE:
      return (e.P[1] - e.P[0]) / e.P[1];
    case nl::RELAY_DEAD_ZONE:
      return e.P[1] / e.P[0];
    default:
      return std::numeric_limits<double>::infinity();
  }
}

}  // namespace engine
