// The analysis of the loop with its window: read the data and the model as
// Start does, build the drive's model, analyse, show the analysis window.
#include <QApplication>
#include <string>

#include "engine/analysis_run.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/report/nonlinear_report.h"
#include "engine/study/analysis_history.h"
#include "engine/study/analysis_history_texts.h"
#include "engine/ui/analysis_history_panel.h"
#include "engine/ui/analysis_window.h"
#include "engine/ui/harmonic_tab.h"
#include "engine/ui/module.h"
#include "engine/ui/parent_window.h"
#include "engine/ui/window_kit.h"

namespace engine {

int ModuleWindows::Analysis(TaskContext& context) {
  LoopAnalysis analysis;
  HarmonicLinearisation harmonic;
  TransferKT data{};
  std::string error;
  std::string refusal;
  if (!PrepareAnalysis(analysis, error, refusal, &data, &harmonic)) return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  AnalysisWindow window(analysis);
  if (harmonic.Present()) {
    auto* tab = new HarmonicTab(harmonic);
    window.AddPage(
        tab, Q(kTabHarmonic),
        {[tab] { tab->ResetZoom(); }, [tab] { return tab->Figures(); }, kHelpHarmonicPage});
  }
  if (!analysis.LinearPart.empty())
    window.setWindowTitle(window.windowTitle() + QString::fromStdString(kLinearPartTitle));
  // Kept for a later analysis to be laid over; the earlier ones beside.
  AnalysisHistory history(kAnalysesFolder);
  long long kept = 0;
  std::string notKept;
  history.Add(analysis, data, notKept, &kept);
  window.AddSidePanel(new AnalysisHistoryPanel(&window, history, data, kept, notKept, &window));
  KeepAboveWorkbench(&window);
  window.show();
  QApplication::exec();
  return 0;
}

}  // namespace engine
