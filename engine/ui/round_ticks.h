// Ticks at round values on the module's value axes, kept round when a zoom
// changes the range: steps of 1, 2 or 5 times a power of ten (and of 15°,
// 30°, 45°, 90°·2ᵏ on an axis of degrees), labels as short numbers.
#pragma once

#include "engine/report/axis_ticks.h"

class QValueAxis;

namespace engine {

// The axis's ticks at multiples of RoundStep of its range (from -180° on an
// axis of degrees), from now on.
void RoundTicks(QValueAxis* axis, bool degrees = false);

}  // namespace engine
