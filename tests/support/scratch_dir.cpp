/*
 * Moves the process into a fresh temporary directory and back, and copies, reads and writes files
 * for tests. The current directory is shared by the whole process, so nested ScratchDir objects
 * must end in reverse order of creation.
 */
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "torvik-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep filesystem errors from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // Removing entries needs write and search permission on the directory, which a test may have
  // taken away.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void CopyProgramDir(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      // The iterator yields a directory before its contents, so the parent exists when a file
      // arrives.
      fs::create_directories(target);
      continue;
    }
    constexpr fs::perms kExecutable = fs::perms::owner_exec;
    if ((entry.status().permissions() & kExecutable) != fs::perms::none) {
      std::error_code linked;
      fs::create_hard_link(entry.path(), target, linked);
      // A refused link, say across file systems, falls through to the copy.
      if (!linked) continue;
    }
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
  }
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Stream buffer iterators keep whitespace bytes; a file that can't be opened gives an empty
  // result.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace testing_support
