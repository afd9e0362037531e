// The poles of a root locus at its values, each value's poles followed
// from its neighbours' where a tracker is given: predicted (extrapolated
// from the two values before it, or interpolated between the two values
// around it), corrected by the tracker, and kept only when each corrected
// pole lies much nearer its prediction and its neighbour's pole than any
// other pole (so no branch can have jumped to another, and no two
// predictions ended on one pole). Elsewhere, and every kCheckEvery followed
// values as a check (and at the last followed value), the value is solved
// in full; a check that disagrees solves in full every value followed since
// the last check, and after kMaxFailedChecks such checks the following
// stops (a tracker whose equation is not the evaluator's).
//
// linked[i] says that poles[i] lists its poles branch by branch in the order
// of the value before it, so that the branches join without an assignment.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/analysis/root_locus.h"

namespace engine {

class BranchFollower {
 public:
  // Without a tracker every value is solved in full and none is linked, so
  // the locus joins each pair of neighbours by the assignment of MatchPoles.
  BranchFollower(const PoleEvaluator& evaluate, const PoleTracker& track, bool log);

  // The poles at increasing `values`.
  void Walk(const std::vector<double>& values, std::vector<PoleSet>& poles,
            std::vector<char>& linked);

  // The poles at middle[k], which lies between values[split[k]] and the
  // value after it: midLinked[k] says they are listed in the order of the
  // left neighbour, rightLinked[k] that the right neighbour's are listed in
  // theirs.
  void Between(const std::vector<double>& values, const std::vector<PoleSet>& poles,
               const std::vector<char>& linked, const std::vector<size_t>& split,
               const std::vector<double>& middle, std::vector<PoleSet>& midPoles,
               std::vector<char>& midLinked, std::vector<char>& rightLinked);

  static constexpr int kCheckEvery = 32;
  static constexpr int kMaxFailedChecks = 2;

 private:
  bool Following() const { return track_ && failedChecks_ < kMaxFailedChecks; }
  PoleSet Solve(double value) const;
  double Coordinate(double value) const;
  // Orders `set` by the assignment to `previous`; answers whether they are
  // now linked.
  static bool LinkTo(const PoleSet& previous, PoleSet& set);
  // The check's full solve at a followed value, put in the followed poles'
  // order in place of them; false when it disagrees.
  bool Check(double value, PoleSet& set);

  const PoleEvaluator& evaluate_;
  const PoleTracker& track_;
  bool log_;
  int failedChecks_ = 0;
};

}  // namespace engine
