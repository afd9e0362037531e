// The ticks of a plot's axis: round steps of 1, 2 or 5 times a power of ten
// whatever the range a zoom leaves, and labels that read as such numbers,
// small and large values in the form 2·10⁻⁶.
#pragma once

#include <string>
#include <vector>

namespace engine {

// The smallest step of 1, 2 or 5 times a power of ten that cuts [lo, hi]
// into at most `most` intervals; 0 for an empty or unusable range.
double NiceStep(double lo, double hi, int most);

// A step of 1, 2 or 5 times a power of ten, of about `span` / `most`; for
// an axis in degrees, past 10° one of 15°, 30°, 45° and 90°·2ᵏ.
double RoundStep(double span, bool degrees = false, int most = 8);

// The multiples of `step` within [lo, hi], ascending.
std::vector<double> TickValues(double lo, double hi, double step);

// A tick of a linear axis: its value and its label.
struct LabelledTick {
  double Value;
  std::string Label;
};
// The ticks of a linear axis over [lo, hi]: multiples of RoundStep of the
// span (about `most` intervals) counted from 0 (from −180° on an axis of
// degrees), each worked out as a multiple of the step (never summed step by
// step), the one at zero to rounding exactly 0, labelled by TickLabel, no
// label twice. None for an empty or unusable range.
std::vector<LabelledTick> RoundTickMarks(double lo, double hi, bool degrees = false, int most = 8);

// "⁻⁶": an exponent in superscript digits.
std::string Superscript(int exponent);

// The label of a tick: as many decimals as the step needs ("0.05", "150",
// "0.9995"); where the step is from 100000 up, or below 0.001 over values
// all below 0.001, a mantissa and the power of ten of the largest magnitude
// of the range, "2·10⁻⁶" ("0" for zero, and for a value that is zero to
// rounding against the step: a tick is a multiple of the step).
std::string TickLabel(double value, double step, double largest);

}  // namespace engine
