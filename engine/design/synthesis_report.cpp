/*
 * Renders a finished synthesis as readable text and as JSON, computing no design values of its own
 * beyond unit conversions and simple ratios. The text runs from the requirements through the steps
 * of the construction to a table of the three sets, then the link functions outside the scheme
 * form and the limits that stand in the way. Both outputs take a set's values through the same
 * slot list and slot names, so the parameters they show agree. Step figures of an unstable loop
 * are withheld in both, while its margins are still given.
 */
#include "engine/design/synthesis_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/design/design_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"

namespace engine {

namespace {

using namespace design_texts;
using nlohmann::json;

// These must agree with the slot numbering of LimitHit and FreeValue, since SlotOf and SlotName
// are called with them; 1 to 6 between them are the time constants.
constexpr int kGainSlot = 0, kK2Slot = 7;

// The pointer lives only as long as the string. In C(Num(x)) the string is a temporary that lasts
// to the end of the full expression, so the result may be passed to Fmt directly but not kept in a
// variable.
const char* C(const std::string& s) { return s.c_str(); }

// Slopes are held as whole multiples of 20 dB per decade: -2 is written as -40.
std::string Slope(int units) { return Num(20.0 * units); }

// Each corner is given with the change of slope at it and the slope that follows. With a change of
// -1 and a slope after of -2 the figures are -20 and -40; a rise gets an explicit plus to read as
// a change.
std::string CornerList(const Asymptote& a) {
  std::string text;
  for (const Corner& c : a.Corners)
    text += (text.empty() ? "" : "; ") + Num(c.Frequency) + kRadS + " (" +
            (c.SlopeChange > 0 ? "+" : "") + Slope(c.SlopeChange) + kDbPerDecade + kSlopeAfter +
            Slope(c.SlopeAfter) + ")";
  return text;
}

// The text padded on the right to `width` characters (not bytes).
std::string Pad(const std::string& text, size_t width) {
  // In UTF-8 the continuation bytes have the form 10xxxxxx and are skipped, so "Wк" is three bytes
  // but counts as two characters. Padding by size() would shift the columns after Cyrillic names.
  // A text that fills the width still gets one space, to keep it apart from the next cell.
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return chars >= width ? text + " " : text + std::string(width - chars, ' ');
}

// The slots a set shows: the link's gain and T1…T6, and k2 on the scheme.
std::vector<int> Slots(const SynthesisResult& r) {
  std::vector<int> slots{kGainSlot, 1, 2, 3, 4, 5, 6};
  if (r.Form == SF_SCHEME) slots.push_back(kK2Slot);
  return slots;
}

// NaN stands for a figure that does not exist and is worded apart from infinity, which can be a
// real result, such as a margin without bound.
std::string Figure(double v) {
  if (std::isnan(v)) return kNone;
  if (std::isinf(v)) return v > 0 ? kInfinite : "−" + kInfinite;
  return Num(v);
}

// Inside this namespace the function's name stands in the way of the struct's, hence the qualified
// engine::Accuracy. Each case uses only the fields that its kind of requirement has.
std::string Accuracy(const SynthesisResult& r) {
  const engine::Accuracy& a = r.Accuracy;
  switch (a.From) {
    case AccuracyFrom::QUALITY:
      return kAccuracyQuality + Num(a.Gain);
    case AccuracyFrom::STEP:
      // A step requirement may come without a gain; the sentence then states only the amplitude
      // and the allowed error, as a NaN gain would have nothing to show.
      return std::isnan(a.Gain)
                 ? Fmt(C(kAccuracyStepAny), C(Num(a.Amplitude)), C(Num(a.Error)))
                 : Fmt(C(kAccuracyStep), C(Num(a.Amplitude)), C(Num(a.Error)), C(Num(a.Gain)));
    case AccuracyFrom::RAMP:
      return Fmt(C(kAccuracyRamp), C(Num(a.Amplitude)), C(Num(a.Error)), C(Num(a.Gain)));
    case AccuracyFrom::HARMONIC:
      // The required level at the signal's frequency is A/e in decibels: an amplitude of 1 with an
      // error of 0.1 gives 20 dB.
      return Fmt(C(kAccuracyHarmonic), C(Num(a.Amplitude)), C(Num(a.Frequency)), C(Num(a.Error)),
                 C(Num(20 * std::log10(a.Amplitude / a.Error))), C(Num(a.Gain)));
    case AccuracyFrom::NONE_ASTATIC:
      return kAccuracyAstatic;
    case AccuracyFrom::NONE_SIGNAL:
      return kAccuracySignal;
    case AccuracyFrom::NONE_ZERO:
      return kAccuracyZero;
    case AccuracyFrom::UNREACHABLE:
      return kAccuracyUnreachable;
  }
  return {};
}

void Requirements(const SynthesisResult& r, Lines& line) {
  const SynthesisRequest& q = r.Request;
  line(kReportRequirements + Num(q.Overshoot) + kReportSettling + Num(q.Settling) +
       kReportSettlingUnit);
  if (r.Form == SF_SCHEME) line(kReportGainBy + (q.Gain == GainChoice::K2 ? "k2" : "k3"));
  std::string free;
  for (int i = 0; i < 6; ++i)
    if (q.Free[static_cast<size_t>(i)])
      free += (free.empty() ? "T" : ", T") + std::to_string(i + 1);
  line(kReportFree + (free.empty() ? kReportFreeNone
                                   : free + kReportTimeRange + Num(q.TimeMin) + kReportTimeTo +
                                         Num(q.TimeMax) + kReportSeconds));
  line(r.Form == SF_SCHEME ? kReportRules : kReportFormLink);
}

// The lines follow the order in which the method is carried out by hand: the uncorrected curve,
// the low-frequency part, the crossover, the middle part, the joint, the high part, then the link
// as the difference. Optional steps are printed only where their flag or value says they took
// place.
void Construction(const SynthesisResult& r, Lines& line) {
  const DesiredLach& d = r.Desired;
  line((r.Form == SF_SCHEME ? kStepUncorrected : kStepUncorrectedForm) + std::to_string(d.Type) +
       kStepGain + Num(d.UncorrectedGain));
  line(r.Uncorrected.Corners.empty() ? kStepNoCorners : kStepCorners + CornerList(r.Uncorrected));
  // The low part is described by K, by its level 20·lg K and by a slope of -20 dB per decade for
  // each unit of the type: K = 100 with type 1 gives 40 dB and -20.
  std::string low =
      Fmt(C(kStepLowPart), C(Num(d.Gain)), C(Num(20 * std::log10(d.Gain))), C(Slope(-d.Type)));
  if (std::isnan(d.RequiredGain)) low += kStepLowNone;
  line(kStepAccuracy + Accuracy(r));
  line(low);
  if (d.GainLimited) line(kStepLowLimited);
  const double m = d.OscillationIndex;
  // acos(-1) is π, so the last figure is factor·π/tп: a factor of 2 with 0.5 s gives about 12.6
  // rad/s. It is the value from the formula; the next line gives the crossover actually used when
  // that was moved.
  line(Fmt(C(kStepCrossover), C(Num(m)), C(Num(d.Factor)),
           C(Num(d.Factor * std::acos(-1.0) / r.Request.Settling))));
  if (d.CrossoverMoved) line(Fmt(C(kStepCrossoverMoved), C(Num(d.Crossover))));
  line(Fmt(C(kStepMiddle), C(Num(d.LevelLowDb)), C(Num(d.LevelHighDb))));
  line(Fmt(C(kStepPhase), C(Num(d.PhaseMarginWanted)), C(Num(d.PhaseMarginNarrow))));
  if (d.Widening > 1) line(Fmt(C(kStepWidened), C(Num(d.Widening)), C(Num(d.PhaseMargin))));
  line(Fmt(C(kStepMiddleEnds), C(Num(d.MiddleLow)), C(Num(d.MiddleHigh)),
           C(Num(d.MiddleHigh / d.MiddleLow))));
  // A slope of 0 marks that there is no separate joint segment, so only the frequency where the
  // joining ends is given.
  if (d.JointSlope != 0)
    line(Fmt(C(kStepJoint), C(Num(d.JointFrom)), C(Slope(d.JointSlope)), C(Num(d.JointTo))));
  else
    line(Fmt(C(kStepJointDirect), C(Num(d.JointTo))));
  if (d.MiddleNarrowed) line(kStepNarrowed);
  line(kStepHigh);
  line(Fmt(C(kStepDesired), C(Num(d.Lines.GainDb)), C(Slope(d.Lines.LowSlope))) +
       CornerList(d.Lines));
  std::string corners;
  // A corner whose slope changes by 2 units stands for two equal factors and is listed twice. A
  // rise comes from a zero of the link, a fall from a pole.
  for (const Corner& c : r.Link.Lines.Corners)
    for (int i = 0; i < std::abs(c.SlopeChange); ++i)
      corners += (corners.empty() ? "" : ", ") +
                 (c.SlopeChange > 0 ? kStepLinkZero : kStepLinkPole) + Num(c.Frequency);
  line(Fmt(C(kStepLink), C(Num(r.Link.Gain))) + (corners.empty() ? kStepLinkFlat : corners));
  if (!r.Link.Cancelled.empty()) {
    std::string pairs;
    for (const auto& [z, p] : r.Link.Cancelled)
      pairs += (pairs.empty() ? "" : ", ") + std::string("(") + Num(z) + ", " + Num(p) + ")";
    line(kStepCancelled + pairs);
  }
  if (r.LinkInsideInnerLoop) line(kStepInner);
  std::string values;
  for (int slot : Slots(r))
    values += (values.empty() ? "" : ", ") + SynthesisResult::SlotName(r.Form, slot) + " = " +
              Num(SlotOf(r.Construction.Values, slot));
  line(kStepValues + values);
  if (r.K3ByRule) line(Fmt(C(kStepK3ByRule), C(Num(r.Construction.Values.Gain))));
  line(Fmt(C(kStepRefine), r.Evaluations));
}

// The order of the sets must match the column heads, as nothing else ties a value to its column.
// The required column comes last and is appended unpadded.
void Table(const SynthesisResult& r, Lines& line) {
  const std::vector<const ProposedSet*> sets{&r.Before, &r.Construction, &r.Refined};
  constexpr size_t kFirst = 14, kWidth = 15;
  std::string head = Pad("", kFirst);
  for (const std::string* h : {&kTableBefore, &kTableConstruction, &kTableRefined, &kTableRequired})
    head += Pad(*h, kWidth);
  line(head);
  for (int slot : Slots(r)) {
    std::string row = Pad(SynthesisResult::SlotName(r.Form, slot), kFirst);
    for (const ProposedSet* s : sets) row += Pad(Num(SlotOf(s->Values, slot)), kWidth);
    line(row);
  }
  // The step figures of an unstable loop are none; its margins are.
  auto figureRow = [&](const std::string& name, auto value, auto met, const std::string& want,
                       bool step = false) {
    std::string row = Pad(name, kFirst);
    for (const ProposedSet* s : sets) {
      std::string cell = step && !s->Figures.Stable ? kUnstable : value(*s);
      if (!met(*s)) cell += " (" + kNotMetShort + ")";
      row += Pad(cell, kWidth);
    }
    line(row + want);
  };
  const SynthesisRequest& q = r.Request;
  figureRow(
      kRowOvershoot, [](const ProposedSet& s) { return Figure(s.Figures.Overshoot); },
      [](const ProposedSet& s) { return s.OvershootMet; }, kAtMost + Num(q.Overshoot), true);
  figureRow(
      kRowSettling,
      [](const ProposedSet& s) {
        // For the settling time NaN has a meaning of its own, that the response did not settle, so
        // it does not go through Figure's general wording.
        return std::isnan(s.Figures.Settling) ? kNotSettled : Figure(s.Figures.Settling);
      },
      [](const ProposedSet& s) { return s.SettlingMet; }, kAtMost + Num(q.Settling), true);
  figureRow(
      kRowQuality, [](const ProposedSet& s) { return Figure(s.Figures.Quality); },
      [](const ProposedSet& s) { return s.QualityMet; },
      std::isnan(r.Accuracy.Gain) ? kNone : kAtLeast + Num(r.Accuracy.Gain));
  // The margins are shown for information: no requirement is set on them, so the test answers true
  // and the last column stays empty.
  figureRow(
      kRowPhase, [](const ProposedSet& s) { return Figure(s.Figures.PhaseMargin); },
      [](const ProposedSet&) { return true; }, "");
  figureRow(
      kRowGainMargin, [](const ProposedSet& s) { return Figure(s.Figures.GainMargin); },
      [](const ProposedSet&) { return true; }, "");
  std::string row = Pad(kRowMet, kFirst);
  for (const ProposedSet* s : sets) row += Pad(s->Met ? kMet : kNotMet, kWidth);
  line(row);
}

// JSON has no notation for infinity or NaN; both become null, so a reader cannot tell an infinite
// margin from an undefined one here.
json Number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

// The parameters are keyed by the names the user sees, so the gain is "k3" on the scheme and "K"
// in the other forms, and "k2" appears on the scheme only.
json SetJson(const SynthesisResult& r, const ProposedSet& s) {
  json parameters = json::object();
  for (int slot : Slots(r))
    parameters[SynthesisResult::SlotName(r.Form, slot)] = SlotOf(s.Values, slot);
  json limits = json::array();
  for (const LimitHit& h : s.AtLimits)
    limits.push_back({{"parameter", SynthesisResult::SlotName(r.Form, h.Slot)},
                      {"value", h.Value},
                      {"limit", h.Upper ? "upper" : "lower"},
                      {"limit_value", h.Limit}});
  return {{"parameters", parameters},
          {"overshoot", s.Figures.Stable ? Number(s.Figures.Overshoot) : json(nullptr)},
          {"settling", s.Figures.Stable ? Number(s.Figures.Settling) : json(nullptr)},
          {"velocity_coefficient", Number(s.Figures.Quality)},
          {"phase_margin_deg", Number(s.Figures.PhaseMargin)},
          {"gain_margin_db", Number(s.Figures.GainMargin)},
          {"stable", s.Figures.Stable},
          {"met", s.Met},
          {"overshoot_met", s.OvershootMet},
          {"settling_met", s.SettlingMet},
          {"velocity_coefficient_met", s.QualityMet},
          {"at_limits", limits}};
}

json CornersJson(const Asymptote& a) {
  json corners = json::array();
  for (const Corner& c : a.Corners)
    corners.push_back({{"rad_s", c.Frequency},
                       {"slope_change_db_dec", 20 * c.SlopeChange},
                       {"slope_after_db_dec", 20 * c.SlopeAfter}});
  return corners;
}

// These words are part of the file's format and are kept apart from the display texts, so
// rewording the report leaves them alone. A new enumerator needs its own case, or it would be
// written as an empty string.
const char* AccuracyName(AccuracyFrom from) {
  switch (from) {
    case AccuracyFrom::QUALITY:
      return "velocity_coefficient";
    case AccuracyFrom::STEP:
      return "step";
    case AccuracyFrom::RAMP:
      return "ramp";
    case AccuracyFrom::HARMONIC:
      return "harmonic";
    case AccuracyFrom::NONE_ASTATIC:
      return "none_astatic";
    case AccuracyFrom::NONE_SIGNAL:
      return "none_signal";
    case AccuracyFrom::NONE_ZERO:
      return "none_zero_error";
    case AccuracyFrom::UNREACHABLE:
      return "unreachable";
  }
  return "";
}

}  // namespace

std::string LinkFunctionText(const SynthesisResult& r, const ProposedSet& set) {
  const LinkValues& v = set.Values;
  std::string num, den;
  for (int i = 0; i < 6; ++i) {
    const double t = v.T[static_cast<size_t>(i)];
    // A time constant of 0 makes its factor equal to 1, so it is left out.
    if (t == 0) continue;
    (i % 2 == 0 ? num : den) += "(" + Num(t) + "p + 1)";
  }
  std::string text = kLinkFunction + Num(v.Gain) + num;
  // ")(" occurs only when there are two or more factors. They are then bracketed together, since
  // "/(a)(b)" could be read as a division by the first alone.
  if (!den.empty()) text += "/" + (den.find(")(") != std::string::npos ? "(" + den + ")" : den);
  (void)r;
  return text;
}

// Names the limits recorded with the set, or says that none was hit. An upper limit reads as "at
// most" and a lower one as "at least", and an unstable loop gets a further remark.
std::string InTheWay(const SynthesisResult& r, const ProposedSet& set) {
  if (set.Met) return {};
  std::string hits;
  for (const LimitHit& h : set.AtLimits)
    hits += (hits.empty() ? "" : ", ") + SynthesisResult::SlotName(r.Form, h.Slot) + " " +
            (h.Upper ? kAtMost : kAtLeast) + Num(h.Limit);
  std::string text = kWayBest + (hits.empty() ? kWayNoLimit : kWayLimits + hits);
  if (!set.Figures.Stable) text += kWayStable;
  return text;
}

std::string SynthesisText(const SynthesisResult& r) {
  Lines line;
  line(kReportTitle);
  if (!r.LinearPart.empty()) line(r.LinearPart);
  line("");
  Requirements(r, line);
  line("");
  Construction(r, line);
  line("");
  Table(r, line);
  if (r.Form != SF_SCHEME) {
    line("");
    // The address tells which of the two sets is in hand and so picks its heading; the loop must
    // therefore go over pointers to the members of r, not copies.
    for (const ProposedSet* s : {&r.Construction, &r.Refined}) {
      line((s == &r.Construction ? kWayConstruction : kWayRefined) + LinkFunctionText(r, *s));
      line(kInSeries);
    }
  }
  // The construction is read off asymptotes: where no limit held it, what
  // it misses is the refinement's to make up.
  for (const ProposedSet* s : {&r.Construction, &r.Refined})
    if (!s->Met && (s == &r.Refined || !s->AtLimits.empty())) {
      line("");
      line((s == &r.Construction ? kWayConstruction : kWayRefined) + InTheWay(r, *s));
    }
  return line.Text();
}

std::string SynthesisJson(const SynthesisResult& r) {
  const SynthesisRequest& q = r.Request;
  const DesiredLach& d = r.Desired;
  json free = json::array();
  for (int i = 0; i < 6; ++i)
    if (q.Free[static_cast<size_t>(i)]) free.push_back("T" + std::to_string(i + 1));
  json j;
  j["form"] = r.Form;
  // Derived from the text: LinearPart is empty when no nonlinear element is on.
  j["nonlinear_ignored"] = !r.LinearPart.empty();
  j["requirements"] = {{"overshoot", q.Overshoot},
                       {"settling", q.Settling},
                       {"velocity_coefficient", Number(r.Accuracy.Gain)},
                       {"accuracy_from", AccuracyName(r.Accuracy.From)},
                       {"allowed_error_rad", Number(r.Accuracy.Error)},
                       {"gain_parameter", r.Form != SF_SCHEME        ? "K"
                                          : q.Gain == GainChoice::K2 ? "k2"
                                                                     : "k3"},
                       {"free", free},
                       {"time_min", q.TimeMin},
                       {"time_max", q.TimeMax}};
  j["uncorrected"] = {{"type", d.Type},
                      {"gain", d.UncorrectedGain},
                      {"gain_db", r.Uncorrected.GainDb},
                      {"corners", CornersJson(r.Uncorrected)}};
  j["desired_lafc"] = {{"type", d.Type},
                       {"gain", d.Gain},
                       {"gain_db", d.Lines.GainDb},
                       {"low_slope_db_dec", 20 * d.Lines.LowSlope},
                       {"oscillation_index", d.OscillationIndex},
                       {"settling_factor", d.Factor},
                       {"crossover_rad_s", d.Crossover},
                       {"middle_low_rad_s", d.MiddleLow},
                       {"middle_high_rad_s", d.MiddleHigh},
                       {"level_low_db", d.LevelLowDb},
                       {"level_high_db", d.LevelHighDb},
                       {"phase_margin_wanted_deg", d.PhaseMarginWanted},
                       {"phase_margin_deg", d.PhaseMargin},
                       {"widening", d.Widening},
                       {"joint_from_rad_s", d.JointFrom},
                       {"joint_to_rad_s", d.JointTo},
                       {"joint_slope_db_dec", 20 * d.JointSlope},
                       {"corners", CornersJson(d.Lines)}};
  json cancelled = json::array();
  // Each pair becomes an array of two numbers, the zero first and the pole second.
  for (const auto& [z, p] : r.Link.Cancelled) cancelled.push_back({z, p});
  j["link"] = {{"gain", r.Link.Gain},
               {"zeros_rad_s", r.Link.Zeros},
               {"poles_rad_s", r.Link.Poles},
               {"cancelled", cancelled},
               {"corners", CornersJson(r.Link.Lines)}};
  j["before"] = SetJson(r, r.Before);
  j["construction"] = SetJson(r, r.Construction);
  j["refined"] = SetJson(r, r.Refined);
  j["evaluations"] = r.Evaluations;
  return j.dump(2) + "\n";
}

bool WriteSynthesisFiles(const SynthesisResult& r, std::string& error) {
  // The text is written first, and a failure there skips the JSON. If only the second write fails,
  // the new text file is already in place, so false does not mean that nothing changed.
  return WriteTextFile(kSynthesisTxtName, SynthesisText(r), error) &&
         WriteTextFile(kSynthesisJsonName, SynthesisJson(r), error);
}

}  // namespace engine
