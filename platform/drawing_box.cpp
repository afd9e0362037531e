/*
 * Draws a dialog's picture off screen at the size of its label, keeps the image for Picture and
 * shows it as the label's pixmap; a separate helper reports edits of a text.
 */
#include "platform/drawing_box.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "platform/canvas_dc.h"

namespace platform {

TDrawingBox::TDrawingBox(TDialog* parent, int resId)
    : TControl(parent, resId), picture_(std::make_unique<QImage>()) {}

TDrawingBox::~TDrawingBox() = default;

void TDrawingBox::Draw(const Painter& paint) {
  auto* label = qobject_cast<QLabel*>(Widget());
  if (label == nullptr || label->width() <= 0 || label->height() <= 0) return;
  QImage canvas(label->size(), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The block ends the device context before the canvas is copied and shown.
    TCanvasDC dc(canvas);
    paint(dc, canvas.width(), canvas.height());
  }
  *picture_ = canvas;
  label->setPixmap(QPixmap::fromImage(canvas));
}

const QImage& TDrawingBox::Picture() const { return *picture_; }

void OnTextChanged(TEdit& edit, std::function<void()> changed) {
  auto* line = qobject_cast<QLineEdit*>(edit.Widget());
  if (line == nullptr) return;
  // With the line edit as context, the connection ends when that widget does.
  QObject::connect(line, &QLineEdit::textChanged, line,
                   [changed = std::move(changed)] { changed(); });
}

}  // namespace platform
