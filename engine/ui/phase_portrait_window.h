// The phase portrait of a run, a window of its own beside the results
// window: the trajectory on the plane of the error and its derivative (the
// course's tool for relay and backlash systems) or of the coordinate and the
// velocity, with the start point and the end marked and arrowheads along
// the curve pointing the way time runs; a limit cycle the run settles into
// is drawn over its last whole periods, a closed curve. The scales of the
// two axes are the plot's own (their units differ). Zoom by a rubber band
// and the wheel; under the mouse, t and the point's coordinates. Export of
// the trajectory's table (t and the two coordinates) and of the picture;
// Esc closes the window, F1 shows the help at its page.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/calculation.h"
#include "engine/report/phase_plane.h"

class QChart;
class QChartView;
class QComboBox;
class QLineSeries;
class QScatterSeries;
class QTextBrowser;

namespace engine {

class LegendFlow;

class PhasePortraitWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PhasePortraitWindow(const Calculation& c, QWidget* parent = nullptr);

  // The plane shown; the choice in the window sets it too.
  void SetPlane(PhaseCoordinates which);
  const PhasePlane& Plane() const { return plane_; }
  QComboBox* PlaneChoice() const { return choice_; }

  QChartView* View() const { return view_; }
  LegendFlow* Legend() const { return legend_; }
  // What the plot draws: the trajectory, the start and end marks, the
  // arrowheads (each a polyline: one wing's end, the tip, the other
  // wing's end; laid out for the view as it stands, empty before it is
  // shown), the limit cycle (nullptr without one).
  QLineSeries* Trajectory() const { return trajectory_; }
  QScatterSeries* StartMark() const { return start_; }
  QScatterSeries* EndMark() const { return end_; }
  QList<QLineSeries*> Arrows() const { return arrows_; }
  QLineSeries* Cycle() const { return cycle_; }
  // The text under the mouse at a place of the plot's values: t and the
  // coordinates of the trajectory's point nearest to it on the screen.
  QString ReadingAt(QPointF value) const;

  bool ExportCsv(const QString& path, QString& error) const;
  bool ExportPng(const QString& path, QString& error) const;
  QTextBrowser* Help() const { return help_; }
  void ShowHelp();

 private:
  QChart* MakeChart();
  // The arrowheads at their points, of a fixed size on the screen.
  void PlaceArrows();
  QString Reading(QPointF pixel) const;

  const Calculation& c_;
  PhasePlane plane_;
  std::vector<size_t> drawn_;  // the trajectory's points drawn, ascending
  std::vector<size_t> marks_;  // where the arrowheads stand
  QComboBox* choice_ = nullptr;
  QChartView* view_ = nullptr;
  LegendFlow* legend_ = nullptr;
  QLineSeries* trajectory_ = nullptr;
  QScatterSeries* start_ = nullptr;
  QScatterSeries* end_ = nullptr;
  QLineSeries* cycle_ = nullptr;
  QList<QLineSeries*> arrows_;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
