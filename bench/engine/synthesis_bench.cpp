// Speed of the synthesis of the series correcting link on the default drive
// with K11 = 1 (σ ≤ 20 %, tп ≤ 0.3 s, Kv ≥ 50, the gain by k2): the
// construction by the desired ЛАЧХ with its own figures (goal: under
// 10 ms), and the refinement from its four starts (goal: under 2 s on two
// cores), on one core, two and all of them.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <string>

#include "data/transfer_kt.h"
#include "engine/design/synthesis.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"

namespace {

using namespace engine;

const std::string kModelPath = std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M";

struct Setting {
  DesignPlant Plant;
  SynthesisRequest Request;
  std::string Error;
  bool Ok = false;
  Setting() {
    Model model;
    if (!ReadModelFile(kModelPath, model, Error)) return;
    TransferKT v = DefaultTransferKT();
    v[kt::K11] = 1;
    SetElementBlocks(v, model);
    Request.Overshoot = 20;
    Request.Settling = 0.3;
    Request.Quality = 50;
    Request.Gain = GainChoice::K2;
    Ok = Plant.Init(v, &model, Error);
  }
};

void Construction(benchmark::State& state) {
  Setting s;
  if (!s.Ok) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  for (auto _ : state) {
    SynthesisResult r;
    if (!ConstructLink(s.Plant, s.Request, r, s.Error)) state.SkipWithError(s.Error.c_str());
    benchmark::DoNotOptimize(r.Construction.Values.K2);
  }
}
BENCHMARK(Construction)->Unit(benchmark::kMillisecond);

void Refinement(benchmark::State& state) {
  Setting s;
  SynthesisResult built;
  if (!s.Ok || !ConstructLink(s.Plant, s.Request, built, s.Error)) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  const int threads =
      state.range(0) == 0 ? tbb::info::default_concurrency() : static_cast<int>(state.range(0));
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  int evaluations = 0;
  for (auto _ : state) {
    SynthesisResult r = built;
    if (!RefineLink(s.Plant, r, s.Error)) state.SkipWithError(s.Error.c_str());
    evaluations = r.Evaluations;
    benchmark::DoNotOptimize(r.Refined.Values.K2);
  }
  state.SetLabel(std::to_string(threads) + " threads, " + std::to_string(evaluations) +
                 " evaluations");
}
BENCHMARK(Refinement)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
