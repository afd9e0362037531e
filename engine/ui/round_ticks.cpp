#include "engine/ui/round_ticks.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QPointer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/report/axis_ticks.h"
#include "engine/ui/window_kit.h"

namespace engine {

namespace {

// The room a label needs between neighbouring ticks, in pixels: a line and a
// half of the labels' font on an upright axis, the widest label and two
// characters on a lying one.
double RoomForLabels(const QCategoryAxis* axis, const std::vector<LabelledTick>& marks) {
  const QFontMetricsF metrics(axis->labelsFont());
  if (axis->orientation() == Qt::Vertical) return 1.5 * metrics.height();
  double widest = 0;
  for (const LabelledTick& t : marks)
    widest = std::max(widest, metrics.horizontalAdvance(Q(t.Label)));
  return widest + 2 * metrics.averageCharWidth();
}

// The marks over [lo, hi] for a plot `length` pixels long along the axis (0:
// not known yet): the most intervals whose labels all have room.
std::vector<LabelledTick> MarksFor(const QCategoryAxis* axis, double lo, double hi, bool degrees,
                                   int mostIntervals, double length) {
  std::vector<LabelledTick> marks;
  for (int most = std::max(mostIntervals, 1); most >= 1; --most) {
    marks = RoundTickMarks(lo, hi, degrees, most);
    if (!(length > 0) || marks.size() < 2) break;
    const double spacing = length * (marks[1].Value - marks[0].Value) / (hi - lo);
    if (spacing >= RoomForLabels(axis, marks)) break;
  }
  return marks;
}

// Below this height the plot keeps its texts whole by giving up the
// chart's wide margins, and below the second also by a smaller font of its
// titles and labels: otherwise the axes get less room than their labels
// need and the toolkit cuts them to "…".
constexpr double kShortChart = 300, kVeryShortChart = 190;
constexpr double kSmallerFont = 0.85;
// What a chart's frame, the other axes and the margins take from its length
// before an axis title has the rest; the width below which a chart of three
// upright axes takes the smaller font.
constexpr double kAxisRoom = 130, kNarrowForThree = 520;
const char* const kCompactingProperty = "torvikCompactWhenShort";

void ScaleFont(QFont& font, double share) {
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * share);
  else if (font.pixelSize() > 0)
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * share))));
}

// Keeps the chart's texts whole at any height (installed once a chart).
void CompactWhenShort(QChart* chart) {
  if (chart->property(kCompactingProperty).toBool()) return;
  chart->setProperty(kCompactingProperty, true);
  struct Kept {
    QMargins Margins, Contents;
    int Level = 0;  // 0 as made, 1 tight margins, 2 and smaller fonts
    std::vector<std::pair<QAbstractAxis*, std::pair<QFont, QFont>>> Fonts;  // labels, title
    QFont Title;
  };
  auto kept = std::make_shared<Kept>();
  kept->Margins = chart->margins();
  auto fit = [chart, kept] {
    const double height = chart->size().height(), width = chart->size().width();
    int level = height <= 0 ? 0 : height < kVeryShortChart ? 2 : height < kShortChart ? 1 : 0;
    // Narrow for its axes: a title (in its font as made) longer than the
    // plot can be, or three upright axes side by side, which the toolkit
    // lets take no more than two fifths of the width.
    int upright = 0;
    for (QAbstractAxis* axis : chart->axes()) {
      upright += axis->orientation() == Qt::Vertical;
      QFont font = axis->titleFont();
      for (const auto& [made, fonts] : kept->Fonts)
        if (made == axis) font = fonts.second;
      const double along = axis->orientation() == Qt::Vertical ? height : width;
      if (along > 0 && QFontMetricsF(font).horizontalAdvance(axis->titleText()) > along - kAxisRoom)
        level = 2;
    }
    if (upright >= 3 && width > 0 && width < kNarrowForThree) level = 2;
    if (level == kept->Level) return;
    if (kept->Level == 0) {
      kept->Margins = chart->margins();
      if (chart->layout() != nullptr) {
        qreal l = 0, t = 0, r = 0, b = 0;
        chart->layout()->getContentsMargins(&l, &t, &r, &b);
        kept->Contents = QMargins(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                                  static_cast<int>(b));
      }
    }
    // Fonts back as made first, then as small as the level asks.
    for (auto& [axis, fonts] : kept->Fonts) {
      axis->setLabelsFont(fonts.first);
      axis->setTitleFont(fonts.second);
    }
    if (!kept->Fonts.empty()) chart->setTitleFont(kept->Title);
    kept->Fonts.clear();
    if (level >= 2) {
      kept->Title = chart->titleFont();
      QFont title = kept->Title;
      ScaleFont(title, kSmallerFont);
      chart->setTitleFont(title);
      for (QAbstractAxis* axis : chart->axes()) {
        kept->Fonts.push_back({axis, {axis->labelsFont(), axis->titleFont()}});
        QFont labels = axis->labelsFont(), axisTitle = axis->titleFont();
        ScaleFont(labels, kSmallerFont);
        ScaleFont(axisTitle, kSmallerFont);
        axis->setLabelsFont(labels);
        axis->setTitleFont(axisTitle);
      }
    }
    if (level >= 1) {
      chart->setMargins(QMargins(4, 2, 4, 2));
      if (chart->layout() != nullptr) chart->layout()->setContentsMargins(0, 0, 0, 0);
    } else {
      chart->setMargins(kept->Margins);
      if (chart->layout() != nullptr)
        chart->layout()->setContentsMargins(kept->Contents.left(), kept->Contents.top(),
                                            kept->Contents.right(), kept->Contents.bottom());
    }
    kept->Level = level;
  };
  QObject::connect(chart, &QGraphicsWidget::geometryChanged, chart, fit);
  fit();
}

}  // namespace

void KeepRoundTicks(QCategoryAxis* axis, bool degrees, QChart* chart, int most) {
  // What was laid last: laid anew only when the range or the marks change,
  // so that a new layout of the plot after new labels ends there.
  struct Laid {
    double Lo = NAN, Hi = NAN;
    QStringList Labels;
  };
  auto laid = std::make_shared<Laid>();
  QPointer<QChart> owner(chart);
  auto lay = [axis, degrees, most, owner, laid](qreal lo, qreal hi) {
    double length = 0;
    if (owner != nullptr && axis->orientation() != Qt::Orientation(0))
      length = axis->orientation() == Qt::Vertical ? owner->plotArea().height()
                                                   : owner->plotArea().width();
    const std::vector<LabelledTick> marks = MarksFor(axis, lo, hi, degrees, most, length);
    QStringList labels;
    for (const LabelledTick& t : marks) labels << Q(t.Label);
    if (laid->Lo == lo && laid->Hi == hi && laid->Labels == labels) return;
    *laid = {lo, hi, labels};
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(lo);
    for (const LabelledTick& t : marks) axis->append(Q(t.Label), t.Value);
  };
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, lay);
  if (chart != nullptr) {
    QObject::connect(chart, &QChart::plotAreaChanged, axis,
                     [axis, lay] { lay(axis->min(), axis->max()); });
    CompactWhenShort(chart);
  }
  lay(axis->min(), axis->max());
}

QCategoryAxis* NewRoundAxis(QChart* chart, bool degrees, int most) {
  auto* axis = new QCategoryAxis();
  KeepRoundTicks(axis, degrees, chart, most);
  return axis;
}

QCategoryAxis* RoundLabelledAxis(QChart* chart, Qt::Alignment side, double lo, double hi) {
  auto* axis = new QCategoryAxis();
  chart->addAxis(axis, side);
  axis->setRange(lo, hi);
  KeepRoundTicks(axis, false, chart);
  return axis;
}

}  // namespace engine
