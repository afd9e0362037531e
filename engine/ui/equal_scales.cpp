/*
 * Compares pixels per unit on a chart's two value axes and widens the range with the larger scale
 * until they match. KeepEqualScales does this once at once, then again after each change of plot
 * area or range, through the event queue. The axes must be in the chart before it is called, as
 * only those present are watched.
 */
#include "engine/ui/equal_scales.h"

#include <QChart>
#include <QChartView>
#include <QMetaObject>
#include <QPointer>
#include <QValueAxis>
#include <cmath>

namespace engine {

namespace {

// Null also when the first axis is of another kind, such as a logarithmic one.
QValueAxis* Axis(QChart* chart, Qt::Orientation o) {
  const QList<QAbstractAxis*> axes = chart->axes(o);
  return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

// Widens one range so that both units take the same pixels.
void Equalise(QChart* chart) {
  QValueAxis* x = Axis(chart, Qt::Horizontal);
  QValueAxis* y = Axis(chart, Qt::Vertical);
  const QRectF area = chart->plotArea();
  if (x == nullptr || y == nullptr || area.width() <= 0 || area.height() <= 0) return;
  const double dx = x->max() - x->min(), dy = y->max() - y->min();
  if (!(dx > 0) || !(dy > 0)) return;
  const double sx = area.width() / dx, sy = area.height() / dy;
  // Setting a range signals another pass; this tolerance ends the cycle once the scales agree to
  // rounding.
  if (std::abs(sx - sy) <= 1e-9 * std::max(sx, sy)) return;
  if (sx > sy) {
    // With 600 × 300 pixels and both ranges 0 to 10, the scales are 60 and 30; half becomes 10,
    // and x runs from −5 to 15, also at 30.
    const double mid = (x->min() + x->max()) / 2, half = area.width() / sy / 2;
    x->setRange(mid - half, mid + half);
  } else {
    const double mid = (y->min() + y->max()) / 2, half = area.height() / sx / 2;
    y->setRange(mid - half, mid + half);
  }
}

double Scale(QChartView* view, Qt::Orientation o) {
  QValueAxis* axis = Axis(view->chart(), o);
  const QRectF area = view->chart()->plotArea();
  if (axis == nullptr || !(axis->max() > axis->min())) return 0;
  return (o == Qt::Horizontal ? area.width() : area.height()) / (axis->max() - axis->min());
}

}  // namespace

void KeepEqualScales(QChartView* view) {
  QChart* chart = view->chart();
  QPointer<QChart> guarded(chart);
  // Once the chart has laid out the new range or size: the plot area a
  // range change brings is known only then.
  auto later = [guarded] {
    QMetaObject::invokeMethod(
        guarded.data(),
        [guarded] {
          if (guarded) Equalise(guarded);
        },
        Qt::QueuedConnection);
  };
  QObject::connect(chart, &QChart::plotAreaChanged, chart, later);
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
    if (QValueAxis* axis = Axis(chart, o))
      QObject::connect(axis, &QValueAxis::rangeChanged, chart, later);
  Equalise(chart);
}

double PixelsPerUnitAcross(QChartView* view) { return Scale(view, Qt::Horizontal); }
double PixelsPerUnitUp(QChartView* view) { return Scale(view, Qt::Vertical); }

}  // namespace engine
