/*
 * Cuts the channel from one element's output back to its negated input out of the nonlinear model.
 * LinearPartSeen makes it minimal and settles its gain, zeros and poles. At and Rate then evaluate
 * it on the imaginary axis from those alone.
 */
#include "engine/nonlinear/linear_part.h"

#include <vector>

#include "engine/analysis/zeros.h"
#include "engine/model/minimal_realisation.h"

namespace engine {

using Complex = std::complex<double>;

Complex LinearPart::At(double omega) const {
  const Complex s(0, omega);
  // Zeros and poles taken in turn, so that the running product stays of the
  // size of the result however high the order.
  Complex w = Transfer.Gain;
  const size_t nz = Transfer.Zeros.size(), np = Transfer.Poles.size();
  for (size_t i = 0; i < std::max(nz, np); ++i) {
    if (i < nz) w *= s - Transfer.Zeros[i];
    if (i < np) w /= s - Transfer.Poles[i];
  }
  return w;
}

Complex LinearPart::Rate(double omega) const {
  const Complex s(0, omega);
  Complex ratio = 0;
  for (Complex z : Transfer.Zeros) ratio += 1.0 / (s - z);
  for (Complex p : Transfer.Poles) ratio -= 1.0 / (s - p);
  // For 1/(s + 1) at ω = 0 the ratio is −1 and At gives 1, so the rate is −j.
  return Complex(0, 1) * At(omega) * ratio;
}

bool LinearPartSeen(const NonlinearModel& model, int node, LinearPart& out, std::string& error,
                    const Zpk* entered) {
  StateSpace channel;
  channel.A = model.A;
  channel.B = model.G.col(node);
  channel.C = -model.H.row(node);
  channel.D = Eigen::MatrixXd::Constant(1, 1, -model.K(node, node));
  StateSpace minimal;
  std::vector<Complex> removed;
  LinearPart part;
  if (!MinimalRealisation(channel, minimal, removed, error)) return false;
  // Mismatch keeps its 0 here, as no roots are computed from the realisation.
  if (entered != nullptr)
    part.Transfer = *entered;
  else if (!ChannelZpk(minimal, 0, part.Transfer, part.Mismatch, error))
    return false;
  part.Realisation = minimal;
  if (!part.Zero()) part.Frequency = FrequencyCharacteristics(part.Transfer);
  // Written only once all has succeeded, so a failure leaves the caller's part untouched.
  out = std::move(part);
  return true;
}

}  // namespace engine
