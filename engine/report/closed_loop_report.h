// The report's lines of the closed loop's frequency response.
#pragma once

#include "engine/analysis/closed_loop_response.h"
#include "engine/report/text_format.h"

namespace engine {

void ClosedLoopLines(const ClosedLoopResponse& r, Lines& line);

}  // namespace engine
