// The method of the desired ЛАЧХ: from the required overshoot σ, settling
// time tп and accuracy, the asymptotic ЛАЧХ the corrected loop should have,
// and the series correcting link's ЛАЧХ as its difference from the
// uncorrected one.
//
//   M  = 1 + (σ − 16 %)/40 %           the oscillation index σ allows
//   k  = 2 + 1.5(M − 1) + 2.5(M − 1)²  tп = kπ/ωср (settling into ±5 %)
//   ω2 = ωср (M − 1)/M,  L(ω2) = 20 lg(M/(M − 1))   the middle part, −20 dB/dec
//   ω3 = ωср (M + 1)/M,  L(ω3) = 20 lg(M/(M + 1))   through ωср
//
// The two relations are the usual fit of Solodovnikov's nomogram for
// 1 ≤ M ≤ 1.8 (σ from 16 % to 48 %); a smaller overshoot is a matter of a
// wide middle part rather than of M, and takes M = 1.05 (a middle part
// 41 times as wide as it is high). The levels are where the circle
// |Φ(jω)| = M crosses the negative real axis, −M/(M − 1) and −M/(M + 1): the
// ЛАЧХ between them is what the phase margin must be kept for.
//
// The low-frequency part has the uncorrected loop's slope −20ν dB/dec (the
// link has no integrator) at the gain K the accuracy requires; it joins the
// middle part at ω2 through a line one step steeper than both,
// −20(ν+1) dB/dec, leaving the low-frequency line at ω1 = ωср ω2^ν / K, or
// meets it directly where it crosses the middle line before ω2. Above ω3 the
// desired ЛАЧХ runs parallel to the uncorrected one (never flatter than
// −20 dB/dec), so that the link needs no corners there.
//
// The construction is then checked by the phase margin that M asks for,
// γ = arcsin(1/M) (the ray from the origin tangent to the circle
// |Φ(jω)| = M), of the desired ЛАЧХ taken as a minimum-phase loop; where it
// falls short, the middle part is widened about ωср (ω2 down, ω3 up by one
// factor) until it has it.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "engine/analysis/asymptotes.h"

namespace engine {

// σ of at least 18 % down to M = 1.05; at most M = 1.8.
double OscillationIndexFor(double overshootPercent);
// k of tп = kπ/ωср.
double SettlingFactor(double oscillationIndex);

struct DesiredLach {
  int Type = 1;                 // ν: the slope at low frequencies is −20ν dB/dec
  double UncorrectedGain = 1;   // K of the uncorrected loop (its Bode gain)
  double RequiredGain = NAN;    // K the accuracy requires; NaN for no requirement
  double OscillationIndex = 1;  // M
  double Factor = 2;            // k of tп = kπ/ωср
  double Crossover = 0;         // ωср, rad/s
  double MiddleLow = 0;         // ω2: the middle part's lower end
  double MiddleHigh = 0;        // ω3: its upper end
  double LevelLowDb = 0;        // 20 lg(M/(M − 1)), the desired ЛАЧХ at ω2
  double LevelHighDb = 0;       // 20 lg(M/(M + 1)), at ω3
  double Gain = 1;              // K of the low-frequency part
  bool GainLimited = false;     // K is at a limit of the gain's parameter
  // The joint of the low-frequency part and the middle one: the
  // low-frequency line is left at JointFrom, and the line of JointSlope
  // (units of 20 dB/dec) reaches the middle part at JointTo. Without a
  // connecting line JointFrom = JointTo, where the two meet.
  double JointFrom = 0, JointTo = 0;
  int JointSlope = 0;
  // Where the gain's limit left no room for the middle part as M asks:
  // ωср moved down to the low-frequency line (type 1), or the middle part
  // begins above ω2 (type 0).
  bool CrossoverMoved = false;
  bool MiddleNarrowed = false;
  // The phase margin arcsin(1/M) that the index asks for, and the one the
  // desired ЛАЧХ has at ωср as a minimum-phase loop; where the middle part
  // as M gives it falls short, it is widened on both sides by the least
  // factor that gives that margin (1 for none).
  double PhaseMarginWanted = 90, PhaseMargin = 90;
  double PhaseMarginNarrow = 90;  // before the widening
  double Widening = 1;
  Asymptote Lines;  // the desired ЛАЧХ
};

// `uncorrected` is the uncorrected loop's asymptote (positive gain);
// `requiredGain` the K the accuracy asks for (NaN for none); the low
// -frequency gain stays within [gainMin, gainMax], the loop gains that the
// parameter of the gain can give.
DesiredLach BuildDesiredLach(const Asymptote& uncorrected, double overshootPercent, double settling,
                             double requiredGain, double gainMin, double gainMax);

// The correcting link's asymptotic ЛАЧХ, the desired one less the
// uncorrected one, as a gain and real corners: a zero (T p + 1) at each
// rise of its slope by 20 dB/dec, a pole 1/(T p + 1) at each fall.
struct LinkLach {
  Asymptote Lines;            // the difference
  double Gain = 1;            // its level at low frequencies, as a factor
  std::vector<double> Zeros;  // corner frequencies of the numerator, ascending
  std::vector<double> Poles;  // of the denominator, ascending
  // Zero-pole pairs taken out so that at most `pairs` remain: each the
  // pair nearest to each other on the frequency axis, (zero, pole).
  std::vector<std::pair<double, double>> Cancelled;
  bool Balanced = true;  // as many zeros as poles (false: no link of this form)
};

LinkLach LinkFromDifference(const Asymptote& desired, const Asymptote& uncorrected, int pairs);

// An asymptote from its low-frequency line and its slope changes (merged
// where they coincide, dropped where they cancel).
Asymptote MakeAsymptote(double gainDb, int lowSlope, std::vector<Corner> corners);

// 180° plus the phase at ω of the minimum-phase loop whose asymptotic
// ЛАЧХ is `a`: every step of its slope a real zero or pole at the corner.
double MinimumPhaseMarginDeg(const Asymptote& a, double omega);

// The slope (units of 20 dB/dec) of an asymptote just above ω.
int SlopeAbove(const Asymptote& a, double omega);

}  // namespace engine
