#include "engine/simulation/exact_hold.h"

#include <cmath>
#include <cstdint>
#include <unsupported/Eigen/MatrixFunctions>

namespace engine {

void HoldDiscretisation(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B, double h,
                        Eigen::MatrixXd& Phi, Eigen::MatrixXd& Gamma1, Eigen::MatrixXd& Gamma2) {
  const Eigen::Index n = A.rows(), m = B.cols();
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(n + 2 * m, n + 2 * m);
  M.topLeftCorner(n, n) = A * h;
  M.block(0, n, n, m) = B * h;
  M.block(n, n + m, m, m) = Eigen::MatrixXd::Identity(m, m);
  Eigen::MatrixXd E = M.exp();
  Phi = E.topLeftCorner(n, n);
  Gamma1 = E.block(0, n, n, m);
  Gamma2 = E.block(0, n + m, n, m);
}

namespace {

// One step of x⁺ = Φ x + H u(a) + Γ2 u(b) over [a, b] with its own
// discretisation: a step split at an input edge, or the grid's last, short
// step. The input is the one on the open interval (a, b).
void OddStep(const StateSpace& s, const Inputs& in, double a, double b, Eigen::VectorXd& x) {
  Eigen::MatrixXd phi, h, g2;
  HoldDiscretisation(s.A, s.B, b - a, phi, h, g2);
  h -= g2;
  const double mid = 0.5 * (a + b);
  double ua[2], ub[2];
  in.At(a, mid, ua);
  in.At(b, mid, ub);
  Eigen::VectorXd next = phi * x;
  next.noalias() += h * Eigen::Map<const Eigen::Vector2d>(ua);
  next.noalias() += g2 * Eigen::Map<const Eigen::Vector2d>(ub);
  x.swap(next);
}

// Whole grid steps are taken kRun at a time where the inputs are lines on
// an interval between breakpoints, u = level + slope t. A step from t[k] is
//   x[k+1] = Φ x[k] + c + d t[k],  c = Γ1 level + h Γ2 slope,  d = Γ1 slope,
// so that x[k+i] = Φ^i x[k] + C_i + D_i t[k] with C_0 = D_0 = 0,
// C_{i+1} = Φ C_i + c + i h d, D_{i+1} = Φ D_i + d. With z = [x[k]; 1; t[k]]
// one product gives the state parts of the outputs of the run's points and
// the state after it:
//   [S x[k]; …; S x[k+p−1]; x[k+p]] = [S Φ^i, S C_i, S D_i (i < p); Φ^p, C_p, D_p] z.
// A point then takes 3(n+2) + n(n+2)/p multiplications, against n² + 3n for
// a step and its outputs one at a time, in one product call a run, and the
// input terms are formed once for the interval.
constexpr Eigen::Index kRun = 8;

// The sizes of the products for a state of N (Eigen::Dynamic: any):
// fixed at compile time for the small orders, where the general product's
// set-up for a matrix of a few columns costs more than its arithmetic.
template <int N>
struct Sizes {
  static constexpr bool kFixed = N != Eigen::Dynamic;
  static constexpr int kZ = kFixed ? N + 2 : Eigen::Dynamic;  // z
  static constexpr int kRunRows = kFixed ? 3 * static_cast<int>(kRun) + N : Eigen::Dynamic;
  static constexpr int kOneRows = kFixed ? 3 + N : Eigen::Dynamic;
};

template <int N>
void RunLinSimOf(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
                 Recorder& rec) {
  using Z = Sizes<N>;
  using Square = Eigen::Matrix<double, N, N>;
  using Vector = Eigen::Matrix<double, N, 1>;
  using InputMap = Eigen::Matrix<double, N, 2>;
  const Eigen::Index n = s.Order();
  const double step = grid.Step;
  Eigen::MatrixXd phi, g1, g2;
  HoldDiscretisation(s.A, s.B, step, phi, g1, g2);
  const Square Phi = phi;
  const InputMap G1 = g1, G2 = g2;
  const InputMap H = G1 - G2;
  const Eigen::Matrix<double, 3, N> S = rec.States();
  // The products of a run (R) and of one step (R1, the run of one), their
  // last two columns set for each interval. A buffer holds the outputs of
  // a run, then z: [S x … (3 kRun) | x (n) | 1 | t].
  const Eigen::Index at = 3 * kRun;
  Eigen::Matrix<double, Z::kRunRows, Z::kZ> R(at + n, n + 2);
  Eigen::Matrix<double, Z::kOneRows, Z::kZ> R1(3 + n, n + 2);
  Square power = Square::Identity(n, n);
  for (Eigen::Index i = 0; i < kRun; ++i) {
    R.block(3 * i, 0, 3, n).noalias() = S * power;
    power = Phi * power;
  }
  R.block(at, 0, n, n) = power;
  R1.topRows(3).setZero();
  R1.topLeftCorner(3, n) = S;
  R1.block(3, 0, n, n) = Phi;
  Vector c(n), d(n), C(n), D(n), next(n);
  bool runReady = false;
  auto buildRun = [&] {
    C.setZero();
    D.setZero();
    for (Eigen::Index i = 0; i < kRun; ++i) {
      R.block(3 * i, n, 3, 1).noalias() = S * C;
      R.block(3 * i, n + 1, 3, 1).noalias() = S * D;
      next = c + (static_cast<double>(i) * step) * d;
      next.noalias() += Phi * C;
      C.swap(next);
      next = d;
      next.noalias() += Phi * D;
      D.swap(next);
    }
    R.block(at, n, n, 1) = C;
    R.block(at, n + 1, n, 1) = D;
    runReady = true;
  };

  const bool linear = in.Linear();
  const std::vector<double>& breaks = in.Breaks;
  const double* t = grid.Times.data();
  // Grid times carry rounding errors of the order of 1e-16·t; a step that
  // differs from the grid step by that much is the grid step. All but the
  // last step are whole.
  const int points = grid.Points;
  const int whole =
      std::abs((t[points - 1] - t[points - 2]) - step) <= 1e-8 * step ? points - 1 : points - 2;
  size_t b = 0;             // the first breakpoint after the current point
  size_t piece = SIZE_MAX;  // the interval R's input columns belong to, by its end
  double mid = 0;
  Eigen::VectorXd bufferA = Eigen::VectorXd::Zero(at + n + 2), bufferB = bufferA;
  double* z = bufferA.data();      // holds x[k]
  double* other = bufferB.data();  // takes x[k+1] or x[k+kRun]
  Eigen::Map<Eigen::VectorXd>(z + at, n) = x;
  z[at + n] = other[at + n] = 1;
  for (int k = 0; k + 1 < points;) {
    const double a = t[k], e = t[k + 1];
    while (b < breaks.size() && breaks[b] <= a) ++b;
    Eigen::Map<const Vector> xk(z + at, n);
    Eigen::Map<Vector> xn(other + at, n);
    if (k >= whole || (b < breaks.size() && breaks[b] < e)) {
      // Split at every edge inside the step.
      Eigen::Map<Eigen::Vector3d>(rec.OutputSlots(1)).noalias() = S * xk;
      x = xk;
      for (double p = a;; ++b) {
        const double q = b < breaks.size() && breaks[b] < e ? breaks[b] : e;
        OddStep(s, in, p, q, x);
        if (q >= e) break;
        p = q;
      }
      xn = x;
      std::swap(z, other);
      ++k;
      continue;
    }
    if (piece != b) {
      piece = b;
      const double lo = b == 0 ? t[0] : breaks[b - 1];
      const double hi = b == breaks.size() ? t[points - 1] : breaks[b];
      mid = 0.5 * (lo + hi);
      if (linear) {
        Eigen::Vector2d level, slope;
        in.Line(mid, level.data(), slope.data());
        c.noalias() = G1 * level;
        c.noalias() += step * (G2 * slope);
        d.noalias() = G1 * slope;
        R1.block(3, n, n, 1) = c;
        R1.block(3, n + 1, n, 1) = d;
        runReady = false;
      }
    }
    if (!linear) {
      // A harmonic input is taken linear between the grid points.
      double ua[2], ub[2];
      in.At(a, mid, ua);
      in.At(e, mid, ub);
      Eigen::Map<Eigen::Vector3d>(rec.OutputSlots(1)).noalias() = S * xk;
      xn.noalias() = H * Eigen::Map<const Eigen::Vector2d>(ua);
      xn.noalias() += G2 * Eigen::Map<const Eigen::Vector2d>(ub);
      xn.noalias() += Phi * xk;
      std::swap(z, other);
      ++k;
      continue;
    }
    z[at + n + 1] = a;
    Eigen::Map<const Eigen::Matrix<double, Z::kZ, 1>> zk(z + at, n + 2);
    if (k + kRun <= whole && (b == breaks.size() || breaks[b] >= t[k + kRun])) {
      if (!runReady) buildRun();
      Eigen::Map<Eigen::Matrix<double, Z::kRunRows, 1>>(other, at + n).noalias() = R * zk;
      Eigen::Map<Eigen::Matrix<double, 3 * kRun, 1>>(rec.OutputSlots(kRun)) =
          Eigen::Map<const Eigen::Matrix<double, 3 * kRun, 1>>(other);
      k += static_cast<int>(kRun);
    } else {
      Eigen::Map<Eigen::Matrix<double, Z::kOneRows, 1>>(other + at - 3, n + 3).noalias() = R1 * zk;
      Eigen::Map<Eigen::Vector3d>(rec.OutputSlots(1)) =
          Eigen::Map<const Eigen::Vector3d>(other + at - 3);
      ++k;
    }
    std::swap(z, other);
  }
  x = Eigen::Map<const Eigen::VectorXd>(z + at, n);
  Eigen::Map<Eigen::Vector3d>(rec.OutputSlots(1)).noalias() = S * x;
}

}  // namespace

void RunLinSim(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
               Recorder& rec) {
  switch (s.Order()) {
    case 1:
      return RunLinSimOf<1>(s, in, grid, x, rec);
    case 2:
      return RunLinSimOf<2>(s, in, grid, x, rec);
    case 3:
      return RunLinSimOf<3>(s, in, grid, x, rec);
    case 4:
      return RunLinSimOf<4>(s, in, grid, x, rec);
    case 5:
      return RunLinSimOf<5>(s, in, grid, x, rec);
    case 6:
      return RunLinSimOf<6>(s, in, grid, x, rec);
    case 7:
      return RunLinSimOf<7>(s, in, grid, x, rec);
    case 8:
      return RunLinSimOf<8>(s, in, grid, x, rec);
    default:
      return RunLinSimOf<Eigen::Dynamic>(s, in, grid, x, rec);
  }
}

}  // namespace engine
