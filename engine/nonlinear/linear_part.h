// The linear part of the drive as its one nonlinear element sees it: the
// transfer function Wл(s) from the element's output w back to its input z
// with the control and the load torque at rest, signed so that
//   z = −Wл(s)·w,
// and a self-oscillation z = A sin ωt satisfies N(A)·Wл(jω) = −1. It is the
// channel w → −z of the nonlinear model's linear part (minimal, balanced, as
// the drive's model), made minimal for that channel alone: modes that only
// the inputs reach, or that z does not see, are no part of the loop. For the
// error channel of forms 2–5, z = e = −y = −W(s)·w: Wл = W.
#pragma once

#include <complex>
#include <string>

#include "engine/analysis/frequency_response.h"
#include "engine/model/state_space.h"
#include "engine/nonlinear/nonlinear_model.h"

namespace engine {

struct LinearPart {
  // x' = A x + B w, −z = C x (no direct term: a direct path from w to z
  // would close the element on itself without dynamics, which the model
  // refuses).
  StateSpace Realisation;
  Zpk Transfer;
  double Mismatch = 0;       // of the roots from the realisation
  FrequencyTable Frequency;  // Wл(jω) on the analysis's grid; empty for Wл ≡ 0

  bool Zero() const { return Transfer.Gain == 0; }
  // Wл(jω), and its rate along the curve dWл(jω)/dω = j·Wл'(jω) with
  // Wл'/Wл = Σ 1/(s − zᵢ) − Σ 1/(s − pᵢ).
  std::complex<double> At(double omega) const;
  std::complex<double> Rate(double omega) const;
};

// The part seen by element `node` of the model, its roots those of the
// realisation, or `entered` where the form gives them (the error channel of
// the transfer-function, links and zeros-poles forms, Wл = W as entered: a
// multiple root stays one, where the realisation's eigenvalues would spread
// it into a ring). Answers false with the reason when the realisation's
// roots cannot be computed.
bool LinearPartSeen(const NonlinearModel& model, int node, LinearPart& out, std::string& error,
                    const Zpk* entered = nullptr);

}  // namespace engine
