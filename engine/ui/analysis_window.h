// The analysis window: a tab each for the ЛАЧХ with its asymptotes and the
// ЛФЧХ (margins drawn at the crossovers), the АФЧХ with the point (−1, j0),
// Mikhailov's hodograph, the map of the roots, and Hurwitz's criterion with
// Routh's table; beside them the panel with every figure. Zoom by a rubber
// band and the wheel, back to the initial scale by a button; the frequency
// in rad/s or Hz; the frequency table as CSV and the shown tab as PNG.
// Esc closes it, which ends the module; F1 shows the help at its page.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/analysis/loop_analysis.h"
#include "engine/study/analysis_history.h"

class QAbstractSeries;
class QChart;
class QChartView;
class QVBoxLayout;
class QTabWidget;
class QTextBrowser;

namespace engine {

class ClosedLoopPage;
class LegendFlow;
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

  // An earlier analysis laid over the present one, in its own colour: its
  // ЛАЧХ and ЛФЧХ, A(ω), h(t) and w(t), named `name` in the legends; kept
  // through a change of the frequency's unit. Answers its id.
  int AddOverlay(const AnalysisCurves& curves, const QColor& colour, const std::string& name);
  void RemoveOverlay(int id);
  // What a view of Views() reads under the mouse at a place of its chart's
  // values (the values of the nearest point of its curve), as the mouse
  // shows it; empty where nothing is near.
  QString ReadingAt(int view, QPointF value) const;
  // A panel of its own under the report (the earlier analyses).
  void AddSidePanel(QWidget* panel);
  // A further tab, made elsewhere (the harmonic linearisation): its plots'
  // zoom reset with the window's, the figures its exported picture carries
  // and the help page that F1 opens while it is shown.
  struct Page {
    std::function<void()> ResetZoom;
    std::function<QStringList()> Figures;
    std::string HelpAnchor;
  };
  void AddPage(QWidget* page, const QString& title, Page hooks);
  // The frequency axis of the ЛАЧХ and ЛФЧХ in Hz (true) or rad/s.
  void SetHertz(bool hertz);
  void ResetZoom();

  // Exports without asking for a file name; false with the reason when
  // writing failed (the old file then stays as it was).
  bool ExportCsv(const QString& path, QString& error) const;
  bool ExportPng(const QString& path, QString& error) const;
  // The figures the exported picture carries under the shown tab: every
  // crossover with its margin, the closed loop's M, ωр, ωп, the verdict.
  QStringList PictureFigures() const;
  // The help window that F1 opens at the page about the analysis; nullptr
  // before the first F1.
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();
  // «Отчёт PDF…»: the lab report with this analysis, the run made for it
  // and what the session made besides; `run` stands in for the dialog's
  // exec in tests.
  bool MakeReport(const std::function<int(ReportDialog&)>& run = {});

 private:
  void RebuildBode();
  struct Overlay {
    int Id = 0;
    AnalysisCurves Curves;
    QColor Colour;
    std::string Name;
    std::vector<QAbstractSeries*> Closed;
  };
  void DrawBodeOverlay(const Overlay& o);
  QString BodeReading(double shownFrequency) const;
  QString NyquistReading(QPointF pixel) const;
  QString RootsReading(QPointF pixel) const;

  const LoopAnalysis& a_;
  bool hertz_ = false;
  QTabWidget* tabs_ = nullptr;
  QChartView* magnitude_ = nullptr;
  QChartView* phase_ = nullptr;
  QChartView* nyquist_ = nullptr;
  QChartView* mikhailov_ = nullptr;
  QChartView* roots_ = nullptr;
  LegendFlow* magnitudeLegend_ = nullptr;
  LegendFlow* phaseLegend_ = nullptr;
  ClosedLoopPage* closed_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  std::vector<Overlay> overlays_;
  std::vector<std::pair<QWidget*, Page>> pages_;
  const Page* ShownPage() const;
  int nextOverlay_ = 1;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
