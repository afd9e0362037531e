// Runge-Kutta 4-5: the Dormand-Prince 5(4) pair with its continuous
// extension of order 4, on a model's Dynamics, with the model's tolerances.
//
// The step is the fifth-order solution; the embedded fourth-order one gives
// the error, measured in the RMS norm with each component's weight
// atol + rtol·max(|x0|, |x1|) over the step, and the next step comes from a
// PI controller on it. The seventh stage is the derivative at the step's
// end (first same as last), so an accepted step costs six evaluations of
// the right-hand side, and the dense output over the step,
//   x(t0 + θh) = Σ_{j≤4} Z_j θ^j,
// is formed once from the stages (Hermite at both ends plus the term that
// makes it of order 4). The first step after a start is estimated from the
// derivatives at the start (two evaluations) and kept within the time
// first asked for.
//
// Switching functions are watched over each step through the dense output:
// a zero crossed upwards is located by the Illinois method to a few
// rounding units of the time, and the step ends there (Step and Advance
// answer StepEnd::Switching); a function at zero where the watch starts
// counts only once it has gone below zero.
#pragma once

#include <nvector/nvector_serial.h>

#include <Eigen/Dense>
#include <vector>

#include "engine/simulation/dynamics.h"
#include "engine/simulation/method.h"
#include "engine/simulation/stepper.h"

namespace engine {

class DormandPrinceStepper : public Stepper {
 public:
  DormandPrinceStepper(Dynamics& model, double t0, N_Vector y);
  // Its vectors point into its own block.
  DormandPrinceStepper(const DormandPrinceStepper&) = delete;
  DormandPrinceStepper& operator=(const DormandPrinceStepper&) = delete;
  bool Restart(double t, N_Vector y) override;
  bool SetStop(double t) override;
  StepEnd Advance(double tout, N_Vector y, double& reached) override;
  StepEnd Step(double tout, N_Vector y, double& reached) override;
  bool Dense(double t, N_Vector v) override;
  bool Terms(int& terms) override;
  bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef, double& h) override;
  int MaxTerms() const override { return kTerms; }
  bool Crossed(std::vector<int>& crossed) override;

  static constexpr int kTerms = 5;
  struct Kernel;

 private:
  // One accepted step from t_ (rejected tries repeated with smaller
  // steps); false with the reason in Failure.
  bool TakeStep(double tout);
  double InitialStep(double tout);
  // x at t within the last step.
  void DenseAt(double t, double* out) const;
  // The earliest zero crossed upwards after the watch's start and no later
  // than upTo (within the last step); true with the state there in y.
  bool RootBy(double upTo, N_Vector y, double& reached);
  void Functions(double t, const double* x, double* g) const;

  Dynamics& model_;
  const Eigen::Index n_;
  const int switchings_;
  const Tolerances tolerances_;  // the model's
  const Kernel& kernel_;         // the step's loops for the model's order and type
  double t_ = 0;                 // where the solution stands: the last step's end
  // Every vector of the stepper, n values each, and the dense output's
  // n × kTerms, in one block taken once: the run's short vectors cost more
  // to allocate one by one than a short run's steps.
  Eigen::VectorXd store_;
  double *x_ = nullptr, *f_ = nullptr;  // the state and its derivative at t_
  double* k_[7] = {};                   // the stages of a step, k_[0] = f_
  double* trial_ = nullptr;             // a stage's argument, then the new state
  double* spare_ = nullptr;
  bool fresh_ = true;          // the next step is the first after a start
  bool stepped_ = false;       // a step was taken since the start
  double hNext_ = 0;           // the step the controller proposes
  double logErrorBefore_ = 0;  // log of the last accepted step's error
  double logOrder_ = 0;        // log n
  double growthBase_ = 0;      // log safety + (α/2) log n, the controller's constant
  bool stop_ = false;
  double tStop_ = 0;
  double stepStart_ = 0, stepSize_ = 0;
  double* Z_ = nullptr;  // the dense output of the last step, n × kTerms column-major
  // The watch over the switching functions: the time from which the next
  // scan starts and the functions' values there; the functions found
  // crossed at the last located zero.
  double watchFrom_ = 0;
  std::vector<double> gFrom_, gTo_, gMid_;
  std::vector<int> crossed_;
  double* at_ = nullptr;
};

}  // namespace engine
