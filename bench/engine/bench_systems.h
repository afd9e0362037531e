// The systems the engine's benchmarks and the peer comparison run: the
// default drive with its main feedback K11 = 1 over its default span, and
// stable systems with lightly damped modes over 10 s, each driven by a step
// on the control input at the start.
#pragma once

#include <random>
#include <string>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"

namespace engine::bench {

struct Problem {
  StateSpace System;
  Eigen::VectorXd X0;
  double Start = 0, End = 0, Amplitude = 1;
};

inline bool DriveProblem(Problem& p, std::string& error) {
  Model model;
  if (!ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error))
    return false;
  for (ModelStatement& st : model.Statements)
    if (st.Name == "TF14") st.Gain = 1;
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = METHOD_LINSIM;
  Calculation c;
  if (!RunCalculation(v, &model, c, error)) return false;
  if (c.Settings.ControlType != SIG_STEP) {
    error = "the default control is no step";
    return false;
  }
  p.System = c.Drive.Closed;
  p.X0 = c.X0;
  p.Start = c.Settings.Start;
  p.End = c.Settings.End;
  p.Amplitude =
      c.Settings.Control[kt::STEP_AMPLITUDE - kt::SIGNAL_TYPE - 1] * c.Settings.AngleScale;
  // The default torque is none: only the control acts.
  p.System.B.col(1).setZero();
  return true;
}

// A stable system of odd order with lightly damped modes (and one real
// pole) in a random orthogonal basis, over 10 s.
inline Problem LightlyDamped(int order) {
  std::mt19937 gen(static_cast<unsigned>(order));
  std::uniform_real_distribution<double> d(-1, 1);
  Eigen::MatrixXd J = Eigen::MatrixXd::Zero(order, order);
  for (int i = 0; i + 1 < order; i += 2) {
    double re = -0.5 - 2 * (d(gen) + 1), im = 2 + 5 * (d(gen) + 1);
    J(i, i) = J(i + 1, i + 1) = re;
    J(i, i + 1) = im;
    J(i + 1, i) = -im;
  }
  J(order - 1, order - 1) = -1;
  Eigen::MatrixXd Q =
      Eigen::MatrixXd(Eigen::MatrixXd::NullaryExpr(order, order, [&] { return d(gen); })
                          .householderQr()
                          .householderQ());
  Problem p;
  p.System.A = Q * J * Q.transpose();
  p.System.B = Eigen::MatrixXd::NullaryExpr(order, 2, [&] { return d(gen); });
  p.System.B.col(1).setZero();
  p.System.C = Eigen::MatrixXd::NullaryExpr(1, order, [&] { return d(gen); });
  p.System.D = Eigen::MatrixXd::Zero(1, 2);
  p.X0 = Eigen::VectorXd::Zero(order);
  p.Start = 0;
  p.End = 10;
  return p;
}

// The grid of `points` points over the problem's span and the step on the
// control input. Answers false when the span has no such grid.
inline bool StepInputs(const Problem& p, int points, TimeGrid& grid, Inputs& in) {
  if (points < 2 || !MakeGrid(p.Start, p.End, (p.End - p.Start) / (points - 1), grid) ||
      grid.Points != points)
    return false;
  double step[8] = {0, 0, 0, 0, 0, 0, p.Amplitude, 0}, none[8] = {};
  in.Control = InputSignal(SIG_STEP, step, 1.0, grid, kControlSeed);
  in.Disturbance = InputSignal(SIG_NONE, none, 1.0, grid, kDisturbanceSeed);
  in.DisturbanceApplied = false;
  CollectBreaks(grid, in);
  return true;
}

// The problem by its name on the command line: `drive` or `order15`.
inline bool NamedProblem(const std::string& name, Problem& p, std::string& error) {
  if (name == "drive") return DriveProblem(p, error);
  if (name == "order15") {
    p = LightlyDamped(15);
    return true;
  }
  error = "unknown system " + name;
  return false;
}

}  // namespace engine::bench
