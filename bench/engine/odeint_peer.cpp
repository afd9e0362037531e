// RK 4-5 beside a compiled Dormand–Prince: Boost.Odeint's runge_kutta_dopri5
// with dense output (integrate_times), at the module's tolerances rtol 1e-6
// and atol 1e-9, on the benchmark systems (the default drive with K11 = 1,
// the stable system of order 15) driven by a step, over grids of 1e2 to
// 1e6 points. Both give the coordinate, the velocity and the acceleration
// at every grid point.
//
// The two control their errors by different norms (ours the weighted RMS
// norm, odeint's the largest component), so at the same tolerances they
// reach different accuracies. The comparison is therefore also made at the
// same accuracy: the peer's tolerances are scaled by powers of two until its
// error against the exact answer brackets ours, and its time at our error
// is interpolated between the two (log-log).
//
//   engine_odeint_peer [--points 100,1000,…] [--repeats N] [--systems drive,order15]
//                      [--count N]
//
// Each time is the median of N (5) measurements, each the mean over enough
// runs to take 20 ms, after 20 ms of runs untimed. Run it pinned (taskset -c K).
//
// With --count N nothing is timed: each side runs N times per system and
// grid (the peer at the same tolerances), and under callgrind
//   valgrind --tool=callgrind --collect-atstart=no engine_odeint_peer --count 20
// the instructions of those runs alone are counted and reported, one dump
// per side, system and grid (its name says which; callgrind_annotate or
// bench/callgrind_counts.sh prints the totals per run). Instruction counts
// do not move with the machine's load as times do.
#include <boost/numeric/odeint.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "bench/engine/bench_systems.h"
#include "bench/engine/exact_response.h"

namespace {

using namespace engine;
using namespace engine::bench;
namespace odeint = boost::numeric::odeint;
using State = std::vector<double>;

// The median over `repeats` of the mean time of `run` over at least 20 ms,
// after 20 ms untimed: the side timed first in a process would otherwise
// pay for the core's clock coming up and for its first touch of the code.
double Seconds(const std::function<void()>& run, int repeats) {
  using Clock = std::chrono::steady_clock;
  for (const auto warm = Clock::now(); Clock::now() - warm < std::chrono::milliseconds(20);) run();
  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    int count = 0;
    const auto begin = Clock::now();
    double elapsed = 0;
    do {
      run();
      ++count;
      elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    } while (elapsed < 0.02);
    times.push_back(elapsed / count);
  }
  std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
  return times[static_cast<size_t>(repeats / 2)];
}

// x' = A x + b u for the step u on the control input, A row-major for the
// loop; the outputs y = C x, y' = CA x + CB u, y'' = CA² x + CAB u.
struct Peer {
  explicit Peer(const Problem& p) : n(p.System.Order()), u(p.Amplitude) {
    const StateSpace& s = p.System;
    a.resize(static_cast<size_t>(n * n));
    for (Eigen::Index i = 0; i < n; ++i)
      for (Eigen::Index j = 0; j < n; ++j) a[static_cast<size_t>(i * n + j)] = s.A(i, j);
    bu.resize(static_cast<size_t>(n));
    for (Eigen::Index i = 0; i < n; ++i) bu[static_cast<size_t>(i)] = s.B(i, 0) * u;
    const Eigen::RowVectorXd c0 = s.C, c1 = c0 * s.A, c2 = c1 * s.A;
    for (const Eigen::RowVectorXd* row : {&c0, &c1, &c2})
      for (Eigen::Index j = 0; j < n; ++j) c.push_back((*row)(j));
    d[0] = s.D(0, 0) * u;
    d[1] = (c0 * s.B.col(0))(0) * u;
    d[2] = (c1 * s.B.col(0))(0) * u;
  }

  void operator()(const State& x, State& dx, double /*t*/) const {
    for (Eigen::Index i = 0; i < n; ++i) {
      double v = bu[static_cast<size_t>(i)];
      const double* row = a.data() + i * n;
      for (Eigen::Index j = 0; j < n; ++j) v += row[j] * x[static_cast<size_t>(j)];
      dx[static_cast<size_t>(i)] = v;
    }
  }

  // The outputs at every grid point, with the tolerances scaled by `scale`.
  void Run(const std::vector<double>& times, const State& x0, double scale,
           std::vector<double> (&y)[3]) const {
    for (auto& v : y) {
      v.clear();
      v.reserve(times.size());
    }
    State x = x0;
    auto stepper =
        odeint::make_dense_output(1e-9 * scale, 1e-6 * scale, odeint::runge_kutta_dopri5<State>());
    const double dt = std::min(times[1] - times[0], (times.back() - times.front()) / 100);
    odeint::integrate_times(stepper, std::cref(*this), x, times.begin(), times.end(), dt,
                            [&](const State& s, double) {
                              for (int k = 0; k < 3; ++k) {
                                const double* ck = c.data() + k * n;
                                double v = d[k];
                                for (Eigen::Index j = 0; j < n; ++j)
                                  v += ck[j] * s[static_cast<size_t>(j)];
                                y[k].push_back(v);
                              }
                            });
  }

  Eigen::Index n;
  double u;
  std::vector<double> a, bu, c;
  double d[3] = {};
};

// `run` `count` times, its instructions alone collected and dumped as
// `name` when under callgrind.
void Counted(const std::string& name, int count, const std::function<void()>& run) {
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < count; ++i) run();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name.c_str());
}

std::vector<int> ParseList(const char* text) {
  std::vector<int> v;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) v.push_back(std::atoi(item.c_str()));
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> grids{100, 1000, 10000, 100000, 1000000};
  std::vector<std::string> systems{"drive", "order15"};
  int repeats = 5, count = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--points") == 0) {
      grids = ParseList(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--repeats") == 0) {
      repeats = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--count") == 0) {
      count = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--systems") == 0) {
      systems.clear();
      std::stringstream in(argv[i + 1]);
      for (std::string s; std::getline(in, s, ',');) systems.push_back(s);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--points N,…] [--repeats N] [--systems drive,order15] [--count N]\n",
                   argv[0]);
      return 2;
    }
  }
  std::printf("%-8s %8s | %10s %8s | %10s %8s | %10s %6s | %7s %7s\n", "system", "points", "ours s",
              "error", "peer s", "error", "peer s @", "scale", "ratio", "ratio @");
  std::printf("%-8s %8s | %10s %8s | %10s %8s | %10s %6s | %7s %7s\n", "", "", "", "", "", "",
              "our error", "", "same tol", "our err");
  for (const std::string& name : systems) {
    Problem p;
    std::string error;
    if (!NamedProblem(name, p, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    const Peer peer(p);
    const State x0(p.X0.data(), p.X0.data() + p.X0.size());
    for (int points : grids) {
      StepCase step;
      SimulationResult ours;
      if (!MakeStepCase(p, points, step, error) ||
          !Simulate(p.System, step.In, step.Grid, Method::RK45, p.X0, ours, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      const TimeGrid& grid = step.Grid;
      const Inputs& in = step.In;
      const std::vector<double>& exact = step.Exact;
      const double oursError = RelativeError(ours.Output[0], exact);
      if (count > 0) {
        std::vector<double> y[3];
        const std::string tag = name + "-" + std::to_string(points) + "-x" + std::to_string(count);
        Counted("ours-" + tag, count, [&] {
          SimulationResult r;
          Simulate(p.System, in, grid, Method::RK45, p.X0, r, error);
        });
        Counted("peer-" + tag, count, [&] { peer.Run(grid.Times, x0, 1, y); });
        std::printf("%-8s %8d | counted %d runs a side\n", name.c_str(), points, count);
        continue;
      }
      const double oursTime = Seconds(
          [&] {
            SimulationResult r;
            Simulate(p.System, in, grid, Method::RK45, p.X0, r, error);
          },
          repeats);

      std::vector<double> y[3];
      auto peerAt = [&](double scale, double& err) {
        peer.Run(grid.Times, x0, scale, y);
        err = RelativeError(y[0], exact);
        return Seconds([&] { peer.Run(grid.Times, x0, scale, y); }, repeats);
      };
      double peerError = 0;
      const double peerTime = peerAt(1, peerError);
      // Bracket our error: scale the tolerances by 2 towards it.
      double s0 = 1, e0 = peerError, t0 = peerTime, s1 = 1, e1 = e0, t1 = t0;
      const double factor = peerError > oursError ? 0.5 : 2;
      for (int k = 0; k < 40; ++k) {
        s0 = s1, e0 = e1, t0 = t1;
        s1 = s0 * factor;
        t1 = peerAt(s1, e1);
        if ((e1 <= oursError) != (e0 <= oursError)) break;
      }
      // log t against log e, linear between the two bracketing runs.
      double sameAccuracy = t1;
      if (e0 != e1 && e0 > 0 && e1 > 0) {
        const double w = std::log(oursError / e0) / std::log(e1 / e0);
        sameAccuracy = std::exp(std::log(t0) + w * (std::log(t1) - std::log(t0)));
      }
      const double scaleAt =
          std::exp(std::log(s0) + (e0 != e1 && e0 > 0 && e1 > 0
                                       ? std::log(oursError / e0) / std::log(e1 / e0) *
                                             (std::log(s1) - std::log(s0))
                                       : 0));
      std::printf("%-8s %8d | %10.4g %8.2g | %10.4g %8.2g | %10.4g %6.3f | %7.2f %7.2f\n",
                  name.c_str(), points, oursTime, oursError, peerTime, peerError, sameAccuracy,
                  scaleAt, oursTime / peerTime, oursTime / sameAccuracy);
      std::fflush(stdout);
    }
  }
  return 0;
}
