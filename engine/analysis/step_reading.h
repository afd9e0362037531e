// The step response between the grid points, for the step figures: the
// coordinate y and its derivative y' at t[k] + τ within the interval
// [t[k], t[k+1]], so that the peak is found where y' vanishes and the
// crossings of the 10 %, 90 % and band levels where y meets them, not on
// the grid.
#pragma once

#include <Eigen/Dense>
#include <vector>

#include "engine/model/state_space.h"

namespace engine {

class StepReading {
 public:
  virtual ~StepReading() = default;
  virtual void At(size_t k, double tau, double& y, double& dy) const = 0;
};

// The quintic that takes y, y' and y'' of both ends of each interval (the
// coordinate, the velocity and the acceleration the run recorded): the run's
// own values and slopes at the grid points, and between them a curve whose
// error is of the order h⁶ y⁽⁶⁾, far below the methods' tolerance on any grid
// that shows the response.
class HermiteReading : public StepReading {
 public:
  HermiteReading(const std::vector<double>& t, const std::vector<double>& y,
                 const std::vector<double>& dy, const std::vector<double>& ddy)
      : t_(t), y_(y), dy_(dy), ddy_(ddy) {}
  void At(size_t k, double tau, double& y, double& dy) const override;

 private:
  const std::vector<double>&t_, &y_, &dy_, &ddy_;
};

// The exact solution of a linear system under inputs that are constant
// from t0 on (a step of the control and of the load torque), from its state
// x0 at t0:
//   x(t) = x∞ + e^{A(t − t0)} (x0 − x∞),  x∞ = −A⁻¹ B u,  y = (C x + D u)/scale.
// Within an interval the state at its start comes from the matrix
// exponential, and y(t[k] + τ) from the Taylor series of e^{Aτ}, summed to
// rounding; an interval too long for the series (‖A‖ h > kLongStep) is
// read by the quintic instead.
class ExactStepReading : public StepReading {
 public:
  ExactStepReading(const StateSpace& s, const Eigen::Vector2d& u, const Eigen::VectorXd& x0,
                   double t0, double scale, const std::vector<double>& t,
                   const HermiteReading& fallback);
  void At(size_t k, double tau, double& y, double& dy) const override;

  static constexpr double kLongStep = 4;

 private:
  const StateSpace& s_;
  Eigen::VectorXd xInf_, d0_;  // x∞ and x0 − x∞
  double yInf_ = 0;
  double t0_, scale_, norm_;
  const std::vector<double>& t_;
  const HermiteReading& fallback_;
  // The interval last asked for and the series' coefficients there,
  // w_j = C A^j (x_k − x∞) / (j! scale).
  mutable size_t cached_ = SIZE_MAX;
  mutable std::vector<double> w_;
};

}  // namespace engine
