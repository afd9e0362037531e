// The analysis of the drive's loop, everything the analysis window and its
// files show: the open loop's zeros, poles and gain, its frequency
// characteristics with the asymptotic ЛАЧХ, the margins at every crossover
// and the Nyquist criterion; the closed loop's poles with the stability
// degree and the oscillation index; its characteristic polynomial with
// Hurwitz's determinants, Routh's table and Mikhailov's hodograph.
//
// The open loop is W(s) as entered for forms 2–5, and for the scheme its
// main loop broken at the comparison, L = K11·θ/e1. With K11 = 0 there is no
// main loop: the characteristics are those of θ/e1 and there are no margins
// and no Nyquist criterion.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/analysis/asymptotes.h"
#include "engine/analysis/closed_loop_response.h"
#include "engine/analysis/frequency_response.h"
#include "engine/analysis/hurwitz.h"
#include "engine/analysis/margins.h"
#include "engine/analysis/mikhailov.h"
#include "engine/analysis/nyquist.h"
#include "engine/analysis/stability.h"
#include "engine/model/drive_model.h"
#include "engine/model/root_clusters.h"

namespace engine {

struct LoopAnalysis {
  int Form = 0;
  bool MainLoopClosed = true;
  Zpk Loop;                 // the open loop; θ/e1 without the main loop
  int Type = 0;             // the degree of astatism: poles at the origin less zeros there
  double LoopMismatch = 0;  // of the roots found from a realisation (0 when entered)
  // How the roots computed from the transfer function's coefficients were
  // settled: multiple roots gathered from their rings, roots taken onto the
  // imaginary axis.
  RootNotes Notes;
  // The closed loop's modes left out of the model it computes on (see
  // DriveModel::RemovedModes): cut off by zero gains or cancelled.
  std::vector<std::complex<double>> RemovedModes;
  FrequencyTable Frequency;
  Asymptote Lines;
  Margins Margin;  // empty without the main loop
  NyquistFigures NyquistCriterion;
  std::vector<std::complex<double>> ClosedPoles;  // the report's poles
  engine::Stability Verdict = engine::Stability::Stable;
  double StabilityDegree = 0;          // −max Re λ: the distance of the nearest pole to the axis
  double OscillationIndex = 0;         // max |Im λ / Re λ|, infinite for a pole on the axis
  std::vector<double> Characteristic;  // a0…an, a0 > 0
  HurwitzFigures HurwitzCriterion;
  RouthFigures RouthTable;
  MikhailovFigures MikhailovCurve;
  ClosedLoopResponse Closed;  // from the control to the coordinate
  // The drive's nonlinear elements, which the analysis leaves out (it acts
  // on the linear drive): the report's line naming them, empty for none.
  std::string LinearPart;
};

// `v` is the data the model was built from (the forms 3–5 give their roots
// as entered). Answers false with the fault's message.
bool AnalyseLoop(const TransferKT& v, const DriveModel& drive, LoopAnalysis& out,
                 std::string& error);

// The open loop's zeros, poles and gain: as entered for the forms that give
// them (3–5), from the realisation of the channel from the error otherwise
// (θ/e1 for a scheme without its main loop); `mismatch` is that of the roots
// found from a realisation (0 when entered), `notes` (may be nullptr) how
// the roots of a transfer function's coefficients were settled.
bool LoopRoots(const TransferKT& v, const DriveModel& drive, Zpk& loop, double& mismatch,
               RootNotes* notes, std::string& error);

// The monic polynomial ∏(s − r), highest coefficient first.
std::vector<double> PolynomialFromRoots(const std::vector<std::complex<double>>& roots);

}  // namespace engine
