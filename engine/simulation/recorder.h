// The outputs of a run and how they are recorded: the output map from the
// state and the inputs to the coordinate and its two derivatives, the result
// arrays, and the recorder that fills them grid point by grid point.
#pragma once

#include <Eigen/Dense>
#include <vector>

#include "engine/model/state_space.h"
#include "engine/simulation/signals.h"

namespace engine {

// The three outputs (coordinate, velocity, acceleration) as functions of the
// state and the inputs: the coordinate y = C x + D u and its derivatives,
//   y' = CA x + CB u + D u',   y'' = CA² x + CAB u + CB u' + D u''
// (the impulses of input jumps left out).
struct OutputMap {
  explicit OutputMap(const StateSpace& s);
  // y = States x + Inputs [u; u'; u''], the rows of States C, CA, CA², the
  // inputs' columns those of D, CB, CAB.
  Eigen::Matrix<double, 3, Eigen::Dynamic> States;
  Eigen::Matrix<double, 3, 6> Inputs;
  void Evaluate(const Eigen::VectorXd& x, const double u[2], const double du[2],
                const double ddu[2], double y[3]) const;
};

struct SimulationResult {
  std::vector<double> Time, Control, Disturbance;
  std::vector<double> Output[3];  // coordinate, velocity, acceleration
  // A model's further signals, one column each (a nonlinear element's
  // input and output), none for the linear drive.
  std::vector<std::vector<double>> Channels;
  Eigen::VectorXd FinalState;
};

// The outputs of a model that is no linear system, from its state point by
// point, in its current mode.
class PointOutputs {
 public:
  virtual ~PointOutputs() = default;
  virtual int Channels() const = 0;
  // At (t, x), the inputs those of the interval that holds tMid: the
  // coordinate and its two derivatives, and the channels.
  virtual void Evaluate(double t, double tMid, const double* x, double y[3], double* channels) = 0;
  // Where the outputs are affine in the state and the inputs in the current
  // mode, their map: rows the coordinate, its two derivatives and the
  // channels; columns the state, then u, u', u'' (two each) and 1. Null
  // where they are not.
  virtual const Eigen::MatrixXd* Affine() { return nullptr; }
};

// Fills the rows of the result in grid order, from the states at grid
// points or from a polynomial in time that covers a run of them. The state
// part of a block of outputs is one matrix product, Y = [C; CA; CA²] X; the
// input part W [u; u'; u''] is a line in t, formed once per interval between
// breakpoints, unless an input is harmonic. Each column grows a block at a
// time within room reserved for the whole grid, and each row is written in
// one pass, the time with the rest: no copy of the grid, no array zeroed
// in full and then written again.
class Recorder {
 public:
  Recorder(const StateSpace& s, const Inputs& in, const TimeGrid& grid, SimulationResult& out);
  // For a model of `order` states whose outputs come from `points`: the
  // states are held until the recorder is flushed, which the method does
  // before the model's mode changes.
  Recorder(PointOutputs& points, int order, const Inputs& in, const TimeGrid& grid,
           SimulationResult& out);
  // The index of the next grid point to record.
  int Next() const { return static_cast<int>(first_ + count_); }
  // The next grid point from its state.
  void Record(const Eigen::VectorXd& x);
  // Every grid point not yet recorded, for a system without a state (order
  // 0): the outputs are the inputs' part alone.
  void RecordStatic();
  // Storage for the state of the next grid point, which the caller writes
  // before it calls the recorder again.
  double* Slot();
  // Storage for the state parts of the next `count` grid points' outputs,
  // States() x one point after the other, written likewise: for a method
  // that forms them with its steps.
  double* OutputSlots(Eigen::Index count);
  const Eigen::Matrix<double, 3, Eigen::Dynamic>& States() const { return map_.States; }
  // Every grid point not yet recorded with t ≤ tEnd from the state
  //   x(t) = Σ_j Z.col(j) σ^j,  σ = (t − tRef) / h.
  void RecordPolynomial(double tEnd, const Eigen::Ref<const Eigen::MatrixXd>& Z, double tRef,
                        double h);
  // Writes the points still held.
  void Flush();
  // False once an output has left the finite numbers.
  bool Finite() const { return finite_; }

 private:
  static constexpr Eigen::Index kBlock = 1024;
  // The state parts of the first `count` states held in X_, into Y_.
  void StateParts(Eigen::Index count);
  // Rows first .. first + count − 1 from the state parts in Y_.
  void Emit(Eigen::Index first, Eigen::Index count);
  // The same from the states in X_, through points_.
  void EmitPoints(Eigen::Index first, Eigen::Index count);
  // The same from the state parts S (a column a point) of the affine map M.
  void EmitAffine(Eigen::Index first, Eigen::Index count, const Eigen::MatrixXd& S,
                  const Eigen::MatrixXd& M);
  // Moves to the interval between breakpoints that holds grid point k.
  void PieceOf(Eigen::Index k);

  OutputMap map_;
  PointOutputs* points_ = nullptr;
  Eigen::MatrixXd S_, Wp_;  // the affine map's state parts; a polynomial's
  const Inputs& in_;
  const TimeGrid& grid_;
  SimulationResult& out_;
  Eigen::MatrixXd X_;                               // states held, one column a point
  Eigen::Matrix<double, 3, Eigen::Dynamic> Y_, W_;  // state parts; polynomial's outputs
  // The points held: their states in X_, or (direct_) their outputs' state
  // parts in Y_.
  Eigen::Index first_ = 0, count_ = 0;
  bool direct_ = false;
  bool finite_ = true;
  // The current interval between breakpoints: its index among the
  // intervals, the first grid point past it, its midpoint, and, where the
  // inputs are lines there, the inputs and the outputs' input part as lines.
  size_t piece_ = 0;
  Eigen::Index pieceEnd_ = 0;
  double mid_ = 0;
  bool linear_ = false;
  double level_[2] = {}, slope_[2] = {};
  Eigen::Vector3d P_, Q_;  // W [u; u'; u''] = P_ + Q_ t
};

}  // namespace engine
