// The self-oscillations of the drive with one nonlinear element, as the
// analysis shows them: the linear part the element sees (linear_part.h),
// Goldfarb's intersections with their verdicts (harmonic_balance.h), Popov's
// and Hurwitz's sectors (popov.h) and the simulated cycle beside the
// prediction (cycle_check.h). The method needs exactly one element on the
// form's places: with more the analysis names them and does nothing else,
// with none there is nothing to show.
#pragma once

#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/nonlinear/cycle_check.h"
#include "engine/nonlinear/harmonic_balance.h"
#include "engine/nonlinear/linear_part.h"
#include "engine/nonlinear/popov.h"

namespace engine {

struct HarmonicLinearisation {
  enum class State {
    Absent,   // no element on the form's places
    Several,  // more than one: the method does not apply
    Fault,    // the model with the element could not be built, or its roots computed
    Analysed,
  };
  State Status = State::Absent;
  // The elements on the form's places, by the rows of the table.
  std::vector<int> Places;
  std::vector<NonlinearElement> Elements;
  std::string Fault;

  int Place = -1;
  NonlinearElement Element;
  LinearPart Linear;
  GoldfarbFigures Balance;
  double Hurwitz = 0;        // k_H, +∞ where unbounded
  double ElementSector = 0;  // the sector [0, k] the characteristic lies in
  PopovFigures PopovCriterion;
  bool Simulated = false;  // the simulation was made (there is a loop to oscillate)
  SimulatedCycle Cycle;
  bool Present() const { return Status != State::Absent; }
  // A static characteristic within Popov's sector: absolutely stable.
  bool AbsolutelyStable() const;
};

// `model` is the scheme's model (nullptr for forms 2–5), `v` the data the
// drive's model was built from.
HarmonicLinearisation AnalyseHarmonic(const TransferKT& v, const Model* model,
                                      const NonlinearTable& table);

}  // namespace engine
