// The calculation module's course, the same in its two programs: the
// program folder's lock, START.FLG 0, the task the command line names
// (module_tasks.h), and START.FLG 1 at a normal end; any fault is reported
// and leaves the flag at 0, and no result of the failed run behind.
//
// matlab-s.exe itself loads no window toolkit: every task's batch run is
// done there; every window is left to its other half, matlab-s-ui beside
// it, which it becomes (the same process, so whoever waits for the module
// waits for that).
#pragma once

#include <functional>
#include <string>

#include "engine/module_tasks.h"

namespace engine {

// The status of a run that refused the stored settings: the module ends
// normally (START.FLG 1, so the workbench shows no crash) after saying why.
constexpr int kStatusRefused = 2;

// The program with the module's windows, beside matlab-s.exe.
inline const char* const kWindowProgram = "matlab-s-ui";

// True when the module writes files instead of showing a window: `--batch`
// among the arguments, or no display to show it on.
bool BatchMode(int argc, char** argv);

// A fault in batch mode: the run's results taken away (DiscardRunResults),
// the message on the error stream and, when faultFile is named, in that
// file; answers the exit status 1.
int BatchFault(const std::string& faultFile, const std::string& message);

// Holds the program folder's lock for this process (data/program_lock.h):
// the workbench's, handed down to the module it started, or a lock of the
// module's own when it is run alone, shared with other modules run alone
// (and, taken alone for a moment first, the leftovers of killed runs are
// cleared). False with the message when another program holds it, or when
// TORVIK.LCK is no plain file; nothing has been read or written then. A
// folder where no lock can be had at all is run in without one.
bool HoldProgramLock(std::string& error);

// Hands the lock held to the program this process becomes by exec: its
// descriptor stays open across the exec and is named in the environment.
void PassLockOn();

// Something more that a failure of this run takes away (the run's entry in
// the history); kept until the course ends.
void OnRunFailure(std::function<void()> undo);

// Takes away the present task's results: its result files (ModuleTask's
// Results), and whatever OnRunFailure asked for. A failed run leaves no
// result that looks like its own; the fault's report is written after this.
void DiscardRunResults();

// The lock (the message on the error stream and status 1 without touching
// any file when it is not to be had), START.FLG 0, then the task, then
// START.FLG 1 after a normal end or a refusal; answers the task's status,
// or that of fault() when a flag cannot be written. A fault takes the
// task's results away first (fault() is expected to call DiscardRunResults,
// as BatchFault does).
int RunCourse(const ModuleTask& which, const std::function<int()>& task,
              const std::function<int(const std::string&)>& fault);

}  // namespace engine
