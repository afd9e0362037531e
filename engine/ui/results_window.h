// The results window: the chosen coordinates and the control signal against
// time (zoom by a rubber band and the wheel), the report with the figures
// beside it, and export of the table as CSV and of the plot as PNG. Closing
// it ends the module.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "engine/calculation.h"

class QChart;
class QChartView;
class QVBoxLayout;

namespace engine {

// The plot of a calculation, for the window and for RESULT.PNG.
QChart* MakeChart(const Calculation& c);

// The plot drawn into an image of the given size (needs a QApplication).
QImage RenderChart(const Calculation& c, int width, int height);

// The image as a PNG file, replacing the file in one step; false when it
// could not be encoded or written.
bool SavePng(const QImage& image, const QString& path);

class ResultsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ResultsWindow(const Calculation& c, QWidget* parent = nullptr);

  // Exports without asking for a file name; false when writing failed.
  bool ExportCsv(const QString& path, QString& error) const;
  bool ExportPng(const QString& path) const;
  QChartView* View() const { return view_; }
  // A panel of its own under the report (the run history).
  void AddSidePanel(QWidget* panel);

 private:
  void AskCsv();
  void AskPng();

  const Calculation& c_;
  QChartView* view_ = nullptr;
  QVBoxLayout* side_ = nullptr;
};

}  // namespace engine
