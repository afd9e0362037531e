// The tasks of the calculation module, one row each (module_tasks.cpp): the
// flag that names it on the command line, the batch function that does it
// without a screen (its files), the window function that does it with its
// window, and the file that a fault of it goes to in batch mode.
//
//   matlab-s.exe [--batch]                                    the run of Start
//   matlab-s.exe [--batch] --analysis                         the loop's analysis
//   matlab-s.exe [--batch] --locus PARAM FROM TO N [lin|log]  the root locus
//   matlab-s.exe [--batch] --sweep PARAM FROM TO N [lin|log]  a series of runs
//   matlab-s.exe [--batch] --synthesis SIGMA TP [KV] …         the correcting link
//   matlab-s.exe [--batch] --tune [PARAM=VALUE …]              live tuning
//   matlab-s.exe [--batch] --export DIR                       the model for Octave, MATLAB, Python
//   matlab-s.exe [--batch] --report [--svg] [REPORT.PDF]      the lab report
//
// matlab-s.exe runs every batch function itself, with no window toolkit
// loaded; for a window it becomes matlab-s-ui, which runs the window
// function, or the same batch function when it finds no screen after all.
// A task answers 0 after a normal end, kStatusRefused after a refusal, or
// the status of Fault(); START.FLG is written around it (RunCourse).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace engine {

// What a task gets: the mode, its own arguments and the means to report a
// fault.
struct TaskContext {
  bool Batch = false;
  std::vector<std::string> Arguments;  // those after the task's flag
  std::string FaultFile;               // where a fault goes in batch mode; "": nowhere

  virtual ~TaskContext() = default;
  // Reports a fault on the error stream and, when FaultFile is named, in
  // that file; answers the exit status 1. The module's windows show it in a
  // box instead. The run's results are taken away first (DiscardRunResults).
  virtual int Fault(const std::string& message) const;
  // Reports a refusal of the stored settings that the workbench's rules
  // refuse (no fault of the module: the flag ends 1) in FaultFile, or on the
  // error stream when none is named; answers kStatusRefused (Fault's status
  // when the file cannot be written). The module's windows show it in a box.
  virtual int Refuse(const std::string& refusal) const;
};

using BatchFunction = int (*)(TaskContext& context);

// The module's windows: matlab-s-ui has them (engine/ui/module.h), matlab-s.exe
// leaves them to it.
class TaskWindows {
 public:
  virtual ~TaskWindows() = default;
  virtual int Results(TaskContext& context) = 0;
  virtual int Analysis(TaskContext& context) = 0;
  virtual int Locus(TaskContext& context) = 0;
  virtual int Sweep(TaskContext& context) = 0;
  virtual int Synthesis(TaskContext& context) = 0;
  virtual int Tune(TaskContext& context) = 0;
  virtual int Export(TaskContext& context) = 0;
  virtual int Report(TaskContext& context) = 0;
};

using WindowFunction = int (TaskWindows::*)(TaskContext& context);

struct ModuleTask {
  const char* Flag;              // nullptr: the run of Start, which takes no flag
  BatchFunction Batch;           // the task without a screen
  WindowFunction Window;         // the task with its window
  const std::string* FaultFile;  // nullptr: the error stream only
  // The files the task makes, which a failed run must not leave behind
  // (nullptr past the last).
  std::array<const std::string*, 4> Results;
};

// The batch functions (start_run.cpp, analysis_run.cpp, study_run.cpp,
// export_run.cpp, report_run.cpp).
int StartBatch(TaskContext& context);
int AnalysisBatch(TaskContext& context);
int LocusBatch(TaskContext& context);
int SweepBatch(TaskContext& context);
int SynthesisBatch(TaskContext& context);  // synthesis_run.cpp
int TuneBatch(TaskContext& context);       // tuning_run.cpp
int ExportBatch(TaskContext& context);
int ReportBatch(TaskContext& context);

// Every task, the run of Start first.
std::span<const ModuleTask> ModuleTasks();

// The task the arguments name: the first argument that is a task's flag,
// `arguments` then those after it; the run of Start when none is.
const ModuleTask& TaskOf(int argc, char** argv, std::vector<std::string>& arguments);

// The file a fault of the task goes to in batch mode ("" for none).
std::string FaultFileOf(const ModuleTask& task);

}  // namespace engine
