#include "engine/analysis_run.h"

#include <cstdio>

#include "engine/analysis/analysis_texts.h"
#include "engine/calculation.h"
#include "engine/model/mat_file.h"
#include "engine/module_course.h"
#include "engine/module_texts.h"
#include "engine/report/analysis_files.h"
#include "engine/report/refusal.h"
#include "engine/report/result_files.h"

namespace engine {

bool PrepareAnalysis(LoopAnalysis& analysis, std::string& error, std::string& refusal) {
  // The files of an earlier analysis go first: after a fault none is left
  // that could be taken for this one's.
  for (const std::string* name : {&kAnalysisTxtName, &kFreqCsvName, &kAnalysisJsonName})
    std::remove(name->c_str());
  TransferKT data;
  Model model;
  const Model* used = nullptr;
  DriveModel drive;
  if (!ReadRunFiles(data, model, used, error) || !CheckFinite(data, error)) return false;
  refusal = DescriptionRefusalOf(data);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s: %s", kCaptionModule.c_str(), refusal.c_str());
    return true;
  }
  return BuildDriveModel(data, used, drive, error) && AnalyseLoop(data, drive, analysis, error);
}

int BatchAnalysisMain() {
  auto fault = [](const std::string& message) { return BatchFault(kAnalysisTxtName, message); };
  return RunCourse(
      kAnalysisFlag,
      [&] {
        LoopAnalysis analysis;
        std::string error;
        std::string refusal;
        if (!PrepareAnalysis(analysis, error, refusal)) return fault(error);
        if (!refusal.empty())
          return WriteTextFile(kAnalysisTxtName, refusal, error) ? kStatusRefused : fault(error);
        if (!WriteAnalysisFiles(analysis, error)) return fault(error);
        return 0;
      },
      fault);
}

}  // namespace engine
