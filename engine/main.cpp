// matlab-s.exe: the calculation module. Started by the workbench in the
// program directory, with no arguments; `--batch` (or no display) writes the
// results to files instead of showing them. The batch runs of Start and of
// the analysis are done here, with no window toolkit loaded; the windows
// and the studies by matlab-s-ui, which this process becomes.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/analysis_run.h"
#include "engine/module_course.h"
#include "engine/module_texts.h"
#include "engine/start_run.h"
#include "engine/synthesis_run.h"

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
  const char* task = engine::TaskFlagOf(argc, argv);
  const bool batch = engine::BatchMode(argc, argv);
  if (batch && task == nullptr) return engine::BatchStartMain();
  if (batch && std::strcmp(task, engine::kAnalysisFlag) == 0) return engine::BatchAnalysisMain();
  if (batch && std::strcmp(task, engine::kSynthesisFlag) == 0)
    return engine::BatchSynthesisMain(engine::TaskArguments(argc, argv));
  const std::string windows = OwnFolder(argv[0]) + "/" + engine::kWindowProgram;
  execv(windows.c_str(), argv);
  // Not started: the course still ends as a fault, with START.FLG 0.
  const std::string reason = engine::kCannotStart + windows + ": " + std::strerror(errno);
  const std::string faultFile = batch ? engine::BatchFaultFileOf(task) : "";
  auto fault = [&](const std::string& message) { return engine::BatchFault(faultFile, message); };
  return engine::RunCourse([&] { return fault(reason); }, fault);
}
