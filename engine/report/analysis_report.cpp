/*
 * Lays out a finished loop analysis as the text of the report, computing little beyond what the
 * wording needs. FormatAnalysis fixes the order of the sections and passes one Lines collector
 * through the helpers, each of which appends its own lines. Sections that would have no meaning
 * are left out: asymptotes for a zero loop, margins and Nyquist for a zero loop or an open main
 * loop. The verdict on the closed loop, taken from its poles, decides how the margins are worded.
 */
#include "engine/report/analysis_report.h"

#include <cmath>
#include <cstdio>

#include "engine/analysis/analysis_texts.h"
#include "engine/analysis/frequency_response.h"
#include "engine/codes.h"
#include "engine/model/model_texts.h"
#include "engine/report/closed_loop_report.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"

namespace engine {

namespace {

// m·10^e as "2.35e+412", for a value beyond the range of doubles.
std::string DecimalText(double mantissa, int exponent) {
  // The sign, the six digits and any int exponent fit well within 48 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%.6ge%+d", mantissa, exponent);
  return text;
}

// K_b = W(s)·s^L at s → 0 from its logarithm, which holds it where the
// product of the roots' magnitudes does not.
std::string BodeGainText(const Zpk& w) {
  // The plain value is preferred, and the logarithm is used only when that value is not finite. A
  // logarithm of 412.371 splits into the exponent 412 and the mantissa 10^0.371, about 2.35; floor
  // keeps the mantissa between 1 and 10. The sign comes separately, as a logarithm cannot carry
  // it.
  const double value = BodeGain(w);
  if (std::isfinite(value)) return Num(value);
  const double log = BodeGainLog10(w);
  if (!std::isfinite(log)) return Num(value);
  const double exponent = std::floor(log);
  return DecimalText(BodeGainSign(w) * std::pow(10.0, log - exponent), static_cast<int>(exponent));
}

// sᵏ with the exponent raised.
std::string Power(int k) {
  // The digits are strings because each superscript takes several bytes in UTF-8. They come out
  // lowest first and are put in front: 12 gives ², then ¹². For k = 0 the result is empty, and
  // callers supply what they need instead.
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  if (k == 0) return "";
  if (k == 1) return "s";
  std::string digits;
  for (int d = k; d > 0; d /= 10) digits = kDigits[d % 10] + digits;
  return "s" + digits;
}

// The text padded on the left to `width` characters (not bytes: ε and the
// minus sign are two).
std::string PadLeft(const std::string& text, size_t width) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: s² has three bytes but
  // counts as two, so width 4 adds two spaces.
  size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return chars >= width ? text : std::string(width - chars, ' ') + text;
}

// Takes a slope in units of 20 dB per decade: -2 is printed as -40.
std::string Slope(int units) { return Num(20.0 * units) + kAnalysisDbPerDecade; }

// A conjugate pair is listed once, by its member above the axis; equal
// roots once, with their multiplicity.
void RootList(const std::vector<std::complex<double>>& roots, Lines& line,
              const std::string& indent = "  ") {
  bool any = false;
  for (size_t i = 0; i < roots.size(); ++i) {
    const auto r = roots[i];
    // Relies on complex roots coming in conjugate pairs; a lone root below the axis would not be
    // listed.
    if (r.imag() < 0) continue;
    bool before = false;
    int count = 0;
    // Equality is exact, so only roots with identical values are merged. For -1, -1 and -2 ± 3j
    // the first -1 is printed with multiplicity 2, the second is skipped as seen before, and the
    // pair takes one line.
    for (size_t j = 0; j < roots.size(); ++j) {
      before |= j < i && roots[j] == r;
      count += roots[j] == r;
    }
    if (before) continue;
    line(indent + RootText(r) +
         (count > 1 ? kAnalysisMultiplicity + std::to_string(count) + kAnalysisMultiplicityTail
                    : ""));
    any = true;
  }
  if (!any) line(kAnalysisNone);
}

// How the roots computed from the coefficients were read.
void RootNotesLines(const RootNotes& notes, Lines& line) {
  // A cluster centred below the axis is passed over, since RootText already shows its mirror image
  // with the ± sign.
  for (const RootCluster& c : notes.Clusters)
    if (c.Centre.imag() >= 0)
      line(kAnalysisClusterTaken + Num(c.Radius) + kAnalysisClusterAround + RootText(c.Centre) +
           kAnalysisClusterMultiple + std::to_string(c.Multiplicity));
  // Shows the root as computed and then the value taken for it, the same with its real part set to
  // 0.
  for (auto r : notes.OnAxis)
    line(kAnalysisOnAxisTaken + RootText(r) + kAnalysisOnAxisAs +
         RootText(std::complex<double>(0, r.imag())));
}

void Loop(const LoopAnalysis& a, Lines& line) {
  line(kReportForm + kFormNames[a.Form >= 1 && a.Form <= 5 ? a.Form : 0]);
  // The missing main loop is tested first, so it takes precedence over the wording for the form.
  line(!a.MainLoopClosed     ? kAnalysisNoMainLoop
       : a.Form == SF_SCHEME ? kAnalysisLoopOpen
                             : kAnalysisLoopForm);
  const Zpk& w = a.Loop;
  line(kAnalysisOrder + std::to_string(w.Poles.size()) + kAnalysisType + std::to_string(a.Type));
  // A zero loop has no roots or gain worth listing, and the section ends here.
  if (w.Gain == 0) {
    line(kAnalysisZeroLoop);
    return;
  }
  line(kAnalysisGain + Num(w.Gain));
  line(kAnalysisBodeGain + BodeGainText(w));
  line(kAnalysisZeros);
  RootList(w.Zeros, line);
  line(kAnalysisPoles);
  RootList(w.Poles, line);
  RootNotesLines(a.Notes, line);
  line(kAnalysisOpenRhp + std::to_string(a.NyquistCriterion.OpenRhpPoles));
  if (a.LoopMismatch > 1e-6) line(kAnalysisMismatch + Num(a.LoopMismatch));
}

void Asymptotes(const LoopAnalysis& a, Lines& line) {
  if (a.Lines.Zero) return;
  line(kAnalysisAsymptote);
  line(kAnalysisAsymptoteLow + Num(a.Lines.GainDb) + kAnalysisSlope + Slope(a.Lines.LowSlope));
  for (const Corner& c : a.Lines.Corners)
    line(kAnalysisCorner + Num(c.Frequency) + kAnalysisCornerSlope + Slope(c.SlopeAfter));
}

// What the margins mean depends on the closed loop, whose poles give the
// verdict: a negative gain margin of a stable loop is a gain that may only
// be reduced, and a loop that is unstable has no margins at all, only the
// changes that would bring it to the boundary.
void MarginLines(const Margins& m, Stability verdict, Lines& line) {
  line(kAnalysisMargins);
  // An infinite gain margin has no crossover frequency to print, so its reason is given instead:
  // the phase lying on the level, or no crossover at all.
  if (!std::isinf(m.GainMargin))
    line(kAnalysisGainMargin + Num(m.GainMargin) + kAnalysisGainMarginAt +
         Num(m.PhaseCrossoverFrequency) + kAnalysisGainMarginWhere);
  else if (m.PhaseOnLevel)
    line(kAnalysisPhaseOnLevel);
  else
    line(kAnalysisGainMarginInfinite);
  if (std::isinf(m.PhaseMargin)) {
    line(kAnalysisPhaseMarginNone);
  } else {
    line(kAnalysisPhaseMargin + Num(m.PhaseMargin) + kAnalysisPhaseMarginAt +
         Num(m.GainCrossoverFrequency) + kAnalysisRadPerSecond);
  }
  // A delay margin is the delay a stable loop can still bear, so for the other two verdicts an
  // explanation takes the place of the number.
  if (verdict == Stability::Unstable)
    line(kAnalysisDelayOfUnstable);
  else if (verdict == Stability::Marginal)
    line(kAnalysisDelayOfMarginal);
  else if (std::isinf(m.DelayMargin))
    line(kAnalysisDelayMarginNone);
  else
    line(kAnalysisDelayMargin + Num(m.DelayMargin) + kReportSeconds);
  // The remarks on margins of an unstable or marginal loop make sense only if at least one finite
  // margin was printed above.
  const bool any = !std::isinf(m.GainMargin) || !std::isinf(m.PhaseMargin);
  if (m.PhaseOnLevel) {
    line(kAnalysisStructurallyUnstable);
  } else if (verdict == Stability::Unstable && any) {
    line(kAnalysisMarginsOfUnstable);
  } else if (verdict == Stability::Marginal && any) {
    line(kAnalysisMarginsOfMarginal);
  } else if (verdict == Stability::Stable) {
    // The gain may be reduced down to the nearest crossover with |W| > 1
    // and raised up to the nearest with |W| < 1.
    double down = Margins::kInfinite, up = Margins::kInfinite;
    // Keeps the smallest distance on each side of 0 dB. Crossovers at -15, -6 and 12 dB give down
    // = 6 and up = 12: the gain may fall by 6 dB or rise by 12 dB.
    for (const PhaseCrossover& c : m.Phase)
      (c.GainMargin < 0 ? down : up) =
          std::min(c.GainMargin < 0 ? down : up, std::abs(c.GainMargin));
    // Without a crossover of negative margin there is no lower limit on the gain, and the gain
    // margin line above already tells the rest.
    if (!std::isinf(down))
      line(kAnalysisGainReducible + Num(down) +
           (std::isinf(up) ? kAnalysisGainUnbounded
                           : kAnalysisGainOrRaised + Num(up) + kAnalysisGainReducibleTail));
    // A stable loop can have a negative phase margin; the sign is turned so that the text gives a
    // positive angle.
    if (!std::isinf(m.PhaseMargin) && m.PhaseMargin < 0)
      line(kAnalysisPhaseAdvance + Num(-m.PhaseMargin) + kAnalysisPhaseAdvanceTail);
  }
  // A single crossover is already in the margin line, so the list appears only from two on; the
  // same holds for the phase crossovers below.
  if (m.Gain.size() > 1) {
    line(kAnalysisGainCrossovers);
    for (const GainCrossover& c : m.Gain)
      line("    " + Num(c.Frequency) + ": " + Num(c.PhaseMargin) + kAnalysisDegree);
  }
  if (m.Phase.size() > 1) {
    line(kAnalysisPhaseCrossovers);
    for (const PhaseCrossover& c : m.Phase)
      line("    " + Num(c.Frequency) + ": " + Num(c.GainMargin) + kAnalysisDb);
  }
}

void NyquistLines(const NyquistFigures& n, Lines& line) {
  line(kAnalysisNyquist);
  // The arc is counted in half turns: 2 is printed as 360 degrees.
  if (n.ArcHalfTurns > 0)
    line(kAnalysisArc + std::to_string(180 * n.ArcHalfTurns) + kAnalysisArcTail);
  // On the critical point the number of encirclements is undefined, so neither the count nor the
  // conclusion is printed.
  if (n.ThroughCriticalPoint) {
    line(kAnalysisNyquistThrough);
    return;
  }
  line(kAnalysisEncirclements + std::to_string(n.Encirclements));
  line(kAnalysisOpenRhpP + std::to_string(n.OpenRhpPoles));
  line(n.Stable() ? kAnalysisNyquistStable
                  : kAnalysisNyquistUnstable + std::to_string(n.ClosedRhpPoles));
}

// Why the closed loop has a pole at the origin: P(0) + K·N(0) = 0 of
// W = K·N/P. Either the loop has an integrator that no feedback closes (no
// main loop), or its zero at the origin cancels its pole there, or it is
// static with W(0) = −1.
const std::string& ZeroPoleCause(const LoopAnalysis& a) {
  // Tested first, because without a closed main loop, or with zero gain, the open loop's own pole
  // at the origin is the cause.
  if (!a.MainLoopClosed || a.Loop.Gain == 0) return kReportMarginalZero;
  bool zeroAtOrigin = false, poleAtOrigin = false;
  // The comparison is exact, so a root merely close to the origin does not count as a
  // cancellation.
  for (auto z : a.Loop.Zeros) zeroAtOrigin |= z == 0.0;
  for (auto p : a.Loop.Poles) poleAtOrigin |= p == 0.0;
  if (zeroAtOrigin && poleAtOrigin) return kAnalysisZeroPoleCancelled;
  // Only for type 0 is the Bode gain equal to W(0), and 1 + W(0) = 0 is then what puts a
  // closed-loop pole at s = 0. The tolerance 1e-9 absorbs rounding in the gain.
  if (a.Type == 0 && std::abs(BodeGain(a.Loop) + 1) <= 1e-9) return kAnalysisZeroPoleUnitGain;
  return kReportMarginalZero;
}

void Closed(const LoopAnalysis& a, Lines& line) {
  line(kAnalysisClosed);
  line(kAnalysisClosedPoles);
  RootList(a.ClosedPoles, line);
  // With no poles there is neither a stability degree nor an oscillation index to give.
  if (!a.ClosedPoles.empty()) {
    line(kAnalysisStabilityDegree + Num(a.StabilityDegree));
    line(kAnalysisOscillation +
         (std::isinf(a.OscillationIndex) ? kAnalysisInfinite : Num(a.OscillationIndex)));
  }
  bool poleAtZero = false;
  // Again an exact zero; a marginal loop without such a pole gets the general wording for the
  // boundary.
  for (auto p : a.ClosedPoles) poleAtZero |= p == std::complex<double>(0, 0);
  line("  " + (a.Verdict == Stability::Stable     ? kReportStable
               : a.Verdict == Stability::Unstable ? kReportUnstable
               : poleAtZero                       ? ZeroPoleCause(a)
                                                  : kReportMarginal));
  // The removed modes are indented further than the poles, to keep them apart from the list above.
  if (!a.RemovedModes.empty()) {
    line(kAnalysisRemovedModes);
    RootList(a.RemovedModes, line, "    ");
  }
}

}  // namespace

// Needs k within Determinants. A determinant that overflowed is printed from its decimal mantissa
// and exponent if there is such an entry for k, otherwise as the non-finite number itself.
std::string DeterminantText(const HurwitzFigures& h, size_t k) {
  const double value = h.Determinants[k];
  if (std::isfinite(value) || k >= h.Decimal.size()) return Num(value);
  return DecimalText(h.Decimal[k].Mantissa, h.Decimal[k].Exponent);
}

namespace {

void Criteria(const LoopAnalysis& a, Lines& line) {
  const HurwitzFigures& h = a.HurwitzCriterion;
  line(kAnalysisCharacteristic);
  line("  D(s) = " + PolynomialText(a.Characteristic));
  if (h.SignsTurned) line(kAnalysisSignsTurned);
  line("");
  line(kAnalysisHurwitz);
  for (size_t k = 0; k < h.Determinants.size(); ++k)
    line("  Δ" + std::to_string(k + 1) + " = " + DeterminantText(h, k));
  line(h.Stable ? kAnalysisHurwitzStable : kAnalysisHurwitzUnstable);
  line("");

  const RouthFigures& r = a.RouthTable;
  line(kAnalysisRouth);
  // The first row belongs to the highest power: four rows are headed s³, s², s and 1. The heading
  // 1 is set by hand because Power(0) is empty.
  const int top = static_cast<int>(r.Rows.size()) - 1;
  for (int i = 0; i <= top; ++i) {
    std::string power = top - i == 0 ? "1" : Power(top - i);
    std::string row = "  " + PadLeft(power, 4) + " |";
    const RouthRow& rr = r.Rows[static_cast<size_t>(i)];
    // Only the first entry of a row can be shown as ε; the others are printed as numbers. The
    // width of 13 characters keeps the columns aligned.
    for (size_t j = 0; j < rr.Entries.size(); ++j)
      row += " " + PadLeft(j == 0 && rr.Epsilon ? kAnalysisEpsilon : Num(rr.Entries[j]), 13);
    line(row);
  }
  if (r.Epsilon != 0) line(kAnalysisRouthEpsilon + Num(r.Epsilon));
  bool auxiliary = false;
  for (const RouthRow& rr : r.Rows) auxiliary |= rr.Auxiliary;
  if (auxiliary) line(kAnalysisRouthAuxiliary);
  // Reports how many rows the table falls short of the coefficients: five coefficients and three
  // rows give 2.
  if (r.Rows.size() < a.Characteristic.size())
    line(kAnalysisRouthReduced + std::to_string(a.Characteristic.size() - r.Rows.size()));
  line(kAnalysisRouthChanges + std::to_string(r.SignChanges));
  if (r.ImaginaryAxisRoots > 0) line(kAnalysisRouthAxis + std::to_string(r.ImaginaryAxisRoots));
  line("");

  const MikhailovFigures& m = a.MikhailovCurve;
  line(kAnalysisMikhailov);
  // A curve through the origin has no total angle to compare with the degree, so only that fact is
  // stated.
  if (m.ThroughOrigin) {
    line(kAnalysisMikhailovOrigin);
  } else {
    line(kAnalysisMikhailovTurn + std::to_string(m.Quadrants) + kAnalysisMikhailovOf +
         std::to_string(m.Degree));
    line(m.Stable ? kAnalysisMikhailovStable : kAnalysisMikhailovUnstable);
  }
}

}  // namespace

// Shows a complex root as a pair, and the absolute value makes both of its members give the same
// text: -2 - 3j is printed as -2 ± 3j.
std::string RootText(std::complex<double> r) {
  if (r.imag() == 0) return Num(r.real());
  return Num(r.real()) + " ± " + Num(std::abs(r.imag())) + "j";
}

// Coefficients run from the highest power down. For {1, 0, -3} the zero term is dropped and the
// result is 1·s² - 3: the first term takes a bare minus if negative, later ones a spaced sign
// before the magnitude. An empty or all-zero list gives 0.
std::string PolynomialText(const std::vector<double>& a) {
  std::string text;
  const int n = static_cast<int>(a.size()) - 1;
  for (int k = 0; k <= n; ++k) {
    double c = a[static_cast<size_t>(k)];
    if (c == 0 && n > 0) continue;
    std::string term = Num(std::abs(c)) + (n - k > 0 ? "·" + Power(n - k) : "");
    text += text.empty() ? (c < 0 ? "-" : "") + term : (c < 0 ? " - " : " + ") + term;
  }
  return text.empty() ? "0" : text;
}

std::string FormatAnalysis(const LoopAnalysis& a) {
  Lines line;
  line(kAnalysisTitle);
  if (!a.LinearPart.empty()) line(a.LinearPart);
  line("");
  Loop(a, line);
  line("");
  // For a zero loop there is no frequency response to describe, and the report goes straight on to
  // the closed loop.
  if (a.Loop.Gain != 0) {
    Asymptotes(a, line);
    line("");
    // Margins and the Nyquist criterion concern closing the main loop, so they are skipped when it
    // is open, though the asymptotes stay.
    if (a.MainLoopClosed) {
      MarginLines(a.Margin, a.Verdict, line);
      line("");
      NyquistLines(a.NyquistCriterion, line);
      line("");
    }
  }
  Closed(a, line);
  line("");
  if (a.Closed.Defined) {
    ClosedLoopLines(a.Closed, line);
    line("");
  }
  Criteria(a, line);
  return line.Text();
}

}  // namespace engine
