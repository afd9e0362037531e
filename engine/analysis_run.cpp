/*
 * Takes the loop from the data files to figures in memory, and in batch mode on to the result
 * files. The preparation reports two kinds of failure: a fault as false, a refusal as true with
 * its text set. The batch run therefore tests the fault first, then the refusal, and writes only
 * after both.
 */
#include "engine/analysis_run.h"

#include <cstdio>

#include "engine/analysis/analysis_texts.h"
#include "engine/calculation.h"
#include "engine/lab_report/report_session.h"
#include "engine/model/mat_file.h"
#include "engine/module_tasks.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/report/analysis_files.h"
#include "engine/report/nonlinear_report.h"
#include "engine/report/refusal.h"

namespace engine {

bool PrepareAnalysis(LoopAnalysis& analysis, std::string& error, std::string& refusal,
                     TransferKT* kept, HarmonicLinearisation* harmonic) {
  // The files of an earlier analysis go first: after a fault none is left
  // that could be taken for this one's.
  for (const std::string* name :
       {&kAnalysisTxtName, &kFreqCsvName, &kAnalysisJsonName, &kDfCsvName})
    std::remove(name->c_str());
  TransferKT data;
  Model model;
  // Set to `model` above for the scheme form and null otherwise, so it must not outlive this call.
  const Model* used = nullptr;
  DriveModel drive;
  if (!ReadRunFiles(data, model, used, error) || !CheckFinite(data, error)) return false;
  // On a refusal `analysis`, `kept` and `harmonic` stay unfilled.
  refusal = DescriptionRefusalOf(data);
  if (!refusal.empty()) return true;
  const bool done =
      BuildDriveModel(data, used, drive, error) && AnalyseLoop(data, drive, analysis, error);
  if (done) analysis.LinearPart = LinearPartNote(data);
  if (done && kept != nullptr) *kept = data;
  if (done && harmonic != nullptr) {
    // Dropped on return: a damaged companion gives an empty table and `done` stays true.
    std::string fault;
    *harmonic = AnalyseHarmonic(data, used, ReadCompanion(fault));
  }
  // The session's lab report shows the analysis.
  if (done) NoteInReportSession(CurrentSession(), "analysis");
  return done;
}

int AnalysisBatch(TaskContext& context) {
  LoopAnalysis analysis;
  HarmonicLinearisation harmonic;
  std::string error;
  std::string refusal;
  if (!PrepareAnalysis(analysis, error, refusal, nullptr, &harmonic)) return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  if (!WriteAnalysisFiles(analysis, error, &harmonic)) return context.Fault(error);
  return 0;
}

}  // namespace engine
