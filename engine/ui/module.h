// The calculation module's course with its windows (matlab-s-ui), see
// engine/module_course.h.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "engine/module_course.h"

namespace engine {

// Answers the exit status: 0 after a normal end, 1 after a fault,
// kStatusRefused after a refusal.
int ModuleMain(int argc, char** argv);

// What a task gets: the mode, its own arguments (those after its flag), the
// toolkit in window mode, and the means to report a fault.
struct ModuleContext {
  bool Batch = false;
  std::vector<std::string> Arguments;
  int argc = 0;
  char** argv = nullptr;
  std::unique_ptr<QApplication> App;  // made before the task in window mode
  // The report file that a fault in batch mode is written to.
  std::string FaultFile;

  // Reports a fault on the error stream, in batch mode also in FaultFile and
  // otherwise in a message box; answers the exit status 1.
  int Fault(const std::string& message) const;
};

// A task of the module: answers 0 after a normal end, kStatusRefused after
// a refusal, or the status of Fault(). The flag is written by ModuleMain.
using ModuleTask = int (*)(ModuleContext& context);

// The run of Start (results_task.cpp).
int ResultsTask(ModuleContext& context);
// The analysis of the loop, --analysis (analysis_task.cpp).
int AnalysisTask(ModuleContext& context);
// The studies over a parameter (locus_task.cpp, sweep_task.cpp).
int LocusTask(ModuleContext& context);
int SweepTask(ModuleContext& context);
// The synthesis of the series correcting link, --synthesis (synthesis_task.cpp).
int SynthesisTask(ModuleContext& context);

}  // namespace engine
