// The lab report, the same with a window and without: the data and the
// model read as Start reads them, the run made as Start makes it (no result
// file and no history entry written), and what the workbench's session made
// besides made anew on the same data — the analysis, the last root locus,
// the last series, the earlier runs drawn over the present one; then the
// PDF (lab_report.h). In batch mode the analysis is always made, and the
// student's name and group are those the report's dialog remembered.
//
//   matlab-s.exe [--batch] --report [--svg] [--data-file FILE] [REPORT.PDF]
#pragma once

#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/lab_report/lab_report.h"
#include "engine/lab_report/report_session.h"
#include "engine/lab_report/report_settings.h"
#include "engine/report/result_picture.h"
#include "engine/study/locus_study.h"
#include "engine/study/sweep.h"

namespace engine {

struct ReportRequest {
  std::string Pdf;       // the report's file; empty: as the settings say, or REPORT.PDF
  bool Svg = false;      // --svg
  std::string UserFile;  // --data-file: the data file last loaded or saved
};

bool ParseReportArguments(const std::vector<std::string>& args, ReportRequest& out,
                          std::string& error);

// Everything a report shows, each part with the reason it could not be made
// (a part that is not asked for has neither).
struct ReportMaterial {
  TransferKT Data{};
  NonlinearTable Nonlinear;
  bool HasRun = false;
  Calculation Run;
  std::string RunNote;
  bool HasAnalysis = false;
  LoopAnalysis Analysis;
  std::string AnalysisNote;
  bool HasLocus = false;
  LocusStudy Locus;
  std::string LocusParameter, LocusNote;
  bool HasSweep = false;
  SweepResult Sweep;
  std::string SweepParameter, SweepNote;
  bool SweepLog = false;
  std::vector<OverlayRun> Overlays;
};

// Reads the files and makes every part not made yet (a window fills in its
// own run or analysis first); `analysis` asks for the analysis whatever
// the session says. False with the fault's message when the data or the
// model cannot be read: then there is nothing to report.
bool GatherReport(const ReportSession& session, bool analysis, ReportMaterial& m,
                  std::string& error);

// The report's inputs from the material, the settings (name, group) and the
// request; the scheme's faults are told through `fault`.
LabReportInputs ReportInputs(const ReportMaterial& m, const ReportSettings& settings,
                             const ReportRequest& request, const InstallationFault& fault);

// The report's file: the request's, or the settings' last one, or
// REPORT.PDF of the program directory.
std::string ReportPath(const ReportRequest& request, const ReportSettings& settings);

// What the user is told after the report is written.
std::string ReportSummary(const LabReportFiles& files);

}  // namespace engine
