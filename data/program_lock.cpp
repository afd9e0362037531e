/*
 * Shares one lock object process-wide and sums cleanup results over four folders, relative to the
 * working directory.
 */
#include "data/program_lock.h"

namespace program_lock {

file_io::FileLock& Lock() {
  // Built on first call, so even static initializers can use it.
  static file_io::FileLock lock;
  return lock;
}

int RemoveLeftovers() {
  return file_io::RemoveStaleTemporaries(".") +
         file_io::RemoveStaleTemporaries("ADD", {"TOR_STRN.M"}) +
         file_io::RemoveStaleTemporaries("RUNS") + file_io::RemoveStaleTemporaries("ANALYSES");
}

}  // namespace program_lock
