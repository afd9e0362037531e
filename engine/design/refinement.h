// The numerical refinement of a design: the free values of the link moved
// within their limits so that the closed loop meets the overshoot and the
// settling time (and the loop gain the accuracy requires) with the largest
// phase margin. Each evaluation is a LinSim run of the step response and its
// figures, and the margins of the open loop (DesignPlant::Evaluate).
//
// NLopt's COBYLA (derivative-free, with inequality constraints) works on the
// logarithms of the values, the limits as bounds:
//   maximise  Δφ (degrees)
//   subject to (σ − σ_req)/max(σ_req, 1 %) ≤ 0, (tп − tп_req)/tп_req ≤ 0,
//              (K_req − K)/K_req ≤ 0,
// an unstable loop or one that does not settle counting as far outside.
// Several starts (the design itself and designs about it) run at once, each
// its own optimiser; of every point evaluated the best is kept: one that
// meets every requirement before one that does not, then the larger phase
// margin, or the smaller sum of the constraints' excesses.
#pragma once

#include <cmath>
#include <vector>

#include "engine/design/design_plant.h"

namespace engine {

// A value the refinement may move: the link's gain (slot 0), a time
// constant T1…T6 (slots 1…6) or k2 (slot 7), within [Low, High], Low > 0.
struct FreeValue {
  int Slot = 0;
  double Low = 0, High = 0;
};

double& SlotOf(LinkValues& v, int slot);
double SlotOf(const LinkValues& v, int slot);

struct RefineTargets {
  double Overshoot = 20;  // σ, %
  double Settling = 1;    // tп, s
  double Quality = NAN;   // K the accuracy requires; NaN for none
  double Horizon = 4;     // of the step responses, s
};

// The excesses of a design over the requirements, each ≤ 0 when met.
struct Excess {
  double Overshoot = 0, Settling = 0, Quality = 0;
  bool Met() const { return Overshoot <= 0 && Settling <= 0 && Quality <= 0; }
  // The sum of the positive parts.
  double Violation() const;
};
Excess ExcessOf(const DesignFigures& f, const RefineTargets& t);

// True when `a` is the better of two designs (see above).
bool Better(const DesignFigures& a, const Excess& ea, const DesignFigures& b, const Excess& eb);

struct RefineResult {
  LinkValues Best;
  DesignFigures Figures;  // of Best, without the response
  int Evaluations = 0;
};

// The starts are the design `start` and, with `starts` > 1, designs about
// it; they run on the machine's cores (oneTBB). `evaluationsPerStart`
// bounds each optimiser.
RefineResult Refine(const DesignPlant& plant, const LinkValues& start,
                    const std::vector<FreeValue>& free, const RefineTargets& targets,
                    int starts = 4, int evaluationsPerStart = 300);

}  // namespace engine
