// A series of runs: the drive run as Start runs it (the same signals, grid
// and method) for each value of a parameter, the runs spread over the
// machine's cores. The results stand in the order of the values whatever
// the order in which the runs end.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/analysis/stability.h"
#include "engine/analysis/step_figures.h"
#include "engine/study/study.h"

namespace engine {

struct SweepRun {
  double Value = 0;
  bool Done = false;  // made (false: cancelled before it began)
  bool Ok = false;    // succeeded; otherwise Error says why not
  std::string Error;
  // The verdict of the closed loop's poles, known also for most runs that
  // fail (a solution that grows beyond the numbers of an unstable loop).
  bool VerdictKnown = false;
  Stability Verdict = Stability::Stable;
  StepFigures Step;                // defined for a stable loop under a step
  StaticError EndError;            // control − coordinate at the end
  std::vector<double> Coordinate;  // on the grid, the user's unit
};

struct SweepResult {
  std::vector<double> Time;  // the grid all runs share
  std::vector<SweepRun> Runs;
  bool Cancelled = false;
};

// What a window polls while the runs go on, and how it stops them: a run
// not yet begun when Cancel is set is not made.
struct SweepProgress {
  std::atomic<int> Done{0};
  std::atomic<bool> Cancel{false};
};

// Answers false with the reason when N runs over the data's grid would keep
// more samples than the limit.
bool CheckSweepSize(const TransferKT& data, int count, std::string& error);

// Runs the values; answers false (with the first run's fault) when no run
// succeeded and the series was not cancelled. `progress` may be nullptr.
bool RunSweep(const Study& study, const std::vector<double>& values, SweepResult& out,
              SweepProgress* progress, std::string& error);

}  // namespace engine
