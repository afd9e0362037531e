#include "engine/module_tasks.h"

#include <cstring>

#include "engine/analysis/analysis_texts.h"
#include "engine/module_course.h"
#include "engine/report/report_texts.h"

namespace engine {

namespace {

// A study's faults are its own: Start's report stays as it is.
const ModuleTask kModuleTasks[] = {
    {nullptr, StartBatch, &TaskWindows::Results, &kResultTxtName},
    {"--analysis", AnalysisBatch, &TaskWindows::Analysis, &kAnalysisTxtName},
    {"--locus", LocusBatch, &TaskWindows::Locus, nullptr},
    {"--sweep", SweepBatch, &TaskWindows::Sweep, nullptr},
    {"--export", ExportBatch, &TaskWindows::Export, nullptr},
    {"--report", ReportBatch, &TaskWindows::Report, nullptr},
};

}  // namespace

int TaskContext::Fault(const std::string& message) const { return BatchFault(FaultFile, message); }

std::span<const ModuleTask> ModuleTasks() { return kModuleTasks; }

const ModuleTask& TaskOf(int argc, char** argv, std::vector<std::string>& arguments) {
  arguments.clear();
  for (int i = 1; i < argc; ++i)
    for (const ModuleTask& task : kModuleTasks)
      if (task.Flag != nullptr && std::strcmp(argv[i], task.Flag) == 0) {
        arguments.assign(argv + i + 1, argv + argc);
        return task;
      }
  return kModuleTasks[0];
}

std::string FaultFileOf(const ModuleTask& task) {
  return task.FaultFile != nullptr ? *task.FaultFile : std::string();
}

}  // namespace engine
