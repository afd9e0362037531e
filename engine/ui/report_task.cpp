// The lab report with a window: its dialog, then the report made and the
// user told where it went (a fault in a box). Leaving the dialog with
// Cancel is a normal end too.
#include <string>

#include "engine/lab_report/report_session.h"
#include "engine/report_run.h"
#include "engine/ui/module.h"
#include "engine/ui/report_dialog.h"

namespace engine {

int ModuleWindows::Report(TaskContext& context) {
  ReportRequest request;
  std::string error;
  if (!ParseReportArguments(context.Arguments, request, error)) return context.Fault(error);
  // What the report shows is made before the dialog asks for the name: a
  // data file that cannot be read is a fault, not a report.
  const ReportSession session = ReadReportSession(CurrentSession());
  ReportMaterial material;
  if (!GatherReport(session, false, material, error)) return context.Fault(error);
  MakeLabReport(nullptr, material, session, request);
  return 0;
}

}  // namespace engine
