#include "engine/model/minimal_realisation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/dense_eigen.h"
#include "engine/model/model_texts.h"

namespace engine {

namespace {

using Index = Eigen::Index;

// The diagonal scaling of the state, x = T x̃, as the Parlett–Reinsch
// iteration (LAPACK's gebal without its permutations) finds it: for each
// state i with norms c of its column and r of its row, the power of 2 f that
// brings c·f and r/f nearest, taken while it lowers c + r by 5 % or more. The
// norms leave out A's diagonal, which the scaling does not change; with B
// and C given, the state's input row counts in r and its output column in c,
// and they are scaled with A. A state whose row or column is zero is left as
// it is (nothing to balance against).
void BalanceMatrix(Eigen::MatrixXd& A, Eigen::MatrixXd* B = nullptr, Eigen::MatrixXd* C = nullptr) {
  const Index n = A.rows();
  Eigen::VectorXd t = Eigen::VectorXd::Ones(n);  // the diagonal of T
  constexpr double kRadix = 2, kRadix2 = kRadix * kRadix;
  // Powers of 2 within the double range keep every scaling exact; the bound
  // only stops a pathological matrix from walking off it.
  constexpr double kLimit = 0x1p400;
  bool changed = n > 0;
  for (int sweep = 0; changed && sweep < 100; ++sweep) {
    changed = false;
    for (Index i = 0; i < n; ++i) {
      double c = 0, r = 0;
      for (Index j = 0; j < n; ++j) {
        if (j == i) continue;
        c += std::abs(A(j, i));
        r += std::abs(A(i, j));
      }
      if (B != nullptr) r += B->row(i).cwiseAbs().sum();
      if (C != nullptr) c += C->col(i).cwiseAbs().sum();
      if (!(c > 0) || !(r > 0) || !std::isfinite(c + r)) continue;
      const double s = c + r;
      double f = 1;
      for (double g = r / kRadix; c < g && f < kLimit; c *= kRadix2) f *= kRadix;
      for (double g = r * kRadix; c >= g && f > 1 / kLimit; c /= kRadix2) f /= kRadix;
      if ((c + r) / f >= 0.95 * s) continue;
      double scaled = t(i) * f;
      if (!(scaled < kLimit && scaled > 1 / kLimit)) continue;
      t(i) = scaled;
      A.row(i) /= f;
      A.col(i) *= f;
      if (B != nullptr) B->row(i) /= f;
      if (C != nullptr) C->col(i) *= f;
      changed = true;
    }
  }
}

// The eigenvalues of a block of modes taken out, appended to `modes`.
bool AppendModes(Eigen::MatrixXd block, std::vector<std::complex<double>>& modes,
                 std::string& error) {
  if (block.rows() == 0) return true;
  BalanceMatrix(block);
  ComplexValues values;
  std::string reason;
  if (!Eigenvalues(block, values, reason)) {
    error = kPolesFailed + reason;
    return false;
  }
  modes.insert(modes.end(), values.begin(), values.end());
  return true;
}

// The controllability staircase: an orthogonal change of state x = Q x̃
// that brings (A, B) to the form
//   A = [A11 A12; 0 A22],  B = [B1; 0],  C = [C1 C2]
// with (A11, B1) reachable, built block by block: B is compressed to its
// rank, then the part of A that the states found so far drive into the rest
// is compressed, and so on until nothing more is reached. `reached` is the
// order of A11; false with the reason when a decomposition fails.
//
// The rank decisions. An orthogonal transformation in floating point is the
// exact transformation of a matrix within about n·ε·‖A‖ of A, so a coupling
// whose singular value is below n·ε·‖A‖_F cannot be told from rounding of
// the data and counts as none: that is the tolerance for the blocks of A,
// the system's own scale (A is balanced before, and the modes cut off by zero
// gains, with their couplings of 10^9, are out already, so its norm is that
// of the poles, not of the gains). The inputs' units are arbitrary (a torque of
// 1 N·m or 1000), so B's rank is decided on its columns scaled to unit norm,
// against n·ε times their norm. Below the tolerance the block is set to 0:
// what is left out is then exactly unreachable.
bool Staircase(Eigen::MatrixXd& A, Eigen::MatrixXd& B, Eigen::MatrixXd& C, Index& reached,
               std::string& error) {
  const Index n = A.rows();
  const double eps = std::numeric_limits<double>::epsilon();
  const double tolA = static_cast<double>(n) * eps * A.norm();
  Index done = 0, blockStart = -1, blockWidth = 0;
  while (done < n) {
    const Index rest = n - done;
    Eigen::MatrixXd Z;
    double tol = tolA;
    if (blockStart < 0) {
      Z = B;
      for (Index j = 0; j < Z.cols(); ++j) {
        double norm = Z.col(j).norm();
        if (norm > 0) Z.col(j) /= norm;
      }
      tol = static_cast<double>(n) * eps * Z.norm();
    } else {
      Z = A.block(done, blockStart, rest, blockWidth);
    }
    if (Z.cols() == 0) break;
    SingularDecomposition svd;
    std::string reason;
    if (!SingularValues(Z, kFullU, svd, reason)) {
      error = kMinimalFailed + reason;
      return false;
    }
    Index rank = 0;
    for (Index i = 0; i < svd.Values.size(); ++i)
      if (svd.Values(i) > tol) ++rank;
    if (rank == 0) break;
    const Eigen::MatrixXd& U = svd.U;
    A.bottomRows(rest) = U.transpose() * A.bottomRows(rest);
    A.rightCols(rest) = A.rightCols(rest) * U;
    B.bottomRows(rest) = U.transpose() * B.bottomRows(rest);
    C.rightCols(rest) = C.rightCols(rest) * U;
    if (blockStart < 0) {
      B.bottomRows(rest - rank).setZero();
    } else {
      A.block(done + rank, blockStart, rest - rank, blockWidth).setZero();
    }
    blockStart = done;
    blockWidth = rank;
    done += rank;
  }
  reached = done;
  return true;
}

// Keeps the leading `order` states.
void Truncate(StateSpace& s, Index order) {
  s.A = s.A.topLeftCorner(order, order).eval();
  s.B = s.B.topRows(order).eval();
  s.C = s.C.leftCols(order).eval();
}

// The states on a path from an input: those B feeds (B(i, ·) ≠ 0), then
// those A carries them to (A(i, j) ≠ 0 for a state j on a path).
std::vector<bool> OnAPathFromTheInputs(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B) {
  const Index n = A.rows();
  std::vector<bool> on(static_cast<size_t>(n), false);
  std::vector<Index> pending;
  for (Index i = 0; i < n; ++i)
    if (!B.row(i).isZero(0)) {
      on[static_cast<size_t>(i)] = true;
      pending.push_back(i);
    }
  while (!pending.empty()) {
    Index j = pending.back();
    pending.pop_back();
    for (Index i = 0; i < n; ++i)
      if (!on[static_cast<size_t>(i)] && A(i, j) != 0) {
        on[static_cast<size_t>(i)] = true;
        pending.push_back(i);
      }
  }
  return on;
}

// Keeps the states marked in `keep`; the modes of the others are appended to
// `modes`. With the kept states first, the system is
//   A = [A11 A12; 0 A22], B = [B1; 0]  (or its dual for the output),
// so the kept part has the same responses and A22's eigenvalues are the
// modes removed.
bool KeepStates(StateSpace& s, const std::vector<bool>& keep,
                std::vector<std::complex<double>>& modes, std::string& error) {
  std::vector<Index> kept, dropped;
  for (Index i = 0; i < s.Order(); ++i)
    (keep[static_cast<size_t>(i)] ? kept : dropped).push_back(i);
  if (dropped.empty()) return true;
  if (!AppendModes(s.A(dropped, dropped), modes, error)) return false;
  StateSpace r;
  r.A = s.A(kept, kept);
  r.B = s.B(kept, Eigen::all);
  r.C = s.C(Eigen::all, kept);
  r.D = s.D;
  s = r;
  return true;
}

StateSpace Dual(const StateSpace& s) {
  StateSpace d;
  d.A = s.A.transpose();
  d.B = s.C.transpose();
  d.C = s.B.transpose();
  d.D = s.D.transpose();
  return d;
}

// The reachable part of s by the staircase; s is changed only when the
// staircase removes a mode, so that a system with nothing to remove keeps
// its own coordinates (an integrator's exact zero, the blocks' structure).
bool KeepReachable(StateSpace& s, std::vector<std::complex<double>>& modes, std::string& error) {
  StateSpace w = s;
  Index reached = 0;
  if (!Staircase(w.A, w.B, w.C, reached, error)) return false;
  if (reached == w.Order()) return true;
  const Index rest = w.Order() - reached;
  if (!AppendModes(w.A.bottomRightCorner(rest, rest), modes, error)) return false;
  Truncate(w, reached);
  BalanceState(w);
  s = w;
  return true;
}

}  // namespace

void BalanceState(StateSpace& s) { BalanceMatrix(s.A, &s.B, &s.C); }

void SortModes(std::vector<std::complex<double>>& modes) {
  std::sort(modes.begin(), modes.end(), [](auto a, auto b) {
    return a.real() != b.real() ? a.real() > b.real() : a.imag() > b.imag();
  });
}

bool MinimalRealisation(const StateSpace& s, StateSpace& minimal,
                        std::vector<std::complex<double>>& removed, std::string& error) {
  std::vector<std::complex<double>> modes;
  StateSpace w = s;
  // Entries that are no finite numbers give no rank decisions: the system is
  // kept whole, and the eigenvalue computation on it names the fault.
  if (!w.A.allFinite() || !w.B.allFinite() || !w.C.allFinite()) {
    minimal = w;
    removed.clear();
    return true;
  }
  // First the modes that a zero gain cuts off: a state no path leads to from
  // an input, or none from it to the output, is exactly unreachable or
  // unobservable, whatever the size of its couplings; taking it out costs no
  // rounding. Its couplings of 10^9 and more would otherwise set the scale of
  // the rank decisions below.
  if (!KeepStates(w, OnAPathFromTheInputs(w.A, w.B), modes, error)) return false;
  StateSpace dual = Dual(w);
  if (!KeepStates(dual, OnAPathFromTheInputs(dual.A, dual.B), modes, error)) return false;
  w = Dual(dual);
  // Then what the numbers cancel (a zero on a pole, a companion form with a
  // common factor), by the staircase on the balanced system.
  BalanceState(w);
  if (!KeepReachable(w, modes, error)) return false;
  dual = Dual(w);
  if (!KeepReachable(dual, modes, error)) return false;
  w = Dual(dual);
  BalanceState(w);
  SortModes(modes);
  minimal = w;
  removed = modes;
  return true;
}

}  // namespace engine
