/*
 * Turns a finished loop analysis into three files, a text report, a table of frequency
 * characteristics and a JSON of the figures, and adds a fourth with the curve -1/N(A) when a
 * harmonic linearisation has been carried out. FreqCsv and AnalysisJson only build strings;
 * WriteAnalysisFiles does the writing, one file after another. An absent or empty harmonic
 * linearisation leaves no trace in the output.
 */
#include "engine/report/analysis_files.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/analysis/analysis_texts.h"
#include "engine/analysis/frequency_response.h"
#include "engine/model/model_texts.h"
#include "engine/nonlinear/self_oscillation_texts.h"
#include "engine/report/analysis_report.h"
#include "engine/report/harmonic_report.h"
#include "engine/report/result_files.h"
#include "engine/report/text_format.h"

namespace engine {

namespace {

// Keys in the order written, as the fields are described.
using json = nlohmann::ordered_json;

// A number, or null where it is infinite or undefined; a zero has no sign
// (−max Re λ of a pole at the origin is −0).
json Value(double x) { return std::isfinite(x) ? json(x + 0.0) : json(nullptr); }

// The two-number list becomes a JSON array, so a root -1 + 2j is written as [-1, 2].
json Roots(const std::vector<std::complex<double>>& roots) {
  json out = json::array();
  for (auto r : roots) out.push_back({r.real(), r.imag()});
  return out;
}

// A value beyond the range of doubles becomes null but keeps its place, so positions still match
// the order of the determinants or coefficients.
json Numbers(const std::vector<double>& values) {
  json out = json::array();
  for (double x : values) out.push_back(Value(x));
  return out;
}

}  // namespace

std::string FreqCsv(const LoopAnalysis& a) {
  const FrequencyTable& f = a.Frequency;
  std::string out = kFreqCsvHeader + "\n";
  // Omega sets the number of rows, and the other columns are read at the same index, so they must
  // be at least as long.
  for (size_t i = 0; i < f.Omega.size(); ++i)
    out += Fmt("%.15g,%.15g,%.15g,%.15g,%.15g,%.15g\n", f.Omega[i], f.MagnitudeDb[i], f.PhaseDeg[i],
               f.AsymptoteDb[i], f.Response[i].real(), f.Response[i].imag());
  return out;
}

std::string AnalysisJson(const LoopAnalysis& a, const HarmonicLinearisation* h) {
  const Margins& m = a.Margin;
  json j;
  j["form"] = a.Form;
  // A form outside 1 to 5 takes the name at index 0, which keeps the lookup inside the table.
  j["form_name"] = kFormNames[a.Form >= 1 && a.Form <= 5 ? a.Form : 0];
  j["main_loop_closed"] = a.MainLoopClosed;
  j["nonlinear_ignored"] = !a.LinearPart.empty();
  j["open_loop"] = {{"zeros", Roots(a.Loop.Zeros)},
                    {"poles", Roots(a.Loop.Poles)},
                    {"gain", a.Loop.Gain},
                    {"type", a.Type},
                    {"bode_gain", Value(BodeGain(a.Loop))}};
  j["closed_loop_poles"] = Roots(a.ClosedPoles);
  j["stable"] = a.Verdict == Stability::Stable;
  j["stability_degree"] = Value(a.StabilityDegree);
  j["oscillation_index"] = Value(a.OscillationIndex);

  j["gain_margin_db"] = Value(m.GainMargin);
  j["phase_crossover_rad_s"] = Value(m.PhaseCrossoverFrequency);
  j["phase_margin_deg"] = Value(m.PhaseMargin);
  j["gain_crossover_rad_s"] = Value(m.GainCrossoverFrequency);
  j["delay_margin_s"] = Value(m.DelayMargin);
  json gains = json::array(), phases = json::array();
  for (const GainCrossover& c : m.Gain)
    gains.push_back(
        {{"rad_s", c.Frequency}, {"phase_margin_deg", c.PhaseMargin}, {"delay_s", c.Delay}});
  for (const PhaseCrossover& c : m.Phase)
    phases.push_back({{"rad_s", c.Frequency}, {"gain_margin_db", c.GainMargin}});
  j["all_gain_crossovers"] = gains;
  j["all_phase_crossovers"] = phases;

  // Slopes are held in units of 20 dB per decade: a change of -2 is written as -40.
  json corners = json::array();
  for (const Corner& c : a.Lines.Corners)
    corners.push_back({{"rad_s", c.Frequency},
                       {"slope_change_db_dec", 20 * c.SlopeChange},
                       {"slope_after_db_dec", 20 * c.SlopeAfter}});
  // A zero loop has no asymptote level; the NAN turns into null in Value.
  j["asymptote"] = {{"gain_db", Value(a.Lines.Zero ? NAN : a.Lines.GainDb)},
                    {"low_slope_db_dec", 20 * a.Lines.LowSlope},
                    {"corners", corners}};

  const NyquistFigures& n = a.NyquistCriterion;
  // The encirclements mean nothing without a closed main loop, and cannot be counted when the
  // curve passes through the critical point; null keeps both cases apart from a true count of 0.
  bool counted = a.MainLoopClosed && !n.ThroughCriticalPoint;
  j["nyquist_encirclements"] = counted ? json(n.Encirclements) : json(nullptr);
  j["open_loop_rhp_poles"] = n.OpenRhpPoles;

  j["characteristic_polynomial"] = Numbers(a.Characteristic);
  j["hurwitz_determinants"] = Numbers(a.HurwitzCriterion.Determinants);
  j["hurwitz_stable"] = a.HurwitzCriterion.Stable;
  j["routh_first_column"] = Numbers(a.RouthTable.FirstColumn);
  j["rhp_poles"] = a.RouthTable.SignChanges;
  j["imaginary_axis_roots"] = a.RouthTable.ImaginaryAxisRoots;
  const MikhailovFigures& mk = a.MikhailovCurve;
  // A curve through the origin has no defined angle there, so the number of quadrants is null.
  j["mikhailov_quadrants"] = mk.ThroughOrigin ? json(nullptr) : json(mk.Quadrants);
  j["mikhailov_stable"] = mk.Stable;
  if (h != nullptr && h->Present()) j["harmonic_linearisation"] = HarmonicJson(*h);
  return j.dump(2) + "\n";
}

// The files are written in a fixed order and the first failure stops the chain; those written
// before it stay on disk.
bool WriteAnalysisFiles(const LoopAnalysis& a, std::string& error, const HarmonicLinearisation* h) {
  const bool harmonic = h != nullptr && h->Present();
  // The element can be present without the analysis having been carried out: the text and the JSON
  // then still get their harmonic part, but there is no curve to write.
  const bool curve = harmonic && h->Status == HarmonicLinearisation::State::Analysed;
  return WriteTextFile(kAnalysisTxtName, FormatAnalysis(a) + (harmonic ? FormatHarmonic(*h) : ""),
                       error) &&
         WriteTextFile(kFreqCsvName, FreqCsv(a), error) &&
         WriteTextFile(kAnalysisJsonName, AnalysisJson(a, h), error) &&
         (!curve || WriteTextFile(kDfCsvName, DfCsv(*h), error));
}

}  // namespace engine
