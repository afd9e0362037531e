// The workbench with scripted message boxes, for the end-to-end tests.
// Usage: scripted_torvik LOG [ANSWERS]   (see scripted_boxes.h)
// It runs in the current directory exactly as the workbench does; the
// arguments are the test's, the workbench itself sees none.
#include <cstdio>
#include <string>

#include "app/torvik_main.h"
#include "tests/e2e/scripted_boxes.h"

namespace {

std::string logPath;
std::string answers;

void Script(platform::TFrameWindow* frame) { InstallScriptedBoxes(frame, logPath, answers); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s LOG [ANSWERS]\n", argv[0]);
    return 2;
  }
  logPath = argv[1];
  if (argc == 3) answers = argv[2];
  return TorvikMain(1, argv, &Script);
}
