#include "engine/ui/round_ticks.h"

#include <QCategoryAxis>
#include <QChart>
#include <QValueAxis>

#include "engine/report/axis_ticks.h"
#include "engine/ui/window_kit.h"

namespace engine {

void KeepRoundTicks(QCategoryAxis* axis, bool degrees, int most) {
  auto lay = [axis, degrees, most](qreal lo, qreal hi) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(lo);
    for (const LabelledTick& t : RoundTickMarks(lo, hi, degrees, most))
      axis->append(Q(t.Label), t.Value);
  };
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, lay);
  lay(axis->min(), axis->max());
}

QCategoryAxis* NewRoundAxis(bool degrees, int most) {
  auto* axis = new QCategoryAxis();
  KeepRoundTicks(axis, degrees, most);
  return axis;
}

QCategoryAxis* RoundLabelledAxis(QChart* chart, Qt::Alignment side, double lo, double hi) {
  auto* axis = new QCategoryAxis();
  chart->addAxis(axis, side);
  axis->setRange(lo, hi);
  KeepRoundTicks(axis);
  return axis;
}

}  // namespace engine
