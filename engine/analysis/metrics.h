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
  // The poles of the minimal model, and the modes left out of it (elements
  // cut off by zero gains, cancelled zeros and poles), shown apart.
  std::vector<std::complex<double>> Poles;
  std::vector<std::complex<double>> RemovedModes;
  bool HiddenUnstable = false;  // a left-out mode grows
  Stability Verdict = Stability::Stable;
  StaticError Error;
  StepFigures Step;
  // Why a stable run under a step has no step figures: the run diverged
  // (Euler beyond its step limit, or values that are no finite numbers), or
  // the coordinate starts at its steady value, so that the step from the
  // initial to the final value is within the run's own resolution.
  bool Diverged = false;
  bool NoStep = false;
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
