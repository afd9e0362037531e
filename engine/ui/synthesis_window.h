// The synthesis window: the ЛАЧХ of the uncorrected loop, the desired
// asymptotic one, the corrected loop's and the correcting link's own, with
// their ЛФЧХ; the step responses before the correction, by the construction
// and after the refinement, with the requirements drawn (the overshoot
// allowed, the ±5 % tube, the settling time); the table of the proposed
// sets with their figures against the requirements, and the construction's
// steps. «Применить» hands the chosen set back to the workbench
// (HANDBACK.TXT) and closes the window; in forms 2–5 nothing can be stored
// and the link is shown as a transfer function in series with W(s).
// Esc closes the window, which ends the module; F1 shows the help at its
// page.
#pragma once

#include <QString>
#include <QWidget>

#include "engine/design/synthesis.h"

class QChartView;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTextBrowser;

namespace engine {

class LegendFlow;

class SynthesisWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SynthesisWindow(const SynthesisResult& r, QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return tabs_; }
  QTableWidget* Table() const { return table_; }
  // Magnitude, phase, steps.
  QList<QChartView*> Views() const;
  // nullptr in forms 2–5.
  QPushButton* ApplyButton() const { return apply_; }
  // The set the corrected curves show and «Применить» hands back: the
  // refinement's (true) or the construction's.
  bool RefinedChosen() const { return refinedChosen_; }
  void Choose(bool refined);
  // Writes the chosen set into HANDBACK.TXT and closes; false (the window
  // stays, after saying why) when the file cannot be written.
  bool Apply();
  // Exports the shown tab without asking for a file name; false with the
  // reason when writing failed (the old file then stays as it was).
  bool ExportPng(const QString& path, QString& error) const;
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();
  void ResetZoom();

 private:
  void RebuildFrequency();

  const SynthesisResult& r_;
  bool refinedChosen_ = true;
  QTabWidget* tabs_ = nullptr;
  QChartView* magnitude_ = nullptr;
  QChartView* phase_ = nullptr;
  QChartView* steps_ = nullptr;
  LegendFlow* magnitudeLegend_ = nullptr;
  LegendFlow* phaseLegend_ = nullptr;
  LegendFlow* stepsLegend_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* apply_ = nullptr;
  QRadioButton* refined_ = nullptr;
  QRadioButton* built_ = nullptr;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
