// A chart's legend as lines of text under the plot that wrap, so that no
// entry is cut short however many there are and however narrow the window:
// each visible entry of the chart's own legend (which is then hidden) with
// a sample of its line or marker. It follows the chart's series as they
// come and go.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

#include <QChart>
#include <QChartView>

namespace engine {

class LegendFlow : public QWidget {
 public:
  explicit LegendFlow(QChart* chart, QWidget* parent = nullptr);
  // Follows another chart from now on (a view given a new chart).
  void SetChart(QChart* chart);

  // The entries' texts as shown, in order.
  QStringList Entries() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Entry {
    QString Text;
    QPen Pen;
    QBrush Brush;
    bool Line = true;  // a line's sample, else a marker's
    QImage Marker;     // a marker drawn by an image of its own
    int Shape = 0;     // else the scatter's shape (QScatterSeries::MarkerShape)
  };
  std::vector<Entry> Collect() const;
  // Lays out the entries in `width`; answers the height, and their places.
  int Layout(const std::vector<Entry>& entries, int width, std::vector<QRect>* places) const;
  void Follow();

  QPointer<QChart> chart_;
  QMetaObject::Connection sceneChanged_;
  QStringList shown_;
};

// A page of plots one above the other, each with its chart's legend wrapping
// under it (the plots share the height); `legends`, when given, gets the
// legends in the plots' order.
QWidget* PlotsWithLegends(const QList<QChartView*>& views, QList<LegendFlow*>* legends = nullptr);
// The page of one plot; `legend`, when given, gets its legend.
QWidget* PlotWithLegend(QChartView* view, LegendFlow** legend = nullptr);

}  // namespace engine
