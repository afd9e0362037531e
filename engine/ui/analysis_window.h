// The analysis window: a tab each for the ЛАЧХ with its asymptotes and the
// ЛФЧХ (margins drawn at the crossovers), the АФЧХ with the point (−1, j0),
// Mikhailov's hodograph, the map of the roots, and Hurwitz's criterion with
// Routh's table; beside them the panel with every figure. Zoom by a rubber
// band and the wheel, back to the initial scale by a button; the frequency
// in rad/s or Hz; the frequency table as CSV and the shown tab as PNG.
// Esc closes it, which ends the module; F1 shows the help at its page.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "engine/analysis/loop_analysis.h"

class QChart;
class QChartView;
class QTabWidget;
class QTextBrowser;

namespace engine {

class ClosedLoopPage;
class ReportDialog;

class AnalysisWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AnalysisWindow(const LoopAnalysis& a, QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return tabs_; }
  // The chart views: magnitude, phase, АФЧХ, Mikhailov, roots.
  QList<QChartView*> Views() const;
  // The tab of the closed loop: A(ω), h(t) and w(t).
  ClosedLoopPage* ClosedPage() const { return closed_; }
  // The frequency axis of the ЛАЧХ and ЛФЧХ in Hz (true) or rad/s.
  void SetHertz(bool hertz);
  void ResetZoom();

  // Exports without asking for a file name; false with the reason when
  // writing failed (the old file then stays as it was).
  bool ExportCsv(const QString& path, QString& error) const;
  bool ExportPng(const QString& path, QString& error) const;
  // The help window that F1 opens at the page about the analysis; nullptr
  // before the first F1.
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();
  // «Отчёт PDF...»: the lab report with this analysis, the run made for it
  // and what the session made besides; `run` stands in for the dialog's
  // exec in tests.
  bool MakeReport(const std::function<int(ReportDialog&)>& run = {});

 private:
  void RebuildBode();

  const LoopAnalysis& a_;
  bool hertz_ = false;
  QTabWidget* tabs_ = nullptr;
  QChartView* magnitude_ = nullptr;
  QChartView* phase_ = nullptr;
  QChartView* nyquist_ = nullptr;
  QChartView* mikhailov_ = nullptr;
  QChartView* roots_ = nullptr;
  ClosedLoopPage* closed_ = nullptr;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
