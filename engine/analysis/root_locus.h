// The root locus over a parameter: the closed loop's poles as the parameter
// runs over a range, joined into branches; the values at which the loop
// becomes stable or unstable, with the frequency at which the poles cross
// the imaginary axis; and the ranges of the parameter within which it is
// stable.
//
// The poles come from an evaluator that the caller gives (one value or a
// batch of them), so the locus does not care what the parameter is, and the
// caller may compute a batch on several threads.
#pragma once

#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "engine/analysis/stability.h"
#include "engine/model/state_space.h"

namespace engine {

using PoleList = std::vector<std::complex<double>>;

// The poles at one value, or the reason there are none (an algebraic loop
// without solution at that value, say).
struct PoleSet {
  bool Ok = false;
  PoleList Poles;  // the eigenvalues as computed, not rounded
  std::string Error;
};

// Fills out[i] with the poles at values[i] (out has values.size() entries).
using PoleEvaluator =
    std::function<void(const std::vector<double>& values, std::vector<PoleSet>& out)>;

// Corrects predicted poles to the poles at `value`: `poles` holds the
// prediction on entry and, on success, each pole where its prediction was
// (the order of the branches kept). Answers false where the correction
// fails; the value is then solved in full by the evaluator.
using PoleTracker = std::function<bool(double value, PoleList& poles)>;

struct LocusOptions {
  double From = 0, To = 1;
  int Count = 100;   // values of the even grid over the range, ends included
  bool Log = false;  // the grid even in log(value); From and To positive
  // Refinement: an interval of the grid is halved where a pole moves further
  // than kStepShare of its distance from the origin (or of the locus's
  // extent near it), at most MaxDepth times, and never past MaxValues
  // values in all.
  int MaxDepth = 10;
  int MaxValues = 40000;
};

struct LocusPoint {
  double Value;
  std::complex<double> Pole;
};

// One pole followed over increasing values; it starts or ends inside the
// range where the system's order changes (a time constant reaching 0).
struct LocusBranch {
  std::vector<LocusPoint> Points;
};

// A value at which the largest real part of the poles passes through 0.
struct CriticalValue {
  double Value = 0;
  double Frequency = 0;        // |Im| of the crossing pole, rad/s (0: a real pole)
  bool BecomesStable = false;  // stable above the value (within the range)
  // The pole does not cross the imaginary axis but passes through infinity
  // from one half-plane to the other (the leading coefficient of the
  // characteristic polynomial changes sign): no frequency (NaN).
  bool ThroughInfinity = false;
};

struct StableRange {
  double From = 0, To = 0;
};

struct RootLocus {
  std::vector<double> Values;  // every value computed, increasing
  std::vector<PoleSet> Poles;  // the poles at each of them
  std::vector<LocusBranch> Branches;
  std::vector<CriticalValue> Critical;
  std::vector<StableRange> Stable;  // the parameter's ranges of a stable closed loop
};

// The values of an even grid over [from, to] (even in the logarithm when
// `log`), ends exactly as given.
std::vector<double> GridValues(double from, double to, int count, bool log);

// Computes the locus. Answers false with the first fault when no value of
// the grid has poles. With a tracker each value's poles are followed from
// its neighbours' (O(n²) a value in place of an eigenvalue problem), with
// the full solve where the following cannot vouch for its result.
bool ComputeRootLocus(const LocusOptions& options, const PoleEvaluator& evaluate, RootLocus& out,
                      std::string& error, const PoleTracker& track = {});

// The assignment between two sets of poles that minimises the sum of the
// distances between the poles paired (a pole of the smaller set is paired
// with one of the larger, the rest stay unpaired): match[i] is the index in
// `next` of the pole paired with previous[i], or −1.
std::vector<int> MatchPoles(const PoleList& previous, const PoleList& next);

// The damping ratio of a pole, −Re/|p| (1 for a pole at the origin).
double DampingRatio(std::complex<double> pole);

}  // namespace engine
