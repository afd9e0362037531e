#include "engine/synthesis_run.h"

#include <cstdio>

#include "engine/design/design_texts.h"
#include "engine/design/synthesis_arguments.h"
#include "engine/design/synthesis_report.h"
#include "engine/module_course.h"

namespace engine {

bool PrepareSynthesis(const std::vector<std::string>& args, SynthesisResult& result,
                      std::string& error) {
  // After a fault no file is left that could be taken for this synthesis's.
  for (const std::string* name :
       {&design_texts::kSynthesisTxtName, &design_texts::kSynthesisJsonName})
    std::remove(name->c_str());
  SynthesisRequest request;
  return ParseSynthesisArguments(args, request, error) && RunSynthesis(request, result, error);
}

int BatchSynthesisMain(const std::vector<std::string>& args) {
  auto fault = [](const std::string& message) {
    return BatchFault(design_texts::kSynthesisTxtName, message);
  };
  return RunCourse(
      [&] {
        SynthesisResult result;
        std::string error;
        if (!PrepareSynthesis(args, result, error) || !WriteSynthesisFiles(result, error))
          return fault(error);
        return 0;
      },
      fault);
}

}  // namespace engine
