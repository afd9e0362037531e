// Ticks at round values on the module's value axes, kept round when a zoom
// changes the range: steps of 1, 2 or 5 times a power of ten (and of 15°,
// 30°, 45°, 90°·2ᵏ on an axis of degrees), labels as short numbers.
#pragma once

#include "engine/report/axis_ticks.h"

#include <Qt>

class QCategoryAxis;
class QChart;
class QValueAxis;

namespace engine {

// The axis's ticks at multiples of RoundStep of its range (from -180° on an
// axis of degrees), from now on.
void RoundTicks(QValueAxis* axis, bool degrees = false);

// Ticks at round steps (NiceStep), labelled as round numbers (TickLabel),
// whatever range a zoom leaves: the axis's categories are laid anew at each
// change of its range. The labels are the ticks' own values, not the sums
// the toolkit's dynamic ticks add up (which label the tick at 0 of a range
// from -0.0155 as 1.7e-18).
void KeepRoundTicks(QCategoryAxis* axis);
// A new axis of the chart at `side` over [lo, hi], so ticked.
QCategoryAxis* RoundLabelledAxis(QChart* chart, Qt::Alignment side, double lo, double hi);

}  // namespace engine
