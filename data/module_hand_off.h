// What the workbench hands the calculation module besides the data file:
// the environment variable that carries the id of the workbench's window,
// so that the module keeps its windows above it while the workbench waits,
// and the one that names the program folder's lock it shares.
// Header only: the module reads it without linking the data library.
#pragma once

// Holds the decimal window id; absent or empty when there is none.
inline constexpr const char* kParentWindowVariable = "TORVIK_PARENT_WINID";

// The number of the descriptor, inherited by the module, through which the
// workbench holds the program folder's lock (data/program_lock.h); absent
// when the module is run alone.
inline constexpr const char* kLockVariable = "TORVIK_LOCK_FD";
