// A plot as a plan of what it shows — its axes, curves and marks in the
// axes' own values — and the one drawing of such a plan by the painter:
// RESULT.PNG, the lab report's plots and their SVG files are all drawn by
// DrawFigure, laid out as the results window lays out its plot: the title
// above, the left axis and any number of axes of their own colour on the
// right, the horizontal axis (linear or in decades) under the plot, the
// legend at the bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/report/painter.h"

namespace engine {

// The colours of a figure's frame: its texts, its grid and its axes' lines.
constexpr uint32_t kFigureText = 0x404040, kFigureGrid = 0xe4e4e4, kFigureAxisLine = 0xb4b4b4;

struct FigureAxis {
  double Lo = 0, Hi = 1;
  bool Log = false;      // in decades; Lo and Hi > 0
  bool Degrees = false;  // ticks at 15°, 30°, 45°, 90°·2ᵏ from −180°
  std::string Title;
  uint32_t Colour = kFigureText;
};

enum class LineStyle { Solid, Dashed, Dotted, DashDot };

struct FigureCurve {
  std::vector<PaintPoint> Points;  // in the axes' values; a point not finite breaks the line
  uint32_t Colour = kFigureText;
  double Width = 2;
  LineStyle Style = LineStyle::Solid;
  int Axis = 0;        // 0 the left axis, k > 0 the k-th axis on the right
  std::string Legend;  // empty: not in the legend
};

enum class MarkShape { Disc, Cross, Ring };

struct FigureMark {
  double X = 0, Y = 0;
  uint32_t Colour = kFigureText;
  MarkShape Shape = MarkShape::Disc;
  double Radius = 4;
  int Axis = 0;
  std::string Label;   // written above the mark
  std::string Legend;  // the first mark of a legend names it
};

struct Figure {
  std::string Title;
  FigureAxis X, Left;
  std::vector<FigureAxis> Right;
  std::vector<FigureCurve> Curves;
  std::vector<FigureMark> Marks;
  // One unit as long on both axes (the complex plane): the range of the
  // one that would be stretched is widened about its middle.
  bool EqualScale = false;
};

// The sizes of a figure's frame, in the painter's units.
struct FigureStyle {
  double FontSize = 12;
  double Margin = 20;       // from the figure's edges
  double LabelGap = 6;      // from an axis to its labels
  double TitleGap = 8;      // from the labels to the axis's title
  double AxisSpacing = 12;  // between two axes on the right
};

// Where the plot area came to lie, in the painter's units.
struct PlotArea {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Draws the figure in the rectangle of `width` × `height` at (x, y).
PlotArea DrawFigure(Painter& painter, const Figure& figure, double x, double y, double width,
                    double height, const FigureStyle& style = {});

// The range of values with a twentieth of their spread on each side (±1
// about a single value); values that are not finite are left out.
std::pair<double, double> PaddedRange(const std::vector<double>& values);

// A colour halfway to white: an earlier result drawn behind the present.
uint32_t LighterColour(uint32_t rgb);

}  // namespace engine
