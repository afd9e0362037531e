// The fault seam of the file replacements, for a test's scope, and the
// names a directory holds, to see that a failed replacement left no
// temporary file behind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/file_io.h"

namespace testing_support {

class ScopedWriteFaults {
 public:
  explicit ScopedWriteFaults(const file_io::WriteFaults& faults) {
    file_io::SetWriteFaults(faults);
  }
  ~ScopedWriteFaults() { file_io::ClearWriteFaults(); }
  ScopedWriteFaults(const ScopedWriteFaults&) = delete;
  ScopedWriteFaults& operator=(const ScopedWriteFaults&) = delete;
};

// The names in `directory` (and its subdirectories, as relative paths),
// sorted.
inline std::vector<std::string> EntriesOf(const std::filesystem::path& directory = ".") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    names.push_back(entry.path().lexically_relative(directory).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The three ways a replacement fails: the disk full after `bytes` bytes, the
// flush refused, the rename refused.
struct FaultKind {
  const char* Name;
  int64_t FailAfterBytes;
  bool FailFlush;
  bool FailRename;

  file_io::WriteFaults For(const std::string& file) const {
    return {file, FailAfterBytes, FailFlush, FailRename};
  }
};

inline void PrintTo(const FaultKind& kind, std::ostream* os) { *os << kind.Name; }

inline const FaultKind kFaultKinds[] = {
    {"DiskFullAtOnce", 0, false, false},
    {"DiskFullMidway", 100, false, false},
    {"FlushFails", -1, true, false},
    {"RenameFails", -1, false, true},
};

}  // namespace testing_support
