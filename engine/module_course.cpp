#include "engine/module_course.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/module_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

bool BatchMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--batch") == 0) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  bool offscreen = platform != nullptr && std::strcmp(platform, "offscreen") == 0;
  bool none = (display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0);
  return offscreen || none;
}

int BatchFault(const std::string& faultFile, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), message.c_str());
  std::string ignored;
  if (!faultFile.empty()) WriteTextFile(faultFile, kCaptionModule + ": " + message + "\n", ignored);
  return 1;
}

int RunCourse(const std::function<int()>& task,
              const std::function<int(const std::string&)>& fault) {
  if (!WriteFlag(kFlagFileName, 0)) {
    // The flag of an earlier normal run must not outlive this one: a flag
    // that is missing reads as 0 too.
    std::remove(kFlagFileName.c_str());
    return fault(kCannotWrite + kFlagFileName);
  }
  const int status = task();
  if (status != 0 && status != kStatusRefused) return status;
  if (!WriteFlag(kFlagFileName, 1)) return fault(kCannotWrite + kFlagFileName);
  return status;
}

}  // namespace engine
