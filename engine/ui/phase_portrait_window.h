// The phase portrait of a run: the trajectory on the plane of the error and
// its rate, or of the coordinate and its velocity, chosen in the window,
// with its start marked and arrowheads along it the way it runs. Zoom by a
// rubber band and the wheel; export of the trajectory as CSV and of the
// picture as PNG; Esc closes it, F1 shows the help at the results' page.
#pragma once

#include <QWidget>

#include "engine/calculation.h"
#include "engine/report/phase_portrait.h"

class QChartView;
class QComboBox;
class QTextBrowser;

namespace engine {

class PhasePortraitWindow : public QWidget {
 public:
  explicit PhasePortraitWindow(const Calculation& c, QWidget* parent = nullptr);
  void ShowPlane(PhasePlane plane);
  PhasePlane Plane() const { return plane_; }
  QChartView* View() const { return view_; }
  QComboBox* PlaneChoice() const { return choice_; }
  bool ExportCsv(const QString& path, QString& error) const;

 private:
  const Calculation& c_;
  PhasePlane plane_ = PhasePlane::Error;
  QChartView* view_ = nullptr;
  QComboBox* choice_ = nullptr;
  QTextBrowser* help_ = nullptr;
};

}  // namespace engine
