/*
 * Holds the elements' default describing function answer and the side decision at a switching
 * surface.
 */
#include "engine/nonlinear/characteristic.h"

namespace engine {

bool Characteristic::DescribingFunction(double, double& q, double& qPrime) const {
  q = qPrime = 0;
  return false;
}

Side AtSurface(const NodeSignals& s, double wl, double wh) {
  const double above = s.RateWith(wh), below = s.RateWith(wl);
  // Zero rates count as sliding.
  if (above <= 0 && below >= 0) return Side::Sliding;
  return above > 0 ? Side::Above : Side::Below;
}

}  // namespace engine
