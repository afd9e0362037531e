// The windowed run of the calculation module from the data to the results
// shown: calculation, the results window built, shown and painted once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>

#include "data/transfer_kt.h"
#include "engine/calculation.h"
#include "engine/model/model_file.h"
#include "engine/ui/results_window.h"

namespace {

using namespace engine;

void ResultsShown(benchmark::State& state) {
  Model model;
  std::string error;
  if (!ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const TransferKT& v = DefaultTransferKT();
  for (auto _ : state) {
    Calculation c;
    if (!RunCalculation(v, &model, c, error)) state.SkipWithError(error.c_str());
    ResultsWindow window(c);
    window.show();
    window.repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.View()->chart());
  }
}
BENCHMARK(ResultsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
