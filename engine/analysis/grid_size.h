// The number of points of a logarithmic frequency grid over `decades`
// decades at `perDecade` points a decade, at least `least`. A span that is
// no finite number (a bound that overflowed or vanished) gives `least`: the
// grid's values are then no numbers either, which the analysis's gate on
// its results refuses, rather than a conversion of inf or NaN to an int.
#pragma once

#include <cmath>

namespace engine {

inline int GridSize(double decades, double perDecade, int least) {
  const double wanted = std::ceil(perDecade * decades);
  // The widest span of positive doubles is some 632 decades.
  constexpr double kMost = 1e6;
  if (!(wanted > least)) return least;
  return wanted < kMost ? static_cast<int>(wanted) : static_cast<int>(kMost);
}

}  // namespace engine
