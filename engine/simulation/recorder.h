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
  Eigen::MatrixXd C[3];  // C, CA, CA²
  Eigen::MatrixXd D[3];  // D, CB, CAB
  // The same stacked: y = States x + Inputs [u; u'; u''].
  Eigen::Matrix<double, 3, Eigen::Dynamic> States;
  Eigen::Matrix<double, 3, 6> Inputs;
  void Evaluate(const Eigen::VectorXd& x, const double u[2], const double du[2],
                const double ddu[2], double y[3]) const;
};

struct SimulationResult {
  std::vector<double> Time, Control, Disturbance;
  std::vector<double> Output[3];  // coordinate, velocity, acceleration
  Eigen::VectorXd FinalState;
};

// Fills the rows of the result in grid order. States and inputs are
// gathered in blocks of columns, and each block's outputs come from one
// matrix product: Y = [C; CA; CA²] X + W [u; u'; u''].
class Recorder {
 public:
  Recorder(const StateSpace& s, const Inputs& in, const TimeGrid& grid, SimulationResult& out);
  // k runs 0, 1, 2, ... without gaps.
  void Record(int k, const Eigen::VectorXd& x);
  void Flush();

 private:
  static constexpr int kBlock = 1024;
  OutputMap map_;
  const Inputs& in_;
  const TimeGrid& grid_;
  SimulationResult& out_;
  Eigen::MatrixXd X_, U_;
  Eigen::Index first_ = 0, count_ = 0;
};

}  // namespace engine
