// The root locus over a parameter with its window: LOCUS.CSV and
// LOCUS.JSON, then the locus window.
#include <QApplication>
#include <string>

#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/report/nonlinear_report.h"
#include "engine/study_run.h"
#include "engine/ui/locus_window.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"

namespace engine {

int ModuleWindows::Locus(TaskContext& context) {
  LocusStudy locus;
  Study study;
  std::string error, refusal;
  if (!PrepareLocus(context.Arguments, locus, study, error, refusal)) return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  LocusWindow window(locus, study.Parameter().Name);
  if (!LinearPartNote(study.Data()).empty())
    window.setWindowTitle(window.windowTitle() + QString::fromStdString(kLinearPartTitle));
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
