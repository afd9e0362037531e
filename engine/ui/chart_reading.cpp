/*
 * Turns a place on a chart view into a text, shows it as a tooltip and keeps it as a property of
 * the view. An event filter on the viewport supplies mouse moves, and ReadAt hands the same filter
 * a place in chart values, so both end in Show. ReadUnderMouse has to come first, since ReadAt
 * looks for the filter among the view's children.
 */
#include "engine/ui/chart_reading.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVariant>
#include <cmath>

namespace engine {

namespace {

// Serves twice: as the view's property that holds the text, and as the object name by which ReadAt
// picks out the Reader before casting.
const char* const kLastReading = "torvikReading";

// Values and pixels are mapped along the axes of the first series; a chart without series gives
// nullptr, which the callers check.
QAbstractSeries* Anchor(QChartView* view) {
  const QList<QAbstractSeries*> series = view->chart()->series();
  return series.isEmpty() ? nullptr : series.front();
}

QString Show(QChartView* view, const ChartReading& reading, QPointF value, QPointF pixel,
             QPoint global) {
  const QString text = reading(value, pixel);
  view->setProperty(kLastReading, text);
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(global, text, view);
  }
  return text;
}

// Follows the mouse over the view's plot.
class Reader : public QObject {
 public:
  // The view is the parent, so it deletes the reader with itself.
  Reader(QChartView* view, ChartReading reading)
      : QObject(view), view_(view), reading_(std::move(reading)) {}
  QString At(QPointF value) {
    QAbstractSeries* anchor = Anchor(view_);
    if (anchor == nullptr) return {};
    const QPointF pixel = view_->chart()->mapToPosition(value, anchor);
    const QPoint global =
        view_->mapToGlobal(view_->mapFromScene(view_->chart()->mapToScene(pixel)));
    return Show(view_, reading_, value, pixel, global);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave) {
      view_->setProperty(kLastReading, QString());
      QToolTip::hideText();
    }
    if (event->type() != QEvent::MouseMove) return false;
    auto* move = static_cast<QMouseEvent*>(event);
    QAbstractSeries* anchor = Anchor(view_);
    const QPointF pixel =
        view_->chart()->mapFromScene(view_->mapToScene(move->position().toPoint()));
    if (anchor == nullptr || !view_->chart()->plotArea().contains(pixel)) {
      view_->setProperty(kLastReading, QString());
      QToolTip::hideText();
      return false;
    }
    Show(view_, reading_, view_->chart()->mapToValue(pixel, anchor), pixel,
         move->globalPosition().toPoint());
    // False passes the move on, so the view's own handling, such as a rubber band, still gets it.
    return false;
  }

 private:
  QChartView* view_;
  ChartReading reading_;
};

}  // namespace

void ReadUnderMouse(QChartView* view, ChartReading reading) {
  view->viewport()->setMouseTracking(true);
  auto* reader = new Reader(view, std::move(reading));
  reader->setObjectName(kLastReading);
  view->viewport()->installEventFilter(reader);
}

QString ReadAt(QChartView* view, QPointF value) {
  for (QObject* child : view->children())
    if (child->objectName() == kLastReading) return static_cast<Reader*>(child)->At(value);
  return {};
}

QString LastReading(QChartView* view) { return view->property(kLastReading).toString(); }

int NearestInPixels(QChartView* view, const QList<QPointF>& points, QPointF pixel, double reach) {
  QAbstractSeries* anchor = Anchor(view);
  if (anchor == nullptr) return -1;
  int best = -1;
  // Squared distances are compared, which spares the root: a reach of 14 gives 196. The limit
  // itself counts, and of equally near points the last one wins.
  double bestDistance = reach * reach;
  for (qsizetype i = 0; i < points.size(); ++i) {
    const QPointF p = view->chart()->mapToPosition(points[i], anchor);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
    const double d =
        (p.x() - pixel.x()) * (p.x() - pixel.x()) + (p.y() - pixel.y()) * (p.y() - pixel.y());
    if (d <= bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace engine
