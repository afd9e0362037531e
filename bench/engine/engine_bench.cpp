// Speed of the calculation module: each method on the default drive over its
// default grid; a system of order 15 over 10^5 grid points; and the batch run
// from the start to RESULT.CSV written; the analysis of a loop of order 15
// and the batch analysis as a process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/engine/bench_systems.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/calculation.h"
#include "engine/model/mat_file.h"
#include "engine/model/model_file.h"
#include "engine/model/model_texts.h"
#include "engine/report/result_files.h"
#include "engine/report/result_picture.h"
#include "engine/simulation/simulation_texts.h"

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
    ->ArgsProduct({{5, 15}, {1000, 10000, 1000000}})
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {100000}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ProductLoop)
    ->ArgsProduct({{5, 15}, {1000, 10000, 1000000}})
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {100000}})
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

// RESULT.PNG of the default drive's run, drawn and written, the run made
// once beforehand.
void ResultPicture(benchmark::State& state) {
  ProgramDir dir;
  std::string error;
  Calculation c;
  if (!RunCalculation(c, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    if (!WriteResultPicture("RESULT.PNG", c, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(ResultPicture)->Unit(benchmark::kMillisecond);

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

// The analysis of a loop of order 15 (five lightly damped pairs, a double
// integrator, zeros on both sides), entered as a transfer function (the
// argument 3) or as the matrices form's companion realisation of the same W
// (2): the frequency grid, the margins at every crossover, the Nyquist count,
// Hurwitz, Routh and Mikhailov.
void AnalysisOrder15(benchmark::State& state) {
  std::vector<std::complex<double>> poles{0.0, 0.0, -0.5, -2.0, -40.0};
  for (double w : {1.0, 3.0, 7.0, 15.0, 30.0}) {
    poles.push_back({-0.05 * w, w});
    poles.push_back({-0.05 * w, -w});
  }
  const std::vector<std::complex<double>> zeros{-0.3, -1.5, -5.0, 60.0};
  const double gain = 2e3;
  const std::vector<double> den = PolynomialFromRoots(poles), num = PolynomialFromRoots(zeros);
  TransferKT v = DefaultTransferKT();
  const int form = static_cast<int>(state.range(0));
  v[kt::SPEC_FORM] = form;
  if (form == SF_TRANSFER) {
    for (int i = 0; i < 16; ++i) {
      v[kt::DENOMINATOR + i] = den[i];
      v[kt::NUMERATOR + i] = i >= 11 ? gain * num[i - 11] : 0;
    }
  } else {
    // The last row of A is −a0…−a14 of the monic denominator, C the
    // numerator's coefficients from the lowest.
    v[kt::ORDER] = 15;
    for (int j = 0; j < 15; ++j) {
      v[kt::MATRIX_A + j] = -den[15 - j];
      v[kt::MATRIX_B + j] = j == 14 ? 1 : 0;
      v[kt::MATRIX_B2 + j] = 0;
      v[kt::MATRIX_C + j] = j < 5 ? gain * num[4 - j] : 0;
    }
    v[kt::MATRIX_D] = v[kt::MATRIX_D + 1] = 0;
  }
  DriveModel drive;
  std::string error;
  if (!BuildDriveModel(v, nullptr, drive, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  size_t points = 0;
  for (auto _ : state) {
    LoopAnalysis a;
    if (!AnalyseLoop(v, drive, a, error)) state.SkipWithError(error.c_str());
    points = a.Frequency.Omega.size();
    benchmark::DoNotOptimize(a.Margin.PhaseMargin);
  }
  state.counters["frequencies"] = static_cast<double>(points);
  state.SetLabel(kFormNames[form]);
}
BENCHMARK(AnalysisOrder15)->Arg(SF_MATRICES)->Arg(SF_TRANSFER)->Unit(benchmark::kMillisecond);

// The module's analysis started as a process on the shipped drive with its
// main feedback closed (K11 = 1), to its end (ANALYSIS.TXT, FREQ.CSV and
// ANALYSIS.JSON written).
void AnalysisBatchProcess(benchmark::State& state) {
  ProgramDir dir;
  std::ifstream in("ADD/TOR_STR.M", std::ios::binary);
  std::string model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = model.find("block('TF14'");
  at = at == std::string::npos ? at : model.find("'Gain','[0]'", at);
  if (at == std::string::npos) {
    state.SkipWithError("no main feedback in the model");
    return;
  }
  model.replace(at, 12, "'Gain','[1]'");
  std::ofstream("ADD/TOR_STR.M", std::ios::binary) << model;
  std::string command = std::string("'") + MATLAB_S_EXE + "' --batch --analysis 2>/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("matlab-s.exe failed");
  }
}
BENCHMARK(AnalysisBatchProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
// The drive's model alone (assembly, the minimal realisation with its
// balancing, the open loop): at the defaults (two links cut off), and with
// every element in play (order 8, nothing to cut).
void DriveModelBuild(benchmark::State& state) {
  Model model;
  std::string error;
  if (!ReadModelFile(kModelPath, model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (state.range(0) == 1) {
    for (ModelStatement& s : model.Statements) {
      // The series link with T1..T6 = 0.1, 0.01, 0.05, 0.02, 0.3, 0.6.
      if (s.Name == "TF03") {
        s.Zeros = {-10, -20, -10 / 3.0};
        s.Poles = {-100, -50, -5 / 3.0};
        s.Gain = 0.1 * 0.05 * 0.3 / (0.01 * 0.02 * 0.6);
      }
      if (s.Name == "TF12") s.Gain = 0.1;
      if (s.Name == "TF10") s.Gain = 1e-7;
      if (s.Name == "TF14") s.Gain = 1;
    }
  }
  const TransferKT& v = DefaultTransferKT();
  for (auto _ : state) {
    DriveModel d;
    if (!BuildDriveModel(v, &model, d, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(d.Closed.A.data());
  }
  state.SetLabel(state.range(0) == 1 ? "every element" : "defaults");
}
BENCHMARK(DriveModelBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
