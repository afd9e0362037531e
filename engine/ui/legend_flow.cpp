/*
 * Draws a chart's legend as wrapping text in a widget of its own, reading the chart's legend
 * markers afresh for each measurement and each painting. A scene change leads to Follow, which
 * compares the entry texts with those last seen and asks for a new layout and a repaint only on a
 * difference. The size hints and the painting share one Layout, so the height asked for matches
 * what is drawn at the same width. The helpers at the end stack plots with their legends on a
 * page.
 */
#include "engine/ui/legend_flow.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QXYSeries>
#include <algorithm>

namespace engine {

namespace {

constexpr int kSample = 26, kGap = 6, kSpacing = 16, kPad = 3;

}  // namespace

LegendFlow::LegendFlow(QChart* chart, QWidget* parent) : QWidget(parent), chart_(nullptr) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  SetChart(chart);
}

void LegendFlow::SetChart(QChart* chart) {
  // The chart before may be gone already: its connection is let go by its
  // handle, never through the chart.
  disconnect(sceneChanged_);
  chart_ = chart;
  // The chart's own legend leaves the plot (its markers keep saying which
  // entries are shown, as a hidden legend's would not).
  QLegend* own = chart->legend();
  own->detachFromChart();
  own->setOpacity(0);
  own->setGeometry(QRectF(0, 0, 1, 1));
  // Emptying the list first makes Follow lay out and repaint even when the new chart has the same
  // texts, since its pens may differ.
  shown_.clear();
  Follow();
  // Any change of the scene may be a series added or taken away: the
  // entries are looked at again, and laid out anew only when they differ.
  if (chart->scene() != nullptr)
    sceneChanged_ = connect(chart->scene(), &QGraphicsScene::changed, this, [this] { Follow(); });
}

std::vector<LegendFlow::Entry> LegendFlow::Collect() const {
  std::vector<Entry> entries;
  if (chart_ == nullptr) return entries;
  for (QLegendMarker* m : chart_->legend()->markers()) {
    if (!m->isVisible() || m->label().isEmpty() || m->series() == nullptr) continue;
    if (!m->series()->isVisible()) continue;
    Entry e;
    e.Text = m->label();
    e.Pen = m->pen();
    e.Brush = m->brush();
    // The scatter test comes first because QScatterSeries derives from QXYSeries: in the other
    // order a scatter would get a line's sample.
    if (auto* scatter = qobject_cast<QScatterSeries*>(m->series())) {
      e.Line = false;
      e.Marker = scatter->lightMarker();
      e.Shape = scatter->markerShape();
      e.Pen = scatter->pen();
      e.Brush = scatter->brush();
    } else if (auto* xy = qobject_cast<QXYSeries*>(m->series())) {
      e.Pen = xy->pen();
    }
    entries.push_back(e);
  }
  return entries;
}

QStringList LegendFlow::Entries() const { return shown_; }

void LegendFlow::Follow() {
  if (chart_ == nullptr) return;
  QStringList now;
  for (const Entry& e : Collect()) now << e.Text;
  if (now == shown_) return;
  shown_ = now;
  updateGeometry();
  update();
}

// The places run parallel to the entries. At width 200 a text 60 wide gives w = 26 + 6 + 60 = 92;
// with a line of 18 the first entry sits at (3, 3), and a second like it, at x = 3 + 92 + 16 =
// 111, would end at 203, past 197, so it goes to (3, 21); the height is 21 + 18 + 3 = 42.
int LegendFlow::Layout(const std::vector<Entry>& entries, int width,
                       std::vector<QRect>* places) const {
  const QFontMetrics fm = fontMetrics();
  const int line = std::max(fm.height(), 12) + kPad;
  int x = kPad, y = kPad;
  for (const Entry& e : entries) {
    // An entry wider than the whole line wraps its text inside itself.
    const int room = std::max(40, width - 2 * kPad - kSample - kGap);
    const QRect text = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, e.Text);
    const int w = kSample + kGap + text.width(), h = std::max(line, text.height() + kPad);
    // The first entry of a line stays put however wide it is; moving it would leave an empty line
    // above.
    if (x > kPad && x + w > width - kPad) {
      x = kPad;
      y += line;
    }
    if (places != nullptr) places->push_back(QRect(x, y, w, h));
    x += w + kSpacing;
    if (h > line) {
      // A wrapped entry takes the rest of its lines alone.
      y += h - line;
    }
  }
  return entries.empty() ? 0 : y + line + kPad;
}

int LegendFlow::heightForWidth(int width) const { return Layout(Collect(), width, nullptr); }

QSize LegendFlow::sizeHint() const {
  // Wrapping makes the height depend on the width, so the present width is used, but at least 200.
  const int w = std::max(width(), 200);
  return QSize(w, heightForWidth(w));
}

QSize LegendFlow::minimumSizeHint() const {
  return QSize(80, heightForWidth(std::max(width(), 80)));
}

void LegendFlow::paintEvent(QPaintEvent*) {
  const std::vector<Entry> entries = Collect();
  std::vector<QRect> places;
  Layout(entries, width(), &places);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm = fontMetrics();
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const QRect at = places[i];
    // The sample is centred on the first text line and stays there when the entry wraps.
    const int mid = at.top() + fm.height() / 2 + 1;
    if (e.Line) {
      QPen pen = e.Pen;
      // The width is held between 1.5 and 3: a pen of 0.5 is drawn as 1.5, one of 5 as 3.
      pen.setWidthF(std::max(1.5, std::min(pen.widthF(), 3.0)));
      p.setPen(pen);
      p.drawLine(at.left(), mid, at.left() + kSample, mid);
    } else if (!e.Marker.isNull()) {
      p.drawImage(QPoint(at.left() + (kSample - e.Marker.width()) / 2, mid - e.Marker.height() / 2),
                  e.Marker);
    } else {
      p.setPen(e.Pen);
      p.setBrush(e.Brush);
      const QPointF c(at.left() + kSample / 2.0, mid);
      if (e.Shape == QScatterSeries::MarkerShapeRectangle) {
        p.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
      } else if (e.Shape == QScatterSeries::MarkerShapeTriangle) {
        p.drawPolygon(
            QPolygonF({{c.x(), c.y() - 5}, {c.x() + 5, c.y() + 4}, {c.x() - 5, c.y() + 4}}));
      } else {
        p.drawEllipse(c, 4, 4);
      }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(
        QRect(at.left() + kSample + kGap, at.top(), at.width() - kSample - kGap, at.height()),
        Qt::TextWordWrap, e.Text);
  }
}

QWidget* PlotsWithLegends(const QList<QChartView*>& views, QList<LegendFlow*>* legends) {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QChartView* view : views) {
    auto* flow = new LegendFlow(view->chart());
    // Only the plots have a stretch factor, so they take the spare height; the layout makes `page`
    // the parent of both widgets.
    layout->addWidget(view, 1);
    layout->addWidget(flow);
    if (legends != nullptr) legends->append(flow);
  }
  return page;
}

QWidget* PlotWithLegend(QChartView* view, LegendFlow** legend) {
  QList<LegendFlow*> legends;
  QWidget* page = PlotsWithLegends({view}, &legends);
  if (legend != nullptr) *legend = legends.front();
  return page;
}

}  // namespace engine
