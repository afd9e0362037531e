// References for the tests of live tuning, worked out in the tests from the
// drive's equations written out (tests/support/drive_step.h), independent of
// the model file, the minimal realisation, LinSim and the module's
// frequency response: the step response by the exact hold in extended
// precision with its σ, tр, tм, tп and static error found on it by
// bisection and golden section; the closed loop's poles as the equations'
// eigenvalues; the margins by bisection on W(jω) evaluated directly, its
// phase unwrapped along a fine grid.
#pragma once

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "data/transfer_kt.h"
#include "engine/study/element_blocks.h"
#include "engine/tuning/tuning_setting.h"
#include "tests/engine/shipped_model.h"
#include "tests/support/drive_step.h"
#include "tests/support/exact_response.h"

namespace engine::tuning_references {

using testing_support::DriveEquations;
using testing_support::DriveSystem;
using testing_support::MatrixL;
using testing_support::VectorL;
using Complex = std::complex<double>;
using ComplexL = std::complex<long double>;

constexpr double kPi = std::numbers::pi;

// The default drive with its main feedback closed, the model translated for
// it.
inline TuningSetting Drive(TransferKT v = DefaultTransferKT()) {
  v[kt::K11] = 1;
  Model model = ShippedModel();
  SetElementBlocks(v, model);
  TuningSetting s;
  std::string error;
  EXPECT_TRUE(s.Init(v, &model, error)) << error;
  return s;
}

inline TunedValue Value(const TuningSetting& s, const std::string& name, double value) {
  TunedValue v;
  std::string error;
  EXPECT_TRUE(s.Find(name, v.Parameter, error)) << error;
  v.Value = value;
  return v;
}

// The response to a step of amplitude a from rest, y(t) = C x(t), worked
// out from the equations: x(t) = x∞ + e^{At}(x(0) − x∞), x∞ = −A⁻¹ B a.
struct ExactStep {
  ExactStep(const DriveSystem& s, long double a) : sys(s), amplitude(a) {
    xInf = -(sys.A.partialPivLu().solve(sys.B * a));
    final = static_cast<double>((sys.C * xInf)(0));
  }
  // [x(t); 1] = exp([A B·a; 0 0] t) [0; 1]: also where A is singular (a
  // chain without its main feedback, whose x∞ is none).
  double Y(double t) const {
    const VectorL x = testing_support::StateAt(
        sys.A, sys.B * amplitude, VectorL::Zero(sys.A.rows()), static_cast<long double>(t));
    return static_cast<double>((sys.C * x)(0));
  }
  // The root of g between a and b where g changes sign, to 1e-13 s.
  template <class G>
  static double Bisect(G g, double a, double b) {
    const bool negative = g(a) < 0;
    while (b - a > 1e-13) {
      const double m = (a + b) / 2;
      ((g(m) < 0) == negative ? a : b) = m;
    }
    return (a + b) / 2;
  }
  DriveSystem sys;
  long double amplitude;
  VectorL xInf;
  double final = 0;
};

struct Figures {
  double Overshoot, PeakTime, Rise, Settling, EndError;
};

// The figures on a grid 10 times as fine as the frame's, each refined on
// the exact response: the peak by golden section, the crossings by
// bisection. `band` is the half-width of the allowed band.
inline Figures FiguresOf(const ExactStep& e, double horizon, double band) {
  const int n = 20001;
  const double h = horizon / (n - 1);
  // x(t + h) − x∞ = e^{Ah} (x(t) − x∞) from grid point to grid point.
  const MatrixL step = testing_support::ExpLong(e.sys.A * static_cast<long double>(h));
  VectorL off = -e.xInf;
  std::vector<double> y(n);
  for (int k = 0; k < n; ++k, off = (step * off).eval())
    y[static_cast<size_t>(k)] = static_cast<double>((e.sys.C * (e.xInf + off))(0));
  Figures f{};
  size_t peak = 0;
  for (size_t k = 0; k < y.size(); ++k)
    if (y[k] > y[peak]) peak = k;
  double a = (static_cast<double>(peak) - 1) * h, b = (static_cast<double>(peak) + 1) * h;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 80; ++i) {
    const double c = b - g * (b - a), d = a + g * (b - a);
    (e.Y(c) > e.Y(d) ? b : a) = e.Y(c) > e.Y(d) ? d : c;
  }
  f.PeakTime = (a + b) / 2;
  f.Overshoot = 100 * (e.Y(f.PeakTime) - e.final) / e.final;
  if (!(y[peak] > e.final)) {
    // No overshoot: no peak either.
    f.Overshoot = 0;
    f.PeakTime = std::numeric_limits<double>::quiet_NaN();
  }
  auto crossing = [&](double level) {
    for (int k = 1; k < n; ++k)
      if (y[static_cast<size_t>(k)] >= level)
        return ExactStep::Bisect([&](double t) { return e.Y(t) - level; }, (k - 1) * h, k * h);
    return std::numeric_limits<double>::quiet_NaN();
  };
  f.Rise = crossing(0.9 * e.final) - crossing(0.1 * e.final);
  int last = -1;
  for (int k = 0; k < n; ++k)
    if (std::abs(y[static_cast<size_t>(k)] - e.final) > band) last = k;
  f.Settling = last < 0 || last == n - 1
                   ? NAN
                   : ExactStep::Bisect([&](double t) { return std::abs(e.Y(t) - e.final) - band; },
                                       last * h, (last + 1) * h);
  f.EndError = static_cast<double>(e.amplitude) - e.Y(horizon);
  return f;
}

// The eigenvalues of the equations, less the stand-in modes of links
// without their time constant (at exactly −1, see DriveEquations).
inline std::vector<Complex> EquationPoles(const TransferKT& v) {
  const DriveSystem s = DriveEquations(v);
  Eigen::EigenSolver<Eigen::MatrixXd> es(s.A.cast<double>());
  std::vector<Complex> poles;
  for (Eigen::Index i = 0; i < es.eigenvalues().size(); ++i) poles.push_back(es.eigenvalues()(i));
  for (int pair = 0; pair < 3; ++pair)
    if (v[static_cast<size_t>(kt::T1 + 2 * pair + 1)] == 0)
      for (auto it = poles.begin(); it != poles.end(); ++it)
        if (std::abs(*it - Complex(-1, 0)) < 1e-12) {
          poles.erase(it);
          break;
        }
  return poles;
}

// Every pole of `a` within `tol`·scale of one of `b` and the counts equal.
inline void ExpectSamePoles(std::vector<Complex> a, std::vector<Complex> b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  double scale = 1;
  for (Complex p : b) scale = std::max(scale, std::abs(p));
  for (Complex p : a) {
    auto nearest = std::min_element(b.begin(), b.end(), [&](Complex x, Complex y) {
      return std::abs(x - p) < std::abs(y - p);
    });
    EXPECT_LT(std::abs(*nearest - p), tol * scale) << p << " vs " << *nearest;
    b.erase(nearest);
  }
}

// An open loop given by its frequency response, its margins found here:
// the phase unwrapped along a fine logarithmic grid from `lo`, every
// crossing of |W| = 1 and of −180° + 360°k bisected on the direct W(jω).
struct DirectMargins {
  double PhaseMargin = INFINITY, Crossover = NAN, GainMargin = INFINITY, PhaseCrossover = NAN;
};
template <class W>
DirectMargins MarginsOf(W w, double lo, double hi) {
  const int n = 40001;
  std::vector<double> omega(n), db(n), phase(n);
  for (int k = 0; k < n; ++k) {
    omega[static_cast<size_t>(k)] = lo * std::pow(hi / lo, static_cast<double>(k) / (n - 1));
    const Complex v = w(omega[static_cast<size_t>(k)]);
    db[static_cast<size_t>(k)] = 20 * std::log10(std::abs(v));
    double p = std::arg(v) * 180 / kPi;
    if (k > 0)
      while (p - phase[static_cast<size_t>(k - 1)] > 180) p -= 360;
    if (k > 0)
      while (p - phase[static_cast<size_t>(k - 1)] < -180) p += 360;
    phase[static_cast<size_t>(k)] = p;
  }
  auto bisect = [](auto g, double a, double b) {
    const bool negative = g(a) < 0;
    for (int i = 0; i < 200 && b > a * (1 + 1e-15); ++i) {
      const double m = std::sqrt(a * b);
      ((g(m) < 0) == negative ? a : b) = m;
    }
    return std::sqrt(a * b);
  };
  DirectMargins m;
  for (size_t k = 0; k + 1 < omega.size(); ++k) {
    if ((db[k] < 0) != (db[k + 1] < 0)) {
      const double wc =
          bisect([&](double x) { return std::abs(w(x)) - 1; }, omega[k], omega[k + 1]);
      // The phase there from the unwrapped neighbour and the direct angle.
      double p = std::arg(w(wc)) * 180 / kPi;
      while (p - phase[k] > 180) p -= 360;
      while (p - phase[k] < -180) p += 360;
      double margin = 180 + p;
      margin -= 360 * std::ceil((margin - 180) / 360);
      if (std::isinf(m.PhaseMargin) || std::abs(margin) < std::abs(m.PhaseMargin)) {
        m.PhaseMargin = margin;
        m.Crossover = wc;
      }
    }
    const double gi = phase[k] + 180, gj = phase[k + 1] + 180;
    for (double level = 360 * std::ceil(std::min(gi, gj) / 360); level <= std::max(gi, gj);
         level += 360) {
      const double wp = bisect(
          [&](double x) {
            double p = std::arg(w(x)) * 180 / kPi + 180;
            while (p - gi > 180) p -= 360;
            while (p - gi < -180) p += 360;
            return p - level;
          },
          omega[k], omega[k + 1]);
      const double margin = -20 * std::log10(std::abs(w(wp)));
      if (std::isinf(m.GainMargin) || std::abs(margin) < std::abs(m.GainMargin)) {
        m.GainMargin = margin;
        m.PhaseCrossover = wp;
      }
    }
  }
  return m;
}

// L(jω) = K11 · C (jωI − A)⁻¹ B of the forward path's equations.
inline Complex DriveLoopAt(const TransferKT& v, double omega) {
  TransferKT forward = v;
  forward[kt::K11] = 0;
  const DriveSystem s = DriveEquations(forward);
  using MatrixC = Eigen::Matrix<ComplexL, Eigen::Dynamic, Eigen::Dynamic>;
  MatrixC M = -s.A.cast<ComplexL>();
  for (Eigen::Index i = 0; i < M.rows(); ++i) M(i, i) += ComplexL(0, omega);
  const ComplexL y = (s.C.cast<ComplexL>() * M.partialPivLu().solve(s.B.cast<ComplexL>()))(0) *
                     static_cast<long double>(v[kt::K11]);
  return {static_cast<double>(y.real()), static_cast<double>(y.imag())};
}

}  // namespace engine::tuning_references
