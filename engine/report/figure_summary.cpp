/*
 * Words one run's figures as caption lines: the step figures where the run has them, then a
 * closing line with the verdict, which a stable loop not under harmonic control precedes with its
 * static error.
 */
#include "engine/report/figure_summary.h"

#include <cmath>

#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

std::vector<std::string> FigureSummary(const Calculation& c) {
  std::vector<std::string> lines;
  const Metrics& m = c.Figures;
  const bool stable = m.Verdict == Stability::Stable;
  const std::string unit = " " + kAngleUnitNames[c.Settings.AngleUnit];
  if (stable && m.Step.Defined && !m.Diverged && !m.NoStep) {
    const StepFigures& f = m.Step;
    // NaN marks a time the response did not reach; it gets words, without the unit of seconds.
    auto time = [](double t) {
      return std::isnan(t) ? kReportNotReached : Num(t) + kReportSeconds;
    };
    lines.push_back(kReportOvershoot + Num(f.Overshoot) + " %" + kFigureSeparator + kReportRise +
                    time(f.Rise) + kFigureSeparator + kReportPeak + time(f.PeakTime) +
                    kFigureSeparator + kReportSettling +
                    (std::isnan(f.Settling) ? kReportNotSettled : time(f.Settling)));
  }
  std::string last = stable ? kReportStable : kReportUnstable;
  if (stable && c.Settings.ControlType != SIG_HARMONIC)
    last = kReportStaticError + Num(m.Error.Value) + unit + kFigureSeparator + last;
  // Pushed whatever the branches above did, so the result has at least this line and at most two.
  lines.push_back(last);
  return lines;
}

}  // namespace engine
