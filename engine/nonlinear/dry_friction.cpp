/*
 * Runs dry friction as a three-mode switch: Start picks the mode, Functions gives the quantities
 * whose zeros end it, and Cross moves to the next.
 */
#include "engine/nonlinear/dry_friction.h"

#include "data/nonlinear_table.h"
#include "engine/nonlinear/describing_function.h"

namespace engine {

int DryFriction::Type() const { return nl::DRY_FRICTION; }

void DryFriction::Functions(const NodeSignals& s, double weq, double g[kSwitchings]) const {
  switch (mode_) {
    case UP:
      g[0] = -s.Z;
      g[1] = kUnused;
      break;
    case DOWN:
      g[0] = s.Z;
      g[1] = kUnused;
      break;
    default:
      g[0] = weq - ms_;
      g[1] = -ms_ - weq;
      break;
  }
}

int DryFriction::AtRest(const NodeSignals& s) const {
  // Equal signs mean stiction cannot hold: a rate proportional to 3 − w with Ms = 2 gives 1 and 5,
  // so the shaft slips up if Mc = 1.
  const double up = s.RateWith(ms_), down = s.RateWith(-ms_);
  if ((up <= 0 && down >= 0) || (up >= 0 && down <= 0)) return STUCK;
  return s.RateWith(mc_) > 0 ? UP : DOWN;
}

void DryFriction::Start(const NodeSignals& s) { mode_ = s.Z > 0 ? UP : s.Z < 0 ? DOWN : AtRest(s); }

void DryFriction::Cross(int which, const NodeSignals& s, double) {
  // `which` follows the order of g in Functions: 0 is +Ms.
  if (mode_ == STUCK)
    mode_ = which == 0 ? UP : DOWN;
  else
    mode_ = AtRest(s);
}

bool DryFriction::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::DryFriction(mc_, amplitude), q, qPrime);
}

}  // namespace engine
