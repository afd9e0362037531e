// The lab report's settings that the module remembers for the next report:
// the student's name and group, the report's file and whether the plots go
// to SVG files as well. REPORT.INI of the program directory, which is the
// user's own, UTF-8 lines `key=value` (student, group, file, svg 0 or 1);
// a line of another key is left out, a missing file is no settings.
#pragma once

#include <string>

namespace engine {

struct ReportSettings {
  std::string Student, Group, File;
  bool Svg = false;
};

ReportSettings ReadReportSettings();
// False with the reason when the file could not be written.
bool WriteReportSettings(const ReportSettings& settings, std::string& error);

}  // namespace engine
