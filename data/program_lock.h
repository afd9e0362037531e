// The program folder's lock, TORVIK.LCK: one workbench per folder, and the
// calculation module beside the workbench that started it, never beside
// another. The workbench holds it exclusively and hands it down to the
// module it starts (the inherited descriptor named in kLockVariable), so
// that a module left running by a workbench that was killed still keeps a
// second workbench out. A module run alone holds it shared: modules run
// alone may run side by side, but not beside a workbench.
//
// Who holds the lock alone knows that no other process of the program is
// writing in the folder, and clears what killed writes left there.
#pragma once

#include <string>

#include "data/file_io.h"

namespace program_lock {

inline const std::string kFileName = "TORVIK.LCK";

// This process's hold on the lock.
file_io::FileLock& Lock();

// Removes what killed writes and runs left in the program folder, in ADD/
// and in RUNS/ (file_io::RemoveStaleTemporaries; the model translator's
// ADD/TOR_STRN.M too). Only while the lock is held alone.
int RemoveLeftovers();

}  // namespace program_lock
