// A plot of the tuning window, drawn by the widget itself so that it can be
// redrawn on every movement of a slider: a title, a horizontal axis (linear
// or in decades) and a vertical one with round ticks and a grid, shaded
// regions, curves, marks, a legend and notes in its corner, all in the
// axes' values; what lies outside the axes' ranges is clipped. The ranges
// are those the content asks for until the wheel zooms (about the cursor),
// and again after ResetZoom; with an equal scale one unit is as long on
// both axes (the complex plane). The mouse is reported in the axes' values,
// for a pole dragged along its path and a point of a path hovered.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

namespace engine {

// The least height of a plot (a projector's 800 x 600 holds three above
// the rows).
constexpr int kPlotLeastHeight = 100;

// `font`, made smaller where `text` in it is longer than `length` pixels
// (the vertical axis' title along a short plot), but never below 6 points.
QFont FontToFit(const QFont& font, const QString& text, int length);

struct PlotSeries {
  std::vector<QPointF> Points;  // a point that is not finite breaks the line
  QPen Pen;
  QString Legend;  // empty: not in the legend
};

enum class PlotMarkShape { Cross, Ring, Disc };

struct PlotMark {
  QPointF At;
  QColor Colour;
  PlotMarkShape Shape = PlotMarkShape::Disc;
  double Size = 4;  // pixels from the centre
  double Width = 2;
};

struct PlotRegion {
  std::vector<QPointF> Polygon;
  QColor Fill;
};

struct PlotNote {
  QString Text;
  QColor Colour;
};

struct PlotContent {
  std::vector<PlotRegion> Regions;
  std::vector<PlotSeries> Series;
  std::vector<PlotMark> Marks;
  std::vector<PlotNote> Notes;  // lines in the plot's upper left corner
};

struct PlotRange {
  double X0 = 0, X1 = 1, Y0 = 0, Y1 = 1;
};

class TuningPlot : public QWidget {
  Q_OBJECT
 public:
  explicit TuningPlot(QWidget* parent = nullptr);

  void SetTitles(const QString& title, const QString& x, const QString& y);
  void SetLogX(bool log);
  void SetEqualScale(bool equal);
  // The range the content asks for, shown unless the wheel zoomed.
  void SetAutoRange(const PlotRange& range);
  void SetContent(PlotContent content);
  void ResetZoom();

  const PlotContent& Content() const { return content_; }
  QString Title() const { return title_; }
  QString YTitle() const { return yTitle_; }
  // The vertical axis' title's font: the widget's, bold, smaller where the
  // title is longer than the axes are high.
  QFont YTitleFont() const;
  // The range shown (widened for an equal scale), the area of the axes in
  // the widget, and the maps between the axes' values and the widget.
  PlotRange Shown() const;
  QRectF PlotRect() const;
  QPointF ToPixel(QPointF value) const;
  QPointF ToValue(QPointF pixel) const;
  bool Zoomed() const { return zoomed_; }

 signals:
  void Pressed(QPointF value);
  void Dragged(QPointF value);
  void Released();
  // The mouse over the plot with no button down; `global` is where a tip
  // goes.
  void Hovered(QPointF value, QPoint global);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  double MapX(double x) const;  // the value in the axis's own scale
  double UnmapX(double u) const;

  QString title_, xTitle_, yTitle_;
  bool logX_ = false, equal_ = false, zoomed_ = false;
  PlotRange auto_, zoom_;
  PlotContent content_;
};

}  // namespace engine
