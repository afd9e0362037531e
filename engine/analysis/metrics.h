// The figures of a run: the closed-loop poles and the stability verdict, the
// static error at the end against the allowed one, and, for a stable system
// driven by a step, overshoot, rise, peak and settling times; with what the
// report decides from them.
#pragma once

#include <complex>
#include <limits>
#include <vector>

#include "engine/analysis/harmonic.h"
#include "engine/analysis/stability.h"
#include "engine/analysis/step_figures.h"

namespace engine {

struct Metrics {
  std::vector<std::complex<double>> Poles;
  Stability Verdict = Stability::Stable;
  StaticError Error;
  StepFigures Step;
  // Euler's step limit from the poles, and whether the grid step is beyond it
  // for a stable system (the solution then grows although the system does not).
  double EulerLimit = std::numeric_limits<double>::infinity();
  bool EulerStepTooLong = false;
  // The coordinate jumps at the start through a direct term: the table's
  // first value differs from the initial coordinate asked for.
  bool StartJump = false;
  double StartValue = 0;
  // A harmonic control of a stable system: the steady response by the
  // closed loop's frequency response and as read off the run.
  HarmonicFigures Harmonic;
};

}  // namespace engine
