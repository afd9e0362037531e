#include "engine/simulation/recorder.h"

#include <algorithm>

namespace engine {

OutputMap::OutputMap(const StateSpace& s) {
  C[0] = s.C;
  C[1] = s.C * s.A;
  C[2] = C[1] * s.A;
  D[0] = s.D;
  D[1] = s.C * s.B;
  D[2] = C[1] * s.B;
  States.resize(3, s.Order());
  for (int j = 0; j < 3; ++j) States.row(j) = C[j];
  // Columns: u (2), u' (2), u'' (2).
  Inputs.setZero();
  for (int j = 0; j < 3; ++j) Inputs.block(j, 0, 1, 2) = D[j];
  Inputs.block(1, 2, 1, 2) = s.D;   // y'  gets D u'
  Inputs.block(2, 2, 1, 2) = D[1];  // y'' gets CB u'
  Inputs.block(2, 4, 1, 2) = s.D;   // and D u''
}

void OutputMap::Evaluate(const Eigen::VectorXd& x, const double u[2], const double du[2],
                         const double ddu[2], double y[3]) const {
  Eigen::Matrix<double, 6, 1> w;
  w << u[0], u[1], du[0], du[1], ddu[0], ddu[1];
  Eigen::Vector3d v = Inputs * w;
  if (States.cols() > 0) v.noalias() += States * x;
  for (int j = 0; j < 3; ++j) y[j] = v[j];
}

Recorder::Recorder(const StateSpace& s, const Inputs& in, const TimeGrid& grid,
                   SimulationResult& out)
    : map_(s), in_(in), grid_(grid), out_(out) {
  size_t n = static_cast<size_t>(grid.Points);
  out.Time = grid.Times;
  out.Control.resize(n);
  out.Disturbance.resize(n);
  for (auto& o : out.Output) o.resize(n);
  const int columns = std::min(kBlock, std::max(grid.Points, 1));
  X_.resize(s.Order(), columns);
  U_.resize(6, columns);
}

void Recorder::Record(int k, const Eigen::VectorXd& x) {
  size_t i = static_cast<size_t>(k);
  double t = grid_.Times[i];
  double u[2], du[2], ddu[2];
  // The run ends at the last point: an edge there (a meander period that
  // divides the run, the next noise sample) starts nothing the run shows,
  // so the last point takes the value the inputs had on the way to it.
  if (k > 0 && i + 1 == out_.Time.size())
    in_.At(t, t - 1e-6 * grid_.Step, u);
  else
    in_.ValueAt(t, u);
  in_.Derivatives(t, du, ddu);
  out_.Control[i] = u[0];
  out_.Disturbance[i] = u[1];
  X_.col(count_) = x;
  U_.col(count_) << u[0], u[1], du[0], du[1], ddu[0], ddu[1];
  if (++count_ == X_.cols()) Flush();
}

void Recorder::Flush() {
  if (count_ == 0) return;
  Eigen::Matrix<double, 3, Eigen::Dynamic> Y = map_.Inputs * U_.leftCols(count_);
  if (X_.rows() > 0) Y.noalias() += map_.States * X_.leftCols(count_);
  for (int j = 0; j < 3; ++j)
    for (Eigen::Index c = 0; c < count_; ++c)
      out_.Output[j][static_cast<size_t>(first_ + c)] = Y(j, c);
  first_ += count_;
  count_ = 0;
}

}  // namespace engine
