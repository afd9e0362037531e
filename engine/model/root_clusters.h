// The roots of a polynomial given by its coefficients, settled to what the
// coefficients can say. The computed roots are the exact roots of a
// polynomial within rounding of the one given, and two effects of that
// rounding are taken back here:
//
// - a root of multiplicity m spreads into a ring of m roots of radius about
//   |c|·ε^(1/m) around it (0.09·|c| for m = 15). A group of m computed
//   roots is one m-fold root at their mean c when every Taylor coefficient
//   p⁽ᵏ⁾(c)/k!, k < m, is zero to rounding: within a small multiple of
//   ε·Σ|aᵢ|·C(i, k)·|c|^(i−k), the size of the terms it is summed from;
// - a root on the imaginary axis comes out a rounding error off it
//   (4.996e-16 ± 1.41421j for s² + 2): a complex root whose real part is
//   within kAxisShare of its magnitude is taken onto the axis.
//
// What was so taken is reported, so that the analysis can say so.
#pragma once

#include <complex>
#include <vector>

namespace engine {

// A complex root with |Re r| ≤ kAxisShare·|r| lies on the imaginary axis.
inline constexpr double kAxisShare = 1e-10;

struct RootCluster {
  std::complex<double> Centre;
  int Multiplicity = 0;
  double Radius = 0;  // the largest distance of a computed root from the centre
};

struct RootNotes {
  std::vector<RootCluster> Clusters;         // a conjugate pair's clusters both listed
  std::vector<std::complex<double>> OnAxis;  // the roots as computed, before they were taken
  bool Empty() const { return Clusters.empty() && OnAxis.empty(); }
};

// `roots` are the computed roots of the polynomial `descending` (highest
// coefficient first, as PolynomialRoots takes it). Answers them settled;
// `notes` (when given) gathers what was changed.
std::vector<std::complex<double>> SettleRoots(const std::vector<double>& descending,
                                              std::vector<std::complex<double>> roots,
                                              RootNotes* notes);

// The same gathering for roots computed as eigenvalues, where no polynomial
// is at hand to check a cluster against: a group of m roots within
// kClusterReach·|c|·ε^(1/m) of their mean c (the spread of an m-fold
// eigenvalue of a nonderogatory matrix, as a SISO system's zeros are), with
// every other root at least ten times as far, is one m-fold root at c; a
// conjugate group's mirror is set to its conjugate.
void GatherEigenvalueClusters(std::vector<std::complex<double>>& roots);

}  // namespace engine
