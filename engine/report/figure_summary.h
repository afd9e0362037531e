// The figures a picture of a run carries under its plot, in words: the step
// figures of a stable loop under a step, its static error (none under a
// harmonic control), and the verdict. The same lines in RESULT.PNG and in
// the results window's exported picture.
#pragma once

#include <string>
#include <vector>

#include "engine/calculation.h"

namespace engine {

// Between the figures of one line, where a narrow picture may break it.
inline const std::string kFigureSeparator = ";  ";

std::vector<std::string> FigureSummary(const Calculation& c);

}  // namespace engine
