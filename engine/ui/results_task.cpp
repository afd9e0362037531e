// The run of Start: simulate, write RESULT.CSV, then show the results window
// or, in batch mode, write RESULT.TXT and RESULT.PNG.
#include <QChartView>
#include <QImage>
#include <cstdio>
#include <string>

#include "engine/calculation.h"
#include "engine/engine_texts.h"
#include "engine/report/result_files.h"
#include "engine/study/run_history.h"
#include "engine/ui/module.h"
#include "engine/ui/results_window.h"
#include "engine/ui/run_history_panel.h"

namespace engine {

int ResultsTask(ModuleContext& context) {
  // The results of an earlier run go first: after a fault no table or
  // picture is left that could be taken for this run's.
  for (const std::string* name : {&kResultCsvName, &kResultTxtName, &kResultPngName})
    std::remove(name->c_str());

  Calculation c;
  std::string error;
  if (!RunCalculation(c, error)) return context.Fault(error);
  if (!WriteCsv(kResultCsvName, c, error)) return context.Fault(error);
  // Every run is kept for comparison; one that cannot be is still a run.
  RunHistory history(kRunsFolder);
  int kept = 0;
  std::string notKept;
  if (!history.Add(c, notKept, &kept)) std::fprintf(stderr, "%s\n", notKept.c_str());

  if (context.Batch) {
    if (!WriteTextFile(kResultTxtName, FormatReport(c), error)) return context.Fault(error);
    context.StartOffscreen();
    QImage image = RenderChart(c, 1000, 600);
    if (!SavePng(image, QString::fromStdString(kResultPngName)))
      return context.Fault(kCannotWrite + kResultPngName);
  } else {
    ResultsWindow window(c);
    window.AddSidePanel(
        new RunHistoryPanel(window.View()->chart(), c, history, kept, notKept, &window));
    window.show();
    context.App->exec();
  }
  return 0;
}

}  // namespace engine
