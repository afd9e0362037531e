// The run of Start with its window: simulate, write RESULT.CSV, then show
// the results window with the run history beside the report (a refusal of
// the stored settings in a box instead).
#include <QApplication>
#include <QChartView>
#include <QMessageBox>
#include <string>

#include "engine/module_course.h"
#include "engine/start_run.h"
#include "engine/study/study_texts.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/results_window.h"
#include "engine/ui/run_history_panel.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"

namespace engine {

int ModuleWindows::Results(TaskContext& context) {
  StartRun run;
  RunHistory history(kRunsFolder);
  std::string error;
  if (!PrepareStartRun(run, history, error)) return context.Fault(error);
  if (!run.Refusal.empty()) {
    QMessageBox box(QMessageBox::Warning, Q(kWindowTitle), Q(run.Refusal), QMessageBox::Close);
    KeepAboveWorkbench(&box);
    box.exec();
    return kStatusRefused;
  }
  const Calculation& c = run.C;
  ResultsWindow window(c);
  auto* panel =
      new RunHistoryPanel(window.View()->chart(), c, history, run.Kept, run.NotKept, &window);
  window.AddSidePanel(panel);
  window.SetOverlaySource([panel] { return panel->Checked(); });
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
