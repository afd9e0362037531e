// One variable-step integrator behind a small interface: CVODE for Adams
// and Gear, ARKODE's explicit stepper for Runge-Kutta 2-3, the module's own
// Dormand-Prince pair for 4-5 (dormand_prince.h), on a model's Dynamics,
// with the fixed tolerances. Where the model has
// switching functions the solver's root finding locates their zeros (each
// crossed upwards), and a call of the solver ends there.
#pragma once

#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>

#include <Eigen/Dense>
#include <memory>
#include <string>
#include <vector>

#include "engine/simulation/dynamics.h"
#include "engine/simulation/method.h"

namespace engine {

// How a call of the solver ended.
enum class StepEnd {
  Failed,     // the solver's message is in Failure
  Reached,    // at the time asked for, or after one internal step
  Switching,  // at a located zero of a switching function
};

class Stepper {
 public:
  virtual ~Stepper() = default;
  // The method from (t, y) anew: after an input's edge or a switching.
  virtual bool Restart(double t, N_Vector y) = 0;
  virtual bool SetStop(double t) = 0;
  // To tout, output interpolated there (or at a switching before it).
  virtual StepEnd Advance(double tout, N_Vector y, double& reached) = 0;
  // One internal step towards tout; y at the time reached (or at a
  // switching inside the step).
  virtual StepEnd Step(double tout, N_Vector y, double& reached) = 0;
  // The solver's interpolant over its last step at t.
  virtual bool Dense(double t, N_Vector v) = 0;
  // The number of terms of that interpolant, a polynomial in t.
  virtual bool Terms(int& terms) = 0;
  // The interpolant as the polynomial
  //   x(t) = Σ_j Z.col(j) σ^j,  σ = (t − tRef) / h,  j < terms,
  // from its derivatives at the step's end. `view` is a vector without data
  // of its own.
  virtual bool Interpolant(N_Vector view, int terms, Eigen::MatrixXd& Z, double& tRef,
                           double& h) = 0;
  // The most terms an interpolant has.
  virtual int MaxTerms() const = 0;
  // After StepEnd::Switching: crossed[i] is 1 for each switching function
  // that crossed upwards there, 0 for the others.
  virtual bool Crossed(std::vector<int>& crossed) = 0;
  std::string Failure;
};

// The stepper of a variable-step method on `model` from (t0, y); null with
// the reason in `failure` when it cannot be set up. The stepper keeps
// references to the context and the model.
std::unique_ptr<Stepper> MakeStepper(Method method, SUNContext ctx, Dynamics& model, double t0,
                                     N_Vector y, std::string& failure);

}  // namespace engine
