// The tuning window: up to four parameters of the drive, each with a slider
// over a range the student sets (linear or logarithmic, within the limits
// the rules put on it) and a spin box with its value, the stored value
// marked on the slider; and beside them, redrawn on every movement, the
// step response with σ, tр, tп and the static error (with the required σ
// and tп as shaded regions where asked), the ЛАЧХ and ЛФЧХ with the
// margins, and the closed loop's poles over the faint paths they take while
// the last parameter moved runs over its range. The stored setting is drawn
// thin beside the tuned one. A pole can be dragged along its path, which
// sets that parameter; a point of a path hovered shows the parameter's
// value, ζ and ωn there.
//
// The frames are computed on a worker thread and the latest wins: a value
// not yet drawn is superseded by a newer one, and no frame is drawn after a
// newer one. An unstable setting is drawn as any other (the diverging
// response clipped, poles right of the axis in red) and said so in the
// window.
//
// «Сохранить» hands the values that differ from the stored ones back to the
// workbench (HANDBACK.TXT), which stores them through the rules, records the
// kept setting in the run history and closes; it is not offered while the
// rules would refuse the setting (the window says which value). «Отменить»,
// Esc and the close box close with nothing handed back. F1 shows the help
// at the window's page.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "engine/tuning/latest_wins.h"
#include "engine/tuning/pole_paths.h"
#include "engine/tuning/tuning_start.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTextBrowser;
class QToolButton;

namespace engine {

class TuningPlot;

// The positions of a row's slider.
constexpr int kSliderSteps = 1000;

struct TuningRowControls {
  QComboBox* Parameter = nullptr;
  QLineEdit* From = nullptr;
  QLineEdit* To = nullptr;
  QComboBox* Scale = nullptr;  // 0 linear, 1 logarithmic
  QSlider* Slider = nullptr;
  QDoubleSpinBox* Value = nullptr;
  QLabel* Stored = nullptr;
  QLabel* Limits = nullptr;
  QToolButton* Remove = nullptr;
};

class TuningWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TuningWindow(TuningStart start, QWidget* parent = nullptr);
  ~TuningWindow() override;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TuningRowControls& Row(int row) const { return rows_[static_cast<size_t>(row)].Controls; }
  // The row's parameter and value, and its range.
  const TunedValue& RowValue(int row) const { return rows_[static_cast<size_t>(row)].Value; }
  const TuningRange& RowRange(int row) const { return rows_[static_cast<size_t>(row)].Range; }
  // Adds a row for the parameter (the first not tuned yet when empty);
  // false when four are tuned or the parameter is.
  bool AddRow(const std::string& name = {});
  void RemoveRow(int row);
  // Sets the row's value as its spin box would.
  void SetValue(int row, double value);
  // The row whose pole paths are drawn: the one moved last.
  int ActiveRow() const { return active_; }

  // The frames: the number of the one asked for last and of the one drawn
  // last, and what was drawn.
  long long RequestedFrame() const { return requested_; }
  long long DrawnFrame() const { return drawn_; }
  const TuningFrame& Shown() const { return shown_; }
  const TuningFrame& StoredFrame() const { return start_.Stored; }
  const PolePaths& Paths() const { return paths_; }
  const TuningOptions& Options() const { return start_.Options; }

  TuningPlot* StepPlot() const { return step_; }
  TuningPlot* MagnitudePlot() const { return magnitude_; }
  TuningPlot* PhasePlot() const { return phase_; }
  TuningPlot* PolePlot() const { return poles_; }
  QLabel* Figures() const { return figures_; }
  QLabel* Notice() const { return notice_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* CancelButton() const { return cancel_; }
  QCheckBox* Requirements() const { return require_; }
  QLineEdit* HorizonEdit() const { return horizon_; }
  // The σ and tп required.
  QLineEdit* OvershootEdit() const { return sigma_; }
  QLineEdit* SettlingEdit() const { return settling_; }
  // What hovering the pole map last showed ("" off the paths).
  QString HoverText() const { return hover_; }
  QTextBrowser* Help() const { return help_; }

  // Hands the changed values back (HANDBACK.TXT), records the kept
  // setting and closes; false (the window stays, after saying why) when
  // the rules refuse the values as they stand (drawn yet or not) or the
  // file cannot be written.
  bool Save();
  void ShowHelp();
  void ResetZoom();
  // The plots as one picture, and the responses as TUNING.CSV's table.
  bool ExportPng(const QString& path, QString& error);
  bool ExportCsv(const QString& path, QString& error) const;

 signals:
  void FrameDrawn(qint64 sequence);
  void PathsDrawn();

 private:
  struct RowState {
    TuningRowControls Controls;
    QLabel* FromLabel = nullptr;
    QLabel* ToLabel = nullptr;
    TunedValue Value;
    TuningRange Range;
  };
  struct FrameRequest {
    std::vector<TunedValue> Values;
    TuningOptions Options;
    bool Stored = false;  // the stored setting's frame too (the options changed)
  };
  struct FrameResult {
    TuningFrame Tuned;
    bool HasStored = false;
    TuningFrame Stored;
  };
  struct PathRequest {
    std::vector<TunedValue> Values;
    int Row = 0;
    TuningRange Range;
  };

  // A widget of a row in the grid: its line within the row (0 or 1), its
  // column and how many columns it spans.
  struct GridCell {
    QWidget* Widget;
    int Line, Column, Span;
  };
  static std::vector<GridCell> Cells(const RowState& row);
  void BuildRow(RowState& row, int index);
  void PlaceRow(const RowState& row, int index);
  void ChooseParameter(int row, const std::string& name);
  void ApplyRange(int row);
  void ShowRow(int row);
  void Touched(int row);
  std::vector<TunedValue> Values() const;
  TransferKT Current() const;
  void RequestFrame(bool stored = false);
  void RequestPaths();
  void TakeFrame();
  void TakePaths();
  void Draw();
  void DrawStep();
  void DrawBode();
  void DrawPoles();
  void DrawFigures();
  void RefitPoles();
  void PolePressed(QPointF at);
  void PoleDragged(QPointF at);
  void PoleHovered(QPointF at, QPoint global);
  void HorizonChanged();

  TuningStart start_;
  std::vector<RowState> rows_;
  int active_ = 0;
  TuningFrame shown_;
  PolePaths paths_;
  bool pathsValid_ = false;
  long long requested_ = 0, drawn_ = 0, pathsRequested_ = 0;
  int dragBranch_ = -1;
  QString hover_;

  QGridLayout* rowsLayout_ = nullptr;
  QWidget* plots_ = nullptr;
  TuningPlot* step_ = nullptr;
  TuningPlot* magnitude_ = nullptr;
  TuningPlot* phase_ = nullptr;
  TuningPlot* poles_ = nullptr;
  QLabel* figures_ = nullptr;
  QLabel* notice_ = nullptr;
  QCheckBox* require_ = nullptr;
  QLineEdit* sigma_ = nullptr;
  QLineEdit* settling_ = nullptr;
  QLineEdit* horizon_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTextBrowser* help_ = nullptr;

  // Last: the workers stop (their threads joined) before anything they
  // post to is gone.
  std::unique_ptr<LatestWins<FrameRequest, FrameResult>> frames_;
  std::unique_ptr<LatestWins<PathRequest, PolePaths>> pathWorker_;
};

}  // namespace engine
