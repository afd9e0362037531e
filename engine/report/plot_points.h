// Which samples of a long curve a plot draws: more points than a plot can
// show are thinned, each bucket keeping its first, smallest and largest
// sample so that spikes stay visible, and the last sample always.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

constexpr size_t kMaxPlotPoints = 6000;

// The indices, ascending, of the samples of y to draw.
std::vector<size_t> PlotIndices(const std::vector<double>& y, size_t maxPoints = kMaxPlotPoints);

}  // namespace engine
