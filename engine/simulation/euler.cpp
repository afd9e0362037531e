/*
 * Steps the state along the grid by forward Euler and hands the recorder the start state, then the
 * state after each step, in time order.
 */
#include "engine/simulation/euler.h"

namespace engine {

void RunEuler(const StateSpace& s, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
              Recorder& rec) {
  Eigen::VectorXd dx(s.Order());
  rec.Record(x);
  for (int k = 0; k + 1 < grid.Points; ++k) {
    double t = grid.Times[static_cast<size_t>(k)];
    double h = grid.Times[static_cast<size_t>(k) + 1] - t;
    double u[2];
    in.ValueAt(t, u);
    // x[k+1] = x[k] + h (A x[k] + B u(t_k))
    dx.noalias() = s.A * x;
    dx += s.B.col(0) * u[0] + s.B.col(1) * u[1];
    // Comes after dx is complete, since dx needs the old state.
    x += h * dx;
    rec.Record(x);
  }
}

}  // namespace engine
