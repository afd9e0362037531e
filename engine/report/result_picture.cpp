#include "engine/report/result_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/model/model_texts.h"
#include "engine/report/axis_ticks.h"
#include "engine/report/figure_summary.h"
#include "engine/report/plot_curves.h"
#include "engine/report/plot_points.h"
#include "engine/report/png_file.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

constexpr int kFontPixels = 12;
constexpr int kMargin = 20;       // from the picture's edges
constexpr int kLabelGap = 6;      // from an axis to its labels
constexpr int kTitleGap = 8;      // from the labels to the axis's title
constexpr int kAxisSpacing = 12;  // between two axes on the right
constexpr uint32_t kWhite = 0xffffff, kText = 0x404040, kGrid = 0xe4e4e4, kAxisLine = 0xb4b4b4;

// An axis: its range, its ticks with their labels, its title and colour.
struct Axis {
  double Lo = 0, Hi = 1;
  std::vector<std::pair<double, std::string>> Ticks;
  std::string Title;
  uint32_t Colour = kText;
  int LabelWidth = 0;  // the widest label
};

// Round ticks as the window's axes have them: steps of 1, 2 or 5 times a
// power of ten, at most eight intervals, no label twice.
Axis MakeAxis(double lo, double hi, std::string title, uint32_t colour, const TextPainter& text) {
  Axis a;
  a.Lo = lo;
  a.Hi = hi;
  a.Title = std::move(title);
  a.Colour = colour;
  const double step = NiceStep(lo, hi, 8);
  const double largest = std::max(std::abs(lo), std::abs(hi));
  if (step > 0)
    for (double tick : TickValues(lo, hi, step)) {
      std::string label = TickLabel(tick, step, largest);
      bool seen = false;
      for (const auto& t : a.Ticks) seen = seen || t.second == label;
      if (seen) continue;
      a.LabelWidth = std::max(a.LabelWidth, text.Width(label, false));
      a.Ticks.emplace_back(tick, std::move(label));
    }
  return a;
}

// From an axis's values to the picture's pixels.
struct Scale {
  double From, To, Lo, Hi;  // pixels [From, To] for values [Lo, Hi]
  double operator()(double v) const {
    return Hi > Lo ? From + (v - Lo) / (Hi - Lo) * (To - From) : (From + To) / 2;
  }
};

// A pixel-sharp line one pixel wide.
void HorizontalLine(Canvas& canvas, double y, double x0, double x1, uint32_t rgb) {
  const double row = std::floor(y);
  canvas.FillRect(x0, row, x1, row + 1, rgb);
}
void VerticalLine(Canvas& canvas, double x, double y0, double y1, uint32_t rgb) {
  const double column = std::floor(x);
  canvas.FillRect(column, y0, column + 1, y1, rgb);
}

}  // namespace

bool DrawResultPicture(const Calculation& c, Canvas& canvas, std::string& error, PlotArea* area) {
  TextPainter text;
  if (!text.Open(kFontPixels, error)) return false;
  const int width = canvas.Width(), height = canvas.Height();
  const int line = text.LineHeight(), ascent = text.Ascent();
  canvas.FillRect(0, 0, width, height, kWhite);

  const SimulationResult& r = c.Result;
  const PlotPlan plan = PlanPlot(c);
  const std::vector<PlotCurve>& curves = plan.Curves;
  const Axis time = MakeAxis(plan.T0, plan.T1, kAxisTime, kText, text);
  const Axis left = MakeAxis(plan.AngleLo, plan.AngleHi, plan.AngleTitle, kText, text);
  // The axes on the right, by curve (none for an angle).
  std::vector<Axis> right(curves.size());
  int rightWidth = 0;
  for (size_t i = 0; i < curves.size(); ++i) {
    if (curves[i].Angle) continue;
    auto [rlo, rhi] = AxisRange({curves[i].Y});
    right[i] = MakeAxis(rlo, rhi, curves[i].Name, curves[i].Colour, text);
    rightWidth += kLabelGap + right[i].LabelWidth + kTitleGap + line + kAxisSpacing;
  }

  // The rows from the top: the title, the plot; from the bottom: the legend,
  // the time axis's title and its labels.
  const int titleTop = kMargin;
  const double top = titleTop + line + 12;
  // The figures' lines under the legend, as the window's exported picture
  // carries them.
  // A line too wide for the picture breaks between its figures.
  std::vector<std::string> figures;
  for (const std::string& summary : FigureSummary(c)) {
    std::string row;
    size_t at = 0;
    while (at <= summary.size()) {
      size_t end = summary.find(kFigureSeparator, at);
      const std::string piece = summary.substr(at, end == std::string::npos ? end : end - at);
      const std::string longer = row.empty() ? piece : row + kFigureSeparator + piece;
      if (!row.empty() && text.Width(longer, false) > width - 2 * kMargin) {
        figures.push_back(row);
        row = piece;
      } else {
        row = longer;
      }
      if (end == std::string::npos) break;
      at = end + kFigureSeparator.size();
    }
    figures.push_back(row);
  }
  const int figuresTop = height - kMargin - static_cast<int>(figures.size()) * line;
  const int legendTop = figuresTop - 8 - line;
  const int timeTitleTop = legendTop - 16 - line;
  const double bottom = timeTitleTop - 4 - line - kLabelGap;
  const double plotLeft = kMargin + line + kTitleGap + left.LabelWidth + kLabelGap;
  const int lastLabel = time.Ticks.empty() ? 0 : text.Width(time.Ticks.back().second, false);
  const double plotRight =
      width - kMargin - std::max(rightWidth, lastLabel / 2 + (rightWidth > 0 ? 0 : 10));
  if (area != nullptr) *area = {plotLeft, top, plotRight, bottom};
  const Scale x{plotLeft, plotRight, time.Lo, time.Hi};
  const Scale yLeft{bottom, top, left.Lo, left.Hi};

  // The title.
  const std::string title = kFormNames[c.Settings.Form] + ", " + kMethodNames[CodeOf(c.Solver)];
  text.Draw(canvas, (width - text.Width(title, false)) / 2, titleTop + ascent, title, false, kText);

  // The grid at the ticks of the time and the left axes, then the axes.
  for (const auto& [tick, label] : time.Ticks) {
    const double px = x(tick);
    VerticalLine(canvas, px, top, bottom, kGrid);
    text.Draw(canvas, static_cast<int>(std::lround(px)) - text.Width(label, false) / 2,
              static_cast<int>(bottom) + kLabelGap + ascent, label, false, kText);
  }
  for (const auto& [tick, label] : left.Ticks) {
    const double py = yLeft(tick);
    HorizontalLine(canvas, py, plotLeft, plotRight, kGrid);
    text.Draw(canvas, static_cast<int>(plotLeft) - kLabelGap - text.Width(label, false),
              static_cast<int>(std::lround(py)) + ascent / 2 - 1, label, false, kText);
  }
  HorizontalLine(canvas, bottom, plotLeft, plotRight + 1, kAxisLine);
  VerticalLine(canvas, plotLeft, top, bottom + 1, kAxisLine);
  text.Draw(canvas, static_cast<int>((plotLeft + plotRight) / 2) - text.Width(time.Title, true) / 2,
            timeTitleTop + ascent, time.Title, true, kText);
  text.DrawUpwards(canvas, kMargin,
                   static_cast<int>((top + bottom) / 2) + text.Width(left.Title, true) / 2,
                   left.Title, true, kText);
  double axisAt = plotRight;
  for (const Axis& axis : right) {
    if (axis.Title.empty()) continue;
    const Scale y{bottom, top, axis.Lo, axis.Hi};
    VerticalLine(canvas, axisAt, top, bottom + 1, axis.Colour);
    for (const auto& [tick, label] : axis.Ticks)
      text.Draw(canvas, static_cast<int>(axisAt) + kLabelGap,
                static_cast<int>(std::lround(y(tick))) + ascent / 2 - 1, label, false, axis.Colour);
    const int titleLeft = static_cast<int>(axisAt) + kLabelGap + axis.LabelWidth + kTitleGap;
    text.DrawUpwards(canvas, titleLeft,
                     static_cast<int>((top + bottom) / 2) + text.Width(axis.Title, true) / 2,
                     axis.Title, true, axis.Colour);
    axisAt = titleLeft + line + kAxisSpacing;
  }

  // The curves, within the plot area, then the step figures over them.
  canvas.Clip(plotLeft, top, plotRight + 1, bottom + 1);
  for (size_t i = 0; i < curves.size(); ++i) {
    const Axis& axis = curves[i].Angle ? left : right[i];
    const Scale y{bottom, top, axis.Lo, axis.Hi};
    const std::vector<double>& values = *curves[i].Y;
    std::vector<RasterPoint> points;
    for (size_t k : PlotIndices(values)) {
      if (k >= r.Time.size()) break;
      points.push_back({x(r.Time[k]), y(values[k])});
    }
    canvas.Polyline(points, 2, curves[i].Colour);
  }
  if (plan.Figures) {
    for (const FigureLine& f : StepFigureLines(c))
      canvas.Polyline({{x(f.T0), yLeft(f.V0)}, {x(f.T1), yLeft(f.V1)}}, 1, f.Colour, 4, 2);
    if (PeakMarked(c)) {
      const double px = x(c.Figures.Step.PeakAt), py = yLeft(c.Figures.Step.PeakValue);
      canvas.Disc(px, py, 4, kFigureRed);
      canvas.Unclip();
      const std::string label = kPlotPeak + Num(c.Figures.Step.PeakValue);
      text.Draw(canvas, static_cast<int>(std::lround(px)) - text.Width(label, false) / 2,
                static_cast<int>(std::lround(py)) - 8 - text.Descent(), label, false, kText);
    }
  }
  canvas.Unclip();

  // The legend: a square of each curve's colour and its name, centred.
  constexpr int kMarker = 10, kMarkerGap = 5, kItemGap = 14;
  int legendWidth = 0;
  for (const PlotCurve& curve : curves)
    legendWidth += kMarker + kMarkerGap + text.Width(curve.Legend, false) + kItemGap;
  legendWidth -= kItemGap;
  double at = (width - legendWidth) / 2.0;
  const double markerTop = legendTop + (line - kMarker) / 2.0;
  for (const PlotCurve& curve : curves) {
    canvas.FillRect(at, markerTop, at + kMarker, markerTop + kMarker, kText);
    canvas.FillRect(at + 1, markerTop + 1, at + kMarker - 1, markerTop + kMarker - 1, curve.Colour);
    at += kMarker + kMarkerGap;
    text.Draw(canvas, static_cast<int>(at), legendTop + ascent, curve.Legend, false, kText);
    at += text.Width(curve.Legend, false) + kItemGap;
  }
  for (size_t i = 0; i < figures.size(); ++i)
    text.Draw(canvas, (width - text.Width(figures[i], false)) / 2,
              figuresTop + static_cast<int>(i) * line + ascent, figures[i], false, kText);
  return true;
}

bool WriteResultPicture(const std::string& path, const Calculation& c, std::string& error) {
  Canvas canvas(kResultPictureWidth, kResultPictureHeight, 0xffffff);
  if (!DrawResultPicture(c, canvas, error)) return false;
  return WritePng(path, canvas.Pixels(), canvas.Width(), canvas.Height(), canvas.Stride(), error);
}

}  // namespace engine
