/*
 * Turns the first failed check of the stored settings into a short text that quotes the value, its
 * limit and the window where it is set. The checks live in setting_checks and value_checks; the
 * code here reads their fault codes and fetches the values again from the same data for the
 * wording. The drive's description is checked first, then the control signal, the disturbance and
 * the simulation settings, and last the use of LinSim with nonlinear elements. An empty string
 * means that nothing is refused, and callers at each level test for it.
 */
#include "engine/report/refusal.h"

#include "data/element_names.h"
#include "data/nonlinear_texts.h"
#include "data/setting_checks.h"
#include "data/value_checks.h"
#include "engine/codes.h"
#include "engine/model/mat_file.h"
#include "engine/nonlinear/nonlinear_model.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/report/value_refusal_texts.h"
#include "engine/simulation/simulation_texts.h"

namespace engine {

namespace {

using setting_checks::Fault;

double At(const TransferKT& v, int index) { return v[static_cast<size_t>(index)]; }

std::string AngleUnit(const TransferKT& v) {
  // Every code other than radians takes name 2, so an unexpected code still gives a unit.
  return kAngleUnitNames[setting_checks::CodeOf(At(v, kt::ANGLE_UNIT)) == UNIT_RADIANS ? 1 : 2];
}

// "name = value unit, допустимо от −L до L unit".
std::string Range(const std::string& name, double value, const TransferKT& v) {
  const std::string unit = " " + AngleUnit(v);
  // The limit is asked of setting_checks, not written here, and is shown as a symmetric range in
  // the same unit as the value.
  const double limit = setting_checks::AngleLimit(v);
  return name + " = " + Num(value) + unit + kRefusalAllowedFrom + Num(-limit) + kRefusalTo +
         Num(limit) + unit;
}

// The line of a signal's fault; `base` is the signal the check was made for.
std::string SignalFault(Fault fault, const TransferKT& v, int base) {
  // Any base other than CONTROL_BASE is worded as the disturbance. The frequency and meander cases
  // add base to the index, so one case serves both signals.
  const std::string& signal = base == kt::CONTROL_BASE ? kRefusalOfControl : kRefusalOfDisturbance;
  switch (fault) {
    case Fault::HarmonicAmplitude:
      return Range(kRefusalHarmonicAmplitude, At(v, kt::HARMONIC_AMPLITUDE), v);
    case Fault::MeanderAmplitude:
      return Range(kRefusalMeanderAmplitude, At(v, kt::MEANDER_AMPLITUDE), v);
    case Fault::StepAmplitude:
      return Range(kRefusalStepAmplitude, At(v, kt::STEP_AMPLITUDE), v);
    case Fault::NoiseAmplitude:
      return Range(kRefusalNoiseAmplitude, At(v, kt::NOISE_AMPLITUDE), v);
    case Fault::NegativeFrequency:
      return kRefusalFrequency + signal + " = " + Num(At(v, kt::HARMONIC_FREQUENCY + base)) + " " +
             kReportHertz + kRefusalNotBelow + "0 " + kReportHertz;
    case Fault::MeanderLengths: {
      const double step = At(v, kt::TIME_STEP);
      // One fault code covers both lengths, so the short one is found again here. The jump is
      // tested first: with a step of 0.01, a jump of 0.005 and a pause of 0.002, only the jump is
      // named, and the pause shows up once the jump is corrected.
      const bool jump = At(v, kt::MEANDER_JUMP + base) < step;
      const double length = At(v, jump ? kt::MEANDER_JUMP + base : kt::MEANDER_PAUSE + base);
      return (jump ? kRefusalMeanderJump : kRefusalMeanderPause) + signal + " = " + Num(length) +
             kReportSeconds + kRefusalNotBelowStep + Num(step) + kReportSeconds;
    }
    default:
      // A fault without a case gives an empty line, yet RefusalOf would still wrap it in a title
      // and a window. A new signal fault therefore needs a case here.
      return {};
  }
}

std::string SimulationFault(Fault fault, const TransferKT& v) {
  const double error = At(v, kt::STATIC_ERROR);
  const double start = At(v, kt::START_TIME), end = At(v, kt::END_TIME),
               step = At(v, kt::TIME_STEP);
  switch (fault) {
    case Fault::InitialCoordinate:
      return Range(kRefusalInitialCoordinate, At(v, kt::INITIAL_COORDINATE), v);
    case Fault::StaticErrorNegative:
      return kRefusalStaticError + " = " + Num(error) + kRefusalNotBelow + "0";
    case Fault::StaticErrorAngle:
      // The allowed error has two limits: in angle units it is the angle limit of the data, in
      // percent a fixed constant.
      return kRefusalStaticError + " = " + Num(error) + " " + AngleUnit(v) + kRefusalNotAbove +
             Num(setting_checks::AngleLimit(v)) + " " + AngleUnit(v);
    case Fault::StaticErrorPercent:
      return kRefusalStaticError + " = " + Num(error) + " %" + kRefusalNotAbove +
             Num(setting_checks::kStaticErrorPercentLimit) + " %";
    case Fault::TimeGrid:
      // The grid fault has two wordings, told apart by comparing the ends again. An end equal to
      // the start counts as backwards; any other grid fault is worded as not whole.
      return kReportGrid + Num(start) + kReportGridTo + Num(end) + kReportGridStep + Num(step) +
             kReportSeconds + (end <= start ? kRefusalGridBackwards : kRefusalGridNotWhole);
    case Fault::NegativeTimes:
      return kReportGrid + Num(start) + kReportGridTo + Num(end) + kReportGridStep + Num(step) +
             kReportSeconds + kRefusalNegativeTimes;
    default:
      return {};
  }
}

// "k3 = 0.05": an element parameter by its name in the report.
std::string Named(const TransferKT& v, int index) {
  std::string name = ParameterName(index);  // " (коэффициент k3)"
  // Takes the last word without its closing bracket: if the name ends in " k3)", the part after
  // the last space has three bytes and the length drops one, leaving "k3". This relies on names
  // that end with a bracket, and a change in their format would break it. Cutting at a space
  // cannot split a UTF-8 letter.
  const size_t space = name.rfind(' ');
  name = name.substr(space + 1, name.size() - space - 2);
  return name + " = " + Num(At(v, index));
}

// "v[150] = -2 (типовые звенья)": a value of a form by its place.
std::string Entry(const TransferKT& v, int index) {
  return "v[" + std::to_string(index) + "] = " + Num(At(v, index)) + ParameterName(index);
}

// The check's enum has the same name as this function; the using line brings the enum in for this
// body only. Faults tied to one fixed parameter name it themselves, while the zero gain and the
// negative value take it from c.Index.
std::string ElementFault(const value_checks::ElementCheck& c, const TransferKT& v) {
  using value_checks::ElementFault;
  switch (c.Fault) {
    case ElementFault::DifferentiatingLink: {
      std::string line = kRefusalDifferentiating + " (";
      // The fault concerns the group and not one value, so all of T1 to T6 are listed. The loop
      // needs their indices to be consecutive and in this order.
      for (int i = kt::T1; i <= kt::T6; ++i) line += (i > kt::T1 ? ", " : "") + Named(v, i);
      return line + ")";
    }
    case ElementFault::GainZero:
      return Named(v, c.Index) + kRefusalGainZero;
    case ElementFault::K3Range:
      // One code stands for both ends of the range: a value below the least one gets the lower
      // limit, and everything else the upper.
      return Named(v, kt::K3) + (At(v, kt::K3) < value_checks::kK3Least
                                     ? kRefusalK3Least + Num(value_checks::kK3Least)
                                     : kRefusalK3Most + Num(value_checks::kK3MostWithLink));
    case ElementFault::K10Band:
      // The bound depends on k9, so the current value of k9 is quoted with k10.
      return Named(v, kt::K10) + kRefusalK10Band + Num(At(v, kt::K9)) + ")";
    case ElementFault::T8WithoutT9:
      return Named(v, kt::T8) + kRefusalPairBefore + "T9" + kRefusalPairAfter;
    case ElementFault::T10WithoutT11:
      return Named(v, kt::T10) + kRefusalPairBefore + "T11" + kRefusalPairAfter;
    case ElementFault::Negative:
      return Named(v, c.Index) + kRefusalNegative;
    case ElementFault::None:
      break;
  }
  return {};
}

std::string FormFault(const value_checks::FormCheck& c, const TransferKT& v, int form) {
  using value_checks::FormFault;
  // c.Field counts from the form's first value, and layout.First turns it into a place in the
  // data: a first place of 150 and field 2 mean v[152].
  const value_checks::FormLayout layout = value_checks::LayoutOf(form);
  switch (c.Fault) {
    case FormFault::DegreeOrder: {
      // The check reports only that the degrees are in the wrong order, so they are measured again
      // to quote both numbers.
      const value_checks::Measures m = value_checks::Measure(v, form);
      return kRefusalDegreeOrder + std::to_string(m.Numerator) + kRefusalDegreeOrderAbove +
             std::to_string(m.Denominator) + ")";
    }
    case FormFault::NumeratorZeros:
      return kRefusalNumeratorZeros;
    case FormFault::QualityFactor:
      return kRefusalQualityFactor + Num(At(v, layout.First + c.Field)) + kRefusalNotBelow +
             Num(value_checks::kLeastQualityFactor);
    case FormFault::Sign:
      return Entry(v, layout.First + c.Field) + kRefusalSign[form];
    case FormFault::BOrC:
      return kRefusalBOrC;
    case FormFault::OrderRange:
      return kRefusalOrder + Num(At(v, kt::ORDER)) + kRefusalOrderRange;
    case FormFault::None:
      break;
  }
  return {};
}

std::string Refusal(const std::string& line, const std::string& window) {
  // Three lines, each ended by a line break: the title, the fault, and the window where it is set.
  return kRefusalTitle + "\n" + line + "\n" + kRefusalWhere + window + "\n";
}

}  // namespace

// The scheme is judged by its element parameters and any other form by its own values, so faults
// left in the part not in use do not matter. The window is written only when there is a fault;
// otherwise the caller's string keeps its content.
std::string DescriptionFaultOf(const TransferKT& data, std::string* window) {
  const int form = setting_checks::CodeOf(At(data, kt::SPEC_FORM));
  if (form == SF_SCHEME) {
    const value_checks::ElementCheck c = value_checks::CheckElements(data);
    if (c.Fault == value_checks::ElementFault::None) return {};
    // A negative index means that the fault has no single parameter; the element that owns T1 is
    // then named.
    const int element = value_checks::ElementOf(c.Index >= 0 ? c.Index : kt::T1);
    if (window != nullptr)
      *window = kRefusalElementWindow + kElementNames[element] + std::string("»");
    return ElementFault(c, data);
  }
  const value_checks::FormCheck c = value_checks::CheckForm(data, form);
  if (c.Fault == value_checks::FormFault::None) return {};
  if (window != nullptr) *window = kRefusalFormWindow[form];
  return FormFault(c, data, form);
}

std::string DescriptionRefusalOf(const TransferKT& data) {
  std::string window;
  const std::string line = DescriptionFaultOf(data, &window);
  // An empty line is passed on as it is. Wrapping it would make passing values look refused, since
  // callers test only for an empty text.
  return line.empty() ? line : Refusal(line, window);
}

std::string RefusalOf(const TransferKT& data) {
  if (std::string description = DescriptionRefusalOf(data); !description.empty())
    return description;
  std::string line;
  // Besides naming the window, the pointer records that a signal fault was found: while it is
  // null, the simulation settings are still to be checked.
  const std::string* window = nullptr;
  for (int base : {kt::CONTROL_BASE, kt::DISTURBANCE_BASE}) {
    const Fault fault = setting_checks::CheckSignal(data, base);
    if (fault == Fault::None) continue;
    line = SignalFault(fault, data, base);
    window = base == kt::CONTROL_BASE ? &kRefusalControlWindow : &kRefusalDisturbanceWindow;
    // Only the first fault is reported, so a bad control signal hides a bad disturbance until it
    // is corrected.
    break;
  }
  if (window == nullptr) {
    const Fault fault = setting_checks::CheckSimulation(data);
    if (fault == Fault::None) return {};
    line = SimulationFault(fault, data);
    window = &kRefusalSimulationWindow;
  }
  return Refusal(line, *window);
}

}  // namespace engine

namespace engine {

std::string NonlinearElementsLine(const NonlinearTable& table, int form) {
  std::string line;
  for (int p = 0; p < nl::kPlaces; ++p) {
    const int type = table.Rows[p].Type;
    // The error channel counts only for forms other than the scheme, and the remaining places only
    // for the scheme. For the scheme the right side is false, so the error channel is skipped; for
    // another form it is true, so all but the error channel are skipped.
    if (type == nl::NONE || (p == nl::ERROR_CHANNEL) != (form != SF_SCHEME)) continue;
    // The type comes from stored data and indexes kTypeTexts below, so a number outside the table
    // is passed over.
    if (type < 0 || type >= nl::kTypes) continue;
    line += (line.empty() ? "" : ", ") + std::string(nl::kTypeTexts[type].ShortName) + ": " +
            kPlaceNames[p];
  }
  return line;
}

std::string RefusalOf(const TransferKT& data, const NonlinearTable& table) {
  // Faults in the settings themselves come first; the choice of method is judged only once they
  // pass.
  std::string refusal = RefusalOf(data);
  if (!refusal.empty()) return refusal;
  const int form = CodeOf(data[kt::SPEC_FORM]);
  // Nonlinear elements are refused only together with LinSim, and only when they apply to the
  // chosen form. With any other method the answer is empty.
  if (CodeOf(data[kt::METHOD]) != METHOD_LINSIM || !NonlinearApplies(table, form)) return {};
  return kLinSimRefusalTitle + "\n" + kLinSimRefusalElements + NonlinearElementsLine(table, form) +
         "\n" + kLinSimRefusalMethods + "\n" + kLinSimRefusalWhere + "\n";
}

}  // namespace engine
