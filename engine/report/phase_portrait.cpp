#include "engine/report/phase_portrait.h"

#include <algorithm>
#include <cmath>

namespace engine {

PhaseTrajectory TrajectoryOf(const Calculation& c, PhasePlane plane) {
  const SimulationResult& r = c.Result;
  PhaseTrajectory p;
  const size_t n = r.Time.size();
  p.X.resize(n);
  p.Y.resize(n);
  for (size_t i = 0; i < n; ++i) {
    if (plane == PhasePlane::Coordinate) {
      p.X[i] = r.Output[0][i];
      p.Y[i] = r.Output[1][i];
      continue;
    }
    // ṙ is the control's smooth rate, in the user's unit per second.
    double du[2], ddu[2];
    c.In.Derivatives(r.Time[i], du, ddu);
    p.X[i] = r.Control[i] - r.Output[0][i];
    p.Y[i] = du[0] / c.Settings.AngleScale - r.Output[1][i];
  }
  return p;
}

std::vector<PhaseArrow> DirectionMarks(const PhaseTrajectory& p, int count) {
  std::vector<PhaseArrow> marks;
  const size_t n = p.X.size();
  if (n < 2 || count <= 0) return marks;
  const auto [xlo, xhi] = std::minmax_element(p.X.begin(), p.X.end());
  const auto [ylo, yhi] = std::minmax_element(p.Y.begin(), p.Y.end());
  const double sx = *xhi - *xlo > 0 ? *xhi - *xlo : 1, sy = *yhi - *ylo > 0 ? *yhi - *ylo : 1;
  // The length along the trajectory on the scaled plane, point by point.
  std::vector<double> length(n, 0);
  for (size_t i = 1; i < n; ++i)
    length[i] = length[i - 1] + std::hypot((p.X[i] - p.X[i - 1]) / sx, (p.Y[i] - p.Y[i - 1]) / sy);
  if (!(length.back() > 0)) return marks;
  size_t i = 1;
  for (int k = 0; k < count; ++k) {
    const double at = length.back() * (k + 0.5) / count;
    while (i + 1 < n && length[i] < at) ++i;
    // The direction of the step that reaches the mark, on the scaled plane.
    double dx = (p.X[i] - p.X[i - 1]) / sx, dy = (p.Y[i] - p.Y[i - 1]) / sy;
    const double d = std::hypot(dx, dy);
    if (!(d > 0)) continue;
    dx /= d;
    dy /= d;
    // The wings go back from the tip at ±25° to the direction.
    constexpr double kWing = 0.03, kCos = 0.906307787036650, kSin = 0.422618261740699;
    PhaseArrow a;
    a.TipX = p.X[i];
    a.TipY = p.Y[i];
    a.LeftX = a.TipX - kWing * sx * (kCos * dx - kSin * dy);
    a.LeftY = a.TipY - kWing * sy * (kSin * dx + kCos * dy);
    a.RightX = a.TipX - kWing * sx * (kCos * dx + kSin * dy);
    a.RightY = a.TipY - kWing * sy * (-kSin * dx + kCos * dy);
    marks.push_back(a);
  }
  return marks;
}

}  // namespace engine
