// What a file the module writes is to the user, which decides how it is
// written (data/file_io.h): every file replaces the old one in one step, but
// only what the user keeps is flushed to the disk.
#pragma once

namespace engine {

enum class FileKind {
  Result,  // made anew by the next run: RESULT.*, the analysis's and the studies' files
  Kept,    // kept across runs: the run history's entries
  User,    // exported by the user to a file picked in a dialog (a link there is followed)
};

}  // namespace engine
