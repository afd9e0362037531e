// Ticks at round values on the module's value axes, kept round when a zoom
// changes the range: steps of 1, 2 or 5 times a power of ten (and of 15°,
// 30°, 45°, 90°·2ᵏ on an axis of degrees), labels as short numbers.
#pragma once

class QValueAxis;

namespace engine {

// A step of 1, 2 or 5 times a power of ten, of about `span` / 8; for an
// axis in degrees, past 10° one of 15°, 30°, 45° and 90°·2ᵏ.
double RoundStep(double span, bool degrees = false);

// The axis's ticks at multiples of RoundStep of its range (from -180° on an
// axis of degrees), from now on.
void RoundTicks(QValueAxis* axis, bool degrees = false);

}  // namespace engine
