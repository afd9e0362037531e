// Live tuning with its window: the start read as the batch run reads it,
// then the tuning window until it is closed.
#include <QApplication>
#include <string>

#include "engine/tuning/tuning_start.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/tuning_window.h"

namespace engine {

int ModuleWindows::Tune(TaskContext& context) {
  TuningStart start;
  std::string error;
  if (!PrepareTuning(context.Arguments, start, error)) return context.Fault(error);
  if (!start.Refusal.empty()) return context.Refuse(start.Refusal);
  TuningWindow window(std::move(start));
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
