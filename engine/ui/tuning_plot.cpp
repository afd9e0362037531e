/*
 * A widget that paints regions, curves, marks, a legend and notes on its own axes, and reports the
 * mouse in the units of the plot. The setters store the data; paintEvent asks Shown for the
 * visible range and maps values through ToPixel, and the mouse handlers go the other way through
 * ToValue before emitting their signals. The visible range is the automatic one until the wheel
 * zooms, and again after ResetZoom. SetLogX has to be called before SetAutoRange, which adjusts
 * the range to the kind of axis.
 */
#include "engine/ui/tuning_plot.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "engine/report/axis_ticks.h"
#include "engine/ui/window_kit.h"

namespace engine {

// Shrinks the font in proportion to the excess width: a 12 point text 200 pixels wide gets 9
// points for a length of 150. At the least size of 6 points the text may still be too long.
QFont FontToFit(const QFont& font, const QString& text, int length) {
  QFont fitted = font;
  const int advance = QFontMetrics(font).horizontalAdvance(text);
  // The font is kept when the text fits or is empty, and when its size was set in pixels, as
  // pointSizeF is then -1 and there is nothing to scale.
  if (advance <= length || advance <= 0 || font.pointSizeF() <= 0) return fitted;
  constexpr double kLeast = 6;
  double size = std::max(kLeast, font.pointSizeF() * length / advance);
  fitted.setPointSizeF(size);
  // Rounding of the glyphs' widths may leave it a pixel too long.
  while (size > kLeast && QFontMetrics(fitted).horizontalAdvance(text) > length) {
    size = std::max(kLeast, size - 0.5);
    fitted.setPointSizeF(size);
  }
  return fitted;
}

namespace {

const QColor kText(0x40, 0x40, 0x40), kGrid(0xe4, 0xe4, 0xe4), kMinorGrid(0xf2, 0xf2, 0xf2),
    kAxis(0xb4, 0xb4, 0xb4);

// The margins of the axes' area in the widget: room for the tick labels and
// the titles.
constexpr int kLeft = 54, kRight = 12, kTop = 22, kBottom = 36;
// Pixels far outside the widget are drawn at this distance: the painter's
// coordinates stay small whatever a diverging curve reaches.
constexpr double kFar = 1e5;
// One notch of the wheel zooms by this factor.
constexpr double kWheelZoom = 1.25;

double Clamped(double v) { return std::clamp(v, -kFar, kFar); }

QString Label(double value, double step, double largest) {
  return Q(TickLabel(value, step, largest));
}

}  // namespace

TuningPlot::TuningPlot(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events would come only while a button is held, and Hovered would not be
  // emitted.
  setMouseTracking(true);
  setMinimumSize(220, kPlotLeastHeight);
  // Tells Qt not to clear the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TuningPlot::SetTitles(const QString& title, const QString& x, const QString& y) {
  title_ = title;
  xTitle_ = x;
  yTitle_ = y;
  update();
}

// Does not repaint; the change shows with the next update, such as the one from SetAutoRange.
void TuningPlot::SetLogX(bool log) { logX_ = log; }

void TuningPlot::SetEqualScale(bool equal) { equal_ = equal; }

// Makes the range usable for the divisions in ToPixel. A zoom made with the wheel stays in force,
// so the new range is not seen until ResetZoom.
void TuningPlot::SetAutoRange(const PlotRange& range) {
  auto_ = range;
  if (!(auto_.X1 > auto_.X0)) auto_.X0 -= 1, auto_.X1 += 1;
  if (!(auto_.Y1 > auto_.Y0)) auto_.Y0 -= 1, auto_.Y1 += 1;
  // Comes after the widening, which can itself push the left end to zero: 1 to 1 becomes 0 to 2
  // and then 0.002 to 2. The right end must be positive on a logarithmic axis.
  if (logX_ && !(auto_.X0 > 0)) auto_.X0 = auto_.X1 / 1e3;
  update();
}

void TuningPlot::SetContent(PlotContent content) {
  content_ = std::move(content);
  update();
}

void TuningPlot::ResetZoom() {
  zoomed_ = false;
  update();
}

QFont TuningPlot::YTitleFont() const {
  QFont bold = font();
  bold.setBold(true);
  // The title runs up the side, so the height of the axes' area limits its length.
  return FontToFit(bold, yTitle_, static_cast<int>(PlotRect().height()));
}

// The area is at least 10 pixels each way even in a tiny widget, so the scales never divide by
// zero.
QRectF TuningPlot::PlotRect() const {
  return QRectF(kLeft, kTop, std::max(10, width() - kLeft - kRight),
                std::max(10, height() - kTop - kBottom));
}

// With equal scales the axis with more units per pixel decides, and the other is widened about its
// middle. For 0 to 10 on both axes in an area of 400 by 200 pixels, y needs 0.05 units per pixel,
// so x becomes -5 to 15 and one unit is 20 pixels both ways. A logarithmic axis turns this off.
PlotRange TuningPlot::Shown() const {
  PlotRange r = zoomed_ ? zoom_ : auto_;
  if (equal_ && !logX_) {
    const QRectF a = PlotRect();
    const double ux = (r.X1 - r.X0) / a.width(), uy = (r.Y1 - r.Y0) / a.height();
    if (ux > uy) {
      const double mid = (r.Y0 + r.Y1) / 2, half = ux * a.height() / 2;
      r.Y0 = mid - half;
      r.Y1 = mid + half;
    } else {
      const double mid = (r.X0 + r.X1) / 2, half = uy * a.width() / 2;
      r.X0 = mid - half;
      r.X1 = mid + half;
    }
  }
  return r;
}

double TuningPlot::MapX(double x) const { return logX_ ? std::log10(x) : x; }

double TuningPlot::UnmapX(double u) const { return logX_ ? std::pow(10.0, u) : u; }

// Interpolates in the mapped coordinate, so decades are equally wide on a logarithmic axis. Pixels
// count downwards, hence y is measured from the bottom.
QPointF TuningPlot::ToPixel(QPointF v) const {
  const PlotRange r = Shown();
  const QRectF a = PlotRect();
  const double x = a.left() + (MapX(v.x()) - MapX(r.X0)) / (MapX(r.X1) - MapX(r.X0)) * a.width();
  const double y = a.bottom() - (v.y() - r.Y0) / (r.Y1 - r.Y0) * a.height();
  return QPointF(Clamped(x), Clamped(y));
}

// The inverse of ToPixel apart from its clamping. A point outside the axes' area gives a value
// beyond the visible range.
QPointF TuningPlot::ToValue(QPointF p) const {
  const PlotRange r = Shown();
  const QRectF a = PlotRect();
  const double u = MapX(r.X0) + (p.x() - a.left()) / a.width() * (MapX(r.X1) - MapX(r.X0));
  const double y = r.Y0 + (a.bottom() - p.y()) / a.height() * (r.Y1 - r.Y0);
  return QPointF(UnmapX(u), y);
}

// Paints from back to front: grid, frame and titles, then the clipped content, then the legend and
// the notes on top.
void TuningPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QRectF a = PlotRect();
  const PlotRange r = Shown();
  const QFontMetrics fm = p.fontMetrics();

  // The grid and the ticks' labels.
  if (logX_) {
    // Goes through whole decades and skips what lies outside. For 0.5 to 30 the exponents are -1
    // to 2, and only 1 and 10 get labels; the other multiples are fainter lines.
    const int first = static_cast<int>(std::floor(std::log10(r.X0)));
    const int last = static_cast<int>(std::ceil(std::log10(r.X1)));
    for (int k = first; k <= last; ++k)
      for (int m = 1; m <= 9; ++m) {
        const double x = m * std::pow(10.0, k);
        if (x < r.X0 || x > r.X1) continue;
        const double px = ToPixel({x, r.Y0}).x();
        p.setPen(m == 1 ? kGrid : kMinorGrid);
        p.drawLine(QPointF(px, a.top()), QPointF(px, a.bottom()));
        if (m != 1) continue;
        const QString label = Label(x, x, x);
        p.setPen(kText);
        p.drawText(QPointF(px - fm.horizontalAdvance(label) / 2.0, a.bottom() + fm.ascent() + 3),
                   label);
      }
  } else {
    // Asks for about one step per 70 pixels and at least two, so an area 420 pixels wide asks for
    // 6. The vertical axis uses 35 pixels, as its labels are stacked.
    const double step = NiceStep(r.X0, r.X1, std::max(2, static_cast<int>(a.width() / 70)));
    const double largest = std::max(std::abs(r.X0), std::abs(r.X1));
    for (double x : TickValues(r.X0, r.X1, step)) {
      const double px = ToPixel({x, r.Y0}).x();
      p.setPen(kGrid);
      p.drawLine(QPointF(px, a.top()), QPointF(px, a.bottom()));
      const QString label = Label(x, step, largest);
      p.setPen(kText);
      p.drawText(QPointF(px - fm.horizontalAdvance(label) / 2.0, a.bottom() + fm.ascent() + 3),
                 label);
    }
  }
  {
    const double step = NiceStep(r.Y0, r.Y1, std::max(2, static_cast<int>(a.height() / 35)));
    const double largest = std::max(std::abs(r.Y0), std::abs(r.Y1));
    for (double y : TickValues(r.Y0, r.Y1, step)) {
      const double py = ToPixel({r.X0, y}).y();
      p.setPen(kGrid);
      p.drawLine(QPointF(a.left(), py), QPointF(a.right(), py));
      const QString label = Label(y, step, largest);
      p.setPen(kText);
      p.drawText(QPointF(a.left() - 4 - fm.horizontalAdvance(label), py + fm.ascent() / 2.0 - 1),
                 label);
    }
  }
  p.setPen(kAxis);
  p.drawRect(a);

  // The titles.
  p.setPen(kText);
  QFont bold = p.font();
  bold.setBold(true);
  p.drawText(QRectF(0, 2, width(), kTop - 2), Qt::AlignHCenter | Qt::AlignVCenter, title_);
  p.save();
  p.setFont(bold);
  p.drawText(QRectF(a.left(), a.bottom() + fm.height() + 2, a.width(), fm.height() + 2),
             Qt::AlignHCenter, xTitle_);
  p.setFont(YTitleFont());
  // Moves the origin to the middle of the left edge and turns it, so the width of the rectangle
  // runs along the height of the axes and the title reads upwards. The restore below undoes this
  // for the content.
  p.translate(2, a.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-a.height() / 2, 0, a.height(), fm.height() + 2), Qt::AlignHCenter, yTitle_);
  p.restore();

  // The content, within the axes.
  p.setClipRect(a.adjusted(0, 0, 1, 1));
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const PlotRegion& region : content_.Regions) {
    QPolygonF polygon;
    for (QPointF v : region.Polygon) polygon << ToPixel(v);
    p.setPen(Qt::NoPen);
    p.setBrush(region.Fill);
    p.drawPolygon(polygon);
  }
  p.setBrush(Qt::NoBrush);
  for (const PlotSeries& s : content_.Series) {
    p.setPen(s.Pen);
    QPolygonF line;
    // Draws the run of points gathered so far and starts a new one. A value that cannot be drawn
    // thus leaves a gap in the curve and is not bridged; a single point between two gaps is not
    // drawn.
    auto flush = [&] {
      if (line.size() > 1) p.drawPolyline(line);
      line.clear();
    };
    for (QPointF v : s.Points) {
      if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || (logX_ && !(v.x() > 0))) {
        flush();
        continue;
      }
      line << ToPixel(v);
    }
    flush();
  }
  for (const PlotMark& m : content_.Marks) {
    const QPointF c = ToPixel(m.At);
    // The size is in pixels, so marks do not grow with the zoom.
    const double s = m.Size;
    p.setPen(QPen(m.Colour, m.Width));
    switch (m.Shape) {
      case PlotMarkShape::Cross:
        p.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
        p.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
        break;
      case PlotMarkShape::Ring:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, s, s);
        break;
      case PlotMarkShape::Disc:
        p.setBrush(m.Colour);
        p.drawEllipse(c, s, s);
        p.setBrush(Qt::NoBrush);
        break;
    }
  }
  // The clip stays set, so the legend and the notes are also cut at the edge of the axes' area.
  p.setRenderHint(QPainter::Antialiasing, false);

  // The legend in the upper right corner, the notes wrapped beside it (or
  // under it where too little is left beside it), each on a light ground
  // so that a curve under it does not hide it.
  double y = a.top() + 4;
  double legendLeft = a.right();
  for (const PlotSeries& s : content_.Series) {
    if (s.Legend.isEmpty()) continue;
    const double w = fm.horizontalAdvance(s.Legend);
    const double x = a.right() - 6 - w;
    // Follows the widest entry, counting the 26 pixels left of the text for the line sample, so
    // the notes know where the legend begins.
    legendLeft = std::min(legendLeft, x - 26);
    p.fillRect(QRectF(x - 26, y, w + 30, fm.height()), QColor(255, 255, 255, 200));
    QPen pen = s.Pen;
    p.setPen(pen);
    p.drawLine(QPointF(x - 22, y + fm.height() / 2.0), QPointF(x - 4, y + fm.height() / 2.0));
    p.setPen(kText);
    p.drawText(QPointF(x, y + fm.ascent()), s.Legend);
    y += fm.height();
  }
  QRectF notes(a.left() + 6, a.top() + 4, legendLeft - 8 - (a.left() + 6), a.height() - 8);
  // In an area 300 pixels wide the notes move below the legend when less than 100 pixels remain
  // beside it; y already stands under the last entry.
  if (notes.width() < a.width() / 3)
    notes = QRectF(a.left() + 6, y + 2, a.width() - 12, a.bottom() - 4 - (y + 2));
  for (const PlotNote& n : content_.Notes) {
    // Notes that no longer fit in height are left out.
    if (notes.height() <= 0 || notes.width() <= 0) break;
    const QRectF used =
        fm.boundingRect(notes.toAlignedRect(), Qt::TextWordWrap | Qt::AlignLeft, n.Text);
    p.fillRect(used.adjusted(-2, 0, 2, 0), QColor(255, 255, 255, 200));
    p.setPen(n.Colour);
    p.drawText(notes, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, n.Text);
    // The next note starts under the lines this one took after wrapping.
    notes.setTop(notes.top() + used.height());
  }
}

void TuningPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Pressed(ToValue(event->position()));
}

void TuningPlot::mouseMoveEvent(QMouseEvent* event) {
  // A move reports the buttons held in buttons(), so a drag is told from hovering without keeping
  // state between events.
  if (event->buttons() & Qt::LeftButton)
    emit Dragged(ToValue(event->position()));
  else
    emit Hovered(ToValue(event->position()), event->globalPosition().toPoint());
}

void TuningPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Released();
}

// Zooms about the pointer, starting from the visible range, so the first notch does not jump when
// equal scales have widened it. Both axes change by the same factor.
void TuningPlot::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for one notch; finer devices send parts of it, which give a fractional power
  // below.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const double k = std::pow(kWheelZoom, -notches);
  const PlotRange r = Shown();
  const QPointF at = ToValue(event->position());
  const double u = MapX(at.x());
  PlotRange z;
  // The value under the pointer keeps its place: for 0 to 10 with the pointer at 2, one notch
  // forward gives a factor of 0.8 and a range of 0.4 to 8.4, where 2 is still a fifth of the way.
  // On a logarithmic axis this works on exponents, so the ends stay positive.
  z.X0 = UnmapX(u + (MapX(r.X0) - u) * k);
  z.X1 = UnmapX(u + (MapX(r.X1) - u) * k);
  z.Y0 = at.y() + (r.Y0 - at.y()) * k;
  z.Y1 = at.y() + (r.Y1 - at.y()) * k;
  zoom_ = z;
  zoomed_ = true;
  update();
  event->accept();
}

}  // namespace engine
