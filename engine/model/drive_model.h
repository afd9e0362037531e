// The drive's model as every room of the calculation module sees it: the
// closed loop that Start simulates, and the open loop that the analysis and
// the studies break it into, built once from the data and the model file.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/model/state_space.h"

namespace engine {

struct DriveModel {
  int Form = 0;
  bool HasDisturbance = false;  // the form has the load torque input
  // Largest relative difference between the realisation and the polynomials
  // it came from (transfer function form only; 0 elsewhere).
  double RealisationMismatch = 0;
  // The closed loop as assembled, with the states of every element. Inputs:
  // control (rad), load torque (N·m); output: the coordinate (rad).
  StateSpace Assembled;
  // The closed loop the module computes on: Assembled less the modes that no
  // input reaches or the coordinate does not show, balanced (see
  // minimal_realisation.h). Same inputs and output.
  StateSpace Closed;
  // The eigenvalues of the modes of Assembled left out of Closed: elements
  // cut off by zero gains, whose modes do not affect the output. Sorted by
  // real part, then imaginary part, descending.
  std::vector<std::complex<double>> RemovedModes;
  // The open loop whose unity negative feedback is the closed loop, input 0
  // the error, input 1 the load torque: forms 2–5 W(s) as entered; the scheme
  // its main loop broken at the comparison, L = K11·θ/e1 with every inner
  // loop closed. Minimal and balanced as Closed. Valid when HasOpenLoop.
  StateSpace Open;
  // From the error to the coordinate: W(s) for forms 2–5, θ/e1 (the forward
  // path) for the scheme. Minimal and balanced.
  StateSpace Forward;
  bool HasOpenLoop = false;
  // False when a zero gain breaks the main loop (the scheme with K11 = 0):
  // Open is identically zero and only Forward has characteristics.
  bool MainLoopClosed = true;
};

// Builds the model of the form held at index 44; `model` is used by the
// scheme. Answers false with the fault's message when the closed loop cannot
// be built; a scheme without a comparison has no open loop, which is no
// fault.
bool BuildDriveModel(const TransferKT& v, const Model* model, DriveModel& out, std::string& error);

}  // namespace engine
