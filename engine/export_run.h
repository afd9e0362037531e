// The model export, the same with a window and without: the folder named
// after --export, the data and the model read as Start reads them, the
// drive's model built and analysed as the analysis does, and the four files
// of model_export.h written into the folder.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Writes the files; `written` gets their paths. False with the fault's
// message: no folder named, a name that is no folder, a file that could
// not be written. A description the workbench's rules refuse (as the
// analysis refuses it) is exported not at all: true with `refusal` saying
// why.
bool ExportModelFiles(const std::vector<std::string>& arguments, std::vector<std::string>& written,
                      std::string& error, std::string& refusal);

// What the user is told after the files are written.
std::string ExportSummary(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& written);

}  // namespace engine
