// The curves a calculation plots, for the results window and for RESULT.PNG
// alike: their values, names, colours and axes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/calculation.h"

namespace engine {

// A curve of the plot: its values on the grid, its name with the unit, its
// colour (0xRRGGBB), whether it is an angle (on the left axis; the others
// have an axis of their own), and its name in the legend, without the unit
// that its axis of the same colour bears.
struct PlotCurve {
  const std::vector<double>* Y;
  std::string Name;
  uint32_t Colour;
  bool Angle;
  std::string Legend;
};

// The curves a calculation plots, in order: the control signal, the chosen
// coordinates, the load torque where one acts.
std::vector<PlotCurve> PlotCurves(const Calculation& c);

// What the plot shows, the same in the window and in RESULT.PNG: the
// curves, the time axis, the left axis that the angles share (the others
// have an axis each, over AxisRange of their curve), and whether the step
// figures go on it (they do where the coordinate is shown).
struct PlotPlan {
  std::vector<PlotCurve> Curves;
  double T0 = 0, T1 = 1;
  double AngleLo = 0, AngleHi = 1;
  std::string AngleTitle;
  bool Figures = false;
};
PlotPlan PlanPlot(const Calculation& c);

// The range of an axis over the curves it bears, with a margin of 5 % at
// either end (of the value, for a constant curve); non-finite samples are
// left out.
std::pair<double, double> AxisRange(const std::vector<const std::vector<double>*>& ys);

// The colours of the step figures on the plot.
constexpr uint32_t kFigureGrey = 0x606060, kFigureBand = 0x2ca02c, kFigureRed = 0xd62728;

// A dashed line of the step figures, from (T0, V0) to (T1, V1) on the
// coordinate's axis.
struct FigureLine {
  double T0, V0, T1, V1;
  uint32_t Colour;
};

// The step figures on the plot: the steady value and the allowed band
// (dashed), the rise from 10 to 90 % (two short marks at the levels) and the
// settling time (a vertical line); none unless the system is stable and the
// figures are defined.
std::vector<FigureLine> StepFigureLines(const Calculation& c);
// Whether the peak is marked (a point with its value): also for a stable
// system with defined figures only.
bool PeakMarked(const Calculation& c);

}  // namespace engine
