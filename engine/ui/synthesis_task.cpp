// The synthesis of the series correcting link (`--synthesis SIGMA TP [KV]
// …`): the design and its refinement, then the synthesis window or, in
// batch mode, SYNTHESIS.TXT and SYNTHESIS.JSON.
#include <string>

#include "engine/design/design_texts.h"
#include "engine/design/synthesis_report.h"
#include "engine/synthesis_run.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/synthesis_window.h"

namespace engine {

int SynthesisTask(ModuleContext& context) {
  context.FaultFile = design_texts::kSynthesisTxtName;
  SynthesisResult result;
  std::string error;
  if (!PrepareSynthesis(context.Arguments, result, error)) return context.Fault(error);
  if (context.Batch) {
    if (!WriteSynthesisFiles(result, error)) return context.Fault(error);
  } else {
    SynthesisWindow window(result);
    KeepAboveWorkbench(&window);
    window.show();
    context.App->exec();
  }
  return 0;
}

}  // namespace engine
