/*
 * Gives a test a directory of its own and fills it with an installation to work on. ShippedFiles
 * builds one list of relative paths, and CopyProgramDir walks that list, resolving each path
 * against both the source and the target. The current directory belongs to the whole process, so
 * nested ScratchDir objects must end in reverse order, and threads share the change. The byte and
 * text helpers open files in binary mode, so line endings pass unchanged.
 */
#include "tests/support/scratch_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
  // mkdtemp overwrites the six X in place, so it needs a writable string, and path_ can be taken
  // only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "torvik-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // A test may have taken away its own write permission on the directory, which would stop
  // remove_all from deleting the entries.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// The programs' file names, by ",".
std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  const std::string list = TORVIK_SHIPPED_PROGRAMS;
  // With "a,b" the first pass takes "a" and moves start to 2; the next finds no comma, so min
  // gives 3, takes "b", and start 4 ends the loop.
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

// Every file below `folder`, relative to `base`, in a stable order.
void FilesBelow(const std::filesystem::path& folder, const std::filesystem::path& base,
                std::vector<std::filesystem::path>& out) {
  namespace fs = std::filesystem;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), base));
  // Directory iteration has no specified order. Only the new paths are sorted; those already in
  // out keep their place.
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

// Only the examples are looked up in programDir. A program absent from it is still listed, which
// lets CopyProgramDir notice the gap.
std::vector<std::filesystem::path> ShippedFiles(const std::filesystem::path& programDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const std::string& name : ProgramNames()) files.emplace_back(name);
  // The runtime folder as it is, without its build file.
  std::vector<fs::path> runtime;
  FilesBelow(TORVIK_RUNTIME_SOURCE, TORVIK_RUNTIME_SOURCE, runtime);
  for (const fs::path& f : runtime)
    if (f != "CMakeLists.txt") files.push_back(f);
  files.emplace_back("TORVIK.MAT");
  // The examples as the build writes them.
  FilesBelow(programDir / "EXAMPLES", programDir, files);
  return files;
}

void CopyProgramDir(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  fs::create_directories(to);
  const std::vector<std::string> programs = ProgramNames();
  for (const fs::path& file : ShippedFiles(from)) {
    const fs::path source = from / file, target = to / file;
    if (!fs::is_regular_file(source))
      throw std::runtime_error("the program directory lacks " + source.string());
    fs::create_directories(target.parent_path());
    if (std::find(programs.begin(), programs.end(), file.string()) != programs.end()) {
      // A failed link, for instance across file systems, only sets the code, and the file is
      // copied below instead.
      std::error_code linked;
      fs::create_hard_link(source, target, linked);
      if (!linked) continue;
    }
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
  }
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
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
