#include "engine/analysis/branch_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using Complex = std::complex<double>;

// A followed pole is kept when its correction and its move from the
// neighbour's pole of its branch are both within kShare of its distance to
// the nearest other pole (of the same value): then the assignment of the
// least total distance is the branch order itself, and the corrections
// cannot have met on one pole.
constexpr double kShare = 0.25;
// The check's full solve agrees when every pole is within kAgree of its
// followed value (relative, or of kAgreeFloor of the largest pole near
// the origin): it looks for a branch left, not for the last digits, which
// near a double pole the full solve lacks itself.
constexpr double kAgree = 1e-6;
constexpr double kAgreeFloor = 1e-3;

// The squared distance from each pole of `poles` to the nearest other one
// (infinite for a single pole).
std::vector<double> Separation(const PoleList& poles) {
  const size_t n = poles.size();
  std::vector<double> d(n, std::numeric_limits<double>::infinity());
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      double e = std::norm(poles[i] - poles[j]);
      d[i] = std::min(d[i], e);
      d[j] = std::min(d[j], e);
    }
  return d;
}

// Every corrected pole near its prediction and its neighbour's pole, as
// kShare says.
bool Follows(const PoleList& neighbour, const PoleList& predicted, const PoleList& corrected) {
  const size_t n = corrected.size();
  if (neighbour.size() != n || predicted.size() != n) return false;
  const std::vector<double> here = Separation(corrected), there = Separation(neighbour);
  constexpr double share2 = kShare * kShare;
  for (size_t k = 0; k < n; ++k) {
    if (!std::isfinite(corrected[k].real()) || !std::isfinite(corrected[k].imag())) return false;
    if (std::norm(corrected[k] - predicted[k]) > share2 * here[k]) return false;
    if (std::norm(corrected[k] - neighbour[k]) > share2 * std::min(here[k], there[k])) return false;
  }
  return true;
}

bool Usable(const PoleSet& a, const PoleSet& b) {
  return a.Ok && b.Ok && !a.Poles.empty() && a.Poles.size() == b.Poles.size();
}

// Puts `set` in the order match gives: set[k] becomes the old set[match[k]].
void Reorder(PoleList& set, const std::vector<int>& match) {
  PoleList ordered(set.size());
  for (size_t k = 0; k < match.size(); ++k) ordered[k] = set[static_cast<size_t>(match[k])];
  set = std::move(ordered);
}

bool IsIdentity(const std::vector<int>& match) {
  for (size_t k = 0; k < match.size(); ++k)
    if (match[k] != static_cast<int>(k)) return false;
  return true;
}

}  // namespace

BranchFollower::BranchFollower(const PoleEvaluator& evaluate, const PoleTracker& track, bool log)
    : evaluate_(evaluate), track_(track), log_(log) {}

PoleSet BranchFollower::Solve(double value) const {
  std::vector<PoleSet> out(1);
  evaluate_({value}, out);
  return out[0];
}

double BranchFollower::Coordinate(double value) const { return log_ ? std::log(value) : value; }

bool BranchFollower::LinkTo(const PoleSet& previous, PoleSet& set) {
  if (!Usable(previous, set)) return false;
  Reorder(set.Poles, MatchPoles(previous.Poles, set.Poles));
  return true;
}

bool BranchFollower::Check(double value, PoleSet& set) {
  PoleSet full = Solve(value);
  bool agree = Usable(set, full);
  std::vector<int> match;
  if (agree) {
    match = MatchPoles(set.Poles, full.Poles);
    double scale = 0;
    for (Complex p : set.Poles) scale = std::max(scale, std::abs(p));
    for (size_t k = 0; k < match.size() && agree; ++k) {
      Complex p = set.Poles[k], q = full.Poles[static_cast<size_t>(match[k])];
      agree = std::abs(p - q) <= kAgree * std::max(std::abs(p), kAgreeFloor * scale);
    }
  }
  if (!agree) {
    ++failedChecks_;
    return false;
  }
  Reorder(full.Poles, match);
  set = std::move(full);
  return true;
}

void BranchFollower::Walk(const std::vector<double>& values, std::vector<PoleSet>& poles,
                          std::vector<char>& linked) {
  const size_t n = values.size();
  poles.assign(n, PoleSet{});
  linked.assign(n, 0);
  if (!Following()) {
    evaluate_(values, poles);
    return;
  }
  std::vector<size_t> unchecked;  // followed since the last check
  // A check at the last followed value; where it disagrees, every value
  // followed since the one before is solved in full.
  auto settle = [&] {
    if (unchecked.empty()) return;
    const size_t last = unchecked.back();
    if (!Check(values[last], poles[last])) {
      std::vector<double> again;
      for (size_t j : unchecked) again.push_back(values[j]);
      std::vector<PoleSet> solved(again.size());
      evaluate_(again, solved);
      for (size_t k = 0; k < unchecked.size(); ++k) {
        const size_t j = unchecked[k];
        poles[j] = std::move(solved[k]);
        linked[j] = j > 0 && LinkTo(poles[j - 1], poles[j]);
      }
    }
    unchecked.clear();
  };
  for (size_t i = 0; i < n; ++i) {
    if (Following() && i > 0 && poles[i - 1].Ok && !poles[i - 1].Poles.empty()) {
      const PoleList& last = poles[i - 1].Poles;
      PoleList predicted = last;
      if (i > 1 && linked[i - 1]) {
        // The secant through the two values before, in the grid's
        // coordinate.
        const double t0 = Coordinate(values[i - 2]), t1 = Coordinate(values[i - 1]);
        const double f = (Coordinate(values[i]) - t1) / (t1 - t0);
        const PoleList& before = poles[i - 2].Poles;
        for (size_t k = 0; k < last.size(); ++k) predicted[k] += f * (last[k] - before[k]);
      }
      PoleSet set;
      set.Poles = predicted;
      if (track_(values[i], set.Poles) && Follows(last, predicted, set.Poles)) {
        set.Ok = true;
        poles[i] = std::move(set);
        linked[i] = 1;
        unchecked.push_back(i);
        if (unchecked.size() >= static_cast<size_t>(kCheckEvery)) settle();
        continue;
      }
    }
    settle();
    poles[i] = Solve(values[i]);
    linked[i] = i > 0 && LinkTo(poles[i - 1], poles[i]);
  }
  settle();
}

void BranchFollower::Between(const std::vector<double>& values, const std::vector<PoleSet>& poles,
                             const std::vector<char>& linked, const std::vector<size_t>& split,
                             const std::vector<double>& middle, std::vector<PoleSet>& midPoles,
                             std::vector<char>& midLinked, std::vector<char>& rightLinked) {
  const size_t m = middle.size();
  midPoles.assign(m, PoleSet{});
  midLinked.assign(m, 0);
  rightLinked.assign(m, 0);
  if (!Following()) {
    evaluate_(middle, midPoles);
    return;
  }
  std::vector<size_t> full, unchecked;  // the middles to solve in full; followed since a check
  auto settle = [&] {
    if (unchecked.empty()) return;
    if (!Check(middle[unchecked.back()], midPoles[unchecked.back()]))
      full.insert(full.end(), unchecked.begin(), unchecked.end());
    unchecked.clear();
  };
  for (size_t k = 0; k < m; ++k) {
    const size_t i = split[k];
    const PoleSet &left = poles[i], &right = poles[i + 1];
    if (Following() && Usable(left, right) && linked[i + 1]) {
      const double t0 = Coordinate(values[i]), t1 = Coordinate(values[i + 1]);
      const double f = (Coordinate(middle[k]) - t0) / (t1 - t0);
      PoleList predicted = left.Poles;
      for (size_t j = 0; j < predicted.size(); ++j)
        predicted[j] += f * (right.Poles[j] - left.Poles[j]);
      PoleSet set;
      set.Poles = predicted;
      if (track_(middle[k], set.Poles) && Follows(left.Poles, predicted, set.Poles) &&
          Follows(right.Poles, predicted, set.Poles)) {
        set.Ok = true;
        midPoles[k] = std::move(set);
        midLinked[k] = rightLinked[k] = 1;
        unchecked.push_back(k);
        if (unchecked.size() >= static_cast<size_t>(kCheckEvery)) settle();
        continue;
      }
    }
    full.push_back(k);
  }
  settle();
  if (full.empty()) return;
  std::vector<double> at;
  for (size_t k : full) at.push_back(middle[k]);
  std::vector<PoleSet> solved(at.size());
  evaluate_(at, solved);
  for (size_t j = 0; j < full.size(); ++j) {
    const size_t k = full[j], i = split[k];
    midPoles[k] = std::move(solved[j]);
    midLinked[k] = LinkTo(poles[i], midPoles[k]);
    rightLinked[k] = Usable(midPoles[k], poles[i + 1]) &&
                     IsIdentity(MatchPoles(midPoles[k].Poles, poles[i + 1].Poles));
  }
}

}  // namespace engine
