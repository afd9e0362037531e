// The synthesis of the series correcting link with its window: the design
// and its refinement, then the synthesis window.
#include <QApplication>
#include <string>

#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/synthesis_run.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/synthesis_window.h"

namespace engine {

int ModuleWindows::Synthesis(TaskContext& context) {
  SynthesisResult result;
  std::string error;
  if (!PrepareSynthesis(context.Arguments, result, error)) return context.Fault(error);
  SynthesisWindow window(result);
  if (!result.LinearPart.empty())
    window.setWindowTitle(window.windowTitle() + QString::fromStdString(kLinearPartTitle));
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
