/*
 * Drives the two-level relay through its switches: Start picks the side from the input's sign,
 * Functions gives the distance to the far edge of the loop, and Cross flips the side once that
 * distance reaches zero.
 */
#include "engine/nonlinear/relay_hysteresis.h"

#include "data/nonlinear_table.h"
#include "engine/nonlinear/describing_function.h"

namespace engine {

int RelayHysteresis::Type() const { return nl::RELAY_HYSTERESIS; }

void RelayHysteresis::Functions(const NodeSignals& s, double, double g[kSwitchings]) const {
  // With h = 0.1 on the plus side, z = 0.3 gives -0.4, and the value rises to 0 as z falls to
  // -0.1.
  g[0] = mode_ == PLUS ? -h_ - s.Z : s.Z - h_;
  g[1] = kUnused;
}

void RelayHysteresis::Start(const NodeSignals& s) {
  mode_ = s.Z > 0 || (s.Z == 0 && s.ZDot >= 0) ? PLUS : MINUS;
}

void RelayHysteresis::Cross(int, const NodeSignals&, double) {
  mode_ = mode_ == PLUS ? MINUS : PLUS;
}

bool RelayHysteresis::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::RelayHysteresis(h_, c_, amplitude), q, qPrime);
}

}  // namespace engine
