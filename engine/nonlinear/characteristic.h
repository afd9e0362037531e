// One nonlinear element of the drive: its output w from its input z in the
// mode it is in, the switching functions that say where it leaves the mode,
// and its discrete state (the relay's side, the backlash's held angle, the
// shaft stuck or slipping).
//
// In every mode the output is affine in the input, w = Slope·z + Offset,
// except in an equivalent mode (a relay sliding on its surface, a shaft held
// by stiction): there w is the output that keeps the input's rate at zero,
// Filippov's equivalent control, which the model computes. The model's
// right-hand side is therefore affine in the state within each mode.
#pragma once

#include <memory>

namespace engine {

// The input of an element and its rates at a time, as the model gives them.
struct NodeSignals {
  double Z = 0;      // the input
  double ZDot = 0;   // its rate in the current modes
  double ZDdot = 0;  // its second derivative (where the rate is exactly 0)
  // The rate as a function of this element's output, the other elements'
  // modes held: ż(w) = Alpha + Beta·w.
  double Alpha = 0, Beta = 0;
  double RateWith(double w) const { return Alpha + Beta * w; }
  // The output that keeps ż = 0 (0 where no output does).
  double Equivalent() const { return Beta != 0 ? -Alpha / Beta : 0; }
};

class Characteristic {
 public:
  // Every element has two switching functions; a mode that uses fewer keeps
  // the rest at this negative constant.
  static constexpr int kSwitchings = 2;
  static constexpr double kUnused = -1;

  virtual ~Characteristic() = default;
  // The type's code in the companion file (nl::Type).
  virtual int Type() const = 0;
  // The current mode, a small number of the type's own.
  virtual int Mode() const = 0;
  // The output in the current mode: w = Slope·z + Offset.
  virtual double Slope() const = 0;
  virtual double Offset() const = 0;
  // An equivalent mode: w keeps ż = 0, within the limits the type sets.
  virtual bool Equivalent() const { return false; }
  // In that mode the input is a state held exactly (a stuck shaft's
  // velocity stays 0 to the bit, its rate is set to 0, not computed).
  virtual bool HoldsInput() const { return false; }
  // The element of the linear drive that the nonlinearity stands on:
  // w = LinearSlope·z (1; 0 for the dry friction beside the viscous one).
  virtual double LinearSlope() const { return 1; }
  // The switching functions of the current mode: negative inside it; the
  // mode is left where one of them crosses zero upwards. `weq` is the
  // equivalent output in an equivalent mode.
  virtual void Functions(const NodeSignals& s, double weq, double g[kSwitchings]) const = 0;
  // The mode at the start of the run.
  virtual void Start(const NodeSignals& s) = 0;
  // Leaves the current mode through function `which` (0 or 1), which has
  // reached zero: takes the mode the signals say. Also called where a
  // function is found positive after an input's edge.
  virtual void Cross(int which, const NodeSignals& s, double weq) = 0;
  // The input jumped at an input's edge: an equivalent mode, which holds the
  // input on its surface, is decided anew from where the input now is.
  virtual void Jumped(const NodeSignals&) {}
  // A relay that chatters on a level (its input held there by switchings
  // faster than they can be told apart) takes the equivalent mode on the
  // level nearest its input. False where the type has none.
  virtual bool Slide(const NodeSignals&) { return false; }
  // After a switching anywhere in the model: a mode that the rates no
  // longer allow is left although no function crossed (a contact kept while
  // the driving side stood still, left when it turns back). True when the
  // mode changed.
  virtual bool Turned(const NodeSignals&) { return false; }
  // The kind of working the report counts time in: 0 the element's own
  // linear working, 1 … Activities() the type's other kinds (saturated, in
  // the dead zone, in the gap, stuck, sliding).
  virtual int Activity() const { return 0; }
  virtual int Activities() const { return 0; }
  // The static characteristic w = N(z) where the type has one (the
  // backlash and the friction have none: answers z and 0).
  virtual double Static(double z) const = 0;
  // The harmonic linearisation's describing function N(A) = q(A) + j q'(A)
  // for an input A·sin ωt: answers false where it is not given.
  virtual bool DescribingFunction(double amplitude, double& q, double& qPrime) const;
};

// Where an input reaches a surface between the output wl below it and wh
// above it (a relay's switching level): on the side whose output drives it
// away, or sliding on it when both outputs drive it back (ż(wh) ≤ 0 ≤ ż(wl),
// Filippov's condition).
enum class Side { Below, Above, Sliding };
Side AtSurface(const NodeSignals& s, double wl, double wh);

}  // namespace engine
