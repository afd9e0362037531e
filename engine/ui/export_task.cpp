// The model export with a window: the files written as in batch mode, then
// a box saying where (a fault in a box instead).
#include <QMessageBox>
#include <string>
#include <vector>

#include "engine/export_run.h"
#include "engine/module_texts.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/window_kit.h"

namespace engine {

int ModuleWindows::Export(TaskContext& context) {
  std::vector<std::string> written;
  std::string error, refusal;
  if (!ExportModelFiles(context.Arguments, written, error, refusal)) return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  QMessageBox box(QMessageBox::Information, Q(kCaptionModule),
                  Q(ExportSummary(context.Arguments, written)), QMessageBox::Ok);
  KeepAboveWorkbench(&box);
  box.exec();
  return 0;
}

}  // namespace engine
