/*
 * Turns one finished HarmonicLinearisation into report text, picture captions, a CSV table and a
 * JSON object; the analysis itself is only read here. FormatHarmonic first settles the states with
 * no single analysed element, then lets Cycles, Simulation and PopovLines append to the same Lines
 * in that order. HarmonicPictureLines builds its captions with the same line helpers, so the
 * picture and the report word a cycle or a sector alike. HarmonicJson takes the fields directly,
 * and puts null where a figure does not exist.
 */
#include "engine/report/harmonic_report.h"

#include <cmath>
#include <numbers>

#include "data/nonlinear_texts.h"
#include "engine/nonlinear/describing_function.h"
#include "engine/nonlinear/nonlinear_texts.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/report/analysis_report.h"
#include "engine/report/nonlinear_report.h"
#include "engine/report/text_format.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;
using State = HarmonicLinearisation::State;

// JSON has no infinity or NaN, so these become null. Adding 0.0 turns a negative zero into a plain
// zero, which would otherwise be written as -0.0.
json Value(double x) { return std::isfinite(x) ? json(x + 0.0) : json(nullptr); }

// "0; -5; -10 ± 3j", a pair once, by its member above the axis.
std::string Roots(const std::vector<std::complex<double>>& roots) {
  std::string out;
  for (std::complex<double> r : roots) {
    // Of -10 + 3j and -10 - 3j only the first gets past this test; a real root, with imaginary
    // part 0, passes too. The list must therefore hold both members of a pair, as a root below the
    // axis is not shown by itself.
    if (r.imag() < 0) continue;
    out += (out.empty() ? "" : "; ") + RootText(r);
  }
  return out.empty() ? kHarmonicNone : out;
}

std::string Unit(const HarmonicLinearisation& h) { return kHarmonicUnit[h.Place]; }

// The sign is written apart from the magnitude: 2 - 3j gives "2 - j·3", and a number with no
// imaginary part is written as a real one.
std::string ComplexText(std::complex<double> z) {
  if (z.imag() == 0) return Num(z.real());
  return Num(z.real()) + (z.imag() > 0 ? " + " : " - ") + "j·" + Num(std::abs(z.imag()));
}

std::string SectorText(double k) { return std::isfinite(k) ? Num(k) : kPopovInfinite; }

// The period follows from the frequency in rad/s as 2π/ω: ω = 10 gives about 0.628 s. The verdict
// is chosen in order: a stable cycle first, then an unstable one by whether Leaves is set.
std::string CycleLine(const HarmonicLinearisation& h, const SelfOscillation& c) {
  return kHarmonicCycle + Num(c.Amplitude) + Unit(h) + kHarmonicOmega + Num(c.Frequency) +
         kHarmonicRadPerSecond + kHarmonicPeriod + Num(2 * std::numbers::pi / c.Frequency) +
         kHarmonicSeconds + kHarmonicN + ComplexText(c.N) +
         (c.Stable()  ? kHarmonicStable
          : !c.Leaves ? kHarmonicUnstableEnters
                      : kHarmonicUnstableOthers);
}

// A sector of exactly 0 means none was found and ends the line there. An infinite one takes the
// other wording for its line, while the closing bracket here serves both.
std::string PopovSectorLine(const PopovFigures& p) {
  if (p.Sector == 0) return kPopovNoSector;
  return kPopovSector + SectorText(p.Sector) +
         (std::isfinite(p.Sector) ? kPopovLine : kPopovLineOrigin) + Num(p.Q) + ")";
}

// Zero, a negative value and NaN all fail the comparison and are worded as an empty sector;
// infinity passes and is written in words by SectorText.
std::string HurwitzLine(const HarmonicLinearisation& h) {
  return h.Hurwitz > 0 ? kPopovHurwitz + SectorText(h.Hurwitz) : kPopovHurwitzEmpty;
}

// A reason other than None writes one line and returns. HarmonicPictureLines depends on that: it
// takes the first line of this output as its caption.
void Cycles(const HarmonicLinearisation& h, Lines& line) {
  const GoldfarbFigures& g = h.Balance;
  switch (g.Reason) {
    case NoCycle::NoFeedback:
      line(kHarmonicNoCycle + kHarmonicNoFeedback);
      return;
    case NoCycle::NoOutput:
      line(kHarmonicNoCycle + kHarmonicNoOutput);
      return;
    case NoCycle::StableForEveryGain:
      line(kHarmonicNoCycle + kHarmonicStableForEveryGain + SectorText(g.LargestGain) +
           kHarmonicStableForEveryGainTail + SectorText(h.Hurwitz) + ")");
      return;
    case NoCycle::NoCrossing:
      line(kHarmonicNoCycle + kHarmonicNoCrossing);
      return;
    case NoCycle::None:
      break;
  }
  line(kHarmonicCondition);
  line(kHarmonicRule);
  // Gathered over all the cycles, so that the closing remark appears only when not one of them is
  // stable.
  bool stable = false;
  for (const SelfOscillation& c : g.Cycles) {
    stable |= c.Stable();
    line(CycleLine(h, c));
  }
  if (!stable) line(kHarmonicNoStable);
}

void Simulation(const HarmonicLinearisation& h, Lines& line) {
  // Without a simulation there is either a fault to tell or nothing to say, and Cycle is left
  // unread.
  if (!h.Simulated) {
    if (!h.Fault.empty()) line(kHarmonicRunFault + h.Fault);
    return;
  }
  const SimulatedCycle& s = h.Cycle;
  // Lists only the initial values that differ from zero, separated by commas; a start from rest
  // leaves the string empty and is written as "0".
  std::string from;
  for (int k = 0; k < 3; ++k)
    if (s.Initial[k] != 0)
      from += (from.empty() ? "" : ", ") + kHarmonicRunInitial[k] + Num(s.Initial[k]) +
              kHarmonicRunInitialUnit[k];
  if (from.empty()) from = "0";
  line(kHarmonicRun + (s.Offset ? kHarmonicRunOffset : kHarmonicRunUser) + from);
  // A cycle found but not matched to a prediction (Matched below 0) has an empty comparison; its
  // measured line then ends with the remark that it was not predicted.
  if (s.Found) {
    const std::string compared = ComparisonLine(h);
    if (!compared.empty()) line(compared);
    line(kHarmonicMeasured + Num(s.Amplitude) + Unit(h) + kHarmonicOmega + Num(s.Frequency) +
         kHarmonicRadPerSecond + kHarmonicMeasuredOver + std::to_string(s.Periods) +
         kHarmonicMeasuredPeriods + Num(s.From) + kHarmonicMeasuredTo + Num(s.To) +
         kHarmonicSeconds + (s.Matched < 0 ? kHarmonicUnpredicted : ""));
  } else if (s.Decayed) {
    line(kHarmonicDecayed + Num(s.Span) + kHarmonicSeconds);
  } else {
    line(kHarmonicNotSettled + Num(s.Span) + kHarmonicNotSettledTail);
  }
}

// The element has to be a static one for the sectors to mean anything, so the other case ends
// after one line. With an unstable linear part Popov's sector is replaced by a remark, but
// Hurwitz's line is still written; the verdict needs the criterion to apply.
void PopovLines(const HarmonicLinearisation& h, Lines& line) {
  line(kPopovTitle);
  const PopovFigures& p = h.PopovCriterion;
  if (p.Use == PopovUse::NotStatic) {
    line(kPopovNotStatic);
    return;
  }
  line(kPopovOwnSector + SectorText(h.ElementSector));
  if (p.Use == PopovUse::LinearPartUnstable) {
    line(kPopovUnstable);
  } else {
    line(PopovSectorLine(p));
  }
  line(HurwitzLine(h));
  if (p.Applies()) line(h.AbsolutelyStable() ? kPopovAbsolutelyStable : kPopovNotGuaranteed);
}

}  // namespace

std::string ComparisonLine(const HarmonicLinearisation& h) {
  const SimulatedCycle& s = h.Cycle;
  // These tests guard the index below: a negative Matched cast to size_t would point far outside
  // the list of cycles.
  if (!h.Simulated || !s.Found || s.Matched < 0) return {};
  const SelfOscillation& c = h.Balance.Cycles[static_cast<size_t>(s.Matched)];
  return kHarmonicPredicted + Num(c.Amplitude) + kHarmonicOmega + Num(c.Frequency) +
         kHarmonicRadPerSecond + kHarmonicSimulated + Num(s.Amplitude) + kHarmonicOmega +
         Num(s.Frequency) + kHarmonicRadPerSecond + kHarmonicDiscrepancy +
         Fmt("%.1f", s.Discrepancy) + kHarmonicDiscrepancyTail;
}

std::string FormatHarmonic(const HarmonicLinearisation& h) {
  if (!h.Present()) return {};
  Lines line;
  line("");
  line(kHarmonicTitle);
  if (h.Status == State::Several) {
    std::string names;
    // Elements and Places run in parallel: entry i of one belongs to entry i of the other.
    for (size_t i = 0; i < h.Places.size(); ++i)
      names += (names.empty() ? "" : "; ") + ElementTitle(h.Elements[i], h.Places[i]);
    line(kHarmonicSeveral + std::to_string(h.Places.size()) + ": " + names + kHarmonicSeveralTail);
    return line.Text();
  }
  if (h.Status == State::Fault) {
    line(kHarmonicFault + h.Fault);
    return line.Text();
  }
  line(kHarmonicElement + ElementTitle(h.Element, h.Place));
  const Zpk& w = h.Linear.Transfer;
  line(kHarmonicLinear + std::to_string(w.Poles.size()));
  if (h.Place == nl::ERROR_CHANNEL) line(kHarmonicLinearError);
  // A linear part that is identically zero has no gain, zeros or poles worth listing; Cycles still
  // tells the reason below.
  if (!h.Linear.Zero()) {
    line(kHarmonicGain + Num(w.Gain));
    line(kHarmonicZeros + Roots(w.Zeros));
    line(kHarmonicPoles + Roots(w.Poles));
  }
  Cycles(h, line);
  Simulation(h, line);
  PopovLines(h, line);
  return line.Text();
}

std::vector<std::string> HarmonicPictureLines(const HarmonicLinearisation& h) {
  std::vector<std::string> lines;
  if (h.Status != State::Analysed) return lines;
  // The report's lines are indented and a caption is not. The text must hold something other than
  // spaces: without it find_first_not_of gives npos and substr throws, hence the tests for empty
  // text before the calls below.
  auto trimmed = [](const std::string& text) { return text.substr(text.find_first_not_of(' ')); };
  for (const SelfOscillation& c : h.Balance.Cycles) lines.push_back(trimmed(CycleLine(h, c)));
  if (h.Balance.Cycles.empty()) {
    // With no cycle to show, the reason is written into a Lines of its own and cut at its first
    // newline, so the caption is the same sentence as the report's.
    Lines reason;
    Cycles(h, reason);
    std::string text = reason.Text();
    if (!text.empty()) lines.push_back(trimmed(text.substr(0, text.find('\n'))));
  }
  const std::string compared = ComparisonLine(h);
  if (!compared.empty()) lines.push_back(trimmed(compared));
  if (h.PopovCriterion.Applies()) lines.push_back(trimmed(PopovSectorLine(h.PopovCriterion)));
  lines.push_back(trimmed(HurwitzLine(h)));
  return lines;
}

std::string DfCsv(const HarmonicLinearisation& h) {
  std::string out = kDfCsvHeader + "\n";
  const GoldfarbFigures& g = h.Balance;
  // Amplitudes must be at least as long as Curve, as point i takes its amplitude from the same
  // index.
  for (size_t i = 0; i < g.Curve.size(); ++i)
    out += Fmt("%.15g,%.15g,%.15g\n", g.Amplitudes[i], g.Curve[i].real(), g.Curve[i].imag());
  return out;
}

json HarmonicJson(const HarmonicLinearisation& h) {
  json j;
  j["applies"] = h.Status == State::Analysed;
  json places = json::array();
  // Places are counted from 0 inside and from 1 in the file, so place 3 is written as 4.
  for (int p : h.Places) places.push_back(p + 1);
  if (h.Status != State::Analysed) {
    j["elements"] = places;
    j["reason"] = h.Status == State::Several ? "several" : h.Fault;
    return j;
  }
  j["element"] = h.Place + 1;
  j["element_name"] = kPlaceNames[h.Place];
  j["type"] = h.Element.Type;
  j["type_name"] = nl::kTypeTexts[h.Element.Type].ShortName;
  json zeros = json::array(), poles = json::array();
  for (auto z : h.Linear.Transfer.Zeros) zeros.push_back({z.real(), z.imag()});
  for (auto p : h.Linear.Transfer.Poles) poles.push_back({p.real(), p.imag()});
  j["linear_part"] = {{"zeros", zeros}, {"poles", poles}, {"gain", h.Linear.Transfer.Gain}};
  json cycles = json::array();
  for (const SelfOscillation& c : h.Balance.Cycles)
    cycles.push_back(
        {{"amplitude", c.Amplitude}, {"frequency_rad_s", c.Frequency}, {"stable", c.Stable()}});
  j["self_oscillations"] = cycles;
  // Indexed by the value of NoCycle, so a new reason needs its entry at the matching position. The
  // null entry stands for None and becomes a JSON null.
  static const char* const kReasons[] = {nullptr, "no_feedback", "no_output",
                                         "stable_for_every_gain", "no_crossing"};
  const char* reason = kReasons[static_cast<int>(h.Balance.Reason)];
  j["no_self_oscillation"] = reason != nullptr ? json(reason) : json(nullptr);
  const SimulatedCycle& s = h.Cycle;
  if (h.Simulated && s.Found) {
    j["simulated"] = {{"amplitude", s.Amplitude}, {"frequency_rad_s", s.Frequency}};
    j["discrepancy_percent"] = Value(s.Discrepancy);
  } else {
    j["simulated"] = nullptr;
    j["discrepancy_percent"] = nullptr;
  }
  const PopovFigures& p = h.PopovCriterion;
  j["popov_applies"] = p.Applies();
  // Null can mean that the criterion does not apply or that the sector is infinite; popov_applies
  // tells the two apart.
  j["popov_sector"] = p.Applies() ? Value(p.Sector) : json(nullptr);
  j["popov_q"] = p.Applies() ? Value(p.Q) : json(nullptr);
  j["hurwitz_sector"] = Value(h.Hurwitz);
  j["characteristic_sector"] = SingleValued(h.Element) ? Value(h.ElementSector) : json(nullptr);
  j["absolutely_stable"] = h.AbsolutelyStable();
  return j;
}

}  // namespace engine
