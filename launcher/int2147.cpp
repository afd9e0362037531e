// int2147.com: the start-up launcher of the calculation hand-off. Started by
// the workbench in its program directory with the single argument "*", it
// checks that the calculation module is in place and leaves the directory's
// absolute path, ended by a zero byte, in the first 80 bytes of the start-up
// script "matlabrc.m" (created when missing; the file is replaced in one
// step, whatever lay beyond the path staying as it was); the workbench then
// rewrites that script around the path.
//
// Exit status: 0 done; 1 "matlabrc.m" cannot be opened; 2 the path does not
// fit in 80 bytes with its zero byte, or the directory lacks "matlab-s.exe";
// 3 any other trouble (wrong arguments, no current directory, a failed
// write).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/file_io.h"
#include "data/file_limits.h"

namespace {

enum : int { kDone = 0, kScriptUnopened = 1, kBadPath = 2, kOtherTrouble = 3 };

constexpr size_t kPathField = 80;
constexpr const char* kScript = "matlabrc.m";
constexpr const char* kCalculationModule = "matlab-s.exe";

int Run(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "*") != 0) return kOtherTrouble;

  char path[kPathField];
  if (::getcwd(path, sizeof path) == nullptr) return errno == ERANGE ? kBadPath : kOtherTrouble;
  // The module is a program file that can be run, not merely a name.
  struct stat module {};
  if (::stat(kCalculationModule, &module) != 0 || !S_ISREG(module.st_mode) ||
      ::access(kCalculationModule, X_OK) != 0)
    return kBadPath;

  // The path and its zero byte; whatever the file held beyond them stays.
  // A script far larger than any the workbench writes is no script of the
  // program, and is not read whole.
  std::string script;
  if (!file_io::ReadWhole(kScript, script, file_limits::kStartupScript) && errno != ENOENT) {
    if (errno == EFBIG)
      std::fprintf(stderr, "int2147.com: %s: more than %zu bytes, no start-up script\n", kScript,
                   file_limits::kStartupScript);
    return kScriptUnopened;
  }
  std::string field(path, std::strlen(path) + 1);
  script.replace(0, std::min(field.size(), script.size()), field);
  // Made anew at every start: replaced in one step, not flushed to the disk.
  file_io::AtomicWrite file(kScript, "", file_io::AtomicWrite::kRegenerable);
  if (!file.IsOpen()) return kScriptUnopened;
  return file.Write(script) && file.Commit() ? kDone : kOtherTrouble;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
