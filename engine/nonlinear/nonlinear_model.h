// The drive with its nonlinear elements: the linear part, minimal and
// balanced as the linear drive's model, joined through the nonlinear
// elements. The signals are cut at the elements' outputs: the linear part
// takes the outputs w of the elements as further inputs and gives their
// inputs z as further outputs,
//   x' = A x + B u + G w,   y = C x + D u + E w,   z = H x + F u + K w,
// u = [control, load torque], y the coordinate, each w_i = N_i(z_i). A static
// element of the forward chain can feed another without dynamics between
// (z_j = … + K_ji w_i); the elements are held in signal order, in which K is
// strictly lower triangular, so that their outputs are evaluated one after
// the other. A chain that closes on itself without dynamics is refused.
//
// Where the elements are, for each form:
//   the scheme: on the outputs of elements 1–5 (the block's output is the
//     element's input z, the signal that leaves it w), the backlash on the
//     gearbox's angle (TF07: the motor shaft's angle brought to the output
//     shaft is z, the output shaft's angle w; the load torque's block TF71
//     is left as it is), the dry friction beside the friction element (TF08:
//     the shaft's velocity is z, the torque w is added to f6·ω);
//   forms 2–5: in the error channel, e → N(e) → W(s), z = e = r − y.
#pragma once

#include <Eigen/Dense>
#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/model/state_space.h"

namespace engine {

struct NonlinearModel {
  Eigen::MatrixXd A, B, G, C, D, E, H, F, K;
  // The elements in signal order: their places and rows of the table.
  std::vector<int> Places;
  std::vector<NonlinearElement> Elements;
  // For an element whose input is held in a mode (the dry friction's
  // velocity): the state coordinate its input is, z_i = H(i, k)·x_k
  // exactly; −1 for the others.
  std::vector<int> HeldState;
  // The places of the table that this form has not got (the error channel
  // on the scheme, the scheme's places in forms 2–5): not applied.
  std::vector<int> NotApplied;
  int Order() const { return static_cast<int>(A.rows()); }
  int Nodes() const { return static_cast<int>(Places.size()); }
  // The linear drive on the same state: every element replaced by the
  // linear element it stands on (w = z; no dry friction). Inputs u.
  StateSpace LinearDrive() const;
};

// Whether the table puts an element on a place that the form has.
bool NonlinearApplies(const NonlinearTable& table, int form);

// Builds the model of the form at index 44 of `v` with the elements of
// `table` (the scheme's `model` for form 1). Answers false with the fault's
// message where the model lacks an element's block, or a chain of elements
// closes without dynamics.
bool BuildNonlinearModel(const TransferKT& v, const Model* model, const NonlinearTable& table,
                         NonlinearModel& out, std::string& error);

}  // namespace engine
