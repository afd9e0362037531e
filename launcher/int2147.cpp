// int2147.com: the start-up launcher of the calculation hand-off. Started by
// the workbench in its program directory with the single argument "*", it
// checks that the calculation module is in place and leaves the directory's
// absolute path, ended by a zero byte, in the first 80 bytes of the start-up
// script "matlabrc.m" (created when missing); the workbench then rewrites
// that script around the path.
//
// Exit status: 0 done; 1 "matlabrc.m" cannot be opened; 2 the path does not
// fit in 80 bytes with its zero byte, or the directory lacks "matlab-s.exe";
// 3 any other trouble (wrong arguments, no current directory, a failed
// write).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

  int fd = ::open(kScript, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return kScriptUnopened;
  // The path and its zero byte; whatever the file held beyond them stays.
  std::string field(path, std::strlen(path) + 1);
  size_t done = 0;
  while (done < field.size()) {
    ssize_t n = ::write(fd, field.data() + done, field.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool closed = ::close(fd) == 0;
  return done == field.size() && closed ? kDone : kOtherTrouble;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
