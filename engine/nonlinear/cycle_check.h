// The simulation beside the harmonic balance's prediction: the nonlinear
// drive run with the control and the load torque at rest, long enough for a
// cycle to settle, and the cycle at the element's input measured over the
// last whole periods (MeasureLimitCycle).
//
// The run starts from the user's initial conditions; when they are all
// zero (a drive at rest never moves), from a small offset: the coordinate
// (or, where that does not reach the element, the velocity) set so that
// the element's input starts at a tenth of the amplitude of the predicted
// stable cycle (the largest), or at a tenth of the threshold when none is
// predicted. The time scale is the period of that cycle, or of the linear
// part's phase crossover, 128 grid points to the period; the run takes 60
// periods, and where no cycle has settled in their second half 240, then
// 960. Runge–Kutta 4-5 with every switching located.
#pragma once

#include <limits>
#include <string>

#include "engine/nonlinear/harmonic_balance.h"
#include "engine/nonlinear/nonlinear_model.h"

namespace engine {

struct SimulatedCycle {
  bool Found = false;                                           // the run settled into a cycle
  double Amplitude = std::numeric_limits<double>::quiet_NaN();  // at the element's input
  double Frequency = std::numeric_limits<double>::quiet_NaN();  // rad/s
  double Mean = std::numeric_limits<double>::quiet_NaN();
  int Periods = 0;
  double From = 0, To = 0;        // the periods measured, s
  double Span = 0;                // the length of the last run, s
  bool Offset = false;            // the user's initial conditions were zero
  double Initial[3] = {0, 0, 0};  // the coordinate, velocity, acceleration it started from
  bool Decayed = false;           // the oscillation died out
  // The predicted stable cycle it is compared with (−1: none), and the
  // larger of the relative differences of its amplitude and frequency, %.
  int Matched = -1;
  double Discrepancy = std::numeric_limits<double>::quiet_NaN();
};

// `node` is the element's index in the model; `initial` the user's initial
// coordinate, velocity and acceleration in the units of computation.
// Answers false with the solver's message.
bool SimulateCycle(const NonlinearModel& model, int node, const GoldfarbFigures& predicted,
                   const LinearPart& part, const NonlinearElement& e, const double initial[3],
                   SimulatedCycle& out, std::string& error);

}  // namespace engine
