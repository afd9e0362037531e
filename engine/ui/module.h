// The calculation module's course: START.FLG 0, read, simulate, RESULT.CSV,
// then the results window (or, in batch mode, RESULT.TXT and RESULT.PNG),
// and START.FLG 1 at a normal end. Any fault is reported and leaves the flag
// at 0.
#pragma once

namespace engine {

// Answers the exit status: 0 after a normal end, 1 after a fault.
int ModuleMain(int argc, char** argv);

// True when the module writes files instead of showing a window: `--batch`
// among the arguments, or no display to show it on.
bool BatchMode(int argc, char** argv);

}  // namespace engine
