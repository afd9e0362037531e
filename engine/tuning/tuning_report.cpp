/*
 * Turns computed tuning frames into text without calculating anything anew. Small formatters map
 * NaN and infinite figures to words, the figure lists are built from them as name and value pairs,
 * and the report joins those pairs into lines. The report prints the stored and the tuned frame
 * through the same helper, so both sections have the same layout and can be compared line by line.
 * The CSV writer works apart from this, straight from the two response arrays.
 */
#include "engine/tuning/tuning_report.h"

#include <cmath>

#include "engine/model/model_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/study/study_report.h"
#include "engine/tuning/tuning_texts.h"

namespace engine {

using namespace tuning_texts;

namespace {

std::string Seconds(double t) { return std::isnan(t) ? kNone : Num(t) + kSecondsUnit; }

// NaN stands for a margin that does not exist and infinity for one without bound; both are printed
// without the unit, and a negative infinity keeps its sign.
std::string Margin(double value, const std::string& unit) {
  if (std::isnan(value)) return kNone;
  if (std::isinf(value)) return value > 0 ? kInfinite : "−" + kInfinite;
  return Num(value) + unit;
}

std::string Frequency(double omega) {
  return std::isfinite(omega) ? Num(omega) + kRadPerSecond : kNone;
}

// A frame that is not Ok ends after its reason, as it has neither verdict nor poles to print. Past
// that point the step and the loop are judged separately: a failed run replaces only the figures
// line, and the margins and poles still follow.
void Setting(const char* title, const TuningFrame& f, Lines& line) {
  line(title);
  if (!f.Ok) {
    line("  " + kNoDrive + f.Error);
    return;
  }
  line("  " + VerdictText(f));
  if (f.StepOk) {
    std::string figures;
    for (const FigureText& t : StepFigureTexts(f))
      figures += (figures.empty() ? "" : ", ") + t.Name + t.Value;
    line("  " + figures);
  } else {
    line("  " + kNoResponse + f.StepError);
  }
  if (f.HasLoop && f.MainLoop) {
    std::string margins;
    for (const FigureText& t : MarginTexts(f))
      margins += (margins.empty() ? "" : ", ") + t.Name + t.Value;
    line("  " + margins);
  } else if (f.HasLoop) {
    line("  " + kNoMargins);
  } else {
    line("  " + kNoLoop + f.LoopError);
  }
  line("  " + kReportPoles);
  for (std::complex<double> p : f.Poles) line("    " + PoleText(p));
}

}  // namespace

// An infinite bound means no limit on that side and is left out. The comma appears only when both
// ends are finite, so an upper limit alone reads "≤ 5".
std::string LimitsText(const ValueLimits& l) {
  const bool low = std::isfinite(l.Least), high = std::isfinite(l.Most);
  if (!low && !high) return kRowNoLimits;
  std::string text;
  if (low) text = (l.LeastOpen ? "> " : "≥ ") + Num(l.Least);
  if (high) text += (low ? ", " : "") + std::string("≤ ") + Num(l.Most);
  return text;
}

// The list has the same five entries in the same order for any frame; a figure that is missing
// changes its value text, not the length of the list.
std::vector<FigureText> StepFigureTexts(const TuningFrame& f) {
  const StepFigures& s = f.Figures.Step;
  const bool defined = f.StepOk && s.Defined;
  std::vector<FigureText> out;
  out.push_back({kFigureOvershoot, defined ? Num(s.Overshoot) + kPercent : kNone});
  out.push_back({kFigureRise, defined ? Seconds(s.Rise) : kNone});
  out.push_back({kFigurePeak, defined ? Seconds(s.PeakTime) : kNone});
  // Settling has a third case: the step figures can be defined while the response has not settled
  // by the end of the grid, which NaN marks and a text of its own reports.
  out.push_back({kFigureSettling, !defined                 ? kNone
                                  : std::isnan(s.Settling) ? kNotSettledShort
                                                           : Seconds(s.Settling)});
  const StaticError& e = f.Figures.Error;
  std::string error = kNone;
  // The static error depends on the verdict and not on s.Defined, so it can be shown when the
  // other figures are not. The relative part is added only where it is both wanted and defined.
  if (f.StepOk && f.Verdict == Stability::Stable) {
    error = Num(e.Value);
    if (e.Percent && e.Defined) error += " (" + Num(e.Relative) + kPercent + ")";
  }
  out.push_back({kFigureError, error});
  return out;
}

std::vector<FigureText> MarginTexts(const TuningFrame& f) {
  if (!f.HasLoop || !f.MainLoop) return {};
  const Margins& m = f.Margin;
  return {{kFigureGainMargin, Margin(m.GainMargin, kDecibel) + " (" + kFigurePhaseCrossover +
                                  Frequency(m.PhaseCrossoverFrequency) + ")"},
          {kFigurePhaseMargin, Margin(m.PhaseMargin, kDegree) + " (" + kFigureCrossover +
                                   Frequency(m.GainCrossoverFrequency) + ")"}};
}

std::string VerdictText(const TuningFrame& f) {
  switch (f.Verdict) {
    case Stability::Stable:
      return kStable;
    case Stability::Marginal:
      return kMarginal;
    case Stability::Unstable:
      break;
  }
  return kUnstable + std::to_string(f.RightPoles);
}

std::string TuningText(const TuningStart& start, const TuningFrame& tuned) {
  Lines line;
  line(kTuningReportTitle);
  line("");
  line(kReportForm + kFormNames[start.Setting.Form()]);
  // For K entered as a factor the stored value is 1, so a tuned K of 2 means twice the stored
  // gain.
  std::string values;
  for (const TunedValue& v : tuned.Values)
    values += (values.empty() ? "" : ", ") + v.Parameter.Name + " = " + Num(v.Value) + " (" +
              kRowStored + Num(start.Setting.StoredValue(v.Parameter)) + ")";
  line(kTuningReportValues + (values.empty() ? kNone : values));
  const TuningOptions& o = start.Options;
  line(kTuningReportStep + Num(o.Amplitude) + kTuningReportHorizon + Num(o.Horizon) +
       kReportGridPoints + std::to_string(o.Points) + kTuningReportFrequencies +
       std::to_string(o.Frequencies));
  if (start.NonlinearLeftOut) line(kNonlinearIgnored);
  if (!tuned.RuleFault.empty()) line(kRulesRefuse + tuned.RuleFault);
  line("");
  Setting(kTuningReportStored.c_str(), start.Stored, line);
  line("");
  Setting(kTuningReportTuned.c_str(), tuned, line);
  return line.Text();
}

// The time column comes from the tuned run, or from the stored one if the tuned run failed.
// Responses are paired by index and not by time, so both frames must come from the same horizon
// and number of points. A failed run leaves its cells empty, which keeps three columns in every
// row.
std::string TuningCsv(const TuningFrame& stored, const TuningFrame& tuned) {
  std::string csv = kTuningCsvHeader + "\n";
  const std::vector<double>& t = tuned.StepOk ? tuned.Time : stored.Time;
  for (size_t k = 0; k < t.size(); ++k) {
    auto at = [k](const TuningFrame& f) {
      return f.StepOk && k < f.Response.size() ? Exact(f.Response[k]) : std::string();
    };
    csv += Exact(t[k]) + "," + at(stored) + "," + at(tuned) + "\n";
  }
  return csv;
}

}  // namespace engine
