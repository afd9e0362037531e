#include "engine/study_run.h"

#include <cstdio>

#include "engine/module_tasks.h"
#include "engine/report/nonlinear_view_texts.h"
#include "engine/report/refusal.h"
#include "engine/study/study_arguments.h"
#include "engine/study/study_files.h"
#include "engine/study/study_texts.h"
#include "engine/study/sweep.h"

namespace engine {

namespace {

// The studies' files have no room for words: the note that the drive's
// nonlinear elements are left out goes to the error stream, beside the
// reasons of failed values.
void NoteLinearPart(const Study& study) {
  if (study.NonlinearIgnored()) std::fprintf(stderr, "%s\n", kLinearPartNote.c_str());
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
  return RunLocusStudy(study, a, locus, error) &&
         WriteLocusFiles(locus, study.Parameter().Name, kLocusCsvName, kLocusJsonName, error);
}

bool PrepareSweep(const std::vector<std::string>& arguments, Study& study,
                  std::vector<double>& values, bool& log, std::string& error,
                  std::string& refusal) {
  for (const std::string* name : {&kSweepCsvName, &kSweepYCsvName}) std::remove(name->c_str());
  StudyArguments a;
  if (!OpenStudy(arguments, true, a, study, error) || !CheckSweepSize(study.Data(), a.Count, error))
    return false;
  // Every run is a run of Start: the same settings are refused.
  refusal = RefusalOf(study.Data());
  if (!refusal.empty()) return true;
  values = GridValues(a.From, a.To, a.Count, a.Log);
  log = a.Log;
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
  if (!refusal.empty()) return context.Refuse(refusal);
  NoteLinearPart(study);
  return 0;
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
  NoteLinearPart(study);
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
