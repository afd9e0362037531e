/*
 * Zooms a chart by the wheel about the mouse or by a rubber band, and adds a wrapping hint label
 * to a row of buttons.
 */
#include "engine/ui/chart_zoom.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

#include "engine/ui/ui_texts.h"
#include "engine/ui/window_kit.h"

namespace engine {

void WheelZoom(QChartView* view, QWheelEvent* event) {
  event->accept();
  const int turn = event->angleDelta().y();
  if (turn == 0) return;
  // 0.8 is 1 / 1.25, so one step out undoes one step in.
  const double factor = turn > 0 ? 1.25 : 0.8;
  QChart* chart = view->chart();
  const QRectF area = chart->plotArea();
  QPointF at = chart->mapFromScene(view->mapToScene(event->position().toPoint()));
  // Off the plot area the zoom is about its centre. Example: left 0, width 500, mouse at 100,
  // factor 1.25 gives left 20, width 400; the mouse stays a fifth of the way across.
  if (!area.contains(at)) at = area.center();
  // The rectangle that the zoom makes the plot area: `at` keeps its place.
  chart->zoomIn(QRectF(at.x() - (at.x() - area.left()) / factor,
                       at.y() - (at.y() - area.top()) / factor, area.width() / factor,
                       area.height() / factor));
}

ZoomingChartView::ZoomingChartView(QChart* chart) : QChartView(chart) {
  setRubberBand(QChartView::RectangleRubberBand);
  setRenderHint(QPainter::Antialiasing);
}

void ZoomingChartView::wheelEvent(QWheelEvent* event) { WheelZoom(this, event); }

void AddZoomHint(QBoxLayout* buttons) {
  auto* hint = new QLabel(Q(kZoomHint));
  hint->setWordWrap(true);
  buttons->addWidget(hint, 1);
  buttons->addStretch();
}

}  // namespace engine
