// The results window: the chosen coordinates and the control signal against
// time (zoom by a rubber band and the wheel), the report with the figures
// beside it, and export of the table as CSV and of the plot as PNG. For a
// drive with nonlinear elements a list beside the report adds each
// element's input and output to the plot, each on an axis of its own. The
// phase portrait of the run opens in a window of its own. Esc closes it,
// which ends the module; F1 shows the help at its page.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/calculation.h"
#include "engine/report/element_curves.h"
#include "engine/report/plot_curves.h"

class QAbstractAxis;
class QChart;
class QChartView;
class QCloseEvent;
class QLineSeries;
class QListWidget;
class QTextBrowser;
class QVBoxLayout;

namespace engine {

// The plot of a calculation, for the window.
QChart* MakeChart(const Calculation& c);

class CursorView;
class LegendFlow;
class PhasePortraitWindow;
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
  // The nonlinear elements' curves that the list offers (ElementCurves),
  // one checkable item each in that order; nullptr for a linear drive. A
  // checked item's curve is drawn, read by the cursor and exported with the
  // picture.
  QListWidget* ElementList() const { return elements_; }
  // The drawn curve of ElementCurves' item k, nullptr while it is not shown.
  QLineSeries* ElementSeries(int k) const;
  // The phase portrait's window, made at the first call and kept; shown and
  // raised.
  PhasePortraitWindow* ShowPhasePortrait();

 protected:
  // The phase portrait goes with the window.
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowElementCurve(size_t k, bool shown);

  const Calculation& c_;
  QChartView* view_ = nullptr;
  LegendFlow* legend_ = nullptr;
  CursorView* cursor_ = nullptr;
  QTextBrowser* help_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  // The elements' curves, and what draws each one while it is shown.
  std::vector<ElementCurve> elementCurves_;
  struct Drawn {
    QLineSeries* Series = nullptr;
    QAbstractAxis* Axis = nullptr;
  };
  std::vector<Drawn> drawn_;
  QListWidget* elements_ = nullptr;
  PhasePortraitWindow* phase_ = nullptr;
  std::function<std::vector<long long>()> overlays_;
};

}  // namespace engine
