// The simulated system for each form of description: the drive assembled
// from the blocks of its model file, or the open-loop transfer function of the
// other four forms closed by unity negative feedback.
#pragma once

#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/model/root_clusters.h"
#include "engine/model/state_space.h"

namespace engine {

struct SystemDescription {
  StateSpace System;  // inputs: control (rad), disturbance (N·m); output: coordinate (rad)
  bool HasDisturbance = false;
  // Largest relative difference between the realisation and the
  // polynomials it came from, on a set of test frequencies (transfer
  // function form only; 0 elsewhere).
  double RealisationMismatch = 0;
};

// The drive from the model: every block realised, the signal equations
// s = M s + P x + Q u solved once for s (algebraic loops included), and the
// state equations of the blocks and integrators written on the result.
// Answers false when a loop has no solution or a block is not realisable.
bool AssembleModel(const Model& model, StateSpace& out, std::string& error);

// The drive from the model with further inputs and outputs: the signals
// `given`, which no statement of the model computes, are inputs 2, 3, …
// after the control and the load torque; the outputs are the signals
// `outputs`, in that order.
bool AssembleWithGiven(const Model& model, const std::vector<std::string>& given,
                       const std::vector<std::string>& outputs, StateSpace& out,
                       std::string& error);

// The drive's main loop broken at its comparison (the junction the control
// enters, with one subtracted signal, the main feedback): with the
// comparison's output e given as input 0 (input 1 the load torque) and every
// inner loop closed, `open` is the main feedback's signal (L = K11·θ/e1 for
// the shipped drive) and `forward` the coordinate (θ/e1). Answers false when
// the model has no such comparison.
bool AssembleOpenLoop(const Model& model, StateSpace& open, StateSpace& forward,
                      std::string& error);

// The open-loop W(s) of the transfer function, typical links and
// zeros-and-poles forms. The roots of the transfer function's polynomials
// are settled (see root_clusters.h); `notes`, when given, says how.
bool OpenLoopZpk(const TransferKT& v, int form, Zpk& out, std::string& error,
                 RootNotes* notes = nullptr);

// The open loop of the matrices form: A companion with the last n entries of
// A's column as its last row, B's two columns, C and D (two inputs).
bool OpenLoopMatrices(const TransferKT& v, StateSpace& out, std::string& error);

// Unity negative feedback around an open loop whose input 0 is the error:
// e = r − y. Input 1 (when present) stays an input of the closed loop.
bool CloseLoop(const StateSpace& open, StateSpace& closed, std::string& error);

// The open loop of forms 2–5 with two inputs (the error and the load torque,
// a zero column where the form has none); `mismatch` as in
// SystemDescription.
bool BuildOpenLoop(const TransferKT& v, int form, StateSpace& open, double& mismatch,
                   std::string& error);

// The closed loop of the form held at index 44. `model` is used by the scheme.
bool BuildSystem(const TransferKT& v, const Model* model, SystemDescription& out,
                 std::string& error);

}  // namespace engine
