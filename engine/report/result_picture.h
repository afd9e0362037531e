// RESULT.PNG: the plot of a run as the results window lays it out — the
// title with the form and the method, the curves with the angles on the
// left axis and the other coordinates each on an axis of its own colour on
// the right, the step figures, the legend under the plot — as a figure
// (figure.h) that the painter draws, so that a batch run loads no window
// toolkit and the lab report draws the same plot.
#pragma once

#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/report/figure.h"

namespace engine {

constexpr int kResultPictureWidth = 1000, kResultPictureHeight = 600;

// An earlier run drawn over the present one, lighter and dashed: its
// coordinate, velocity and acceleration on the grid, already in the present
// unit of angle, and its legend.
struct OverlayRun {
  std::vector<double> Time;
  std::vector<double> Output[3];
  std::string Legend;
};

// The plot of the calculation, with the earlier runs over it.
Figure ResultFigure(const Calculation& c, const std::vector<OverlayRun>& overlays = {});

// Draws the plot of the calculation over the whole picture; false with the
// reason when it could not be drawn (no font for its texts).
bool DrawResultPicture(const Calculation& c, Painter& painter, std::string& error,
                       PlotArea* area = nullptr);

// The picture at its size, as the PNG file `path`.
bool WriteResultPicture(const std::string& path, const Calculation& c, std::string& error);

}  // namespace engine
