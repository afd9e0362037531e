/*
 * Walks the grid with one derivative per step, recording the start and every point reached. For a
 * model with switchings, a step first takes the modes anew if a breakpoint was passed, then
 * compares the switching functions at its two ends.
 */
#include "engine/simulation/euler.h"

#include <vector>

namespace engine {

long RunEuler(Dynamics& model, const Inputs& in, const TimeGrid& grid, Eigen::VectorXd& x,
              Recorder& rec) {
  const int switchings = model.Switchings();
  std::vector<double> g(static_cast<size_t>(switchings)), before(g);
  std::vector<int> crossed(g.size());
  long steppedOver = 0;
  size_t edge = 0;  // the next breakpoint
  Eigen::VectorXd dx(model.Order());
  if (switchings > 0) {
    model.Interval(grid.Times.front() + 1e-6 * grid.Step);
    model.Enter(grid.Times.front(), x.data());
  }
  rec.Record(x);
  for (int k = 0; k + 1 < grid.Points; ++k) {
    const double t = grid.Times[static_cast<size_t>(k)];
    const double h = grid.Times[static_cast<size_t>(k) + 1] - t;
    // The inputs from t_k on, as the right-continuous values at t_k: an
    // edge on t_k acts in the step after it.
    model.Interval(t + 1e-6 * grid.Step);
    if (switchings > 0) {
      bool entered = false;
      // Breakpoints passed since the last step share one Enter: with a step of 0.1, an edge at
      // 0.25 leads to Enter at 0.3.
      while (edge < in.Breaks.size() && in.Breaks[edge] <= t + 1e-6 * grid.Step) {
        ++edge;
        entered = true;
      }
      if (entered) {
        rec.Flush();
        model.Enter(t, x.data());
      }
      model.SwitchingFunctions(t, x.data(), before.data());
    }
    model.Derivative(t, x.data(), dx.data());
    x += h * dx;
    if (switchings > 0) {
      model.SwitchingFunctions(t + h, x.data(), g.data());
      bool any = false;
      for (size_t i = 0; i < g.size(); ++i) {
        // Going from -0.2 to 0 counts, from 0 to 0.3 does not, so a zero is not counted twice.
        crossed[i] = before[i] < 0 && g[i] >= 0 ? 1 : 0;
        any |= crossed[i] != 0;
      }
      if (any) {
        rec.Flush();
        // Functions crossing in the same step add one together, and only if Switch answers true.
        if (model.Switch(t + h, x.data(), crossed.data())) ++steppedOver;
      }
    }
    rec.Record(x);
  }
  return steppedOver;
}

}  // namespace engine
