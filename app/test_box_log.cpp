#include "app/test_box_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/message_box.h"

namespace {

std::string& LogPath() {
  static std::string path;
  return path;
}

std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      line += c;
    }
  }
  return line;
}

int LogBox(platform::TWindow*, const std::string& text, const std::string& caption, unsigned type) {
  // Opened and closed for each box, so the log is complete even when the
  // program ends right after the box.
  if (std::FILE* f = std::fopen(LogPath().c_str(), "ab")) {
    std::fprintf(f, "%s\t%X\t%s\n", OneLine(caption).c_str(), type, OneLine(text).c_str());
    std::fclose(f);
  }
  return (type & platform::MB_BUTTONMASK) == platform::MB_YESNO ? platform::IDNO : platform::IDOK;
}

}  // namespace

bool InstallTestBoxLog() {
  const char* path = std::getenv("TORVIK_TEST_BOX_LOG");
  if (path == nullptr || *path == '\0') return false;
  LogPath() = path;
  platform::SetMessageBoxHandler(&LogBox);
  return true;
}
