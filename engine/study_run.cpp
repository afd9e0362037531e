#include "engine/study_run.h"

#include <cstdio>

#include "engine/lab_report/report_session.h"
#include "engine/module_tasks.h"
#include "engine/report/nonlinear_report.h"
#include "engine/report/refusal.h"
#include "engine/study/study_arguments.h"
#include "engine/study/study_files.h"
#include "engine/study/study_texts.h"
#include "engine/study/sweep.h"

namespace engine {

namespace {

// A study acts on the linear drive: where nonlinear elements are on, the
// error stream says so (the window's title too).
bool SayLinearPart(const Study& study) {
  const std::string note = LinearPartNote(study.Data());
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  return true;
}

}  // namespace

bool PrepareLocus(const std::vector<std::string>& arguments, LocusStudy& locus, Study& study,
                  std::string& error, std::string& refusal) {
  for (const std::string* name : {&kLocusCsvName, &kLocusJsonName}) std::remove(name->c_str());
  StudyArguments a;
  if (!OpenStudy(arguments, false, a, study, error)) return false;
  // The locus uses the element parameters or the form's description.
  refusal = DescriptionRefusalOf(study.Data());
  if (!refusal.empty()) return true;
  if (!SayLinearPart(study) || !RunLocusStudy(study, a, locus, error)) return false;
  locus.LinearPart = LinearPartNote(study.Data());
  if (!WriteLocusFiles(locus, study.Parameter().Name, kLocusCsvName, kLocusJsonName, error))
    return false;
  // The session's lab report makes the last locus anew.
  NoteInReportSession(CurrentSession(), "locus", arguments);
  return true;
}

bool PrepareSweep(const std::vector<std::string>& arguments, Study& study,
                  std::vector<double>& values, bool& log, std::string& error,
                  std::string& refusal) {
  for (const std::string* name : {&kSweepCsvName, &kSweepYCsvName}) std::remove(name->c_str());
  StudyArguments a;
  if (!OpenStudy(arguments, true, a, study, error) || !SayLinearPart(study) ||
      !CheckSweepSize(study.Data(), a.Count, error))
    return false;
  // Every run is a run of Start: the same settings are refused.
  refusal = RefusalOf(study.Data());
  if (!refusal.empty()) return true;
  values = GridValues(a.From, a.To, a.Count, a.Log);
  log = a.Log;
  NoteInReportSession(CurrentSession(), "sweep", arguments);
  return true;
}

bool WriteSweepResults(const SweepResult& sweep, std::string& error) {
  return WriteSweepFiles(sweep, kSweepCsvName, kSweepYCsvName, error);
}

int LocusBatch(TaskContext& context) {
  LocusStudy locus;
  Study study;
  std::string error, refusal;
  if (!PrepareLocus(context.Arguments, locus, study, error, refusal)) return context.Fault(error);
  return refusal.empty() ? 0 : context.Refuse(refusal);
}

int SweepBatch(TaskContext& context) {
  Study study;
  std::vector<double> values;
  bool log = false;
  SweepResult sweep;
  std::string error, refusal;
  if (!PrepareSweep(context.Arguments, study, values, log, error, refusal))
    return context.Fault(error);
  if (!refusal.empty()) return context.Refuse(refusal);
  if (!RunSweep(study, values, sweep, nullptr, error) || !WriteSweepResults(sweep, error))
    return context.Fault(error);
  // The values whose run failed have empty rows; the reasons go here.
  for (const SweepRun& r : sweep.Runs)
    if (r.Done && !r.Ok)
      std::fprintf(stderr, "%s = %.15g: %s\n", study.Parameter().Name.c_str(), r.Value,
                   r.Error.c_str());
  return 0;
}

}  // namespace engine
