#include "engine/analysis/root_locus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/analysis/branch_follower.h"

namespace engine {

namespace {

using Complex = std::complex<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A pole may move at most this share of its distance from the origin from
// one value to the next before the interval is halved; near the origin the
// distance counts as no less than kOriginShare of the poles' median
// distance (not of the largest: a branch running off to infinity would
// leave the poles near the origin unrefined).
constexpr double kStepShare = 0.05;
constexpr double kOriginShare = 0.01;
// A real part within this share of the largest pole's magnitude (at least 1)
// counts as 0: the pole is on the imaginary axis.
constexpr double kAxisShare = 1e-9;
// The critical values are found to this relative width of the bracket.
constexpr double kRootWidth = 1e-13;
constexpr int kRootIterations = 200;
// A crossing whose largest real part stays beyond this many times its size
// at the bracket's ends on both sides of the narrowed bracket is through
// infinity: at a crossing of the axis it falls to rounding level.
constexpr double kThroughInfinity = 1e3;

double Scale(const PoleList& poles) {
  double s = 1;
  for (Complex p : poles) s = std::max(s, std::abs(p));
  return s;
}

double LargestRealPart(const PoleList& poles) {
  double f = -kInf;
  for (Complex p : poles) f = std::max(f, p.real());
  return f;
}

// −1 stable, 0 on the boundary, +1 unstable; a system without poles is
// stable.
int StabilitySign(const PoleList& poles) {
  if (poles.empty()) return -1;
  double f = LargestRealPart(poles);
  double tol = kAxisShare * Scale(poles);
  if (f > tol) return 1;
  if (f < -tol) return -1;
  return 0;
}

// The pole with the largest real part, its |Im| taken as the frequency (0
// when the pole is real within rounding).
double CrossingFrequency(const PoleList& poles) {
  if (poles.empty()) return 0;
  Complex best = poles.front();
  for (Complex p : poles)
    if (p.real() > best.real()) best = p;
  double w = std::abs(best.imag());
  return w <= kAxisShare * Scale(poles) ? 0.0 : w;
}

double Midpoint(double a, double b, bool log) { return log ? std::sqrt(a * b) : 0.5 * (a + b); }

// The poles at one value, through the batch evaluator.
PoleSet EvaluateOne(const PoleEvaluator& evaluate, double value) {
  std::vector<PoleSet> out(1);
  evaluate({value}, out);
  return out[0];
}

// Brent's method on f(v) = the largest real part over [lo, hi], where f
// changes sign. Answers the root's value and the poles there; `infinite`
// says that f did not come near zero but grew without bound on both sides
// of the narrowed bracket: the pole passed through infinity.
double FindCrossing(const PoleEvaluator& evaluate, double lo, double flo, double hi, double fhi,
                    PoleSet& at, bool& infinite) {
  const double reach = kThroughInfinity * std::max({1.0, std::abs(flo), std::abs(fhi)});
  double a = lo, b = hi, fa = flo, fb = fhi;
  double c = a, fc = fa, d = b - a, e = d;
  const double width = kRootWidth * std::max(std::abs(lo), std::abs(hi));
  PoleSet best;
  for (int iter = 0; iter < kRootIterations; ++iter) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::abs(fc) < std::abs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    double tol = 2 * std::numeric_limits<double>::epsilon() * std::abs(b) + 0.5 * width;
    double m = 0.5 * (c - b);
    if (std::abs(m) <= tol || fb == 0) break;
    if (std::abs(e) >= tol && std::abs(fa) > std::abs(fb)) {
      // Inverse quadratic interpolation, or the secant when a = c.
      double s = fb / fa, p, q;
      if (a == c) {
        p = 2 * m * s;
        q = 1 - s;
      } else {
        double r = fb / fc, t = fa / fc;
        p = s * (2 * m * t * (t - r) - (b - a) * (r - 1));
        q = (t - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::abs(p);
      if (2 * p < std::min(3 * m * q - std::abs(tol * q), std::abs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = m;
      }
    } else {
      d = m;
      e = m;
    }
    a = b;
    fa = fb;
    b += std::abs(d) > tol ? d : (m > 0 ? tol : -tol);
    PoleSet p = EvaluateOne(evaluate, b);
    if (!p.Ok) break;  // the bracket is as narrow as the model allows
    fb = p.Poles.empty() ? -1 : LargestRealPart(p.Poles);
  }
  at = EvaluateOne(evaluate, b);
  infinite = std::min(std::abs(fb), std::abs(fc)) > reach;
  return b;
}

// next[match[j]] is the pole of previous[j]'s branch: the assignment, or the
// order itself where the values are linked.
std::vector<int> BranchMatch(const PoleList& previous, const PoleList& next, bool linked) {
  if (!linked) return MatchPoles(previous, next);
  std::vector<int> match(previous.size());
  std::iota(match.begin(), match.end(), 0);
  return match;
}

// Halves the intervals where a pole moves too far, round after round.
void Refine(const LocusOptions& options, BranchFollower& follower, std::vector<double>& values,
            std::vector<PoleSet>& poles, std::vector<char>& linked) {
  std::vector<double> sizes;
  for (const PoleSet& s : poles)
    if (s.Ok)
      for (Complex p : s.Poles)
        if (p != 0.0) sizes.push_back(std::abs(p));
  double median = 1;
  if (!sizes.empty()) {
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    median = sizes[sizes.size() / 2];
  }
  const double floor = kOriginShare * median;
  std::vector<int> level(values.size(), 0);
  for (int round = 0; round < options.MaxDepth; ++round) {
    std::vector<size_t> split;  // intervals (i, i + 1) to halve
    for (size_t i = 0; i + 1 < values.size(); ++i) {
      const PoleSet &a = poles[i], &b = poles[i + 1];
      if (!a.Ok || !b.Ok || a.Poles.size() != b.Poles.size()) continue;
      if (std::max(level[i], level[i + 1]) >= options.MaxDepth) continue;
      std::vector<int> match = BranchMatch(a.Poles, b.Poles, linked[i + 1]);
      for (size_t j = 0; j < match.size(); ++j) {
        if (match[j] < 0) continue;
        Complex p = a.Poles[j], q = b.Poles[static_cast<size_t>(match[j])];
        if (std::abs(p - q) > kStepShare * std::max({std::abs(p), std::abs(q), floor})) {
          split.push_back(i);
          break;
        }
      }
    }
    size_t room = values.size() < static_cast<size_t>(options.MaxValues)
                      ? static_cast<size_t>(options.MaxValues) - values.size()
                      : 0;
    if (split.size() > room) split.resize(room);
    if (split.empty()) return;

    std::vector<double> middle;
    middle.reserve(split.size());
    for (size_t i : split) middle.push_back(Midpoint(values[i], values[i + 1], options.Log));
    std::vector<PoleSet> middlePoles;
    std::vector<char> middleLinked, rightLinked;
    follower.Between(values, poles, linked, split, middle, middlePoles, middleLinked, rightLinked);

    std::vector<double> v;
    std::vector<PoleSet> p;
    std::vector<int> l;
    std::vector<char> joined;
    v.reserve(values.size() + middle.size());
    size_t k = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      v.push_back(values[i]);
      p.push_back(std::move(poles[i]));
      l.push_back(level[i]);
      const bool afterMiddle = k > 0 && split[k - 1] + 1 == i;
      joined.push_back(afterMiddle ? rightLinked[k - 1] : linked[i]);
      if (k < split.size() && split[k] == i) {
        v.push_back(middle[k]);
        p.push_back(std::move(middlePoles[k]));
        l.push_back(std::max(level[i], level[i + 1]) + 1);
        joined.push_back(middleLinked[k]);
        ++k;
      }
    }
    values = std::move(v);
    poles = std::move(p);
    level = std::move(l);
    linked = std::move(joined);
  }
}

void BuildBranches(RootLocus& out, const std::vector<char>& linked) {
  std::vector<size_t> active;  // the branch of each pole of the previous value
  const PoleList* previous = nullptr;
  for (size_t i = 0; i < out.Values.size(); ++i) {
    const PoleSet& set = out.Poles[i];
    if (!set.Ok) {
      active.clear();
      previous = nullptr;
      continue;
    }
    std::vector<size_t> next(set.Poles.size(), SIZE_MAX);
    if (previous != nullptr) {
      std::vector<int> match = BranchMatch(*previous, set.Poles, linked[i]);
      for (size_t j = 0; j < match.size(); ++j)
        if (match[j] >= 0) next[static_cast<size_t>(match[j])] = active[j];
    }
    for (size_t k = 0; k < set.Poles.size(); ++k) {
      if (next[k] == SIZE_MAX) {
        next[k] = out.Branches.size();
        out.Branches.emplace_back();
      }
      out.Branches[next[k]].Points.push_back({out.Values[i], set.Poles[k]});
    }
    active = std::move(next);
    previous = &set.Poles;
  }
}

void FindCritical(const PoleEvaluator& evaluate, RootLocus& out) {
  const size_t n = out.Values.size();
  std::vector<int> sign(n, 2);  // 2: no poles at this value
  for (size_t i = 0; i < n; ++i)
    if (out.Poles[i].Ok) sign[i] = StabilitySign(out.Poles[i].Poles);

  // Where the stable side begins or ends, between ok neighbours; the index
  // of the left one keys the critical value found there.
  std::vector<double> boundary(n, NAN);
  for (size_t i = 0; i + 1 < n; ++i) {
    int s = sign[i], t = sign[i + 1];
    if (s == 2 || t == 2 || (s == -1) == (t == -1)) continue;
    CriticalValue c;
    c.BecomesStable = t == -1;
    if (s == 0 || t == 0) {
      // A value of the grid lies on the boundary itself.
      size_t on = s == 0 ? i : i + 1;
      c.Value = out.Values[on];
      c.Frequency = CrossingFrequency(out.Poles[on].Poles);
    } else {
      PoleSet at;
      c.Value = FindCrossing(evaluate, out.Values[i], LargestRealPart(out.Poles[i].Poles),
                             out.Values[i + 1], LargestRealPart(out.Poles[i + 1].Poles), at,
                             c.ThroughInfinity);
      c.Frequency = c.ThroughInfinity ? NAN : at.Ok ? CrossingFrequency(at.Poles) : 0.0;
    }
    boundary[i] = c.Value;
    out.Critical.push_back(c);
  }
  // A value without poles between a stable and an unstable neighbour: the
  // loop is singular there (1 + D = 0, the characteristic polynomial's
  // leading coefficient vanishes), and the pole passes through infinity.
  for (size_t i = 1; i + 1 < n; ++i) {
    if (sign[i] != 2 || sign[i - 1] == 2 || sign[i + 1] == 2) continue;
    if ((sign[i - 1] == -1) == (sign[i + 1] == -1)) continue;
    CriticalValue c;
    c.Value = out.Values[i];
    c.Frequency = NAN;
    c.ThroughInfinity = true;
    c.BecomesStable = sign[i + 1] == -1;
    boundary[i - 1] = boundary[i] = c.Value;
    out.Critical.push_back(c);
  }
  std::sort(out.Critical.begin(), out.Critical.end(),
            [](const CriticalValue& x, const CriticalValue& y) { return x.Value < y.Value; });

  for (size_t i = 0; i < n;) {
    if (sign[i] != -1) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < n && sign[j + 1] == -1) ++j;
    StableRange r;
    r.From = i > 0 && !std::isnan(boundary[i - 1]) ? boundary[i - 1] : out.Values[i];
    r.To = !std::isnan(boundary[j]) ? boundary[j] : out.Values[j];
    out.Stable.push_back(r);
    i = j + 1;
  }
}

// The Hungarian method on a rows x cols cost matrix with rows <= cols:
// answers the column of each row.
std::vector<int> Assign(const std::vector<std::vector<double>>& cost) {
  const size_t n = cost.size(), m = n == 0 ? 0 : cost[0].size();
  std::vector<double> u(n + 1, 0), v(m + 1, 0);
  std::vector<size_t> p(m + 1, 0), way(m + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    p[0] = i;
    size_t j0 = 0;
    std::vector<double> minv(m + 1, kInf);
    std::vector<bool> used(m + 1, false);
    do {
      used[j0] = true;
      size_t i0 = p[j0], j1 = 0;
      double delta = kInf;
      for (size_t j = 1; j <= m; ++j) {
        if (used[j]) continue;
        double cur = cost[i0 - 1][j - 1] - u[i0] - v[j];
        if (cur < minv[j]) {
          minv[j] = cur;
          way[j] = j0;
        }
        if (minv[j] < delta) {
          delta = minv[j];
          j1 = j;
        }
      }
      for (size_t j = 0; j <= m; ++j) {
        if (used[j]) {
          u[p[j]] += delta;
          v[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      }
      j0 = j1;
    } while (p[j0] != 0);
    do {
      size_t j1 = way[j0];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  std::vector<int> column(n, -1);
  for (size_t j = 1; j <= m; ++j)
    if (p[j] != 0) column[p[j] - 1] = static_cast<int>(j - 1);
  return column;
}

}  // namespace

std::vector<double> GridValues(double from, double to, int count, bool log) {
  std::vector<double> v;
  if (count < 1) return v;
  if (count == 1) return {from};
  v.resize(static_cast<size_t>(count));
  const double a = log ? std::log(from) : from, b = log ? std::log(to) : to;
  for (int i = 0; i < count; ++i) {
    double x = a + (b - a) * static_cast<double>(i) / (count - 1);
    v[static_cast<size_t>(i)] = log ? std::exp(x) : x;
  }
  v.front() = from;
  v.back() = to;
  return v;
}

std::vector<int> MatchPoles(const PoleList& previous, const PoleList& next) {
  const bool flip = previous.size() > next.size();
  const PoleList& rows = flip ? next : previous;
  const PoleList& cols = flip ? previous : next;
  if (rows.empty()) return std::vector<int>(previous.size(), -1);
  std::vector<std::vector<double>> cost(rows.size(), std::vector<double>(cols.size()));
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < cols.size(); ++j) cost[i][j] = std::abs(rows[i] - cols[j]);
  std::vector<int> column = Assign(cost);
  if (!flip) return column;
  std::vector<int> match(previous.size(), -1);
  for (size_t i = 0; i < column.size(); ++i)
    if (column[i] >= 0) match[static_cast<size_t>(column[i])] = static_cast<int>(i);
  return match;
}

double DampingRatio(std::complex<double> pole) {
  double r = std::abs(pole);
  return r == 0 ? 1.0 : -pole.real() / r;
}

bool ComputeRootLocus(const LocusOptions& options, const PoleEvaluator& evaluate, RootLocus& out,
                      std::string& error, const PoleTracker& track) {
  RootLocus locus;
  locus.Values = GridValues(options.From, options.To, options.Count, options.Log);
  std::sort(locus.Values.begin(), locus.Values.end());
  BranchFollower follower(evaluate, track, options.Log);
  std::vector<char> linked;
  follower.Walk(locus.Values, locus.Poles, linked);
  auto ok =
      std::find_if(locus.Poles.begin(), locus.Poles.end(), [](const PoleSet& s) { return s.Ok; });
  if (ok == locus.Poles.end()) {
    error = locus.Poles.empty() ? std::string() : locus.Poles.front().Error;
    return false;
  }
  Refine(options, follower, locus.Values, locus.Poles, linked);
  BuildBranches(locus, linked);
  FindCritical(evaluate, locus);
  out = std::move(locus);
  return true;
}

}  // namespace engine
