// The series of runs over a parameter with its window: the runs go on the
// machine's cores while the window shows their progress, then SWEEP.CSV and
// SWEEP_Y.CSV are written.
#include <QApplication>
#include <string>
#include <vector>

#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/report/nonlinear_report.h"
#include "engine/study_run.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/sweep_window.h"

namespace engine {

int ModuleWindows::Sweep(TaskContext& context) {
  Study study;
  std::vector<double> values;
  bool log = false;
  std::string error, refusal;
  if (!PrepareSweep(context.Arguments, study, values, log, error, refusal))
    return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  SweepWindow window(study, values, log, WriteSweepResults);
  if (!LinearPartNote(study.Data()).empty())
    window.setWindowTitle(window.windowTitle() + QString::fromStdString(kLinearPartTitle));
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
