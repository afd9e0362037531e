#include "engine/tuning/pole_paths.h"

#include <algorithm>
#include <cmath>

#include "engine/codes.h"
#include "engine/study/locus_study.h"
#include "engine/tuning/tuning_texts.h"

namespace engine {

namespace {

// A path's refinement is kept small: the paths follow every change of
// the other values, and a slider's range is no study.
constexpr int kPathMaxValues = 4000;
constexpr int kPathMaxDepth = 6;

}  // namespace

PolePaths ComputePolePaths(const TuningSetting& setting, const std::vector<TunedValue>& values,
                           int row, const TuningRange& range) {
  PolePaths paths;
  paths.Row = row;
  paths.Range = range;
  if (row < 0 || row >= static_cast<int>(values.size())) {
    paths.Error = tuning_texts::kTuningNoRow;
    return paths;
  }
  // The study's base is the data with the other values set: it sets the
  // running value itself (a factor on the data as stored).
  std::vector<TunedValue> others = values;
  others.erase(others.begin() + row);
  TransferKT data;
  Model model;
  setting.Apply(others, data, model);
  Study study;
  if (!study.Init(data, setting.Form() == SF_SCHEME ? &model : nullptr,
                  values[static_cast<size_t>(row)].Parameter.Name, paths.Error))
    return paths;
  study.PrepareGainPath();
  LocusOptions options;
  options.From = range.From;
  options.To = range.To;
  options.Count = kPathValues;
  options.Log = range.Log;
  options.MaxDepth = kPathMaxDepth;
  options.MaxValues = kPathMaxValues;
  RootLocus locus;
  if (!ComputeRootLocus(options, ParallelPoles(study), locus, paths.Error, study.Tracker()))
    return paths;
  paths.Branches = std::move(locus.Branches);
  paths.Critical = std::move(locus.Critical);
  paths.Ok = true;
  return paths;
}

bool NearestPathPoint(const PolePaths& paths, std::complex<double> z, double xScale, double yScale,
                      PathPoint& out, int branch) {
  auto distance = [&](std::complex<double> a, std::complex<double> b) {
    return std::hypot((a.real() - b.real()) * xScale, (a.imag() - b.imag()) * yScale);
  };
  bool found = false;
  for (size_t b = 0; b < paths.Branches.size(); ++b) {
    if (branch >= 0 && static_cast<int>(b) != branch) continue;
    const std::vector<LocusPoint>& p = paths.Branches[b].Points;
    for (size_t i = 0; i < p.size(); ++i) {
      // The nearest point of the segment from p[i] to p[i + 1] (or p[i]
      // alone at the end): the value interpolated along it.
      double t = 0;
      std::complex<double> a = p[i].Pole, d = 0;
      if (i + 1 < p.size()) {
        d = p[i + 1].Pole - a;
        const double dx = d.real() * xScale, dy = d.imag() * yScale;
        const double len2 = dx * dx + dy * dy;
        if (len2 > 0) {
          const double px = (z.real() - a.real()) * xScale, py = (z.imag() - a.imag()) * yScale;
          t = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
        }
      }
      const std::complex<double> q = a + t * d;
      const double r = distance(q, z);
      if (found && r >= out.Distance) continue;
      found = true;
      out.Branch = static_cast<int>(b);
      out.Pole = q;
      out.Distance = r;
      if (i + 1 < p.size()) {
        // Between the values as the range spreads them: evenly in the
        // logarithm on a logarithmic range.
        const double v0 = p[i].Value, v1 = p[i + 1].Value;
        out.Value =
            paths.Range.Log && v0 > 0 && v1 > 0 ? v0 * std::pow(v1 / v0, t) : v0 + (v1 - v0) * t;
      } else {
        out.Value = p[i].Value;
      }
    }
  }
  return found;
}

}  // namespace engine
