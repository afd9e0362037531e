// The calculation module's course with its windows (matlab-s-ui): the task
// the command line names (engine/module_tasks.h) with its window, or with
// its batch function where there is no screen to show it on after all.
#pragma once

#include "engine/module_tasks.h"

namespace engine {

// Answers the exit status: 0 after a normal end, 1 after a fault,
// kStatusRefused after a refusal.
int ModuleMain(int argc, char** argv);

// The tasks with their windows, each in its own file (results_task.cpp,
// analysis_task.cpp, locus_task.cpp, sweep_task.cpp, export_task.cpp,
// report_task.cpp). A fault is shown in a
// box over the workbench.
class ModuleWindows final : public TaskWindows {
 public:
  int Results(TaskContext& context) override;
  int Analysis(TaskContext& context) override;
  int Locus(TaskContext& context) override;
  int Sweep(TaskContext& context) override;
  int Synthesis(TaskContext& context) override;  // synthesis_task.cpp
  int Tune(TaskContext& context) override;       // tuning_task.cpp
  int Export(TaskContext& context) override;
  int Report(TaskContext& context) override;
};

}  // namespace engine
