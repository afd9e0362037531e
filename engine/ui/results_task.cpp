// The run of Start: simulate, write RESULT.CSV, then show the results window
// or, in batch mode, write RESULT.TXT and RESULT.PNG.
#include <QChartView>
#include <QMessageBox>
#include <string>

#include "engine/start_run.h"
#include "engine/study/study_texts.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/results_window.h"
#include "engine/ui/run_history_panel.h"
#include "engine/ui/ui_texts.h"

namespace engine {

int ResultsTask(ModuleContext& context) {
  StartRun run;
  RunHistory history(kRunsFolder);
  std::string error;
  if (!PrepareStartRun(run, history, error)) return context.Fault(error);
  if (context.Batch) {
    if (!WriteBatchResults(run, error)) return context.Fault(error);
    return run.Refusal.empty() ? 0 : kStatusRefused;
  }
  if (!run.Refusal.empty()) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(kWindowTitle),
                    QString::fromStdString(run.Refusal), QMessageBox::Close);
    KeepAboveWorkbench(&box);
    box.exec();
    return kStatusRefused;
  }
  const Calculation& c = run.C;
  ResultsWindow window(c);
  window.AddSidePanel(
      new RunHistoryPanel(window.View()->chart(), c, history, run.Kept, run.NotKept, &window));
  KeepAboveWorkbench(&window);
  window.show();
  context.App->exec();
  return 0;
}

}  // namespace engine
