// Ticks at round values on the module's value axes, kept round when a zoom
// changes the range: steps of 1, 2 or 5 times a power of ten (and of 15°,
// 30°, 45°, 90°·2ᵏ on an axis of degrees), labels as short numbers.
#pragma once

#include "engine/report/axis_ticks.h"

#include <QCategoryAxis>
#include <Qt>

class QChart;

namespace engine {

// Ticks at multiples of RoundStep of the range (from -180° on an axis of
// degrees), labelled as round numbers (TickLabel), whatever range a zoom
// leaves: the axis's categories are laid anew at each change of its range.
// The labels are the ticks' own values, each a multiple of the step worked
// out anew, not the sums the toolkit's dynamic ticks add up (which label the
// tick at 0 of a range from -0.0155 as 1.73472e-18). At most `most`
// intervals.
//
// With the axis's `chart`, the ticks are also as many as the plot's length
// along the axis holds with room for each label (up to `most` intervals,
// fewer on a short plot), laid anew when the plot changes size: a label never
// has to be cut short ("…"). A short chart gives up its wide margins, and a
// very short one also takes a smaller font for its titles and labels, so
// that its axes keep room for their labels and titles whole.
void KeepRoundTicks(QCategoryAxis* axis, bool degrees = false, QChart* chart = nullptr,
                    int most = 8);
// A new value axis for `chart`, so ticked (a category axis is a value axis:
// series attach to it, ranges and zooms apply as to any other).
QCategoryAxis* NewRoundAxis(QChart* chart, bool degrees = false, int most = 8);
// A new axis of the chart at `side` over [lo, hi], so ticked.
QCategoryAxis* RoundLabelledAxis(QChart* chart, Qt::Alignment side, double lo, double hi);

}  // namespace engine
