// The analysis of the loop: read the data and the model as Start does, build
// the drive's model, analyse; then show the analysis window or, in batch
// mode, write ANALYSIS.TXT, FREQ.CSV and ANALYSIS.JSON.
#include <string>

#include "engine/analysis/analysis_texts.h"
#include "engine/analysis_run.h"
#include "engine/report/analysis_files.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"

namespace engine {

int AnalysisTask(ModuleContext& context) {
  context.FaultFile = kAnalysisTxtName;
  LoopAnalysis analysis;
  std::string error;
  if (!PrepareAnalysis(analysis, error)) return context.Fault(error);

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
