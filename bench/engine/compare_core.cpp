// The module's core on the systems and grids the peer comparison uses
// (bench/compare_peers.py): times Simulate with each method and measures its
// error against the exact step response.
//
//   engine_compare_core SYSTEM POINTS REPEATS [METHOD]
//                                               one line per method (or the
//                                               one named): name, median
//                                               seconds, error
//   engine_compare_core SYSTEM POINTS --dump    the system, the initial state,
//                                               the span and the step's
//                                               amplitude as JSON
//
// SYSTEM is `drive` (the default drive with its main feedback K11 = 1, over
// its default span) or `order15` (a stable system of order 15 with lightly
// damped modes over 10 s); both are driven by a step on the control input at
// the start. The error is the largest deviation of the coordinate from the
// exact answer over the grid, relative to the largest exact value.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/engine/bench_systems.h"
#include "bench/engine/exact_response.h"

namespace {

using namespace engine;
using namespace engine::bench;

void PrintMatrix(const char* name, const Eigen::MatrixXd& m, bool last = false) {
  std::printf("  \"%s\": [", name);
  for (Eigen::Index i = 0; i < m.rows(); ++i) {
    std::printf("%s[", i ? ", " : "");
    for (Eigen::Index j = 0; j < m.cols(); ++j) std::printf("%s%.17g", j ? ", " : "", m(i, j));
    std::printf("]");
  }
  std::printf("]%s\n", last ? "" : ",");
}

void Dump(const Problem& p, int points) {
  const StateSpace& s = p.System;
  std::printf("{\n");
  PrintMatrix("A", s.A);
  PrintMatrix("B", s.B.col(0));
  PrintMatrix("C", s.C);
  PrintMatrix("D", s.D.col(0));
  PrintMatrix("x0", p.X0);
  std::printf("  \"start\": %.17g, \"end\": %.17g, \"points\": %d, \"amplitude\": %.17g\n}\n",
              p.Start, p.End, points, p.Amplitude);
}

struct Entry {
  const char* Name;
  Method Solver;
};
const Entry kMethods[] = {{"LinSim", Method::LinSim}, {"RK45", Method::RK45},
                          {"RK23", Method::RK23},     {"Gear", Method::Gear},
                          {"Adams", Method::Adams},   {"Euler", Method::Euler}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s drive|order15 POINTS REPEATS|--dump [METHOD]\n", argv[0]);
    return 2;
  }
  Problem p;
  std::string error;
  if (!NamedProblem(argv[1], p, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const int points = std::atoi(argv[2]);
  if (points < 2) return 2;
  if (std::strcmp(argv[3], "--dump") == 0) {
    Dump(p, points);
    return 0;
  }
  const int repeats = std::max(1, std::atoi(argv[3]));

  StepCase step;
  if (!MakeStepCase(p, points, step, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const TimeGrid& grid = step.Grid;
  const Inputs& in = step.In;
  const std::vector<double>& exact = step.Exact;
  double scale = 0;
  for (double y : exact) scale = std::max(scale, std::abs(y));

  for (const Entry& m : kMethods) {
    if (argc == 5 && std::strcmp(argv[4], m.Name) != 0) continue;
    std::vector<double> seconds;
    double worst = 0;
    for (int r = 0; r < repeats; ++r) {
      SimulationResult result;
      auto begin = std::chrono::steady_clock::now();
      bool ok = Simulate(p.System, in, grid, m.Solver, p.X0, result, error);
      auto end = std::chrono::steady_clock::now();
      if (!ok) {
        std::fprintf(stderr, "%s: %s\n", m.Name, error.c_str());
        break;
      }
      seconds.push_back(std::chrono::duration<double>(end - begin).count());
      if (r == 0)
        for (size_t k = 0; k < exact.size(); ++k)
          worst = std::max(worst, std::abs(result.Output[0][k] - exact[k]));
    }
    if (seconds.size() < static_cast<size_t>(repeats)) {
      std::printf("%s nan nan\n", m.Name);
      continue;
    }
    std::nth_element(seconds.begin(), seconds.begin() + repeats / 2, seconds.end());
    std::printf("%s %.6g %.3g\n", m.Name, seconds[static_cast<size_t>(repeats / 2)], worst / scale);
  }
  return 0;
}
