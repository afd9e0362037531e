// Live tuning without a screen (matlab-s.exe --batch --tune [NAME=VALUE ...]):
// the stored setting and the one the arguments name computed as the tuning
// window computes its frames, written side by side into TUNING.TXT and
// TUNING.CSV. Nothing is handed back: the window's «Сохранить» alone keeps a
// setting.
#include <cstdio>

#include "engine/module_tasks.h"
#include "engine/report/result_files.h"
#include "engine/tuning/tuning_report.h"
#include "engine/tuning/tuning_texts.h"

namespace engine {

int TuneBatch(TaskContext& context) {
  using namespace tuning_texts;
  for (const std::string* name : {&kTuningTxtName, &kTuningCsvName}) std::remove(name->c_str());
  TuningStart start;
  std::string error;
  if (!PrepareTuning(context.Arguments, start, error)) return context.Fault(error);
  if (!start.Refusal.empty()) return context.Refuse(start.Refusal);
  const TuningFrame tuned = ComputeTuningFrame(start.Setting, start.Values, start.Options);
  if (!WriteTextFile(kTuningTxtName, TuningText(start, tuned), error) ||
      !WriteTextFile(kTuningCsvName, TuningCsv(start.Stored, tuned), error))
    return context.Fault(error);
  return 0;
}

}  // namespace engine
