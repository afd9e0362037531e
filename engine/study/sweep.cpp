/*
 * Runs the drive once per parameter value in parallel and gathers the results in value order. Each
 * task fills its own run and its own time grid; after the loop a single thread picks the shared
 * grid and the fault to report.
 */
#include "engine/study/sweep.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <cmath>

#include "data/study_parameters.h"
#include "engine/study/study_texts.h"

namespace engine {

namespace {

// On failure `time` stays empty and run.Error keeps the simulation's reason. The verdict is then
// sought from the closed loop's poles alone, whose own messages go to `ignored` so they do not
// replace that reason.
void RunOne(const Study& study, SweepRun& run, std::vector<double>& time) {
  Calculation c;
  run.Done = true;
  run.Ok = study.Run(run.Value, c, run.Error);
  if (run.Ok) {
    run.VerdictKnown = true;
    run.Verdict = c.Figures.Verdict;
    run.Step = c.Figures.Step;
    run.EndError = c.Figures.Error;
    run.Coordinate = std::move(c.Result.Output[0]);
    time = std::move(c.Result.Time);
    return;
  }
  DriveModel drive;
  std::vector<std::complex<double>> poles;
  std::string ignored;
  if (study.Drive(run.Value, drive, ignored) && ClosedLoopPoles(drive.Closed, poles, ignored)) {
    run.VerdictKnown = true;
    run.Verdict = Classify(poles);
  }
}

}  // namespace

bool CheckSweepSize(const TransferKT& data, int count, std::string& error) {
  using study_parameters::kSweepSampleLimit;
  const double points =
      study_parameters::GridPoints(data[kt::START_TIME], data[kt::END_TIME], data[kt::TIME_STEP]);
  // The negated form also refuses a NaN number of points. The product is taken in double, so it
  // cannot overflow an int.
  if (!(points * count <= kSweepSampleLimit)) {
    error = kSweepTooLarge + std::to_string(static_cast<long long>(kSweepSampleLimit));
    return false;
  }
  return true;
}

bool RunSweep(const Study& study, const std::vector<double>& values, SweepResult& out,
              SweepProgress* progress, std::string& error) {
  SweepResult r;
  // Both vectors get their full size before the threads start, so no slot moves while it is being
  // written.
  r.Runs.resize(values.size());
  std::vector<std::vector<double>> times(values.size());
  for (size_t i = 0; i < values.size(); ++i) r.Runs[i].Value = values[i];
  // Each run writes only its own slot.
  tbb::parallel_for(tbb::blocked_range<size_t>(0, values.size(), 1),
                    [&](const tbb::blocked_range<size_t>& range) {
                      for (size_t i = range.begin(); i != range.end(); ++i) {
                        // After a cancel the remaining indices are passed over and keep Done =
                        // false; runs already begun finish.
                        if (progress != nullptr && progress->Cancel.load()) continue;
                        RunOne(study, r.Runs[i], times[i]);
                        if (progress != nullptr) progress->Done.fetch_add(1);
                      }
                    });
  r.Cancelled = progress != nullptr && progress->Cancel.load();
  const SweepRun* failed = nullptr;
  // Scanning by index makes the reported fault that of the first failed value in the list, not the
  // first to fail in time.
  for (size_t i = 0; i < values.size(); ++i) {
    if (r.Runs[i].Ok && r.Time.empty()) r.Time = std::move(times[i]);
    if (r.Runs[i].Done && !r.Runs[i].Ok && failed == nullptr) failed = &r.Runs[i];
  }
  bool anyOk = !r.Time.empty();
  if (!anyOk && failed != nullptr) error = kStudyNoValue + failed->Error;
  out = std::move(r);
  // A cancelled series answers true even with no successful run, so callers must look at
  // out.Cancelled. `out` is filled when the answer is false too.
  return anyOk || out.Cancelled;
}

}  // namespace engine
