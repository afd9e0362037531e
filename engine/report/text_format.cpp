/*
 * Formats doubles through Fmt, with six significant digits for reading and fifteen for keeping.
 */
#include "engine/report/text_format.h"

#include <cmath>

namespace engine {

std::string Num(double value) {
  if (value == 0) return "0";  // also -0
  return Fmt("%.6g", value);
}

std::string Exact(double value) { return Fmt("%.15g", value); }

}  // namespace engine
