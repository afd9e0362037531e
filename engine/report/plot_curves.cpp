/*
 * Turns a calculation into the description of its plot: the curves, the ranges of the axes and the
 * dashed lines of the step figures. PlanPlot takes the list from PlotCurves and passes the angle
 * curves to AxisRange for their shared axis. StepFigureLines and PeakMarked work apart from the
 * plan, both behind the test in FiguresDrawn. The curves point into the calculation's Result
 * instead of copying it, so the calculation must outlive them and its series must stay in place.
 */
#include "engine/report/plot_curves.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/report/report_texts.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

std::vector<PlotCurve> PlotCurves(const Calculation& c) {
  const std::string unit = kAngleUnitNames[c.Settings.AngleUnit];
  const SimulationResult& r = c.Result;
  bool shown[3];
  ShownOutputs(c.Settings.OutputCode, shown);
  // The control is there whatever outputs are chosen, so the shared angle axis has at least one
  // curve to measure.
  std::vector<PlotCurve> curves{
      {&r.Control, kSeriesControl + ", " + unit, 0x1f77b4, true, kSeriesControl}};
  if (shown[0])
    curves.push_back(
        {&r.Output[0], kSeriesCoordinate + ", " + unit, 0x2ca02c, true, kSeriesCoordinate});
  if (shown[1])
    curves.push_back({&r.Output[1], kSeriesVelocity + ", " + unit + kVelocitySuffix, 0xff7f0e,
                      false, kSeriesVelocity});
  if (shown[2])
    curves.push_back({&r.Output[2], kSeriesAcceleration + ", " + unit + kAccelerationSuffix,
                      0x9467bd, false, kSeriesAcceleration});
  // The load torque, where one acts.
  if (c.In.DisturbanceApplied && c.Settings.DisturbanceType != SIG_NONE &&
      r.Disturbance.size() == r.Time.size())
    curves.push_back(
        {&r.Disturbance, kSeriesTorque + ", " + kTorqueUnit, 0x8c564b, false, kSeriesTorque});
  return curves;
}

std::pair<double, double> AxisRange(const std::vector<const std::vector<double>*>& ys) {
  double lo = 0, hi = 0;
  bool first = true;
  for (const auto* y : ys)
    for (double v : *y) {
      if (!std::isfinite(v)) continue;
      // The first finite sample replaces the zeros, so the range need not include 0.
      lo = first ? v : std::min(lo, v);
      hi = first ? v : std::max(hi, v);
      first = false;
    }
  // Values from 2 to 12 give 1.5 to 12.5. A constant 40 gives 38 to 42, and a constant 0, or no
  // finite sample, gives -0.05 to 0.05, so the axis still has a height.
  const double pad = hi > lo ? 0.05 * (hi - lo) : std::max(1.0, std::abs(hi)) * 0.05;
  return {lo - pad, hi + pad};
}

PlotPlan PlanPlot(const Calculation& c) {
  PlotPlan plan;
  plan.Curves = PlotCurves(c);
  const std::vector<double>& time = c.Result.Time;
  plan.T0 = time.empty() ? 0 : time.front();
  // A run with a single sample at time 0 gets an axis 1e-9 long instead of one of zero length.
  plan.T1 = time.empty() ? 1 : std::max(time.back(), plan.T0 + 1e-9);
  std::vector<const std::vector<double>*> angles;
  for (const PlotCurve& curve : plan.Curves)
    if (curve.Angle) angles.push_back(curve.Y);
  std::tie(plan.AngleLo, plan.AngleHi) = AxisRange(angles);
  bool shown[3];
  ShownOutputs(c.Settings.OutputCode, shown);
  plan.AngleTitle = (shown[0] ? kSeriesCoordinate : kSeriesControl) + ", " +
                    kAngleUnitNames[c.Settings.AngleUnit];
  // The figures are levels and times of the coordinate, so without its curve they would have
  // nothing to refer to.
  plan.Figures = shown[0];
  return plan;
}

namespace {

bool FiguresDrawn(const Calculation& c) {
  // The test for an empty time series also guards front() and back() in StepFigureLines.
  return c.Figures.Step.Defined && c.Figures.Verdict == Stability::Stable && !c.Result.Time.empty();
}

}  // namespace

std::vector<FigureLine> StepFigureLines(const Calculation& c) {
  std::vector<FigureLine> lines;
  if (!FiguresDrawn(c)) return lines;
  const StepFigures& f = c.Figures.Step;
  const double t0 = c.Result.Time.front(), t1 = c.Result.Time.back();
  lines.push_back({t0, f.Final, t1, f.Final, kFigureGrey});
  // With a zero band both lines would fall on the steady value.
  if (f.Band > 0) {
    lines.push_back({t0, f.Final + f.Band, t1, f.Final + f.Band, kFigureBand});
    lines.push_back({t0, f.Final - f.Band, t1, f.Final - f.Band, kFigureBand});
  }
  const double initial = c.Settings.InitialUser[0];
  const double span = f.Final - initial;
  if (!std::isnan(f.RiseFrom) && !std::isnan(f.RiseTo)) {
    // The span keeps its sign, so a falling step works too: from 2 to 12 the levels are 3 and 11,
    // from 10 to 0 they are 9 and 1.
    const double y10 = initial + 0.1 * span, y90 = initial + 0.9 * span;
    lines.push_back({f.RiseFrom, initial, f.RiseFrom, y10, kFigureGrey});
    lines.push_back({f.RiseTo, initial, f.RiseTo, y90, kFigureGrey});
  }
  if (!std::isnan(f.Settling)) {
    // Settling counts from the step, the axis from the run's own time: a step at 1 that settles in
    // 3 is marked at 4.
    const double at = f.Settling + f.StepAt;
    // min and max make the line cover both the start and the band in either direction: 0 to 10
    // with a band of 0.5 spans 0 to 10.5, and 10 to 0 spans -0.5 to 10.
    lines.push_back({at, std::min(initial, f.Final - f.Band), at,
                     std::max(initial, f.Final + f.Band), kFigureRed});
  }
  return lines;
}

bool PeakMarked(const Calculation& c) {
  return FiguresDrawn(c) && !std::isnan(c.Figures.Step.PeakAt);
}

}  // namespace engine
