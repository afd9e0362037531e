// Speed of the calculation module: each method on the default drive over its
// default grid; a system of order 15 over 10^5 grid points; and the batch run
// from the start to RESULT.CSV written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/engine/bench_systems.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/engine_texts.h"
#include "engine/model/mat_file.h"
#include "engine/model/model_file.h"
#include "engine/report/result_files.h"

namespace {

using namespace engine;

const std::string kModelPath = std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M";

// The whole calculation of the default drive (system, grid, inputs, initial
// state, simulation, figures) with the method of the argument.
void DefaultDrive(benchmark::State& state) {
  Model model;
  std::string error;
  if (!ReadModelFile(kModelPath, model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TransferKT v = DefaultTransferKT();
  v[kt::METHOD] = static_cast<double>(state.range(0));
  for (auto _ : state) {
    Calculation c;
    if (!RunCalculation(v, &model, c, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(c.Result.Output[0].back());
  }
  state.SetLabel(kMethodNames[state.range(0)]);
}
BENCHMARK(DefaultDrive)->DenseRange(METHOD_ADAMS, METHOD_RK45)->Unit(benchmark::kMicrosecond);

// A stable system of order 15 with lightly damped modes, a unit step on
// the control input, 10^5 grid points.
void Order15Grid1e5(benchmark::State& state) {
  bench::Problem p = bench::LightlyDamped(15);
  TimeGrid grid;
  Inputs in;
  bench::StepInputs(p, 100001, grid, in);
  std::string error;
  for (auto _ : state) {
    SimulationResult r;
    if (!Simulate(p.System, in, grid, static_cast<Method>(state.range(0)), p.X0, r, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(r.Output[0].back());
  }
  state.SetLabel(kMethodNames[state.range(0)]);
}
BENCHMARK(Order15Grid1e5)->DenseRange(METHOD_ADAMS, METHOD_RK45)->Unit(benchmark::kMillisecond);

// LinSim beside the bare product it is built on. Arguments: the system's
// order and the number of grid points.
bool LinSimProblem(benchmark::State& state, bench::Problem& p, TimeGrid& grid, Inputs& in) {
  p = bench::LightlyDamped(static_cast<int>(state.range(0)));
  return bench::StepInputs(p, static_cast<int>(state.range(1)), grid, in);
}

void LinSim(benchmark::State& state) {
  bench::Problem p;
  TimeGrid grid;
  Inputs in;
  if (!LinSimProblem(state, p, grid, in)) return;
  std::string error;
  for (auto _ : state) {
    SimulationResult r;
    if (!Simulate(p.System, in, grid, Method::LinSim, p.X0, r, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(r.Output[0].back());
  }
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

// The tight loop of LinSim's product under a constant input,
// x[k+1] = Φ x[k] + c, with nothing recorded: the machine's limit.
void ProductLoop(benchmark::State& state) {
  bench::Problem p;
  TimeGrid grid;
  Inputs in;
  if (!LinSimProblem(state, p, grid, in)) return;
  Eigen::MatrixXd Phi, G1, G2;
  HoldDiscretisation(p.System.A, p.System.B, grid.Step, Phi, G1, G2);
  const Eigen::VectorXd c = G1.col(0) * p.Amplitude;
  Eigen::VectorXd x(p.X0.size()), next(p.X0.size());
  for (auto _ : state) {
    x = p.X0;
    for (int k = 0; k + 1 < grid.Points; ++k) {
      next = c;
      next.noalias() += Phi * x;
      x.swap(next);
    }
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(LinSim)
    ->ArgsProduct({{5, 15}, {1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ProductLoop)
    ->ArgsProduct({{5, 15}, {1000, 10000, 100000, 1000000}})
    ->Unit(benchmark::kMicrosecond);

// A scratch program directory with the default data and the shipped model.
struct ProgramDir {
  std::filesystem::path Dir, Previous;
  ProgramDir() {
    Previous = std::filesystem::current_path();
    Dir = std::filesystem::temp_directory_path() / ("engine_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir / "ADD");
    std::filesystem::copy_file(kModelPath, Dir / "ADD/TOR_STR.M",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(Dir);
    std::FILE* f = std::fopen("TORVIK.MAT", "wb");
    std::fwrite(kHeaderTemplate, 1, kHeaderSize, f);
    std::fwrite(DefaultTransferKT().data(), 1, kImageSize, f);
    std::fclose(f);
  }
  ~ProgramDir() {
    std::filesystem::current_path(Previous);
    std::filesystem::remove_all(Dir);
  }
};

// The batch run's course up to RESULT.CSV, in this process: START.FLG,
// the data and model files, the calculation, the table.
void BatchToCsv(benchmark::State& state) {
  ProgramDir dir;
  std::string error;
  for (auto _ : state) {
    Calculation c;
    if (!WriteFlag("START.FLG", 0) || !RunCalculation(c, error) ||
        !WriteCsv("RESULT.CSV", c, error))
      state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BatchToCsv)->Unit(benchmark::kMicrosecond);

// The module started as a process, to its end (RESULT.CSV, RESULT.TXT and
// RESULT.PNG written).
void BatchProcess(benchmark::State& state) {
  ProgramDir dir;
  std::string command = std::string("'") + MATLAB_S_EXE + "' --batch 2>/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("matlab-s.exe failed");
  }
}
BENCHMARK(BatchProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
