/*
 * Separates the synthesis up to its result in memory from the batch task, which also writes the
 * files and turns any failure into a fault code.
 */
#include "engine/synthesis_run.h"

#include <cstdio>

#include "engine/design/design_texts.h"
#include "engine/design/synthesis_arguments.h"
#include "engine/design/synthesis_report.h"
#include "engine/module_tasks.h"
#include "engine/report/nonlinear_report.h"

namespace engine {

bool PrepareSynthesis(const std::vector<std::string>& args, SynthesisResult& result,
                      std::string& error) {
  // After a fault no file is left that could be taken for this synthesis's.
  for (const std::string* name :
       {&design_texts::kSynthesisTxtName, &design_texts::kSynthesisJsonName})
    std::remove(name->c_str());
  SynthesisRequest request;
  // Parsing comes first, so malformed arguments stop before any design work.
  if (!ParseSynthesisArguments(args, request, error) || !RunSynthesis(request, result, error))
    return false;
  // Made from result.Form, so it is taken only once RunSynthesis has succeeded.
  result.LinearPart = LinearPartNote(result.Form);
  return true;
}

int SynthesisBatch(TaskContext& context) {
  SynthesisResult result;
  std::string error;
  if (!PrepareSynthesis(context.Arguments, result, error) || !WriteSynthesisFiles(result, error))
    return context.Fault(error);
  return 0;
}

}  // namespace engine
