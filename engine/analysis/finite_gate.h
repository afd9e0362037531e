// The gate on what the analysis gives out: every number that its files and
// its window show as a number must be one. A quantity beyond the range of
// doubles (an overflow on the way: a characteristic polynomial of roots far
// from 1, a gain of 1e200) is refused with a message that names it, rather
// than written as inf or nan beside a verdict it makes meaningless. What is
// infinite or undefined by its nature (a margin without a crossover, the
// oscillation index of a pole on the axis) is no number the gate asks for;
// a Hurwitz determinant beyond the range is carried in decimal form.
#pragma once

#include <string>
#include <vector>

#include "engine/analysis/loop_analysis.h"

namespace engine {

// The characteristic polynomial a0…an: false, naming the first coefficient
// that is no finite number.
bool CheckCharacteristicFinite(const std::vector<double>& descending, std::string& error);

// The whole analysis: false, naming the first quantity that is no finite
// number where one is due.
bool CheckAnalysisFinite(const LoopAnalysis& a, std::string& error);

}  // namespace engine
