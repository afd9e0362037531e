// matlab-s.exe: the calculation module. Started by the workbench in the
// program directory, with no arguments; `--batch` (or no display) writes the
// results to files instead of showing them. Every task's batch run is done
// here, with no window toolkit loaded; the windows by matlab-s-ui, which
// this process becomes.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/module_course.h"
#include "engine/module_tasks.h"
#include "engine/module_texts.h"

namespace {

// The folder of this program's own file, links followed: an installed
// module is started through a link in the user's program directory. Where
// the system does not say (no /proc), the path it was started by, resolved.
std::string OwnFolder(const char* started) {
  char path[PATH_MAX];
  std::string self;
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) {
    self.assign(path, static_cast<size_t>(n));
  } else if (started != nullptr && std::strchr(started, '/') != nullptr &&
             realpath(started, path) != nullptr) {
    self = path;
  }
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
  engine::TaskContext context;
  const engine::ModuleTask& task = engine::TaskOf(argc, argv, context.Arguments);
  context.Batch = engine::BatchMode(argc, argv);
  auto fault = [&](const std::string& message) { return context.Fault(message); };
  if (context.Batch) {
    context.FaultFile = engine::FaultFileOf(task);
    return engine::RunCourse(
        task, [&] { return task.Batch(context); }, fault);
  }
  // The lock goes with the process into its other half; a module that
  // cannot have it starts no window.
  std::string busy;
  if (!engine::HoldProgramLock(busy)) {
    std::fprintf(stderr, "%s: %s\n", engine::kCaptionModule.c_str(), busy.c_str());
    return 1;
  }
  engine::PassLockOn();
  const std::string windows = OwnFolder(argv[0]) + "/" + engine::kWindowProgram;
  execv(windows.c_str(), argv);
  // Not started: the course still ends as a fault, with START.FLG 0, told on
  // the error stream (no window can show it).
  const std::string reason = engine::kCannotStart + windows + ": " + std::strerror(errno);
  return engine::RunCourse(
      task, [&] { return fault(reason); }, fault);
}
