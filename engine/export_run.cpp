/*
 * Runs the export from the command's arguments to the message the user sees. ExportModelFiles
 * reads and checks the data, builds and analyses the drive, and hands the result to the file
 * writer. ExportBatch wraps it for a run without a window and turns its outcome into a fault, a
 * refusal or a printed summary.
 */
#include "engine/export_run.h"

#include <cstdio>

#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/export/export_texts.h"
#include "engine/export/model_export.h"
#include "engine/model/mat_file.h"
#include "engine/module_tasks.h"
#include "engine/report/refusal.h"

namespace engine {

bool ExportModelFiles(const std::vector<std::string>& arguments, std::vector<std::string>& written,
                      std::string& error, std::string& refusal) {
  if (arguments.empty()) {
    error = kExportNoFolder;
    return false;
  }
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  DriveModel drive;
  LoopAnalysis analysis;
  ExportedModel exported;
  if (!ReadRunFiles(data, model, used, error) || !CheckFinite(data, error)) return false;
  // A refusal returns true with nothing written, so callers must test refusal before they report
  // success.
  refusal = DescriptionRefusalOf(data);
  if (!refusal.empty()) return true;
  if (!BuildDriveModel(data, used, drive, error) || !AnalyseLoop(data, drive, analysis, error) ||
      !MakeExportedModel(drive, analysis, exported, error))
    return false;
  std::string damaged;
  // Set after MakeExportedModel, which overwrites the whole structure and would reset the flag.
  exported.NonlinearOn = ReadCompanion(damaged).AnyOn();
  return WriteModelFiles(exported, arguments.front(), written, error);
}

std::string ExportSummary(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& written) {
  std::string text = kExportWritten + (arguments.empty() ? std::string() : arguments.front());
  text += "\n" + kExportWrittenFiles;
  for (size_t i = 0; i < written.size(); ++i) {
    // Only the part after the last slash is listed, since the folder already stands in the first
    // line.
    const size_t slash = written[i].rfind('/');
    text += (i > 0 ? ", " : "") +
            (slash == std::string::npos ? written[i] : written[i].substr(slash + 1));
  }
  return text;
}

int ExportBatch(TaskContext& context) {
  std::vector<std::string> written;
  std::string error, refusal;
  if (!ExportModelFiles(context.Arguments, written, error, refusal)) return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  std::printf("%s\n", ExportSummary(context.Arguments, written).c_str());
  return 0;
}

}  // namespace engine
