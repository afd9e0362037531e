// The series of runs window: while the runs go on (on the machine's cores,
// not on the window's thread), a progress bar and a Cancel button; then the
// family of coordinate curves coloured by the parameter's value with a
// colour scale, and the step figures against the parameter as a table and a
// plot. Closing it cancels what is left and ends the module; Esc closes it,
// F1 shows the help at its page.
#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/study/sweep.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QTimer;

namespace engine {

// The colour of a value at share t (0..1) of the range: dark blue through
// green to yellow, evenly bright steps.
QColor ValueColour(double t);

class SweepWindow : public QWidget {
  Q_OBJECT
 public:
  // What is done with the result when the runs have ended, cancelled or
  // not: on the runs' thread, so that writing a large series does not stop
  // the window; false with the reason, which the window then shows.
  using Save = std::function<bool(const SweepResult&, std::string& error)>;

  // Starts the runs at once.
  SweepWindow(const Study& study, std::vector<double> values, bool log, Save save,
              QWidget* parent = nullptr);
  ~SweepWindow() override;

  bool Finished() const { return shown_; }
  const SweepResult& Result() const { return result_; }
  void Cancel();
  // Processes events until the runs have ended and the results are shown.
  void WaitUntilFinished();

  QChartView* FamilyView() const { return family_; }
  QChartView* FigureView() const { return figureView_; }
  QTableWidget* Table() const { return table_; }
  QComboBox* FigureChoice() const { return figure_; }
  QTabWidget* Tabs() const { return tabs_; }
  QProgressBar* Progress() const { return progress_; }
  // The figures' table as SWEEP.CSV is written; false with the reason.
  bool ExportCsv(const QString& path, QString& error) const;
  // Exports the shown tab without asking for a file name; false with the
  // reason when there is nothing shown yet or writing failed (the old file
  // then stays as it was).
  bool ExportPng(const QString& path, QString& error) const;
  // The help window that F1 opens at the page about the series; nullptr
  // before the first F1.
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();

 signals:
  // The runs have ended and their results are shown.
  void ResultsShown();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Poll();
  void ShowResults();
  void ShowFigure(int index);
  void FillTable();
  void WaitForRuns();
  // Which run's curve passes nearest to the mouse, and its value there.
  QString FamilyReading(QPointF value, QPointF pixel) const;
  // A column's title: the static error's with the unit of angle.
  QString ColumnTitle(int column) const;
  double Share(double value) const;

  const Study& study_;
  std::vector<double> values_;
  bool log_;
  std::string parameter_;
  Save save_;

  // The task library's arena the runs go in (kept out of this header: its
  // headers and the toolkit's `emit` do not mix).
  struct Arena;
  std::unique_ptr<Arena> arena_;
  SweepProgress state_;
  // Set by the runs' thread as its last act, under endMutex_, so that a wait
  // on endCv_ that sees it finds the thread done with the window.
  std::atomic<bool> ended_{false};
  std::mutex endMutex_;
  std::condition_variable endCv_;
  bool ok_ = false, saved_ = true;
  std::string error_, saveError_;
  SweepResult result_;
  bool shown_ = false;

  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* csv_ = nullptr;
  QPushButton* png_ = nullptr;
  QLabel* status_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QChartView* family_ = nullptr;
  QChartView* figureView_ = nullptr;
  QTableWidget* table_ = nullptr;
  QComboBox* figure_ = nullptr;
  QTimer* timer_ = nullptr;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
