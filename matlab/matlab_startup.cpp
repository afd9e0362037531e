#include "matlab/matlab_startup.h"

#include <cerrno>
#include <string>

#include "data/file_io.h"
#include "data/file_limits.h"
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

void Warn(platform::TWindow* owner, const std::string& text) {
  owner->MessageBox(text, kCaptionWarning, platform::MB_ICONWARNING | platform::MB_OK);
}

// Rewrites the start of "matlabrc.m" so that MATLAB sets its path from P,
// loads the working data and runs the program's script. Bytes beyond the
// rewritten stretch stay as they were; the file is replaced in one step. When
// the launcher left no usable path the file is not touched.
void RewriteStartupScript(platform::TWindow* owner) {
  std::string old;
  if (!file_io::ReadWhole(kStartupScript, old, file_limits::kStartupScript)) {
    Warn(owner, (errno == ENOENT  ? kStartupPathMissing
                 : errno == EFBIG ? kStartupScriptTooLarge
                                  : kStartupScriptUnopened) +
                    kStartupScriptKept);
    return;
  }
  size_t end = old.find('\0');
  // A file that ends before the zero byte, or 80 bytes without one, hold no
  // path.
  if (end == std::string::npos || end >= kPathField) {
    Warn(owner, kStartupPathMissing + kStartupScriptKept);
    return;
  }
  std::string p = Quoted(old.substr(0, end));
  std::string script = WithCrLf(kStartupSegment0 + p + kStartupSegment1 + p + kStartupSegment2 + p +
                                kStartupSegment3);
  if (old.size() > script.size()) script.append(old, script.size());
  // Made anew at every start: replaced in one step, not flushed to the disk.
  file_io::AtomicWrite file(kStartupScript, "", file_io::AtomicWrite::kRegenerable);
  if (!file.IsOpen()) {
    Warn(owner, kStartupScriptUnopened + kStartupScriptKept);
    return;
  }
  if (!file.Write(script) || !file.Commit()) Warn(owner, kStartupScriptUnwritten);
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
