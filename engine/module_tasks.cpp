/*
 * Finds the command line's task in a constant table and gives tasks their screenless reports. A
 * flag selects the row, and the row names the functions, fault file and results that go with it.
 * Fault gives up the run's results, while Refuse answers a status that RunCourse still ends with
 * flag 1.
 */
#include "engine/module_tasks.h"

#include <cstdio>
#include <cstring>

#include "engine/analysis/analysis_texts.h"
#include "engine/design/design_texts.h"
#include "engine/module_course.h"
#include "engine/module_texts.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/study/study_texts.h"
#include "engine/tuning/tuning_texts.h"

namespace engine {

namespace {

// A study's faults are its own: Start's report stays as it is.
const ModuleTask kModuleTasks[] = {
    {nullptr,
     StartBatch,
     &TaskWindows::Results,
     &kResultTxtName,
     {&kResultCsvName, &kResultTxtName, &kResultPngName}},
    {"--analysis",
     AnalysisBatch,
     &TaskWindows::Analysis,
     &kAnalysisTxtName,
     {&kAnalysisTxtName, &kFreqCsvName, &kAnalysisJsonName, &kDfCsvName}},
    {"--locus", LocusBatch, &TaskWindows::Locus, nullptr, {&kLocusCsvName, &kLocusJsonName}},
    {"--sweep", SweepBatch, &TaskWindows::Sweep, nullptr, {&kSweepCsvName, &kSweepYCsvName}},
    {"--synthesis",
     SynthesisBatch,
     &TaskWindows::Synthesis,
     &design_texts::kSynthesisTxtName,
     {&design_texts::kSynthesisTxtName, &design_texts::kSynthesisJsonName}},
    {"--tune",
     TuneBatch,
     &TaskWindows::Tune,
     &tuning_texts::kTuningTxtName,
     {&tuning_texts::kTuningTxtName, &tuning_texts::kTuningCsvName}},
    {"--export", ExportBatch, &TaskWindows::Export, nullptr, {}},
    {"--report", ReportBatch, &TaskWindows::Report, nullptr, {}},
};

}  // namespace

int TaskContext::Fault(const std::string& message) const { return BatchFault(FaultFile, message); }

int TaskContext::Refuse(const std::string& refusal) const {
  std::fprintf(stderr, "%s: %s", kCaptionModule.c_str(), refusal.c_str());
  std::string error;
  // A refusal that cannot be written becomes a fault, so the status turns from 2 to 1 and
  // START.FLG stays 0.
  if (!FaultFile.empty() && !WriteTextFile(FaultFile, refusal, error)) return Fault(error);
  return kStatusRefused;
}

std::span<const ModuleTask> ModuleTasks() { return kModuleTasks; }

const ModuleTask& TaskOf(int argc, char** argv, std::vector<std::string>& arguments) {
  arguments.clear();
  // The command line's order decides, not the table's. With --batch --locus K 1 5 10 the arguments
  // become K, 1, 5, 10; words before the flag are dropped, and a --batch after it would stay among
  // them.
  for (int i = 1; i < argc; ++i)
    for (const ModuleTask& task : kModuleTasks)
      if (task.Flag != nullptr && std::strcmp(argv[i], task.Flag) == 0) {
        arguments.assign(argv + i + 1, argv + argc);
        return task;
      }
  // Relies on the run of Start being row 0; arguments stays empty here.
  return kModuleTasks[0];
}

std::string FaultFileOf(const ModuleTask& task) {
  return task.FaultFile != nullptr ? *task.FaultFile : std::string();
}

}  // namespace engine
