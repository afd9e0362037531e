// Speed of live tuning: one full update of the tuning window's frame — a
// 2000-point LinSim run of a step with its figures, the open loop's ЛАЧХ
// and ЛФЧХ at 500 frequencies with the margins, the closed loop's poles —
// for the default drive with its main feedback K11 = 1 (k1 tuned) and for a
// system of order 15 given by zeros and poles (K tuned), on one core; and
// the pole paths over a slider's range. The goals are 2 ms and 8 ms a frame.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <string>

#include "bench/engine/tuning_systems.h"
#include "engine/tuning/pole_paths.h"
#include "engine/tuning/tuning_frame.h"

namespace {

using namespace engine;

bool DefaultDrive(TuningSetting& setting, std::string& error) {
  TransferKT v;
  Model model;
  return tuning_systems::ClosedDrive(v, model, error) && setting.Init(v, &model, error);
}

bool Order15(TuningSetting& setting, std::string& error) {
  return setting.Init(tuning_systems::Order15(), nullptr, error);
}

bool Prepare(benchmark::State& state, TuningSetting& setting, std::vector<TunedValue>& values) {
  std::string error;
  const bool scheme = state.range(0) == 0;
  if (!(scheme ? DefaultDrive(setting, error) : Order15(setting, error))) {
    state.SkipWithError(error.c_str());
    return false;
  }
  StudyParameter p;
  if (!setting.Find(scheme ? "k1" : "K", p, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  values = {{p, setting.StoredValue(p)}};
  state.SetLabel(scheme ? "default drive, K11 = 1, k1" : "zeros and poles of order 15, K");
  return true;
}

// One frame a value, the value moving as a dragged slider moves it.
void Frame(benchmark::State& state) {
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  TuningSetting setting;
  std::vector<TunedValue> values;
  if (!Prepare(state, setting, values)) return;
  const double stored = values[0].Value;
  TuningOptions options;
  options.Horizon = state.range(0) == 0 ? 0.5 : 10;
  long k = 0;
  for (auto _ : state) {
    values[0].Value = stored * (0.5 + 0.001 * static_cast<double>(k++ % 1000));
    TuningFrame f = ComputeTuningFrame(setting, values, options);
    if (!f.StepOk) state.SkipWithError(f.StepError.c_str());
    benchmark::DoNotOptimize(f.Response.back());
  }
}
BENCHMARK(Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The paths of the poles over a decade on each side of the value.
void Paths(benchmark::State& state) {
  TuningSetting setting;
  std::vector<TunedValue> values;
  if (!Prepare(state, setting, values)) return;
  const double stored = values[0].Value;
  for (auto _ : state) {
    PolePaths p = ComputePolePaths(setting, values, 0, {stored / 10, stored * 10, true});
    if (!p.Ok) state.SkipWithError(p.Error.c_str());
    benchmark::DoNotOptimize(p.Branches.size());
  }
}
BENCHMARK(Paths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
