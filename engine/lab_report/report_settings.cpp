/*
 * Stores the report settings as key=value lines and reads them back. Line breaks inside a text
 * value become blanks on writing, because the reader takes one line for each setting.
 */
#include "engine/lab_report/report_settings.h"

#include <sstream>

#include "data/file_io.h"
#include "engine/lab_report/lab_report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

namespace {

constexpr size_t kLargestSettings = 1 << 16;

// A value keeps to its line.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

ReportSettings ReadReportSettings() {
  ReportSettings s;
  std::string text;
  if (!file_io::ReadWhole(kReportSettingsName, text, kLargestSettings)) return s;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first equals sign ends the key, so file=a=b.pdf gives the value a=b.pdf. A line without
    // one is skipped, and of a repeated key the last line holds.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "student") s.Student = value;
    if (key == "group") s.Group = value;
    if (key == "file") s.File = value;
    if (key == "svg") s.Svg = value == "1";
  }
  return s;
}

bool WriteReportSettings(const ReportSettings& s, std::string& error) {
  const std::string text = "student=" + OneLine(s.Student) + "\ngroup=" + OneLine(s.Group) +
                           "\nfile=" + OneLine(s.File) + "\nsvg=" + (s.Svg ? "1" : "0") + "\n";
  // The error text is passed through for the caller to show.
  return WriteTextFile(kReportSettingsName, text, error, FileKind::Kept);
}

}  // namespace engine
