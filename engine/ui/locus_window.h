// The root locus window: the branches on the complex plane (zoom by a rubber
// band and the wheel), the present value's poles, the open loop's poles (×)
// and zeros (○) where the parameter is the loop's gain, the crossings of the
// imaginary axis, which is drawn bold; hovering a branch shows the
// parameter's value there, the pole and its damping ratio. The report beside
// it gives the critical values and the stable ranges. Closing it ends the
// module; Esc closes it, F1 shows the help at its page.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "engine/study/locus_study.h"

class QChart;
class QChartView;
class QLabel;
class QTextBrowser;

namespace engine {

class LegendFlow;

QChart* MakeLocusChart(const LocusStudy& locus, const std::string& parameter);

class LocusWindow : public QWidget {
  Q_OBJECT
 public:
  LocusWindow(const LocusStudy& locus, const std::string& parameter, QWidget* parent = nullptr);

  QChartView* View() const { return view_; }
  // What hovering shows at a point of the plane (chart values): the branch
  // point nearest to it within `reach` pixels of the plot, or nothing.
  QString HoverText(QPointF value, double reach = 12) const;
  // Shows the hover text of a point of the view (pixels), as the mouse does.
  void HoverAt(QPoint viewPosition);
  QString ShownHover() const;
  // Exports the plot without asking for a file name; false with the reason
  // when writing failed (the old file then stays as it was).
  bool ExportPng(const QString& path, QString& error) const;
  // The critical values the exported picture carries under the plot.
  QStringList PictureFigures() const;
  // The help window that F1 opens at the page about the root locus; nullptr
  // before the first F1.
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();

 private:
  const LocusStudy& locus_;
  std::string parameter_;
  QChartView* view_ = nullptr;
  LegendFlow* legend_ = nullptr;
  QLabel* hover_ = nullptr;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
