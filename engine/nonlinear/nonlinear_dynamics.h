// The nonlinear drive as the methods integrate it: the linear part of a
// NonlinearModel joined through its elements, each in its mode,
//   x' = A x + B u + G w,  z = H x + F u + K w,  w_i = Slope_i z_i + Offset_i,
// evaluated in signal order. An element in an equivalent mode (a relay
// sliding, a shaft stuck) has the output that keeps its input's rate at
// zero: within the modes ż_E is affine in those outputs, ż_E = α + β w_E,
// so they solve β w_E = −α. A stuck shaft's velocity, a state coordinate,
// is held: its rate is set to 0, not computed, so it stays 0 to the bit.
//
// The switching functions are the elements' (two each); at a switching the
// elements that crossed take their new modes, and a contact that the rates
// no longer allow is left. The time each element spends in each kind of
// working, and its switchings, are counted for the report.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/nonlinear/characteristic.h"
#include "engine/nonlinear/nonlinear_model.h"
#include "engine/simulation/dynamics.h"
#include "engine/simulation/recorder.h"
#include "engine/simulation/signals.h"

namespace engine {

// The tolerances of a nonlinear run: each switching takes the state's error
// into the instant of the next one, and the errors add up from switching to
// switching, so the run is held closer than a linear one; CVODE's methods,
// which start again from the first order at every switching, closer still.
Tolerances NonlinearTolerances(Method method);

// The element of a row of the table.
std::unique_ptr<Characteristic> MakeCharacteristic(const NonlinearElement& e);

// What a run did with an element.
struct ElementAccount {
  std::vector<double> TimeIn;  // the time in each kind of working, kind 0 first
  long Switchings = 0;
  // When the element changed its mode, the first kMaxKept times.
  std::vector<double> Times;
  static constexpr size_t kMaxKept = 100000;
  // A relay whose switchings came faster than they can be told apart
  // (chattering the sliding mode did not take up: its input reaches the
  // level together with its rate, as a relay before a double integrator
  // does): from this time it slides on the level on the output that keeps
  // the input's second derivative at zero (Averaged), or, where its output
  // does not reach that either, its output is taken from its input at every
  // evaluation. NaN where it never chattered.
  double ChatteringFrom = std::numeric_limits<double>::quiet_NaN();
  bool Averaged = false;
};

class NonlinearDynamics : public Dynamics, public PointOutputs {
 public:
  // The grid's length and step set what counts as chattering.
  NonlinearDynamics(const NonlinearModel& model, const Inputs& in, const TimeGrid& grid);

  int Order() const override { return model_.Order(); }
  void Interval(double tMid) override;
  bool Enter(double t, double* x) override;
  void Derivative(double t, const double* x, double* dx) override;
  bool HasJacobian() const override { return true; }
  void Jacobian(double t, const double* x, double* J) override;
  int Switchings() const override { return Characteristic::kSwitchings * model_.Nodes(); }
  void SwitchingFunctions(double t, const double* x, double* g) override;
  bool Switch(double t, double* x, const int* crossed) override;
  Tolerances Accuracy(Method method) const override { return NonlinearTolerances(method); }

  // The channels: each element's input, then its output.
  int Channels() const override { return 2 * model_.Nodes(); }
  void Evaluate(double t, double tMid, const double* x, double y[3], double* channels) override;
  const Eigen::MatrixXd* Affine() override;

  // The elements' modes at the start (t0, x0), the inputs those of the
  // interval holding tMid; sets a held input exactly.
  void Begin(double t0, double tMid, double* x);
  // The coordinate and its two derivatives at (t0, x) with the inputs at
  // rest, as the initial conditions are given.
  void AtRest(double t, const double* x, double y[3]);
  // The accounts up to the run's end.
  std::vector<ElementAccount> Accounts(double tEnd) const;
  const Characteristic& Element(int i) const { return *nodes_[static_cast<size_t>(i)]; }

 private:
  // The signals of one evaluation.
  struct Work {
    Eigen::VectorXd z, w, dx, dz, dw, ddz;
  };
  // One pass through the elements in signal order: z, w, x' and ż with the
  // outputs of the elements in `fixed` (equivalent or forced) taken from
  // wFixed. Without `offsets` the elements' offsets (a relay's level, a held
  // angle) are left out: with x, u and u' the pass is then linear in them
  // (the Jacobian's columns, β).
  // Where an element slides on its input's second derivative (order_ 2),
  // the pass gives z'' too, from u''.
  void Pass(const double* x, const double* u, const double* du, const double* ddu,
            const std::vector<bool>& fixed, const Eigen::VectorXd& wFixed, bool offsets,
            Work& work) const;
  // What drives a pass: the inputs of the interval, the inputs at rest
  // (before t = 0), or nothing (the mode's linear map).
  enum class Drive { Inputs, AtRest, Homogeneous };
  // The pass with the equivalent outputs solved; element `forced` (≥ 0)
  // has the output `value` instead.
  void Solve(double t, double tMid, const double* x, Drive drive, int forced, double value,
             Work& work) const;
  // The same on given inputs u and their rates du, ddu.
  void SolveWith(const double* x, const double* u, const double* du, const double* ddu,
                 bool offsets, int forced, double value, Work& work) const;
  // A relay found chattering at t: it slides on the level, on the output
  // that holds its input's rate (order 1) or second derivative (order 2),
  // whichever the output reaches first; or it is no longer located.
  void Chattering(int i, double t, double* x);
  // The current modes' map of every signal, affine in the state and the
  // inputs: rows x' (n), y, y', y'' (3), z, ż, w (k each); columns x (n), u,
  // u', u'' (2 each), 1. Built at the first call after a mode changed; null
  // while a relay's output is taken from its input (not affine).
  const Eigen::MatrixXd* ModeMap() const;
  // Rows first … first + rows − 1 of the map at (t, x), the inputs those of
  // the interval holding tMid.
  void Mapped(double t, double tMid, const double* x, const Eigen::MatrixXd& M,
              Eigen::Ref<Eigen::VectorXd> out, Eigen::Index first, Eigen::Index rows) const;
  // The coordinate and its two derivatives from an evaluation.
  void Outputs(const double* x, const double* u, const double* du, const double* ddu,
               const Work& work, double y[3]) const;
  // Element i's signals at (t, x): its input, its rates, ż as a function of
  // its output. `work` holds the evaluation in the current modes.
  NodeSignals SignalsOf(int i, double t, const double* x, const Work& work) const;
  // A mode changed at t: the time up to t counted to the old kind.
  void Account(int i, double t);
  // Sets the held inputs of the elements that hold theirs exactly to 0.
  void Hold(double* x) const;
  // Elements whose functions are found positive (after an edge) leave their
  // modes; then contacts the rates no longer allow. True when one changed.
  bool Settle(double t, double* x);

  const NonlinearModel& model_;
  const Inputs& in_;
  double span_, step_;
  std::vector<std::unique_ptr<Characteristic>> nodes_;
  double mid_ = 0, previousMid_ = 0;
  bool begun_ = false;
  // The accounts, the current kind since `since_`, the last switchings'
  // times for the chattering guard.
  std::vector<ElementAccount> accounts_;
  std::vector<int> kind_;
  std::vector<double> since_;
  std::vector<std::vector<double>> recent_;
  std::vector<bool> unlocated_;
  std::vector<int> order_;  // the derivative of its input an equivalent output holds at 0
  mutable Work work_, probe_, unitWork_;
  mutable std::vector<bool> fixed_;
  mutable std::vector<Eigen::Index> equivalent_;
  mutable Eigen::VectorXd wFixed_, signals_;
  mutable Eigen::MatrixXd map_, outputs_;  // the mode map; its rows y and the channels
  mutable bool mapped_ = false;
};

}  // namespace engine
