#include "engine/ui/round_ticks.h"

#include <QValueAxis>
#include <cmath>

#include "engine/report/axis_ticks.h"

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

}  // namespace engine
