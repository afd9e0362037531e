/*
 * Collects what a lab report shows and hands it to the report writer. GatherReport reads the data
 * and model first, then fills a ReportMaterial part by part; a run, analysis, locus or sweep that
 * fails leaves its reason in a note and does not fail the report. ReportInputs gives the writer
 * pointers into that material, so the material has to outlive the writing. ReportBatch runs the
 * whole chain without a window, from arguments to printed summary.
 */
#include "engine/report_run.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "data/nonlinear_table.h"
#include "engine/lab_report/lab_report_texts.h"
#include "engine/model/mat_file.h"
#include "engine/model/model_texts.h"
#include "engine/model/run_settings.h"
#include "engine/module_course.h"
#include "engine/module_tasks.h"
#include "engine/report/refusal.h"
#include "engine/study/run_history.h"
#include "engine/study/study.h"
#include "engine/study/study_arguments.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace {

// The format gives 16 characters, well within the buffer. localtime_r fills the local tm, not the
// library's shared one.
std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
  return text;
}

// The folder is the process's current directory at the time of the call. If it cannot be had, the
// bare name is returned and stays relative.
std::string InProgramFolder(const std::string& name) {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? name : (here / name).string();
}

// The earlier runs of the history that the session drew over the present
// one, in the present unit of angle, each named by what differs.
std::vector<OverlayRun> Overlays(const std::vector<long long>& numbers, const TransferKT& present,
                                 const NonlinearTable& table) {
  std::vector<OverlayRun> out;
  if (numbers.empty()) return out;
  RunHistory history(kRunsFolder);
  std::vector<std::string> damaged;
  const std::vector<HistoryEntry> entries = history.List(damaged);
  const double unit = UnitScale(ReadRunSettings(present).AngleUnit);
  // The outer loop keeps the session's order. A number with no entry, or one whose curves fail to
  // load, is passed over without a message, so the result may be shorter than the list.
  for (long long n : numbers)
    for (const HistoryEntry& e : entries) {
      HistoryCurves curves;
      std::string error;
      if (e.Number != n || !history.Load(e, curves, error)) continue;
      OverlayRun run;
      run.Time = curves.Time;
      // Converts the earlier run's unit of angle to the present one: with UnitScale 2 for the
      // earlier run and 4 for the present, the factor is 0.5 and a stored 10 becomes 5.
      const double scale = UnitScale(ReadRunSettings(e.Data).AngleUnit) / unit;
      for (int k = 0; k < 3; ++k)
        for (double y : curves.Output[static_cast<size_t>(k)]) run.Output[k].push_back(y * scale);
      run.Legend = RunLegend(e, present, table, true);
      out.push_back(std::move(run));
    }
  return out;
}

void MakeLocus(const std::vector<std::string>& args, ReportMaterial& m) {
  StudyArguments a;
  Study study;
  std::string error;
  // Set before the study is opened, so that a failure's note still has the parameter as asked for;
  // success replaces it with the study's own name.
  m.LocusParameter = args.empty() ? "" : args.front();
  if (!OpenStudy(args, false, a, study, error)) {
    m.LocusNote = error;
    return;
  }
  // Refused as the root locus refuses them.
  if (const std::string refusal = DescriptionRefusalOf(study.Data()); !refusal.empty()) {
    m.LocusNote = refusal;
    return;
  }
  if (RunLocusStudy(study, a, m.Locus, error)) {
    m.HasLocus = true;
    m.LocusParameter = study.Parameter().Name;
  } else {
    m.LocusNote = error;
  }
}

void MakeSweep(const std::vector<std::string>& args, ReportMaterial& m) {
  StudyArguments a;
  Study study;
  std::string error;
  m.SweepParameter = args.empty() ? "" : args.front();
  // The size check uses the data and count that OpenStudy fills in, so it must stand second.
  if (!OpenStudy(args, true, a, study, error) || !CheckSweepSize(study.Data(), a.Count, error)) {
    m.SweepNote = error;
    return;
  }
  // Every run is a run of Start: the same settings are refused.
  if (const std::string refusal = RefusalOf(study.Data()); !refusal.empty()) {
    m.SweepNote = refusal;
    return;
  }
  if (RunSweep(study, GridValues(a.From, a.To, a.Count, a.Log), m.Sweep, nullptr, error)) {
    m.HasSweep = true;
    m.SweepParameter = study.Parameter().Name;
    m.SweepLog = a.Log;
  } else {
    m.SweepNote = error;
  }
}

}  // namespace

bool ParseReportArguments(const std::vector<std::string>& args, ReportRequest& out,
                          std::string& error) {
  // Filled aside and copied to out only after the last argument, so a refused command line leaves
  // out untouched. For example, --svg --data-file a.dat out.pdf gives Svg true, UserFile a.dat and
  // Pdf out.pdf.
  ReportRequest r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--batch") continue;
    if (a == "--svg") {
      r.Svg = true;
    } else if (a == "--data-file") {
      if (i + 1 >= args.size()) {
        error = kReportNoDataFileName;
        return false;
      }
      r.UserFile = args[++i];
    } else if (a.rfind("--", 0) == 0 || !r.Pdf.empty()) {
      // Reached by an unknown option and by a second path: of a.pdf b.pdf, the first fills Pdf and
      // the second is refused.
      error = kReportBadArgument + a + " (" + kReportUsage + ")";
      return false;
    } else {
      r.Pdf = a;
    }
  }
  out = r;
  return true;
}

bool GatherReport(const ReportSession& session, bool analysis, ReportMaterial& m,
                  std::string& error) {
  Model model;
  const Model* used = nullptr;
  // Only these failures end the gathering; later ones become notes.
  if (!ReadRunFiles(m.Data, model, used, error) || !CheckFinite(m.Data, error)) return false;
  // The nonlinear elements as Start takes them: a damaged companion is none.
  std::string damaged;
  m.Nonlinear = ReadCompanion(damaged);
  // A result or a note counts as done, so a run the caller made, or saw fail, is not repeated.
  if (!m.HasRun && m.RunNote.empty()) {
    // Settings the workbench refuses are not run, as Start does not run them.
    const std::string refusal = RefusalOf(m.Data, m.Nonlinear);
    std::string why;
    if (!refusal.empty()) {
      m.RunNote = refusal;
    } else if (RunCalculation(m.Data, used, m.Nonlinear, m.Run, why)) {
      m.HasRun = true;
    } else {
      m.RunNote = why;
    }
  }
  if (!m.HasAnalysis && m.AnalysisNote.empty() && (analysis || session.Analysis)) {
    DriveModel drive;
    // Takes the reason from whichever step fails; AnalyseLoop is reached only with a drive that
    // was built.
    std::string why;
    // Refused as the analysis refuses them.
    if (const std::string refusal = DescriptionRefusalOf(m.Data); !refusal.empty())
      m.AnalysisNote = refusal;
    else if (BuildDriveModel(m.Data, used, drive, why) &&
             AnalyseLoop(m.Data, drive, m.Analysis, why))
      m.HasAnalysis = true;
    else
      m.AnalysisNote = why;
  }
  // Unlike the run, only a result counts as done here: an earlier note does not stop a new
  // attempt.
  if (!m.HasLocus && !session.Locus.empty()) MakeLocus(session.Locus, m);
  if (!m.HasSweep && !session.Sweep.empty()) MakeSweep(session.Sweep, m);
  // Must follow the run, whose outcome decides whether there is anything to draw over.
  if (m.Overlays.empty() && m.HasRun) m.Overlays = Overlays(session.Overlays, m.Data, m.Nonlinear);
  return true;
}

LabReportInputs ReportInputs(const ReportMaterial& m, const ReportSettings& settings,
                             const ReportRequest& request, const InstallationFault& fault) {
  LabReportInputs in;
  in.When = Now();
  in.DataFile = InProgramFolder(kDataFileName);
  in.UserFile = request.UserFile;
  in.Student = settings.Student;
  in.Group = settings.Group;
  in.Data = m.Data;
  in.Nonlinear = m.Nonlinear;
  // Null stands for a part not made. The addresses point into m and hold only while m lives.
  in.Run = m.HasRun ? &m.Run : nullptr;
  in.RunNote = m.RunNote;
  in.Overlays = m.Overlays;
  in.Analysis = m.HasAnalysis ? &m.Analysis : nullptr;
  in.AnalysisNote = m.AnalysisNote;
  in.Locus = m.HasLocus ? &m.Locus : nullptr;
  in.LocusParameter = m.LocusParameter;
  in.LocusNote = m.LocusNote;
  in.Sweep = m.HasSweep ? &m.Sweep : nullptr;
  in.SweepParameter = m.SweepParameter;
  in.SweepNote = m.SweepNote;
  in.SweepLog = m.SweepLog;
  in.SchemeFault = fault;
  return in;
}

std::string ReportPath(const ReportRequest& request, const ReportSettings& settings) {
  if (!request.Pdf.empty()) return request.Pdf;
  if (!settings.File.empty()) return settings.File;
  return InProgramFolder(kReportPdfName);
}

std::string ReportSummary(const LabReportFiles& files) {
  std::string text = kLabWritten + files.Pdf + kLabWrittenPages + std::to_string(files.Pages);
  if (!files.Svgs.empty()) {
    text += "\n" + kLabWrittenSvg;
    for (size_t i = 0; i < files.Svgs.size(); ++i) {
      // Keeps the name after the last slash: out/a.svg and out/b.svg are listed as a.svg, b.svg.
      const size_t slash = files.Svgs[i].rfind('/');
      text += (i > 0 ? ", " : "") +
              (slash == std::string::npos ? files.Svgs[i] : files.Svgs[i].substr(slash + 1));
    }
  }
  return text;
}

int ReportBatch(TaskContext& context) {
  ReportRequest request;
  ReportMaterial material;
  std::string error;
  // Arguments come first, so a bad command line is refused before the session is read or anything
  // calculated.
  if (!ParseReportArguments(context.Arguments, request, error) ||
      !GatherReport(ReadReportSession(CurrentSession()), true, material, error))
    return context.Fault(error);
  const ReportSettings settings = ReadReportSettings();
  // Without a request the batch report is REPORT.PDF of the program
  // directory, whatever file the dialog chose last.
  if (request.Pdf.empty()) request.Pdf = InProgramFolder(kReportPdfName);
  // The result of Fault is dropped here, so a scheme fault is told but does not by itself end the
  // batch.
  auto fault = [&](const std::string& message) { context.Fault(message); };
  LabReportFiles files;
  if (!WriteLabReport(ReportInputs(material, settings, request, fault), request.Pdf, request.Svg,
                      files, error))
    return context.Fault(error);
  std::printf("%s\n", ReportSummary(files).c_str());
  return 0;
}

}  // namespace engine
