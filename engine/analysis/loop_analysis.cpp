/*
 * Turns a drive model into the figures of its loop. Control runs one way: the open loop's roots
 * come first, the closed loop's poles and their verdict next, and both feed the frequency curves,
 * the margins and the characteristic polynomial that the algebraic criteria share. Results gather
 * in one local record that later steps read back, so the order of the calls matters. The first
 * step to fail ends the run with its message.
 */
#include "engine/analysis/loop_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/analysis/finite_gate.h"
#include "engine/analysis/frequency_response.h"
#include "engine/analysis/zeros.h"
#include "engine/codes.h"
#include "engine/model/minimal_realisation.h"
#include "engine/model/model_texts.h"
#include "engine/model/polynomial.h"
#include "engine/model/system_builder.h"

namespace engine {

namespace {

using Complex = std::complex<double>;

// a + b with the lowest coefficients aligned (both highest first).
std::vector<double> Sum(std::vector<double> a, std::vector<double> b) {
  // The longer operand has to hold the sum: with a shorter `a` the unsigned index below would
  // wrap.
  if (a.size() < b.size()) a.swap(b);
  // Counts from the constant term upwards: {1, 3, 2} + {5} changes only the last entry and gives
  // {1, 3, 7}.
  for (size_t i = 0; i < b.size(); ++i) a[a.size() - 1 - i] += b[b.size() - 1 - i];
  return a;
}

// D(s) of the closed loop: for unity feedback around W = K·N/P it is
// P + K·N; the transfer-function form keeps the coefficients as entered.
std::vector<double> Characteristic(const TransferKT& v, const LoopAnalysis& a) {
  // With no loop to close, or a zero gain, P + K·N has nothing to add, so the polynomial is
  // rebuilt from the closed poles, which must be filled in by now.
  if (!a.MainLoopClosed || a.Loop.Gain == 0) return PolynomialFromRoots(a.ClosedPoles);
  if (a.Form == SF_TRANSFER) {
    const std::vector<double> num = FormNumerator(v), den = FormDenominator(v);
    return Sum(den, num);
  }
  std::vector<double> n = PolynomialFromRoots(a.Loop.Zeros);
  // For K = 10, no zeros and poles 0 and −1, {10} is added to {1, 1, 0}, giving {1, 1, 10}.
  for (double& c : n) c *= a.Loop.Gain;
  return Sum(PolynomialFromRoots(a.Loop.Poles), n);
}

// Poles −1 ± 2j and −5 give a stability degree of 1 and an oscillation index of 2. The degree
// turns negative once a pole has a positive real part.
void ClosedLoopFigures(LoopAnalysis& a) {
  const auto& poles = a.ClosedPoles;
  if (poles.empty()) {
    a.StabilityDegree = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  double nearest = -std::numeric_limits<double>::infinity();
  for (Complex p : poles) nearest = std::max(nearest, p.real());
  a.StabilityDegree = -nearest;
  a.OscillationIndex = 0;
  for (Complex p : poles) {
    // Real poles do not oscillate; this also passes over a pole at the origin, which would
    // otherwise make the index infinite.
    if (p.imag() == 0) continue;
    a.OscillationIndex = p.real() == 0
                             ? std::numeric_limits<double>::infinity()
                             : std::max(a.OscillationIndex, std::abs(p.imag() / p.real()));
  }
}

}  // namespace

bool LoopRoots(const TransferKT& v, const DriveModel& drive, Zpk& loop, double& mismatch,
               RootNotes* notes, std::string& error) {
  mismatch = 0;
  if (drive.Form == SF_TRANSFER || drive.Form == SF_LINKS || drive.Form == SF_ZEROS_POLES)
    return OpenLoopZpk(v, drive.Form, loop, error, notes);
  if (!drive.HasOpenLoop) {
    error = kNoMainLoop;
    return false;
  }
  // The channel from the error alone: modes that only the load torque
  // reaches are no part of the loop.
  const bool mainLoop = drive.Form != SF_SCHEME || drive.MainLoopClosed;
  StateSpace channel = mainLoop ? drive.Open : drive.Forward, minimal;
  // `eval` copies the column first, since the assignment resizes the very matrix it reads from.
  channel.B = channel.B.leftCols(1).eval();
  channel.D = channel.D.leftCols(1).eval();
  std::vector<Complex> removed;
  return MinimalRealisation(channel, minimal, removed, error) &&
         ChannelZpk(minimal, 0, loop, mismatch, error);
}

// Multiplies by one factor (s − r) at a time, in place. Going from the back keeps p[i − 1] at its
// old value until it is used: roots −1 and −2 take {1} to {1, 1} and then {1, 3, 2}. No roots give
// {1}.
std::vector<double> PolynomialFromRoots(const std::vector<Complex>& roots) {
  std::vector<Complex> p{1.0};
  for (Complex r : roots) {
    p.push_back(0.0);
    for (size_t i = p.size() - 1; i > 0; --i) p[i] -= r * p[i - 1];
  }
  std::vector<double> out;
  // Dropping the imaginary parts is right only when complex roots come in conjugate pairs.
  for (Complex c : p) out.push_back(c.real());
  return out;
}

bool AnalyseLoop(const TransferKT& v, const DriveModel& drive, LoopAnalysis& out,
                 std::string& error) {
  LoopAnalysis a;
  a.Form = drive.Form;
  a.MainLoopClosed = drive.Form != SF_SCHEME || drive.MainLoopClosed;
  if (!LoopRoots(v, drive, a.Loop, a.LoopMismatch, &a.Notes, error)) return false;
  // This count stands when the main loop is open; otherwise the Nyquist result below replaces the
  // whole record.
  for (Complex p : a.Loop.Poles) a.NyquistCriterion.OpenRhpPoles += p.real() > 0;
  if (!ClosedLoopPoles(drive.Closed, a.ClosedPoles, error)) return false;
  a.RemovedModes = drive.RemovedModes;
  a.Verdict = Classify(a.ClosedPoles);
  ClosedLoopFigures(a);
  a.Type = Astatism(a.Loop);

  a.Lines = AsymptoticLach(a.Loop);
  a.Frequency = FrequencyCharacteristics(a.Loop);
  FrequencyTable& f = a.Frequency;
  for (double w : f.Omega) f.AsymptoteDb.push_back(a.Lines.At(w));
  if (a.MainLoopClosed) {
    a.Margin = StabilityMargins(a.Loop, f, a.Verdict == Stability::Stable);
    a.NyquistCriterion = Nyquist(a.Loop, f);
    // A margin of zero puts the curve through (−1, j0).
    for (const GainCrossover& c : a.Margin.Gain)
      if (std::abs(c.PhaseMargin) < 1e-9) a.NyquistCriterion.ThroughCriticalPoint = true;
    for (const PhaseCrossover& c : a.Margin.Phase)
      if (std::abs(c.GainMargin) < 1e-9) a.NyquistCriterion.ThroughCriticalPoint = true;
  }

  bool turned;
  a.Characteristic = NormalisedPolynomial(Characteristic(v, a), turned);
  // The algebraic criteria need every coefficient as a number.
  if (!CheckCharacteristicFinite(a.Characteristic, error)) return false;
  a.HurwitzCriterion = Hurwitz(a.Characteristic);
  a.RouthTable = Routh(a.Characteristic);
  a.MikhailovCurve = Mikhailov(a.Characteristic);
  a.Closed = ClosedLoopCharacteristics(drive.Closed, f.Omega, a.ClosedPoles);
  // No number of the analysis is given out that is none.
  if (!CheckAnalysisFinite(a, error)) return false;
  // Assigned only after the last check, so a failed analysis leaves the caller's `out` untouched.
  out = a;
  return true;
}

}  // namespace engine
