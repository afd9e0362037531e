// Speed of the studies: a series of 1000 runs of the default drive with
// K11 = 1 (101 grid points each) by LinSim and by Runge-Kutta 4-5, and a
// root locus of 2000 values of a system of order 15; each on one core and
// on all of them, so the speed-up over one core reads off the two.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cmath>
#include <string>

#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/study/element_blocks.h"
#include "engine/study/locus_study.h"
#include "engine/study/sweep.h"

namespace {

using namespace engine;

const std::string kModelPath = std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M";

// The threads of the argument: 0 for every core.
int Threads(const benchmark::State& state) {
  return state.range(1) == 0 ? tbb::info::default_concurrency() : static_cast<int>(state.range(1));
}

// 1000 runs over k1 from 1 to 10 of the default drive with its main
// feedback closed (K11 = 1), the model as the translator writes it.
void Sweep1000(benchmark::State& state) {
  Model model;
  std::string error;
  if (!ReadModelFile(kModelPath, model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  v[kt::METHOD] = static_cast<double>(state.range(0));
  SetElementBlocks(v, model);
  Study study;
  if (!study.Init(v, &model, "k1", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<double> values = GridValues(1, 10, 1000, false);
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, Threads(state));
  for (auto _ : state) {
    SweepResult r;
    if (!RunSweep(study, values, r, nullptr, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(r.Runs.back().Coordinate.back());
  }
  state.SetLabel(kMethodNames[state.range(0)] + ", " + std::to_string(Threads(state)) + " threads");
}
BENCHMARK(Sweep1000)
    ->ArgsProduct({{METHOD_LINSIM, METHOD_RK45}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// K (s+z1)…(s+z6) / ((s+p1)…(s+p15)): fifteen real poles and six zeros; K
// over six decades. The branches are followed from value to value on the
// gain path, with full eigenvalue solves where the following hands over.
void Locus2000Order15(benchmark::State& state) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = 1;
  const double poles[15] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15};
  const double zeros[6] = {-1.5, -2.5, -4.5, -6.5, -8.5, -20};
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::POLES + i)] = poles[i];
    v[static_cast<size_t>(kt::ZEROS + i)] = i < 6 ? zeros[i] : NAN;
  }
  Study study;
  std::string error;
  if (!study.Init(v, nullptr, "K", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tbb::global_control threads(tbb::global_control::max_allowed_parallelism, Threads(state));
  size_t computed = 0;
  for (auto _ : state) {
    LocusStudy s;
    if (!RunLocusStudy(study, {"K", 1e-3, 1e3, 2000, true}, s, error))
      state.SkipWithError(error.c_str());
    computed = s.Locus.Values.size();
    benchmark::DoNotOptimize(s.Locus.Branches.size());
  }
  state.SetLabel(std::to_string(computed) + " values with refinement, " +
                 std::to_string(Threads(state)) + " threads");
}
BENCHMARK(Locus2000Order15)
    ->ArgsProduct({{0}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
