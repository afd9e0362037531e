// The calculation module's course, the same in its two programs: START.FLG
// 0, the task the command line names (module_tasks.h), and START.FLG 1 at a
// normal end; any fault is reported and leaves the flag at 0.
//
// matlab-s.exe itself loads no window toolkit: every task's batch run is
// done there; every window is left to its other half, matlab-s-ui beside
// it, which it becomes (the same process, so whoever waits for the module
// waits for that).
#pragma once

#include <functional>
#include <string>

namespace engine {

// The status of a run that refused the stored settings: the module ends
// normally (START.FLG 1, so the workbench shows no crash) after saying why.
constexpr int kStatusRefused = 2;

// The program with the module's windows, beside matlab-s.exe.
inline const char* const kWindowProgram = "matlab-s-ui";

// True when the module writes files instead of showing a window: `--batch`
// among the arguments, or no display to show it on.
bool BatchMode(int argc, char** argv);

// A fault in batch mode: on the error stream and, when faultFile is named,
// in that file; answers the exit status 1.
int BatchFault(const std::string& faultFile, const std::string& message);

// START.FLG 0, then the task, then START.FLG 1 after a normal end or a
// refusal; answers the task's status, or that of fault() when a flag cannot
// be written.
int RunCourse(const std::function<int()>& task,
              const std::function<int(const std::string&)>& fault);

}  // namespace engine
