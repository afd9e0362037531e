/*
 * Runs one calculation and leaves its outcome in files. The flag file is set to 0 before anything
 * else and to 1 after the calculation, the CSV and the text report have all succeeded, so a reader
 * can tell a finished run from a broken one. A failing step ends the run through BatchFault with
 * status 1.
 */
#include "engine/module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/calculation.h"
#include "engine/engine_texts.h"
#include "engine/result_files.h"

namespace engine {

namespace {

// A fault in batch mode: on the error stream and in RESULT.TXT, where the
// batch run's reader looks.
int BatchFault(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), message.c_str());
  // A failure to write the text file is dropped, since the message is already on stderr and the
  // status is 1 either way.
  std::string ignored;
  WriteTextFile(kResultTxtName, kCaptionModule + ": " + message + "\n", ignored);
  return 1;
}

}  // namespace

bool BatchMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--batch") == 0) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  bool offscreen = platform != nullptr && std::strcmp(platform, "offscreen") == 0;
  return offscreen ||
         ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0));
}

int ModuleMain(int argc, char** argv) {
  bool batch = BatchMode(argc, argv);
  if (!WriteFlag(kFlagFileName, 0)) return BatchFault(kCannotWrite + kFlagFileName);
  Calculation c;
  std::string error;
  if (!RunCalculation(c, error)) return BatchFault(error);
  if (!WriteCsv(kResultCsvName, c, error)) return BatchFault(error);
  (void)batch;
  if (!WriteTextFile(kResultTxtName, FormatReport(c), error)) return BatchFault(error);
  if (!WriteFlag(kFlagFileName, 1)) return BatchFault(kCannotWrite + kFlagFileName);
  return 0;
}

}  // namespace engine
