/*
 * Computes the root locus over the requested range with a parallel pole evaluator, then adds the
 * poles at the present value and the open loop's roots.
 */
#include "engine/study/locus_study.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include "engine/study/study_texts.h"

namespace engine {

// The evaluator holds a reference to the study, which must outlive it; each task writes its own
// elements of the presized out, so no lock is needed.
PoleEvaluator ParallelPoles(const Study& study) {
  return [&study](const std::vector<double>& values, std::vector<PoleSet>& out) {
    out.resize(values.size());
    tbb::parallel_for(tbb::blocked_range<size_t>(0, values.size(), 8),
                      [&](const tbb::blocked_range<size_t>& range) {
                        for (size_t i = range.begin(); i != range.end(); ++i)
                          out[i] = study.Poles(values[i]);
                      });
  };
}

bool RunLocusStudy(Study& study, const StudyArguments& arguments, LocusStudy& out,
                   std::string& error) {
  LocusStudy s;
  s.Arguments = arguments;
  study.PrepareGainPath();
  LocusOptions options;
  options.From = arguments.From;
  options.To = arguments.To;
  options.Count = arguments.Count;
  options.Log = arguments.Log;
  if (!ComputeRootLocus(options, ParallelPoles(study), s.Locus, error, study.Tracker())) {
    error = kStudyNoValue + error;
    return false;
  }
  s.Current = study.CurrentValue();
  s.CurrentPoles = study.BuiltPoles(s.Current);
  s.LoopGain = study.LoopGain(s.OpenPoles, s.OpenZeros);
  // Assigned only here, so a failed locus leaves the caller's result as it was.
  out = std::move(s);
  return true;
}

}  // namespace engine
