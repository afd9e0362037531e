// The run of Start: simulate, write RESULT.CSV, then show the results window
// or, in batch mode, write RESULT.TXT and RESULT.PNG.
#include <QChartView>
#include <QImage>
#include <QMessageBox>
#include <cstdio>
#include <string>

#include "engine/calculation.h"
#include "engine/engine_texts.h"
#include "engine/model/mat_file.h"
#include "engine/report/result_picture.h"
#include "engine/report/refusal.h"
#include "engine/report/result_files.h"
#include "engine/study/run_history.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/results_window.h"
#include "engine/ui/run_history_panel.h"

namespace engine {

int ResultsTask(ModuleContext& context) {
  // The results of an earlier run go first: after a fault no table or
  // picture is left that could be taken for this run's.
  for (const std::string* name : {&kResultCsvName, &kResultTxtName, &kResultPngName})
    std::remove(name->c_str());

  TransferKT data;
  Model model;
  const Model* used = nullptr;
  std::string error;
  if (!ReadRunFiles(data, model, used, error)) return context.Fault(error);
  if (!CheckFinite(data, error)) return context.Fault(error);
  // Settings the workbench's rules refuse are not run: the report says
  // which value breaks which limit, and no table or picture is made.
  if (const std::string refusal = RefusalOf(data); !refusal.empty()) {
    std::fprintf(stderr, "%s: %s", kCaptionModule.c_str(), refusal.c_str());
    if (context.Batch) {
      if (!WriteTextFile(kResultTxtName, kReportTitle + "\n\n" + refusal, error))
        return context.Fault(error);
    } else {
      QMessageBox box(QMessageBox::Warning, QString::fromStdString(kWindowTitle),
                      QString::fromStdString(refusal), QMessageBox::Close);
      KeepAboveWorkbench(&box);
      box.exec();
    }
    return kStatusRefused;
  }
  Calculation c;
  if (!RunCalculation(data, used, c, error)) return context.Fault(error);
  if (!WriteCsv(kResultCsvName, c, error)) return context.Fault(error);
  // Every run is kept for comparison; one that cannot be is still a run.
  RunHistory history(kRunsFolder);
  int kept = 0;
  std::string notKept;
  if (!history.Add(c, notKept, &kept)) std::fprintf(stderr, "%s\n", notKept.c_str());

  if (context.Batch) {
    if (!WriteTextFile(kResultTxtName, FormatReport(c), error)) return context.Fault(error);
    if (context.Fonts.joinable()) context.Fonts.join();
    if (!WriteResultPicture(kResultPngName, c, error)) return context.Fault(error);
  } else {
    ResultsWindow window(c);
    window.AddSidePanel(
        new RunHistoryPanel(window.View()->chart(), c, history, kept, notKept, &window));
    KeepAboveWorkbench(&window);
    window.show();
    context.App->exec();
  }
  return 0;
}

}  // namespace engine
