#include "engine/report/result_picture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/model/model_texts.h"
#include "engine/report/figure_summary.h"
#include "engine/report/plot_curves.h"
#include "engine/report/plot_points.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

// The dashes of the earlier runs, one after another as they are checked.
constexpr LineStyle kOverlayDashes[] = {LineStyle::Dashed, LineStyle::Dotted, LineStyle::DashDot};

// The present plot's curve of an output (0 coordinate, 1 velocity, 2
// acceleration): the one whose values they are.
int CurveOfOutput(const Calculation& c, const std::vector<PlotCurve>& curves, int output) {
  for (size_t i = 0; i < curves.size(); ++i)
    if (curves[i].Y == &c.Result.Output[static_cast<size_t>(output)]) return static_cast<int>(i);
  return -1;
}

}  // namespace

Figure ResultFigure(const Calculation& c, const std::vector<OverlayRun>& overlays) {
  const SimulationResult& r = c.Result;
  const PlotPlan plan = PlanPlot(c);
  Figure f;
  f.Title = kFormNames[c.Settings.Form] + ", " + kMethodNames[CodeOf(c.Solver)];
  f.X = {plan.T0, plan.T1, false, false, kAxisTime, kFigureText};
  f.Left = {plan.AngleLo, plan.AngleHi, false, false, plan.AngleTitle, kFigureText};
  // The axis each curve is drawn on: the angles' on the left, an axis of
  // its own on the right for each of the others.
  std::vector<int> axisOf(plan.Curves.size(), 0);
  for (size_t i = 0; i < plan.Curves.size(); ++i) {
    const PlotCurve& curve = plan.Curves[i];
    if (curve.Angle) continue;
    auto [lo, hi] = AxisRange({curve.Y});
    f.Right.push_back({lo, hi, false, false, curve.Name, curve.Colour});
    axisOf[i] = static_cast<int>(f.Right.size());
  }
  for (size_t i = 0; i < plan.Curves.size(); ++i) {
    const PlotCurve& curve = plan.Curves[i];
    FigureCurve out;
    out.Colour = curve.Colour;
    out.Axis = axisOf[i];
    out.Legend = curve.Legend;
    for (size_t k : PlotIndices(*curve.Y)) {
      if (k >= r.Time.size()) break;
      out.Points.push_back({r.Time[k], (*curve.Y)[k]});
    }
    f.Curves.push_back(std::move(out));
  }
  // Earlier runs over each of the present coordinates, on its axis, which
  // widens to hold them; the legend names a run once.
  for (size_t n = 0; n < overlays.size(); ++n) {
    const OverlayRun& run = overlays[n];
    bool named = false;
    for (int k = 0; k < 3; ++k) {
      const int i = CurveOfOutput(c, plan.Curves, k);
      if (i < 0) continue;
      FigureCurve out;
      out.Colour = LighterColour(plan.Curves[static_cast<size_t>(i)].Colour);
      out.Width = 1.6;
      out.Style = kOverlayDashes[n % std::size(kOverlayDashes)];
      out.Axis = axisOf[static_cast<size_t>(i)];
      if (!named) out.Legend = run.Legend;
      named = true;
      const std::vector<double>& y = run.Output[k];
      FigureAxis& axis = out.Axis == 0 ? f.Left : f.Right[static_cast<size_t>(out.Axis - 1)];
      for (size_t j : PlotIndices(y)) {
        if (j >= run.Time.size()) break;
        out.Points.push_back({run.Time[j], y[j]});
        if (!std::isfinite(y[j])) continue;
        axis.Lo = std::min(axis.Lo, y[j]);
        axis.Hi = std::max(axis.Hi, y[j]);
        f.X.Hi = std::max(f.X.Hi, run.Time[j]);
      }
      f.Curves.push_back(std::move(out));
    }
  }
  if (plan.Figures) {
    for (const FigureLine& line : StepFigureLines(c)) {
      FigureCurve out;
      out.Points = {{line.T0, line.V0}, {line.T1, line.V1}};
      out.Colour = line.Colour;
      out.Width = 1;
      out.Style = LineStyle::Dashed;
      f.Curves.push_back(std::move(out));
    }
    if (PeakMarked(c)) {
      FigureMark peak;
      peak.X = c.Figures.Step.PeakAt;
      peak.Y = c.Figures.Step.PeakValue;
      peak.Colour = kFigureRed;
      peak.Label = kPlotPeak + Num(c.Figures.Step.PeakValue);
      f.Marks.push_back(std::move(peak));
    }
  }
  return f;
}

// The figures' lines, each as wide as `width` allows: a line too wide
// breaks between its figures.
std::vector<std::string> FigureRows(const Calculation& c, Painter& painter, const PaintFont& font,
                                    double width) {
  std::vector<std::string> rows;
  for (const std::string& summary : FigureSummary(c)) {
    std::string row;
    size_t at = 0;
    for (;;) {
      const size_t end = summary.find(kFigureSeparator, at);
      const std::string piece = summary.substr(at, end == std::string::npos ? end : end - at);
      const std::string longer = row.empty() ? piece : row + kFigureSeparator + piece;
      if (!row.empty() && painter.TextWidth(longer, font) > width) {
        rows.push_back(row);
        row = piece;
      } else {
        row = longer;
      }
      if (end == std::string::npos) break;
      at = end + kFigureSeparator.size();
    }
    rows.push_back(row);
  }
  return rows;
}

bool DrawResultPicture(const Calculation& c, Painter& painter, std::string& error, PlotArea* area) {
  // The figure above, the run's figures in words under it, as the window's
  // exported picture carries them.
  const FigureStyle style;
  const PaintFont font{style.FontSize, false, false};
  const std::vector<std::string> rows =
      FigureRows(c, painter, font, painter.Width() - 2 * style.Margin);
  const double line = painter.LineHeight(font);
  const double textHeight = static_cast<double>(rows.size()) * line + style.Margin / 2;
  const PlotArea drawn =
      DrawFigure(painter, ResultFigure(c), 0, 0, painter.Width(), painter.Height() - textHeight);
  double baseline = painter.Height() - textHeight + painter.Ascent(font);
  for (const std::string& row : rows) {
    painter.Text((painter.Width() - painter.TextWidth(row, font)) / 2, baseline, row, font,
                 kFigureText);
    baseline += line;
  }
  if (area != nullptr) *area = drawn;
  if (!painter.Ok()) {
    error = painter.Error();
    return false;
  }
  return true;
}

bool WriteResultPicture(const std::string& path, const Calculation& c, std::string& error) {
  auto painter = Painter::Image(kResultPictureWidth, kResultPictureHeight);
  return DrawResultPicture(c, *painter, error) && WritePicture(*painter, path, error);
}

}  // namespace engine
