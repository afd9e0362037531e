// What the workbench hands the calculation module besides the data file:
// the environment variables that carry the id of the workbench's window,
// so that the module keeps its windows above it while the workbench waits,
// the one that names the program folder's lock it shares, and the id of the
// workbench's session; the arguments of the tasks the workbench names by
// them.
// Header only: the module reads it without linking the data library.
#pragma once

// Holds the decimal window id; absent or empty when there is none.
inline constexpr const char* kParentWindowVariable = "TORVIK_PARENT_WINID";

// The number of the descriptor, inherited by the module, through which the
// workbench holds the program folder's lock (data/program_lock.h); absent
// when the module is run alone.
inline constexpr const char* kLockVariable = "TORVIK_LOCK_FD";

// Holds the id of the workbench's session (its process and the time it
// started), the same for every module it starts until it ends: the lab
// report gathers what the module made in the session by it.
inline constexpr const char* kSessionVariable = "TORVIK_SESSION";

// The module's arguments for the model export and the lab report.
inline constexpr const char* kExportArgument = "--export";
inline constexpr const char* kReportArgument = "--report";
// After kReportArgument: the data file the user last loaded or saved.
inline constexpr const char* kReportDataFileArgument = "--data-file";
