// Linear time-invariant systems in state-space form and the realisation of
// transfer functions given by zeros, poles and gain.
//
//   x' = A x + B u,   y = C x + D u
//
// The simulated system has two inputs (column 0 the control angle in
// radians, column 1 the load torque in N·m) and one output, the coordinate
// (the angle of the output shaft, radians).
#pragma once

#include <Eigen/Dense>
#include <complex>
#include <string>
#include <vector>

namespace engine {

struct StateSpace {
  Eigen::MatrixXd A, B, C, D;
  int Order() const { return static_cast<int>(A.rows()); }
  int Inputs() const { return static_cast<int>(B.cols()); }
};

// W(s) = Gain · ∏(s − Zeros[i]) / ∏(s − Poles[j]); complex roots come in
// conjugate pairs.
struct Zpk {
  std::vector<std::complex<double>> Zeros, Poles;
  double Gain = 1;
};

// A SISO realisation as a cascade of first- and second-order sections
// (a real pole, or a complex pair in real modal form), each carrying at most
// as many zeros as poles. Unlike a companion form of the expanded
// polynomials, its entries are the roots themselves, so a system of order 15
// with clustered roots stays well conditioned. Answers false when there are
// more zeros than poles or the roots do not pair.
bool ZpkToStateSpace(const Zpk& zpk, StateSpace& out, std::string& error);

// The series connection: u → first → second → y (SISO).
StateSpace Series(const StateSpace& first, const StateSpace& second);

// The transfer function of a SISO system at the complex frequency s, input j.
std::complex<double> FrequencyResponse(const StateSpace& ss, std::complex<double> s, int input = 0);

}  // namespace engine
