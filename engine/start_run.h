// The run of Start, the same with a window and without: the results of an
// earlier run removed, the settings read and checked, then refused or run,
// RESULT.CSV written and the run kept in the history; in batch mode then
// RESULT.TXT and RESULT.PNG.
#pragma once

#include <string>

#include "engine/calculation.h"
#include "engine/study/run_history.h"

namespace engine {

struct StartRun {
  Calculation C;
  // Why the workbench's rules refuse the stored settings; when not empty,
  // nothing was run and no table was made.
  std::string Refusal;
  // The run's number in the history, or why it could not be kept there (a
  // run that cannot be kept is still a run).
  long long Kept = 0;
  std::string NotKept;
};

// Up to RESULT.CSV and the history; false with the fault's message.
bool PrepareStartRun(StartRun& run, RunHistory& history, std::string& error);

// RESULT.TXT (the report, or the refusal) and, after a run, RESULT.PNG.
bool WriteBatchResults(const StartRun& run, std::string& error);

}  // namespace engine
