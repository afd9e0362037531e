// The lab report: one PDF of A4 pages, its plots in vectors and its texts
// in DejaVu Sans embedded, that a teacher collects at the end of a lab:
//   the title block (the program, the date and time, the data file, the
//   student's name and group, the form of description);
//   the actual scheme as drawn for the current parameters with the table of
//   every element parameter and its unit, or for forms 2–5 the system as
//   entered; the nonlinear elements that are on;
//   the run: its report (the signals, the simulation settings, the poles,
//   the static error and the step figures), its plot with the earlier runs
//   drawn over it, the closed loop's poles;
//   when made: the analysis (ЛАЧХ and ЛФЧХ with the margins, АФЧХ, the map
//   of the roots, Mikhailov's hodograph, the margins at every crossover,
//   Hurwitz's determinants and Routh's table, the analysis's summary), the
//   root locus and the series of runs.
// On request each plot also goes to an SVG file beside the PDF
// (REPORT_results.svg beside REPORT.PDF), drawn by the same painter.
#pragma once

#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/lab_report/actual_scheme.h"
#include "engine/report/result_picture.h"
#include "engine/study/locus_study.h"
#include "engine/study/sweep.h"

namespace engine {

struct LabReportInputs {
  std::string When;      // the date and time the report is made
  std::string DataFile;  // the working data file, with its folder
  std::string UserFile;  // the data file last loaded or saved; empty for none
  std::string Student, Group;
  TransferKT Data{};
  NonlinearTable Nonlinear;
  // The run; without one RunNote says why there is none.
  const Calculation* Run = nullptr;
  std::string RunNote;
  std::vector<OverlayRun> Overlays;
  // What was made besides, each with the reason when it failed.
  const LoopAnalysis* Analysis = nullptr;
  std::string AnalysisNote;
  const LocusStudy* Locus = nullptr;
  std::string LocusParameter, LocusNote;
  const SweepResult* Sweep = nullptr;
  std::string SweepParameter, SweepNote;
  bool SweepLog = false;
  // How a faulty installation of the scheme's files is told (form 1).
  InstallationFault SchemeFault;
};

struct LabReportFiles {
  std::string Pdf;
  std::vector<std::string> Svgs;
  int Pages = 0;
};

// Writes the PDF to `pdfPath` (and, with `svg`, the plots beside it), each
// replacing its file in one step; false with the reason.
bool WriteLabReport(const LabReportInputs& in, const std::string& pdfPath, bool svg,
                    LabReportFiles& out, std::string& error);

// The SVG file of a plot beside the PDF: its name without the extension,
// "_", the plot's name, ".svg".
std::string SvgBeside(const std::string& pdfPath, const std::string& plot);

}  // namespace engine
