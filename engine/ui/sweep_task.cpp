// The series of runs over a parameter (`--sweep PARAM FROM TO N
// [lin|log]`): the runs on the machine's cores, then SWEEP.CSV and
// SWEEP_Y.CSV; with a window, the runs go on while it shows their progress.
#include <cstdio>
#include <string>

#include "engine/calculation.h"
#include "engine/study/study_files.h"
#include "engine/study/study_texts.h"
#include "engine/study/sweep.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/sweep_window.h"

namespace engine {

int SweepTask(ModuleContext& context) {
  // A study's fault is its own: Start's report stays as it is.
  context.FaultFile.clear();
  for (const std::string* name : {&kSweepCsvName, &kSweepYCsvName}) std::remove(name->c_str());

  StudyArguments arguments;
  Study study;
  std::string error;
  if (!OpenStudy(context.Arguments, kSweepMaxCount, kSweepUsage, arguments, study, error) ||
      !CheckSweepSize(study.Data(), arguments.Count, error))
    return context.Fault(error);
  const std::vector<double> values =
      GridValues(arguments.From, arguments.To, arguments.Count, arguments.Log);

  if (context.Batch) {
    SweepResult sweep;
    if (!RunSweep(study, values, sweep, nullptr, error) ||
        !WriteSweepFiles(sweep, kSweepCsvName, kSweepYCsvName, error))
      return context.Fault(error);
    // The values whose run failed have empty rows; the reasons go here.
    for (const SweepRun& r : sweep.Runs)
      if (r.Done && !r.Ok)
        std::fprintf(stderr, "%s = %.15g: %s\n", study.Parameter().Name.c_str(), r.Value,
                     r.Error.c_str());
    return 0;
  }
  SweepWindow window(study, values, arguments.Log, [](const SweepResult& sweep, std::string& why) {
    return WriteSweepFiles(sweep, kSweepCsvName, kSweepYCsvName, why);
  });
  KeepAboveWorkbench(&window);
  window.show();
  context.App->exec();
  return 0;
}

}  // namespace engine
