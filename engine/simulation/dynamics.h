// What the methods integrate: the state equations x' = f(t, x) of a model,
// with the exact Jacobian where the model has one, and the switching
// functions of a model whose right-hand side changes from one mode to
// another (a saturation entered or left, a relay's switch).
//
// Within a mode f is smooth, and it stays defined beyond the switching
// surface (a saturation's linear piece goes on past the limit), so that a
// method may step across a switching and the root finder interpolate back
// to it. The mode changes only in Switch, which the method calls at a
// located zero of a switching function and after which it restarts: no step
// carries a derivative across the switch.
//
// The linear drive x' = A x + B u(t) is one such model, with no switchings.
#pragma once

#include <Eigen/Dense>

#include "engine/model/state_space.h"
#include "engine/simulation/method.h"
#include "engine/simulation/signals.h"

namespace engine {

class Dynamics {
 public:
  virtual ~Dynamics() = default;
  virtual int Order() const = 0;
  // The inputs from here on are those of the interval between breakpoints
  // that holds tMid: their piecewise-constant part is that interval's.
  virtual void Interval(double tMid) = 0;
  // At the start of the run and of every interval between the inputs'
  // breakpoints, after Interval: the modes the model takes at (t, x) with
  // the inputs from t on (an input's edge may carry it past a switching
  // without a zero being crossed). True when a mode changed.
  virtual bool Enter(double t, double* x);
  // dx = f(t, x) in the current interval and mode.
  virtual void Derivative(double t, const double* x, double* dx) = 0;
  // ∂f/∂x at (t, x), n × n, column after column (as SUNDIALS' dense
  // matrices and Eigen's store it). Without one the implicit methods
  // difference f.
  virtual bool HasJacobian() const { return false; }
  virtual void Jacobian(double t, const double* x, double* J);
  // The switching functions of the current mode: the method locates each
  // zero that one of them crosses upwards, from − to +, which is where the
  // model leaves its mode. A function that the mode does not use stays at a
  // negative constant.
  virtual int Switchings() const { return 0; }
  virtual void SwitchingFunctions(double t, const double* x, double* g);
  // At a located switching: crossed[i] is 1 for the functions that crossed
  // there. The model takes its new mode and may change the state (a velocity
  // set exactly to zero when a shaft sticks). Answers true when f changed,
  // so that the method restarts from (t, x).
  virtual bool Switch(double t, double* x, const int* crossed);
  // The tolerances a variable-step method keeps on the model.
  virtual Tolerances Accuracy(Method) const { return {}; }
  // The linear system when the model is one (LinSim and the recorder's
  // output map work on it), null otherwise.
  virtual const StateSpace* Linear() const { return nullptr; }
};

// x' = A x + B u(t), the inputs u = [control, load torque].
class LinearDynamics final : public Dynamics {
 public:
  LinearDynamics(const StateSpace& s, const Inputs& in);
  int Order() const override { return s_.Order(); }
  void Interval(double tMid) override;
  void Derivative(double t, const double* x, double* dx) override;
  bool HasJacobian() const override { return true; }
  void Jacobian(double t, const double* x, double* J) override;
  const StateSpace* Linear() const override { return &s_; }

  // Derivative for a state of N > 0 known at compile time, inline where a
  // method calls it on the model as this type: a product of fixed size,
  // unrolled, whose set-up costs nothing beside its arithmetic.
  template <int N>
  void DerivativeOf(double t, const double* x, double* dx) {
    if (!constant_) InputPart(t);
    const double* a = s_.A.data();  // column after column
    const double* bu = bu_.data();
    // Two partial sums, over the first and the second half of the columns,
    // added at the end: a method's stages wait for the derivative, and two
    // shorter chains of additions give it sooner than one.
    constexpr int kHalf = (N + 1) / 2;
    double lo[N], hi[N];
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) lo[i] = bu[i];
#pragma GCC unroll 8
    for (int j = 0; j < kHalf; ++j) {
      const double xj = x[j];
#pragma GCC unroll 8
      for (int i = 0; i < N; ++i) lo[i] += a[j * N + i] * xj;
    }
    if constexpr (N == 1) {
      dx[0] = lo[0];
    } else {
#pragma GCC unroll 8
      for (int i = 0; i < N; ++i) hi[i] = a[kHalf * N + i] * x[kHalf];
#pragma GCC unroll 8
      for (int j = kHalf + 1; j < N; ++j) {
        const double xj = x[j];
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) hi[i] += a[j * N + i] * xj;
      }
#pragma GCC unroll 8
      for (int i = 0; i < N; ++i) dx[i] = lo[i] + hi[i];
    }
  }

 private:
  // bu_ = B u(t) for inputs that vary within the interval.
  void InputPart(double t);

  const StateSpace& s_;
  const Inputs& in_;
  double mid_ = 0;
  // Inputs that are constant over the interval (steps, meanders, held
  // noise, none): B u, formed once for it; otherwise at every evaluation.
  bool constant_ = false;
  Eigen::VectorXd bu_;
};

}  // namespace engine
