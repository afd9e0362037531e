/*
 * Stacks the plot, its legend and the wrapped figure lines from top to bottom into one white image
 * as wide as the plot. The text is measured first, because the image's height must be known before
 * anything is painted.
 */
#include "engine/ui/picture_with_figures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace engine {

QImage PictureWithFigures(QWidget* plot, QWidget* legend, const QStringList& figures) {
  const QImage top = plot->grab().toImage();
  QImage middle;
  // Asks whether the legend would show within its window, so a legend hidden on purpose is left
  // out.
  if (legend != nullptr && legend->isVisibleTo(legend->window())) {
    // Laid out for the plot's width, however wide it stands in the window.
    const int height =
        legend->hasHeightForWidth() ? legend->heightForWidth(top.width()) : legend->height();
    if (height > 0) middle = legend->grab(QRect(0, 0, top.width(), height)).toImage();
  }
  const QFontMetrics fm(plot->font());
  const int pad = 8, line = fm.height() + 2;
  int textHeight = 0;
  std::vector<QRect> boxes;
  for (const QString& f : figures) {
    // The wrapping width must match the one used for drawing below, or the measured heights would
    // not fit the text.
    QRect box = fm.boundingRect(QRect(0, 0, top.width() - 2 * pad, 10000), Qt::TextWordWrap, f);
    boxes.push_back(box);
    textHeight += std::max(line, box.height() + 2);
  }
  if (!figures.isEmpty()) textHeight += 2 * pad;
  QImage out(top.width(), top.height() + middle.height() + textHeight, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, top);
  if (!middle.isNull()) p.drawImage(0, top.height(), middle);
  p.setFont(plot->font());
  p.setPen(Qt::black);
  int y = top.height() + middle.height() + pad;
  for (qsizetype i = 0; i < figures.size(); ++i) {
    const QRect& box = boxes[static_cast<size_t>(i)];
    p.drawText(QRect(pad, y, top.width() - 2 * pad, box.height() + 2), Qt::TextWordWrap,
               figures[i]);
    // The same step as in the measuring pass, so the lines end within the height reserved for
    // them.
    y += std::max(line, box.height() + 2);
  }
  return out;
}

}  // namespace engine
