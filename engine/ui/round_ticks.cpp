#include "engine/ui/round_ticks.h"

#include <QCategoryAxis>
#include <QChart>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "engine/report/axis_ticks.h"
#include "engine/ui/window_kit.h"

namespace engine {

void RoundTicks(QValueAxis* axis, bool degrees) {
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(degrees ? -180 : 0);
  axis->setLabelFormat("%g");
  // On the change of either end, which the axis announces (the low end
  // first) before it lays out its ticks anew for the range: on rangeChanged
  // the old step would already have been laid over the new range (from a
  // deep zoom back to the whole range, tens of thousands of ticks).
  auto update = [axis, degrees] {
    axis->setTickInterval(RoundStep(axis->max() - axis->min(), degrees));
  };
  QObject::connect(axis, &QValueAxis::minChanged, axis, update);
  QObject::connect(axis, &QValueAxis::maxChanged, axis, update);
  update();
}

void KeepRoundTicks(QCategoryAxis* axis) {
  auto lay = [axis](qreal lo, qreal hi) {
    const double step = NiceStep(lo, hi, 8);
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(lo);
    const double largest = std::max(std::abs(lo), std::abs(hi));
    for (double tick : TickValues(lo, hi, step)) {
      const QString label = Q(TickLabel(tick, step, largest));
      if (!axis->categoriesLabels().contains(label)) axis->append(label, tick);
    }
  };
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, lay);
  lay(axis->min(), axis->max());
}

QCategoryAxis* RoundLabelledAxis(QChart* chart, Qt::Alignment side, double lo, double hi) {
  auto* axis = new QCategoryAxis();
  chart->addAxis(axis, side);
  axis->setRange(lo, hi);
  KeepRoundTicks(axis);
  return axis;
}

}  // namespace engine
