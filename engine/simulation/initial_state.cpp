#include "engine/simulation/initial_state.h"

#include "engine/simulation/recorder.h"

namespace engine {

Eigen::VectorXd InitialState(const StateSpace& s, const double y0[3], std::vector<int>& unmet) {
  const int n = s.Order();
  OutputMap map(s);
  Eigen::VectorXd zero = Eigen::VectorXd::Zero(n);
  // Rows O_i x = r_i, taken in order while they stay consistent.
  Eigen::MatrixXd O(0, n);
  Eigen::VectorXd r(0);
  Eigen::VectorXd x = zero;
  unmet.clear();
  for (int i = 0; i < 3; ++i) {
    Eigen::MatrixXd O2(O.rows() + 1, n);
    O2 << O, map.C[i];
    Eigen::VectorXd r2(r.size() + 1);
    r2 << r, y0[i];
    Eigen::VectorXd x2 = n > 0 ? Eigen::VectorXd(O2.completeOrthogonalDecomposition().solve(r2))
                               : Eigen::VectorXd(zero);
    double residual = n > 0 ? (O2 * x2 - r2).cwiseAbs().maxCoeff() : r2.cwiseAbs().maxCoeff();
    double scale = 1e-9 * (1 + r2.cwiseAbs().maxCoeff());
    if (residual <= scale) {
      O = O2;
      r = r2;
      x = x2;
    } else {
      unmet.push_back(i);
    }
  }
  return x;
}

}  // namespace engine
