/*
 * Runs a series of simulations over one parameter in the background and shows the outcome as a
 * family of curves, a table and a plot of one figure. The constructor builds the progress row and
 * enqueues a job that fills result_, passes it to the save function and sets ended_ last. A timer
 * on the window's thread calls Poll, which sees ended_ and calls ShowResults once; the pages are
 * built from result_ only then, so the two threads share little more than the counters in state_
 * until that moment. The job works on the window's own members, so closing or destroying the
 * window first asks it to stop and then waits for it.
 */
#include "engine/ui/sweep_window.h"

// The toolkit's `emit` is a word of the task library's headers.
#pragma push_macro("emit")
#undef emit
#include <oneapi/tbb/task_arena.h>
#pragma pop_macro("emit")

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/lab_report/report_figures.h"
#include "engine/model/run_settings.h"
#include "engine/module_texts.h"
#include "engine/report/nonlinear_report.h"
#include "engine/report/plot_points.h"
#include "engine/report/report_texts.h"
#include "engine/report/text_format.h"
#include "engine/simulation/simulation_texts.h"
#include "engine/study/study_files.h"
#include "engine/study/study_texts.h"
#include "engine/ui/chart_reading.h"
#include "engine/ui/chart_zoom.h"
#include "engine/ui/help_page.h"
#include "engine/ui/reading_texts.h"
#include "engine/ui/round_ticks.h"
#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"
#include "engine/ui/window_size.h"

namespace engine {

namespace {

// Each curve of a family keeps fewer samples than a single plot: a thousand
// of them are drawn at once.
constexpr size_t kFamilyPoints = 1500;
// Milliseconds between two looks at the job, so the results appear at most about this long after
// it ends.
constexpr int kPollMs = 50;

// The figures the plot can show, in the order of the table's columns 2..6,
// then the verdict.
enum Figure { kOvershoot, kRise, kPeak, kSettling, kStaticError, kStable, kFigureCount };

// A run whose verdict is not known counts as not stable; Verdict is read only when VerdictKnown is
// set.
bool Stable(const SweepRun& r) { return r.VerdictKnown && r.Verdict == Stability::Stable; }

// The figure of a run; NaN where it is not defined. A run that is not
// stable has no final value, so no static error either.
double FigureOf(const SweepRun& r, int figure) {
  // Plotted as 1 or 0; an unknown verdict gives NaN, which ShowFigure draws as a gap.
  if (figure == kStable) return r.VerdictKnown ? (r.Verdict == Stability::Stable ? 1 : 0) : NAN;
  // Tested before the step figures, since the static error does not need Step.Defined.
  if (figure == kStaticError) return r.Ok && Stable(r) ? r.EndError.Value : NAN;
  // The figures below come from the step response. A defined step may still hold NaN in one of
  // them, such as a settling time.
  if (!r.Ok || !r.Step.Defined) return NAN;
  switch (figure) {
    case kOvershoot:
      return r.Step.Overshoot;
    case kRise:
      return r.Step.Rise;
    case kPeak:
      return r.Step.PeakTime;
    // Only kSettling is left here: the verdict and the static error returned above, and ShowFigure
    // refuses an index out of range.
    default:
      return r.Step.Settling;
  }
}

// The colour scale beside the family: the range's ends and middle, with
// the parameter's name above.
class ColourScale : public QWidget {
 public:
  // With `log` set, from and to must be non-zero and of one sign, because paintEvent raises their
  // ratio to a power.
  ColourScale(std::string name, double from, double to, bool log)
      : name_(std::move(name)), from_(from), to_(to), log_(log) {
    setMinimumWidth(96);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 40 pixels above the bar hold the parameter's name, and those below leave room for the
    // lowest label. The gradient runs from bottom to top, so the range's start is at the bottom.
    const int top = 40, bottom = height() - 40, left = 12, width = 20;
    QLinearGradient g(0, bottom, 0, top);
    for (int i = 0; i <= 10; ++i) g.setColorAt(i / 10.0, ValueColour(i / 10.0));
    p.fillRect(QRect(left, top, width, bottom - top), g);
    p.setPen(Qt::black);
    p.drawRect(QRect(left, top, width, bottom - top));
    p.drawText(QRect(0, 8, this->width(), 24), Qt::AlignHCenter, Q(name_));
    for (int i = 0; i <= 2; ++i) {
      double t = i / 2.0;
      // The middle label follows the scale: from 1 to 100 it is 10 on a logarithmic scale and 50.5
      // on a linear one.
      double value = log_ ? from_ * std::pow(to_ / from_, t) : from_ + (to_ - from_) * t;
      // Pixels count downwards, so a larger share is taken off the bottom.
      int y = static_cast<int>(bottom - t * (bottom - top));
      p.drawLine(left + width, y, left + width + 4, y);
      // Text drawn at a point stands on its baseline; the 5 pixels down bring it level with the
      // tick.
      p.drawText(left + width + 7, y + 5, Q(Num(value)));
    }
  }

 private:
  std::string name_;
  double from_, to_;
  bool log_;
};

// A chart zoomed by dragging a rectangle or by the wheel; both plots of the window use it.
class ZoomChartView : public QChartView {
 public:
  explicit ZoomChartView(QChart* chart) : QChartView(chart) {
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);
  }

 protected:
  void wheelEvent(QWheelEvent* e) override { WheelZoom(this, e); }
};

// The least and the largest of the values seen, and an axis's range about
// them.
struct Extent {
  double Lo = 0, Hi = 0;
  bool Any = false;
  // The first value replaces both zeros; otherwise values from 5 to 8 would stretch the range down
  // to 0. Callers pass finite values only.
  void Add(double v) {
    Lo = Any ? std::min(Lo, v) : v;
    Hi = Any ? std::max(Hi, v) : v;
    Any = true;
  }
  void Apply(QValueAxis* axis, double share) const {
    // Values from 2 to 12 with a share of 0.05 get a pad of 0.5, so 1.5 to 12.5. When all values
    // are equal the pad comes from their size, at least 1: a flat 40 gives 38 to 42. With nothing
    // seen the range is -share to share, never empty.
    double pad = Hi > Lo ? share * (Hi - Lo) : share * std::max(1.0, std::abs(Hi));
    axis->setRange(Lo - pad, Hi + pad);
    // Works from the range just set, so it has to come after setRange.
    axis->applyNiceNumbers();
  }
};

// Without the editable flag the cell can be selected but not changed. The table owns it after
// setItem.
QTableWidgetItem* Cell(const std::string& text) {
  auto* item = new QTableWidgetItem(Q(text));
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// A NaN time means the response did not get to that point, and is shown in words.
std::string Time(double t) { return std::isnan(t) ? kReportNotReached : Num(t); }

}  // namespace

// The type has to be complete where the unique_ptr deletes it, which is why the destructor is
// defined in this file, below this point.
struct SweepWindow::Arena {
  tbb::task_arena Runs;
};

QColor ValueColour(double t) { return QColor(FamilyColour(t)); }

// The study is kept by reference and must outlive the window. `values` must not be empty, since
// ShowResults takes its ends with front() and back().
SweepWindow::SweepWindow(const Study& study, std::vector<double> values, bool log, Save save,
                         QWidget* parent)
    : QWidget(parent),
      study_(study),
      values_(std::move(values)),
      log_(log),
      parameter_(study.Parameter().Name),
      save_(std::move(save)),
      arena_(std::make_unique<Arena>()) {
  setWindowTitle(Q(kSweepWindowTitle));
  progress_ = new QProgressBar();
  progress_->setRange(0, static_cast<int>(values_.size()));
  progress_->setValue(0);
  cancel_ = new QPushButton(Q(kButtonCancel));
  connect(cancel_, &QPushButton::clicked, this, &SweepWindow::Cancel);
  status_ = new QLabel(Q(Fmt(kSweepRunning.c_str(), 0, static_cast<int>(values_.size()))));

  tabs_ = new QTabWidget();
  tabs_->setEnabled(false);
  ExportRow row;
  // The button exists before the plot does: family_ stays null until ShowResults makes it.
  row.ResetZoom = [this] {
    if (family_ != nullptr) family_->chart()->zoomReset();
  };
  row.CsvName = kSweepCsvName;
  row.WriteCsv = [this](const QString& path, QString& error) { return ExportCsv(path, error); };
  row.PngName = kSweepPngName;
  row.WritePng = [this](const QString& path, QString& error) { return ExportPng(path, error); };
  const ExportRowButtons buttons = MakeExportRow(this, row);
  // Nothing to export before the runs have ended.
  csv_ = buttons.Csv;
  png_ = buttons.Png;
  csv_->setEnabled(false);
  png_->setEnabled(false);
  AddWindowKeys(this, [this] { ShowHelp(); });

  auto* run = new QHBoxLayout();
  run->addWidget(status_);
  run->addWidget(progress_, 1);
  run->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  // The runs are the linear drive's: where nonlinear elements are on, a
  // line says so, naming them.
  if (const std::string linear = LinearPartNote(study_.Data()); !linear.empty()) {
    auto* note = new QLabel(Q(linear));
    note->setWordWrap(true);
    layout->addWidget(note);
  }
  layout->addLayout(run);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons.Layout);
  ResizeWithinScreen(this, 1200, 720);

  // The runs go on the task library's threads; the window only polls.
  arena_->Runs.enqueue([this] {
    // state_ is the two-way link during the runs: Poll reads Done from it, and Cancel sets its
    // stop flag.
    ok_ = RunSweep(study_, values_, result_, &state_, error_);
    // Saving is tried whatever RunSweep returned. Without a save function saved_ is true, so no
    // error is shown.
    saved_ = !save_ || save_(result_, saveError_);
    // Notified with the lock held: a waiter cannot leave WaitForRuns before the lock is released,
    // so endCv_ is not destroyed while notify_all still uses it.
    std::lock_guard<std::mutex> lock(endMutex_);
    // Stored after the results and errors are written, so a thread that reads true here also sees
    // those.
    ended_.store(true);
    endCv_.notify_all();
  });
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &SweepWindow::Poll);
  // A job that ends before the first tick is not missed, since Poll tests a flag that stays set.
  timer_->start(kPollMs);
}

// The flag is set first, so the wait is for the runs to stop and not for the whole series. Without
// the wait the job would go on writing to destroyed members.
SweepWindow::~SweepWindow() {
  state_.Cancel.store(true);
  WaitForRuns();
}

// Blocks the calling thread. The predicate returns at once if the job has already ended and
// ignores spurious wake-ups.
void SweepWindow::WaitForRuns() {
  std::unique_lock<std::mutex> lock(endMutex_);
  endCv_.wait(lock, [this] { return ended_.load(); });
}

// Only asks the job to stop; Poll still shows what was done once ended_ is set. After the end it
// does nothing, so the final status text stays.
void SweepWindow::Cancel() {
  if (ended_.load()) return;
  state_.Cancel.store(true);
  cancel_->setEnabled(false);
  status_->setText(Q(kSweepCancelling));
}

void SweepWindow::WaitUntilFinished() {
  // The results are shown from the event loop (Poll), never in between.
  if (shown_) return;
  QEventLoop loop;
  connect(this, &SweepWindow::ResultsShown, &loop, &QEventLoop::quit);
  loop.exec();
}

// ended_ is set after the save, so the window does not close while the files are being written.
void SweepWindow::closeEvent(QCloseEvent* event) {
  Cancel();
  WaitForRuns();
  event->accept();
}

void SweepWindow::Poll() {
  progress_->setValue(state_.Done.load());
  // After a cancel the status keeps the text that Cancel put there.
  if (!state_.Cancel.load())
    status_->setText(
        Q(Fmt(kSweepRunning.c_str(), state_.Done.load(), static_cast<int>(values_.size()))));
  if (!ended_.load()) return;
  // Stopped before the results are shown: the message boxes in ShowResults run an event loop of
  // their own, where another tick would build the pages a second time.
  timer_->stop();
  ShowResults();
}

// Where a value lies in the range, from 0 to 1, for its colour. For 10 in 1 to 100 it is 0.5 on a
// logarithmic scale and about 0.09 on a linear one. Equal ends give 0 instead of a division by
// zero.
double SweepWindow::Share(double value) const {
  const double from = values_.front(), to = values_.back();
  if (to == from) return 0;
  return log_ ? std::log(value / from) / std::log(to / from) : (value - from) / (to - from);
}

void SweepWindow::ShowResults() {
  // Failed runs are counted among the done ones too.
  int done = 0, failed = 0;
  for (const SweepRun& r : result_.Runs) {
    done += r.Done;
    failed += r.Done && !r.Ok;
  }
  const int n = static_cast<int>(values_.size());
  status_->setText(result_.Cancelled ? Q(Fmt(kSweepCancelled.c_str(), done, n))
                                     : Q(Fmt(kSweepDone.c_str(), done, failed)));
  progress_->setValue(done);
  cancel_->setEnabled(false);

  // The family of curves.
  const RunSettings settings = ReadRunSettings(study_.Data());
  auto* chart = new QChart();
  QValueAxis* axisX = NewRoundAxis(chart);
  QValueAxis* axisY = NewRoundAxis(chart);
  axisX->setTitleText(Q(kAxisTime));
  axisY->setTitleText(Q(kSeriesCoordinate + ", " + kAngleUnitNames[settings.AngleUnit]));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  Extent extent;
  const std::vector<double>& t = result_.Time;
  // Beyond 50 curves the lines are thinner, so that neighbours stay apart.
  const double width = values_.size() <= 50 ? 2.0 : 1.2;
  for (const SweepRun& r : result_.Runs) {
    // Each sample is paired with the common time grid by index, so a run of another length cannot
    // be drawn.
    if (!r.Ok || r.Coordinate.size() != t.size()) continue;
    auto* s = new QLineSeries();
    s->setPen(QPen(ValueColour(Share(r.Value)), width));
    QList<QPointF> points;
    for (size_t i : PlotIndices(r.Coordinate, kFamilyPoints)) {
      double y = r.Coordinate[i];
      // A sample that is not finite is skipped, and the line joins its neighbours across it.
      if (!std::isfinite(y)) continue;
      points.append(QPointF(t[i], y));
      extent.Add(y);
    }
    s->replace(points);
    // The series must be in the chart before axes can be attached to it.
    chart->addSeries(s);
    s->attachAxis(axisX);
    s->attachAxis(axisY);
  }
  // The small addition keeps the range from being empty when there is a single time sample.
  if (!t.empty()) axisX->setRange(t.front(), std::max(t.back(), t.front() + 1e-9));
  extent.Apply(axisY, 0.05);
  chart->legend()->hide();
  chart->setTitle(Q(kSweepFamilyTitle + parameter_));
  family_ = new ZoomChartView(chart);
  // Under the mouse: the run whose curve passes nearest, its value and the
  // coordinate there.
  ReadUnderMouse(family_,
                 [this](QPointF value, QPointF pixel) { return FamilyReading(value, pixel); });
  auto* familyPage = new QWidget();
  auto* familyLayout = new QHBoxLayout(familyPage);
  familyLayout->addWidget(family_, 1);
  // Takes the same ends as Share, so the scale's colours match the curves.
  familyLayout->addWidget(new ColourScale(parameter_, values_.front(), values_.back(), log_));
  tabs_->addTab(familyPage, Q(kSweepTabFamily));

  table_ = new QTableWidget();
  FillTable();
  tabs_->addTab(table_, Q(kSweepTabTable));

  auto* plotPage = new QWidget();
  auto* plotLayout = new QVBoxLayout(plotPage);
  figure_ = new QComboBox();
  // An item's index is its Figure number, which ShowFigure relies on. Figures 0 to 4 take the
  // titles of columns 2 to 6.
  for (int i = 0; i < kFigureCount; ++i)
    figure_->addItem(i == kStable ? Q(kSweepStableFigure) : ColumnTitle(2 + i));
  auto* choice = new QHBoxLayout();
  choice->addWidget(new QLabel(Q(kSweepFigureLabel)));
  choice->addWidget(figure_);
  choice->addStretch();
  plotLayout->addLayout(choice);
  figureView_ = new ZoomChartView(new QChart());
  plotLayout->addWidget(figureView_, 1);
  bool stepFigures = false;
  for (const SweepRun& r : result_.Runs) stepFigures |= r.Ok && r.Step.Defined;
  if (!stepFigures) plotLayout->addWidget(new QLabel(Q(kSweepNoFigures)));
  tabs_->addTab(plotPage, Q(kSweepTabPlot));
  // Chosen before the signal is connected and then drawn by a direct call: the first item is
  // already current, so choosing it again would send no signal.
  figure_->setCurrentIndex(stepFigures ? kOvershoot : kStable);
  connect(figure_, &QComboBox::currentIndexChanged, this, &SweepWindow::ShowFigure);
  ShowFigure(figure_->currentIndex());
  tabs_->setEnabled(true);
  csv_->setEnabled(true);
  png_->setEnabled(true);
  // Set before the signal, so that whoever receives it finds Finished() true.
  shown_ = true;
  emit ResultsShown();
  if (!ok_ && !error_.empty()) QMessageBox::critical(this, Q(kCaptionModule), Q(error_));
  if (!saved_) QMessageBox::critical(this, Q(kCaptionModule), Q(saveError_));
}

// One row for each run, in the result's order. What is not defined leaves its cell empty: a failed
// run shows its value, its verdict if known, and the error in the last column.
void SweepWindow::FillTable() {
  table_->setColumnCount(8);
  table_->setRowCount(static_cast<int>(result_.Runs.size()));
  QStringList headers;
  for (int c = 0; c < 8; ++c) headers << ColumnTitle(c);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  for (int row = 0; row < static_cast<int>(result_.Runs.size()); ++row) {
    const SweepRun& r = result_.Runs[static_cast<size_t>(row)];
    table_->setItem(row, 0, Cell(Num(r.Value)));
    if (r.VerdictKnown)
      table_->setItem(row, 1, Cell(r.Verdict == Stability::Stable ? kSweepYes : kSweepNo));
    if (r.Ok && r.Step.Defined) {
      table_->setItem(row, 2, Cell(Num(r.Step.Overshoot)));
      table_->setItem(row, 3, Cell(Time(r.Step.Rise)));
      table_->setItem(row, 4, Cell(Time(r.Step.PeakTime)));
      table_->setItem(row, 5,
                      Cell(std::isnan(r.Step.Settling) ? kSweepNotSettled : Num(r.Step.Settling)));
    }
    // The same condition as in FigureOf, so the table and the plot agree on which runs have a
    // static error.
    if (r.Ok && Stable(r)) table_->setItem(row, 6, Cell(Num(r.EndError.Value)));
    if (!r.Done) table_->setItem(row, 7, Cell(kSweepNotRun));
    if (r.Done && !r.Ok) table_->setItem(row, 7, Cell(r.Error));
  }
  // Has to follow the filling, as the widths come from the cells' contents.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
}

// Builds a new chart for each choice and puts it in place of the old one. A combo box with nothing
// chosen gives -1, which is refused.
void SweepWindow::ShowFigure(int index) {
  if (index < 0 || index >= kFigureCount) return;
  auto* chart = new QChart();
  QAbstractAxis* axisX;
  if (log_) {
    auto* a = new QLogValueAxis();
    a->setBase(10);
    a->setLabelFormat("%g");
    a->setRange(values_.front(), values_.back());
    axisX = a;
  } else {
    QValueAxis* a = NewRoundAxis(chart);
    a->setRange(values_.front(), values_.back());
    axisX = a;
  }
  axisX->setTitleText(Q(parameter_));
  QValueAxis* axisY = NewRoundAxis(chart);
  axisY->setTitleText(figure_->itemText(index));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  // A line through the defined values, broken where a figure is not
  // defined, and a point at each.
  auto* points = new QScatterSeries();
  points->setMarkerSize(7);
  points->setColor(QColor(0x1f, 0x77, 0xb4));
  // Null means that the next defined value starts a new line. Figures 1, 2, NaN, 4 give a line of
  // two points and one of a single point, which only its marker makes visible.
  QLineSeries* line = nullptr;
  Extent extent;
  for (const SweepRun& r : result_.Runs) {
    double y = FigureOf(r, index);
    if (!std::isfinite(y)) {
      line = nullptr;
      continue;
    }
    if (line == nullptr) {
      line = new QLineSeries();
      line->setPen(QPen(QColor(0x1f, 0x77, 0xb4), 1.5));
      chart->addSeries(line);
      line->attachAxis(axisX);
      line->attachAxis(axisY);
    }
    line->append(r.Value, y);
    points->append(r.Value, y);
    extent.Add(y);
  }
  // Added after the lines, so the markers are drawn over them.
  chart->addSeries(points);
  points->attachAxis(axisX);
  points->attachAxis(axisY);
  extent.Apply(axisY, 0.08);
  chart->legend()->hide();
  chart->setTitle(figure_->itemText(index));
  // setChart gives up ownership of the previous chart, so it is deleted here, once the view has
  // let go of it.
  QChart* old = figureView_->chart();
  figureView_->setChart(chart);
  delete old;
}

QString SweepWindow::FamilyReading(QPointF value, QPointF pixel) const {
  const std::vector<double>& t = result_.Time;
  if (t.empty() || family_ == nullptr) return {};
  auto at = std::lower_bound(t.begin(), t.end(), value.x());
  size_t i = static_cast<size_t>(at - t.begin());
  // Picks the nearer of the two samples around the mouse. With times 0, 0.1, 0.2 and the mouse at
  // 0.13, the search gives index 2, but 0.03 is less than 0.07, so index 1 is taken. Beyond the
  // last time the last sample is used, before the first the first.
  if (i == t.size() || (i > 0 && value.x() - t[i - 1] < t[i] - value.x())) i = i == 0 ? 0 : i - 1;
  QList<QPointF> points;
  std::vector<const SweepRun*> runs;
  for (const SweepRun& r : result_.Runs) {
    if (!r.Ok || r.Coordinate.size() != t.size() || !std::isfinite(r.Coordinate[i])) continue;
    points.append(QPointF(t[i], r.Coordinate[i]));
    // Kept in step with points, so that the index of the nearest point also finds its run.
    runs.push_back(&r);
  }
  const int k = NearestInPixels(family_, points, pixel);
  if (k < 0) return {};
  const SweepRun& r = *runs[static_cast<size_t>(k)];
  return Q(kReadRunOf + parameter_ + " = " + Num(r.Value) + ": " + kReadTime + Num(t[i]) +
           kReadSeconds + ", " + kSeriesCoordinate + " = " + Num(r.Coordinate[i]));
}

QString SweepWindow::ColumnTitle(int column) const {
  if (column == 0) return Q(parameter_);
  if (column == 6) {
    const int unit = ReadRunSettings(study_.Data()).AngleUnit;
    // Degrees take name 2, any other unit name 1.
    return Q(kSweepColumns[6] + ", " + kAngleUnitNames[unit == UNIT_DEGREES ? 2 : 1]);
  }
  return Q(kSweepColumns[column]);
}

bool SweepWindow::ExportCsv(const QString& path, QString& error) const {
  std::string why;
  if (!WriteSweepTable(result_, QFile::encodeName(path).toStdString(), why)) {
    error = Q(why);
    return false;
  }
  return true;
}

bool SweepWindow::ExportPng(const QString& path, QString& error) const {
  QWidget* page = tabs_->currentWidget();
  // There is no page until ShowResults has added the tabs.
  if (page == nullptr) {
    error = Q(kCannotWrite) + path;
    return false;
  }
  return SaveWidgetPng(page, path, error);
}

void SweepWindow::ShowHelp() { ShowHelpPage(this, help_, kHelpSweepPage); }

}  // namespace engine
