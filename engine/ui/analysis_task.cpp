// The analysis of the loop with its window: read the data and the model as
// Start does, build the drive's model, analyse, show the analysis window.
#include <QApplication>
#include <string>

#include "engine/analysis_run.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"

namespace engine {

int ModuleWindows::Analysis(TaskContext& context) {
  LoopAnalysis analysis;
  std::string error;
  if (!PrepareAnalysis(analysis, error)) return context.Fault(error);
  AnalysisWindow window(analysis);
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
