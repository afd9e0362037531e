/*
 * Thins a curve by cutting it into equal runs of samples and keeping up to three from each.
 */
#include "engine/report/plot_points.h"

#include <algorithm>

namespace engine {

std::vector<size_t> PlotIndices(const std::vector<double>& y, size_t maxPoints) {
  std::vector<size_t> out;
  const size_t n = y.size();
  if (n <= maxPoints) {
    out.resize(n);
    for (size_t i = 0; i < n; ++i) out[i] = i;
    return out;
  }
  const size_t buckets = maxPoints / 3, per = (n + buckets - 1) / buckets;
  for (size_t b = 0; b < n; b += per) {
    size_t e = std::min(n, b + per);
    size_t lo = b, hi = b;
    for (size_t i = b; i < e; ++i) {
      if (y[i] < y[lo]) lo = i;
      if (y[i] > y[hi]) hi = i;
    }
    // Sorting the two extremes keeps the indices ascending; equal neighbours are then dropped, so
    // a constant bucket gives one index.
    size_t idx[3] = {b, std::min(lo, hi), std::max(lo, hi)};
    for (size_t k = 0; k < 3; ++k)
      if (k == 0 || idx[k] != idx[k - 1]) out.push_back(idx[k]);
  }
  if (out.back() != n - 1) out.push_back(n - 1);
  return out;
}

}  // namespace engine
