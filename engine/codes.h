// Codes and counts of the parameter vector are whole-number doubles; read
// back they are truncated toward zero. NaN and values beyond the int range
// are no valid code and read as 0.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

inline int CodeOf(double value) {
  if (!(std::fabs(value) < static_cast<double>(std::numeric_limits<int>::max()))) return 0;
  return static_cast<int>(value);
}

}  // namespace engine
