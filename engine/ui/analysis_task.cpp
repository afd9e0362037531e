// The analysis of the loop: read the data and the model as Start does, build
// the drive's model, analyse; then show the analysis window or, in batch
// mode, write ANALYSIS.TXT, FREQ.CSV and ANALYSIS.JSON.
#include <cstdio>
#include <string>

#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/engine_texts.h"
#include "engine/model/mat_file.h"
#include "engine/report/analysis_files.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"

namespace engine {

int AnalysisTask(ModuleContext& context) {
  context.FaultFile = kAnalysisTxtName;
  // The files of an earlier analysis go first: after a fault none is left
  // that could be taken for this one's.
  for (const std::string* name : {&kAnalysisTxtName, &kFreqCsvName, &kAnalysisJsonName})
    std::remove(name->c_str());

  TransferKT data;
  Model model;
  const Model* used = nullptr;
  DriveModel drive;
  LoopAnalysis analysis;
  std::string error;
  if (!ReadRunFiles(data, model, used, error) || !CheckFinite(data, error) ||
      !BuildDriveModel(data, used, drive, error) || !AnalyseLoop(data, drive, analysis, error))
    return context.Fault(error);

  if (context.Batch) {
    if (!WriteAnalysisFiles(analysis, error)) return context.Fault(error);
  } else {
    AnalysisWindow window(analysis);
    KeepAboveWorkbench(&window);
    window.show();
    context.App->exec();
  }
  return 0;
}

}  // namespace engine
