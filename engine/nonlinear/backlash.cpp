/*
 * Switches the output between a held value in the gap and following the input in contact, with
 * Release as the one way back from contact to gap.
 */
#include "engine/nonlinear/backlash.h"

#include "data/nonlinear_table.h"
#include "engine/nonlinear/describing_function.h"

namespace engine {

int Backlash::Type() const { return nl::BACKLASH; }

void Backlash::Functions(const NodeSignals& s, double, double g[kSwitchings]) const {
  switch (mode_) {
    case GAP:
      g[0] = s.Z - held_ - b_;
      g[1] = held_ - b_ - s.Z;
      break;
    case ABOVE:
      g[0] = -s.ZDot;
      g[1] = kUnused;
      break;
    default:
      g[0] = kUnused;
      g[1] = s.ZDot;
      break;
  }
}

void Backlash::Start(const NodeSignals& s) {
  mode_ = GAP;
  held_ = s.Z;
}

void Backlash::Release(double z) {
  // Keeps the output continuous, and needs the old mode, so it comes before the change. Leaving
  // ABOVE at z = 1 with b = 0.1 holds 0.9, where g[0] is 0 and g[1] is -0.2.
  held_ = mode_ == ABOVE ? z - b_ : z + b_;
  mode_ = GAP;
}

void Backlash::Cross(int which, const NodeSignals& s, double) {
  if (mode_ == GAP)
    mode_ = which == 0 ? ABOVE : BELOW;
  else
    Release(s.Z);
}

bool Backlash::Turned(const NodeSignals& s) {
  // At zero rate the second derivative tells the coming direction.
  const bool back = mode_ == ABOVE   ? s.ZDot < 0 || (s.ZDot == 0 && s.ZDdot < 0)
                    : mode_ == BELOW ? s.ZDot > 0 || (s.ZDot == 0 && s.ZDdot > 0)
                                     : false;
  if (back) Release(s.Z);
  return back;
}

bool Backlash::DescribingFunction(double amplitude, double& q, double& qPrime) const {
  return Answer(df::Backlash(b_, amplitude), q, qPrime);
}

}  // namespace engine
