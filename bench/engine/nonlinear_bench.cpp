// Speed of the nonlinear runs: the default drive (its main feedback closed,
// K11 = 1) with its power amplifier saturating at ±110 V under a step of
// 1 rad, by Runge-Kutta 4-5 over 10 s on a grid of 10^5 points, beside the
// same drive linear (the same grid and method); and a relay loop, a relay
// with hysteresis before K/(s(Ts + 1)), over 1000 switchings.
#include <benchmark/benchmark.h>

#include <string>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/nonlinear/nonlinear_run.h"
#include "tests/support/transfer_loop.h"

namespace {

using namespace engine;

bool SaturatedDrive(TransferKT& v, Model& model, std::string& error) {
  if (!ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error))
    return false;
  for (ModelStatement& st : model.Statements)
    if (st.Name == "TF14") st.Gain = 1;
  v = DefaultTransferKT();
  v[kt::K11] = 1;
  v[kt::METHOD] = METHOD_RK45;
  v[kt::SIGNAL_TYPE] = SIG_STEP;
  v[kt::STEP_AMPLITUDE] = 1;
  v[kt::END_TIME] = 10;
  v[kt::TIME_STEP] = 1e-4;
  return true;
}

// The whole calculation (model, inputs, initial state, run, figures), with
// the saturation (argument 1) or without it (0).
void DriveGrid1e5(benchmark::State& state) {
  TransferKT v;
  Model model;
  std::string error;
  if (!SaturatedDrive(v, model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  NonlinearTable table;
  if (state.range(0) == 1) {
    table.Rows[nl::POWER_AMPLIFIER].Type = nl::SATURATION;
    table.Rows[nl::POWER_AMPLIFIER].P[0] = 110;
    table.Rows[nl::POWER_AMPLIFIER].P[1] = -110;
  }
  for (auto _ : state) {
    Calculation c;
    if (!RunCalculation(v, &model, table, c, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(c.Result.Output[0].back());
  }
  state.SetLabel(state.range(0) == 1 ? "saturated" : "linear");
}
BENCHMARK(DriveGrid1e5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The relay loop: K = 10, T = 0.2 s, h = 0.1, c = 1 cycles with a period of
// 0.44 s, two switchings a period: 1000 switchings in 220 s, on a grid of
// 0.01 s.
void RelayLoop1000Switchings(benchmark::State& state) {
  const TransferKT v = testing_support::TransferLoop(10, 0.2, 1, 0);
  NonlinearTable table;
  table.Rows[nl::ERROR_CHANNEL].Type = nl::RELAY_HYSTERESIS;
  table.Rows[nl::ERROR_CHANNEL].P[0] = 0.1;
  table.Rows[nl::ERROR_CHANNEL].P[1] = 1;
  NonlinearModel model;
  std::string error;
  if (!BuildNonlinearModel(v, nullptr, table, model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TimeGrid grid;
  MakeGrid(0, 221, 0.01, grid);
  Inputs in;
  double step[8] = {};
  step[kt::STEP_AMPLITUDE - kt::SIGNAL_TYPE - 1] = 1;
  const double none[8] = {};
  in.Control = InputSignal(SIG_STEP, step, 1.0, grid, kControlSeed);
  in.Disturbance = InputSignal(SIG_NONE, none, 1.0, grid, kDisturbanceSeed);
  CollectBreaks(grid, in);
  const double y0[3] = {0, 0, 0};
  long switchings = 0;
  for (auto _ : state) {
    NonlinearRun run;
    if (!RunNonlinear(model, in, grid, static_cast<Method>(state.range(0)), y0, run, error))
      state.SkipWithError(error.c_str());
    switchings = run.Accounts.empty() ? 0 : run.Accounts[0].Switchings;
    benchmark::DoNotOptimize(run.Result.Output[0].back());
  }
  state.counters["switchings"] = static_cast<double>(switchings);
}
BENCHMARK(RelayLoop1000Switchings)
    ->Arg(METHOD_ADAMS)
    ->Arg(METHOD_GEAR)
    ->Arg(METHOD_RK23)
    ->Arg(METHOD_RK45)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
