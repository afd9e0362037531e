// The tuning window's frame rate while a slider is dragged: a scripted drag
// moves the slider across its range and back, one position every 4 ms (a
// mouse reports about 125 to 250 moves a second), for 3 s. Counted: the
// frames the window draws (each the latest value's, computed on its worker
// and laid into the plots) and the paints of the step response's plot on
// the screen, each a second. Run under a display server to count real
// paints (bench/tuning_drag.sh runs it under Xvfb); without a display it
// falls back to the offscreen platform, and the label says which.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <string>

#include "bench/engine/tuning_systems.h"
#include "engine/ui/tuning_plot.h"
#include "engine/ui/tuning_window.h"

namespace {

using namespace engine;

class PaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
  long Paints = 0;
};

// The default drive with K11 = 1, k1 dragged; or K of order 15.
bool Start(bool scheme, TuningStart& start, std::string& error) {
  TransferKT v;
  Model model;
  if (scheme)
    return tuning_systems::ClosedDrive(v, model, error) &&
           BuildTuningStart(v, &model, {}, {"k11=1", "k1=6"}, start, error);
  return BuildTuningStart(tuning_systems::Order15(), nullptr, {}, {}, start, error);
}

void Drag(benchmark::State& state) {
  const bool scheme = state.range(0) == 0;
  TuningStart start;
  std::string error;
  if (!Start(scheme, start, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TuningWindow window(std::move(start));
  window.resize(1180, 820);
  window.show();
  QElapsedTimer wait;
  wait.start();
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && wait.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  QSlider* slider = window.Row(window.RowCount() - 1).Slider;
  PaintCount count;
  window.StepPlot()->installEventFilter(&count);
  long frames = 0, positions = 0;
  QObject::connect(&window, &TuningWindow::FrameDrawn, [&](qint64) { ++frames; });

  double seconds = 0;
  for (auto _ : state) {
    frames = positions = count.Paints = 0;
    int position = 100, direction = 1;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
      position += 2 * direction;
      if (position >= 900 || position <= 100) direction = -direction;
      slider->setValue(position);
      ++positions;
    });
    step.setTimerType(Qt::PreciseTimer);
    step.start(4);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    step.stop();
    seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
  }
  state.counters["positions_per_s"] = static_cast<double>(positions) / seconds;
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
  state.counters["paints_per_s"] = static_cast<double>(count.Paints) / seconds;
  state.SetLabel((scheme ? "default drive, k1 on " : "zeros and poles of order 15, K on ") +
                 QGuiApplication::platformName().toStdString());
}
BENCHMARK(Drag)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
