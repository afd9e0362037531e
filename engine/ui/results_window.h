// The results window: the chosen coordinates and the control signal against
// time (zoom by a rubber band and the wheel), the report with the figures
// beside it, and export of the table as CSV and of the plot as PNG. Esc
// closes it, which ends the module; F1 shows the help at its page.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/report/plot_curves.h"

class QChart;
class QChartView;
class QTextBrowser;
class QVBoxLayout;

namespace engine {

// The plot of a calculation, for the window.
QChart* MakeChart(const Calculation& c);

class CursorView;
class LegendFlow;
class ReportDialog;

class ResultsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ResultsWindow(const Calculation& c, QWidget* parent = nullptr);

  // Exports without asking for a file name; false with the reason when
  // writing failed (the old file then stays as it was).
  bool ExportCsv(const QString& path, QString& error) const;
  bool ExportPng(const QString& path, QString& error) const;
  QChartView* View() const { return view_; }
  // The legend under the plot (the chart's own is hidden).
  LegendFlow* Legend() const { return legend_; }
  // The figures the exported picture carries under the plot.
  QStringList PictureFigures() const;
  // The data cursor at the grid point nearest to t, as the mouse puts it;
  // the text of its box (empty while hidden) and the grid point's index.
  void ShowCursor(double t);
  QString CursorText() const;
  int CursorIndex() const;
  // Where the cursor's line stands in the chart, NaN while it is hidden.
  double CursorX() const;
  // The help window that F1 opens at the page about the results; nullptr
  // before the first F1.
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();
  // A panel of its own under the report (the run history).
  void AddSidePanel(QWidget* panel);
  // The earlier runs drawn over the present one now, by their numbers in
  // the history, for the lab report (none until it is set).
  void SetOverlaySource(std::function<std::vector<long long>()> overlays);
  // «Отчёт PDF…»: the lab report of this run, with what the session made
  // besides; `run` stands in for the dialog's exec in tests.
  bool MakeReport(const std::function<int(ReportDialog&)>& run = {});

 private:
  const Calculation& c_;
  QChartView* view_ = nullptr;
  LegendFlow* legend_ = nullptr;
  CursorView* cursor_ = nullptr;
  QTextBrowser* help_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  std::function<std::vector<long long>()> overlays_;
};

}  // namespace engine
