#include "matlab/matlab_startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "matlab/matlab_texts.h"
#include "platform/exit.h"
#include "platform/spawn.h"

namespace {

using namespace matlab_texts;

// The launcher leaves the program directory's path, ended by a zero byte,
// within this many bytes at the start of the start-up script.
constexpr size_t kPathField = 80;

// The launcher's reason index: a failed start is named by its error number,
// a launcher that ran by its exit status; anything else is not understood.
size_t LauncherReason(int result, int errNo) {
  int index = result;
  if (result < 0) {
    switch (errNo) {
      case E2BIG:
        index = 4;
        break;
      case EINVAL:
        index = 5;
        break;
      case ENOENT:
        index = 6;
        break;
      case ENOEXEC:
        index = 7;
        break;
      case ENOMEM:
        index = 8;
        break;
      default:
        break;  // the failure result itself, which is negative
    }
  }
  if (index < 0 || index > 8) index = 9;
  return static_cast<size_t>(index);
}

// The start-up script is written with CRLF line ends, as MATLAB's text mode
// reads it.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The path as one MATLAB string: an apostrophe inside it is doubled.
std::string Quoted(const std::string& path) {
  std::string out;
  for (char c : path) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now; false when the close reports a lost write.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadUpTo(int fd, char* buffer, size_t size, size_t& got) {
  got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAllAt(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void Warn(platform::TWindow* owner, const std::string& text) {
  owner->MessageBox(text, kCaptionWarning, platform::MB_ICONWARNING | platform::MB_OK);
}

// Rewrites the start of "matlabrc.m" so that MATLAB sets its path from P,
// loads the working data and runs the program's script. Bytes beyond the
// rewritten stretch stay as they were. When the launcher left no usable path
// the file is not touched.
void RewriteStartupScript(platform::TWindow* owner) {
  Descriptor file(::open(kStartupScript.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) {
    Warn(owner,
         (errno == ENOENT ? kStartupPathMissing : kStartupScriptUnopened) + kStartupScriptKept);
    return;
  }
  char field[kPathField];
  size_t got = 0;
  if (!ReadUpTo(file.Get(), field, sizeof field, got)) {
    Warn(owner, kStartupScriptUnopened + kStartupScriptKept);
    return;
  }
  std::string head(field, got);
  size_t end = head.find('\0');
  // A file that ends before the zero byte, or 80 bytes without one, hold no
  // path.
  if (end == std::string::npos) {
    Warn(owner, kStartupPathMissing + kStartupScriptKept);
    return;
  }
  std::string p = Quoted(head.substr(0, end));
  std::string script = WithCrLf(kStartupSegment0 + p + kStartupSegment1 + p + kStartupSegment2 + p +
                                kStartupSegment3);
  bool written = WriteAllAt(file.Get(), script);
  written = file.Close() && written;
  if (!written) Warn(owner, kStartupScriptUnwritten);
}

}  // namespace

void MatlabStartup(platform::TWindow* owner) {
  int errNo = 0;
  int result = platform::Spawn(platform::P_WAIT, kLauncher, {kLauncher, kLauncherArgument}, &errNo);
  if (result != 0) {
    owner->MessageBox(kLauncherFailed + kLauncherReasons[LauncherReason(result, errNo)],
                      kCaptionSpawn, platform::MB_ICONERROR | platform::MB_OK);
    platform::ExitProgram(0);
  }
  RewriteStartupScript(owner);
}
