/*
 * Builds the phase trajectory of a finished calculation and prepares it for drawing and for a CSV
 * table. MakePhasePlane copies the run's series into a PhasePlane, and the other functions only
 * read that plane, so they can be called in any order once it is made. PhaseIndices thins the
 * points for the curve, while DirectionMarks measures the full trajectory and uses
 * DirectionNeighbours to test each candidate. WritePhaseCsv writes every point, not the thinned
 * set.
 */
#include "engine/report/phase_plane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/file_io.h"
#include "engine/report/nonlinear_view_texts.h"
#include "engine/report/plot_points.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

// The span of a coordinate over the trajectory (1 where it stays put, so
// that a still coordinate adds no length).
double Span(const std::vector<double>& v) {
  // Starting from inverted infinities makes an empty or wholly non-finite series end in the same
  // 1.0 as a constant one, so DirectionMarks never divides by zero.
  double lo = INFINITY, hi = -INFINITY;
  for (double x : v)
    if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
  return hi > lo ? hi - lo : 1.0;
}

// The comparison is exact, without a tolerance. A NaN differs even from itself, so at such a point
// the neighbour search stops at once and DirectionMarks skips it.
bool Apart(const PhasePlane& p, size_t i, size_t j) { return p.X[i] != p.X[j] || p.Y[i] != p.Y[j]; }

}  // namespace

PhasePlane MakePhasePlane(const Calculation& c, PhaseCoordinates which) {
  PhasePlane p;
  p.Which = which;
  const SimulationResult& r = c.Result;
  const std::string unit = kAngleUnitNames[c.Settings.AngleUnit];
  p.T = r.Time;
  if (which == PhaseCoordinates::Coordinate) {
    p.X = r.Output[0];
    p.Y = r.Output[1];
    p.XTitle = kSeriesCoordinate + ", " + unit;
    p.YTitle = kSeriesVelocity + ", " + unit + kVelocitySuffix;
    return p;
  }
  p.XTitle = kPhaseError + ", " + unit;
  p.YTitle = kPhaseErrorRate + ", " + unit + kVelocitySuffix;
  // The shortest series bounds the loop, and T is cut to the same length so that all three columns
  // stay parallel.
  const size_t n =
      std::min({r.Time.size(), r.Control.size(), r.Output[0].size(), r.Output[1].size()});
  p.T.resize(n);
  p.X.resize(n);
  p.Y.resize(n);
  // The control is kept in the user's unit; its rate comes in the unit of
  // computation.
  const double scale = c.Settings.AngleScale;
  for (size_t i = 0; i < n; ++i) {
    p.X[i] = r.Control[i] - r.Output[0][i];
    p.Y[i] = c.In.Control.SmoothDot(r.Time[i]) / scale - r.Output[1][i];
  }
  return p;
}

std::vector<size_t> PhaseIndices(const PhasePlane& p) {
  std::vector<size_t> a = PlotIndices(p.X), b = PlotIndices(p.Y), out;
  out.reserve(a.size() + b.size());
  // set_union needs both lists ascending, keeps the order and drops repeats: {0, 3, 9} and {0, 5,
  // 9} give {0, 3, 5, 9}.
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

void DirectionNeighbours(const PhasePlane& p, size_t i, size_t& before, size_t& after) {
  before = after = i;
  const size_t n = p.X.size();
  while (before > 0 && !Apart(p, before, i)) --before;
  while (after + 1 < n && !Apart(p, after, i)) ++after;
}

std::vector<size_t> DirectionMarks(const PhasePlane& p, int count) {
  std::vector<size_t> marks;
  const size_t n = p.X.size();
  // The clamp below needs 1 <= n - 2, hence at least three points.
  if (n < 3 || count <= 0) return marks;
  const double sx = Span(p.X), sy = Span(p.Y);
  std::vector<double> length(n, 0.0);
  for (size_t i = 1; i < n; ++i) {
    const double d = std::hypot((p.X[i] - p.X[i - 1]) / sx, (p.Y[i] - p.Y[i - 1]) / sy);
    // A non-finite step adds nothing, so one bad sample does not spoil the sums after it and they
    // stay ascending, as lower_bound requires.
    length[i] = length[i - 1] + (std::isfinite(d) ? d : 0.0);
  }
  if (!(length.back() > 0)) return marks;
  // At the middles of `count` equal parts of the length: never on the start
  // point, which has its own mark.
  for (int k = 0; k < count; ++k) {
    // For a length of 10 and four marks the targets are 1.25, 3.75, 6.25 and 8.75.
    const double at = length.back() * (k + 0.5) / count;
    size_t i =
        static_cast<size_t>(std::lower_bound(length.begin(), length.end(), at) - length.begin());
    i = std::clamp<size_t>(i, 1, n - 2);
    size_t before = 0, after = 0;
    DirectionNeighbours(p, i, before, after);
    if (before == i || after == i) continue;
    // On a coarse grid several targets can land on one point. The targets ascend, so comparing
    // with the last mark is enough, and fewer than `count` marks may come back.
    if (marks.empty() || marks.back() != i) marks.push_back(i);
  }
  return marks;
}

bool WritePhaseCsv(const std::string& path, const PhasePlane& p, std::string& error) {
  file_io::AtomicWrite f(path, "", WriteOptionsOf(FileKind::User));
  bool ok = f.IsOpen();
  // Written in chunks, as the run's table is.
  std::string out =
      (p.Which == PhaseCoordinates::Error ? kPhaseErrorCsvHeader : kPhaseCoordinateCsvHeader) +
      "\n";
  char row[96];
  for (size_t i = 0; i < p.T.size() && ok; ++i) {
    // A %.15g number takes at most 22 characters, so a row needs no more than 69 and `n` is its
    // true length.
    const int n = std::snprintf(row, sizeof row, "%.15g,%.15g,%.15g\n", p.T[i], p.X[i], p.Y[i]);
    out.append(row, static_cast<size_t>(n));
    if (out.size() > (1 << 20)) {
      ok = f.Write(out);
      out.clear();
    }
  }
  // Commit is reached only after the remaining rows are written; a file that did not open skips
  // the loop and ends in the same error.
  if (!ok || !f.Write(out) || !f.Commit()) {
    error = CannotWrite(path);
    return false;
  }
  return true;
}

}  // namespace engine
