// The root locus over a parameter (`--locus PARAM FROM TO N [lin|log]`):
// LOCUS.CSV and LOCUS.JSON, then the locus window unless in batch mode.
#include <cstdio>
#include <string>

#include "engine/calculation.h"
#include "engine/study/locus_study.h"
#include "engine/study/study_files.h"
#include "engine/study/study_texts.h"
#include "engine/ui/locus_window.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"

namespace engine {

int LocusTask(ModuleContext& context) {
  // A study's fault is its own: Start's report stays as it is.
  context.FaultFile.clear();
  for (const std::string* name : {&kLocusCsvName, &kLocusJsonName}) std::remove(name->c_str());

  StudyArguments arguments;
  Study study;
  LocusStudy locus;
  std::string error;
  if (!OpenStudy(context.Arguments, kLocusMaxCount, kLocusUsage, arguments, study, error) ||
      !RunLocusStudy(study, arguments, locus, error))
    return context.Fault(error);
  const std::string& name = study.Parameter().Name;
  if (!WriteLocusFiles(locus, name, kLocusCsvName, kLocusJsonName, error))
    return context.Fault(error);
  if (!context.Batch) {
    LocusWindow window(locus, name);
    KeepAboveWorkbench(&window);
    window.show();
    context.App->exec();
  }
  return 0;
}

}  // namespace engine
