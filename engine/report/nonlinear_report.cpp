/*
 * Words the nonlinear side of a calculation for the report and names the elements for other texts.
 * NonlinearLines describes the elements and how their switchings were handled,
 * NonlinearFigureLines gives the step figures and the steady oscillations, and both append to the
 * caller's Lines. LinearPartNote works without a run: it reads the companion table afresh and
 * returns a sentence. ElementTitle is the common name of an element in all of these but
 * LinearPartNote.
 */
#include "engine/report/nonlinear_report.h"

#include <cmath>

#include "data/nonlinear_texts.h"
#include "engine/codes.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/report/refusal.h"
#include "engine/report/report_texts.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

// The unit may be empty, and then its leading space goes too. The closing bracket ends the one
// opened in the texts of the middle part.
std::string CycleText(const LimitCycle& cycle, const std::string& unit) {
  const std::string u = unit.empty() ? "" : " " + unit;
  return Num(cycle.Amplitude) + u + kReportCyclePeriod + Num(cycle.Period) + kReportSeconds +
         kReportCycleMean + Num(cycle.Mean) + u + kReportCycleOver + std::to_string(cycle.Periods) +
         kReportCycleOverPeriods + Num(cycle.From) + kReportCycleTo + Num(cycle.To) +
         kReportSeconds + ")";
}

}  // namespace

std::string ElementTitle(const NonlinearElement& e, int place, double angleScale) {
  // A type outside the table is shown as type 0, which keeps the lookups below within their
  // bounds.
  const int type = e.Type >= 0 && e.Type < nl::kTypes ? e.Type : 0;
  std::string title = nl::kTypeTexts[type].ShortName;
  std::string values;
  // An angle is held in radians; a user working in other units reads it in
  // those beside (angleScale: radians per unit).
  const bool inDegrees = AngleParameters(place) && angleScale > 0 && angleScale != 1;
  // At most two parameters are named. With angleScale = π/180 a held value of 0.0349 rad is
  // followed by about 2 degrees in brackets.
  for (int k = 0; k < nl::ParameterCount(type) && k < 2; ++k) {
    values += (values.empty() ? "" : ", ") + std::string(kParameterSymbols[type][k]) + " = " +
              Num(e.P[k]) + " " + nl::kPlaceUnits[place];
    if (inDegrees) values += " (" + Num(e.P[k] / angleScale) + " " + nl::kDegrees + ")";
  }
  if (!values.empty()) title += " (" + values + ")";
  return title + ", " + kPlaceNames[place];
}

void NonlinearLines(const Calculation& c, Lines& line) {
  // Both remarks stand before the test for a nonlinear run, since a fault in the table or an
  // element left out matters to a linear run as well.
  if (!c.TableFault.empty()) line(c.TableFault);
  if (!c.NotApplied.empty()) {
    std::string names;
    for (int p : c.NotApplied)
      names +=
          (names.empty() ? "" : ", ") + ElementTitle(c.Table.Rows[p], p, c.Settings.AngleScale);
    line(kReportNotApplied + names);
  }
  if (!c.Nonlinear) return;
  line(kReportNonlinear);
  // The whole time of the run, against which the shares are taken; the grid must hold at least one
  // time.
  const double span = c.Grid.Times.back() - c.Grid.Times.front();
  const NonlinearModel& m = c.NonlinearDrive;
  for (int i = 0; i < m.Nodes() && static_cast<size_t>(i) < c.Accounts.size(); ++i) {
    const NonlinearElement& e = m.Elements[static_cast<size_t>(i)];
    const ElementAccount& a = c.Accounts[static_cast<size_t>(i)];
    std::string text =
        "  " + ElementTitle(e, m.Places[static_cast<size_t>(i)], c.Settings.AngleScale);
    const std::vector<std::string>& kinds = kActivityNames[e.Type];
    std::string shares;
    // TimeIn[0] belongs to no named kind, so kind k is paired with entry k + 1. Over a span of 2
    // s, 0.5 s in TimeIn[1] gives the first kind 25 %. A span of zero gives 0 and avoids the
    // division.
    for (size_t k = 0; k < kinds.size() && k + 1 < a.TimeIn.size(); ++k) {
      const double share = span > 0 ? 100 * a.TimeIn[k + 1] / span : 0;
      shares += (shares.empty() ? "" : ", ") + kinds[k] + " " + Num(share) + kReportShare;
    }
    if (!shares.empty()) text += ": " + shares;
    text += kReportSwitchings + std::to_string(a.Switchings);
    if (!std::isnan(a.ChatteringFrom))
      text += kReportChattering + Num(a.ChatteringFrom) +
              (a.Averaged ? kReportChatteringAveraged : kReportChatteringUnlocated);
    line(text);
  }
  // Euler's method counts the switchings it stepped over; the other methods get the line saying
  // they were located.
  if (c.Solver == Method::Euler)
    line(kReportSteppedOver + std::to_string(c.SteppedOver) + kReportSteppedOverWhy);
  else
    line(kReportLocated);
}

std::string LinearPartNote(const TransferKT& data) {
  return LinearPartNote(CodeOf(data[kt::SPEC_FORM]));
}

// Returns an empty string when no element of the table applies to this form, so a caller can test
// the result before writing it.
std::string LinearPartNote(int form) {
  std::string fault;
  const NonlinearTable table = ReadCompanion(fault);
  if (!NonlinearApplies(table, form)) return {};
  return kLinearPartNote + NonlinearElementsLine(table, form);
}

void NonlinearFigureLines(const Calculation& c, Lines& line) {
  const std::string unit = kAngleUnitNames[c.Settings.AngleUnit];
  const Metrics& m = c.Figures;
  const StepFigures& f = m.Step;
  // The first case that holds is the one reported, so the order matters: a run in a steady cycle
  // is told so before the more general remark that it has not settled. Only the last two cases
  // write a final value.
  if (c.Settings.ControlType != SIG_STEP) {
    line(kReportMetricsNeedStep);
  } else if (m.Diverged) {
    line(kReportMetricsDiverged);
  } else if (c.Cycle.Found) {
    line(kReportNoCycleFinal);
  } else if (!c.Settled) {
    line(kReportNotSettledFinal);
  } else if (m.NoStep) {
    line(kReportFinal + Num(f.Final) + " " + unit);
    line(kReportMetricsNoStep);
  } else if (f.Defined) {
    line(kReportFinal + Num(f.Final) + " " + unit);
    line(kReportOvershoot + Num(f.Overshoot) + " %");
    line(kReportRise + (std::isnan(f.Rise) ? kReportNotReached : Num(f.Rise) + kReportSeconds));
    line(kReportPeak +
         (std::isnan(f.PeakTime) ? kReportNotReached : Num(f.PeakTime) + kReportSeconds));
    line(kReportSettling +
         (std::isnan(f.Settling) ? kReportNotSettled : Num(f.Settling) + kReportSeconds));
  }
  // Stands outside the chain above, because a cycle is reported whatever was said of the step
  // figures.
  if (c.Cycle.Found) line(kReportCycle + CycleText(c.Cycle, unit));
  const NonlinearModel& nm = c.NonlinearDrive;
  // InputCycles runs in parallel with the model's Places and Elements. The user's angle unit is
  // added only where the element's input is an angle; elsewhere the numbers carry no unit.
  for (size_t i = 0; i < c.InputCycles.size() && i < nm.Places.size(); ++i) {
    if (!c.InputCycles[i].Found) continue;
    const int place = nm.Places[i];
    line(kReportCycleInput + ElementTitle(nm.Elements[i], place, c.Settings.AngleScale) +
         kReportCycleAmplitude + CycleText(c.InputCycles[i], AngleChannel(place) ? unit : ""));
  }
}

}  // namespace engine
