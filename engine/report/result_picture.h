// RESULT.PNG: the plot of a run as the results window lays it out — the
// title with the form and the method, the curves with the angles on the
// left axis and the other coordinates each on an axis of its own colour on
// the right, the step figures, the legend under the plot — drawn without
// the window toolkit, so that a batch run loads none.
#pragma once

#include <string>

#include "engine/calculation.h"
#include "engine/report/raster.h"

namespace engine {

constexpr int kResultPictureWidth = 1000, kResultPictureHeight = 600;

// Where the plot area came to lie in the picture, in pixels.
struct PlotArea {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Draws the plot of the calculation over the whole canvas; false with the
// reason when there is no font for its texts.
bool DrawResultPicture(const Calculation& c, Canvas& canvas, std::string& error,
                       PlotArea* area = nullptr);

// The picture at its size, as the PNG file `path`.
bool WriteResultPicture(const std::string& path, const Calculation& c, std::string& error);

}  // namespace engine
