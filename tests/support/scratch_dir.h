// A scratch directory for one test: created empty, made the current
// directory for the life of the object (the program addresses its files by
// bare names), removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The paths, relative to the program directory, of what the install ships:
// the programs, the runtime files, the default data file and the example
// data files.
std::vector<std::filesystem::path> ShippedFiles(const std::filesystem::path& programDir);

// Lays out in `to` a fresh installation from the program directory `from`:
// only the shipped files (ShippedFiles), whatever else lies in `from`. The
// programs are hard links where the file system allows it (they are large
// and never written), every other file a copy of its own that a test may
// change. Throws when a shipped file is missing.
void CopyProgramDir(const std::filesystem::path& from, const std::filesystem::path& to);

// Whole-file helpers for fixtures.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace testing_support
