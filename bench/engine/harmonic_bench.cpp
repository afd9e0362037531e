// Speed of the analysis with one nonlinear element: the default drive with
// its main feedback closed (K11 = 1), the loop's analysis (the model, the
// frequency characteristics, the margins and criteria) and the harmonic
// linearisation beside it (the linear part the element sees, Goldfarb's
// intersections, Popov's and Hurwitz's sectors and the simulated check),
// as the analysis window gets them. Argument 0: the power amplifier
// saturating at ±110 V (no cycle: the run dies out); 1: an ideal relay ±1
// on the sensing element's output (a cycle at some 50 rad/s, found and
// measured).
#include <benchmark/benchmark.h>

#include <string>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"
#include "engine/nonlinear/harmonic_linearisation.h"

namespace {

using namespace engine;

void AnalysisWithOneElement(benchmark::State& state) {
  Model model;
  std::string error;
  if (!ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (ModelStatement& st : model.Statements)
    if (st.Name == "TF14") st.Gain = 1;
  TransferKT v = DefaultTransferKT();
  v[kt::K11] = 1;
  NonlinearTable table;
  if (state.range(0) == 0)
    table.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {110, -110, 0, 0}};
  else
    table.Rows[nl::SENSING] = {nl::IDEAL_RELAY, {1, 0, 0, 0}};
  size_t cycles = 0;
  bool simulated = false;
  for (auto _ : state) {
    DriveModel drive;
    LoopAnalysis analysis;
    if (!BuildDriveModel(v, &model, drive, error) || !AnalyseLoop(v, drive, analysis, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const HarmonicLinearisation h = AnalyseHarmonic(v, &model, table);
    cycles = h.Balance.Cycles.size();
    simulated = h.Simulated && (h.Cycle.Found || h.Cycle.Decayed);
    benchmark::DoNotOptimize(h.Hurwitz);
  }
  if (!simulated) state.SkipWithError("the simulated check did not settle");
  state.SetLabel(std::string(state.range(0) == 0 ? "saturation" : "relay") + ", " +
                 std::to_string(cycles) + " cycle(s)");
}
BENCHMARK(AnalysisWithOneElement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
