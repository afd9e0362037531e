#include "engine/start_run.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <thread>

#include "engine/model/mat_file.h"
#include "engine/module_course.h"
#include "engine/module_tasks.h"
#include "engine/module_texts.h"
#include "engine/report/refusal.h"
#include "engine/report/report.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/result_picture.h"
#include "engine/study/study_texts.h"

namespace engine {

bool PrepareStartRun(StartRun& run, RunHistory& history, std::string& error) {
  // The results of an earlier run go first: after a fault no table or
  // picture is left that could be taken for this run's.
  for (const std::string* name : {&kResultCsvName, &kResultTxtName, &kResultPngName})
    std::remove(name->c_str());

  TransferKT data;
  Model model;
  const Model* used = nullptr;
  if (!ReadRunFiles(data, model, used, error)) return false;
  if (!CheckFinite(data, error)) return false;
  // Settings the workbench's rules refuse are not run: the report says
  // which value breaks which limit, and no table or picture is made.
  // A damaged companion of nonlinear elements is taken for none, and said.
  std::string fault;
  const NonlinearTable table = ReadCompanion(fault);
  if (!fault.empty()) std::fprintf(stderr, "%s: %s\n", kCaptionModule.c_str(), fault.c_str());
  run.Refusal = RefusalOf(data, table);
  if (!run.Refusal.empty()) {
    std::fprintf(stderr, "%s: %s", kCaptionModule.c_str(), run.Refusal.c_str());
    return true;
  }
  if (!RunCalculation(data, used, table, run.C, error)) return false;
  run.C.TableFault = fault;
  if (!WriteCsv(kResultCsvName, run.C, error)) return false;
  if (!history.Add(run.C, run.NotKept, &run.Kept)) {
    std::fprintf(stderr, "%s\n", run.NotKept.c_str());
  } else {
    // A run that fails after this (its report, its picture, the flag) is
    // no run of the history either.
    OnRunFailure([history, kept = run.Kept] { history.Remove(kept); });
  }
  return true;
}

bool WriteBatchResults(const StartRun& run, std::string& error) {
  if (!run.Refusal.empty())
    return WriteTextFile(kResultTxtName, kReportTitle + "\n\n" + run.Refusal, error);
  if (!WriteTextFile(kResultTxtName, FormatReport(run.C), error)) return false;
  return WriteResultPicture(kResultPngName, run.C, error);
}

int StartBatch(TaskContext& context) {
  // The picture's first text needs the font configuration, and reading it
  // takes longer than the calculation: it is read on another core meanwhile.
  std::thread fonts([] { FcInit(); });
  auto fontsRead = [&fonts] {
    if (fonts.joinable()) fonts.join();
  };
  StartRun run;
  RunHistory history(kRunsFolder);
  std::string error;
  const bool prepared = PrepareStartRun(run, history, error);
  fontsRead();
  if (!prepared || !WriteBatchResults(run, error)) return context.Fault(error);
  return run.Refusal.empty() ? 0 : kStatusRefused;
}

}  // namespace engine
