// TDrawingBox: a place of a dialog that shows a picture drawn through a
// device context, as the scheme is drawn: bound to a template control (an
// empty text), it is drawn anew, white first, whenever the dialog asks. And
// the notice a dialog needs to draw along with what is typed: a call each
// time the text of an edit changes.
#pragma once

#include <functional>

#include "platform/device_context.h"
#include "platform/dialog.h"

class QImage;

namespace platform {

class TDrawingBox : public TControl {
 public:
  TDrawingBox(TDialog* parent, int resId);
  ~TDrawingBox() override;

  // `paint` draws on a white canvas of the place's size in pixels; the
  // picture shows at once. Nothing happens while the dialog is not shown.
  using Painter = std::function<void(TDC& dc, int width, int height)>;
  void Draw(const Painter& paint);
  // The picture as last drawn (a null image before the first drawing).
  const QImage& Picture() const;

 private:
  std::unique_ptr<QImage> picture_;
};

// While the dialog is shown, `changed` runs after every change of the
// edit's text (typed, pasted, or set). The window is built anew at every
// showing: call it from SetupWindow.
void OnTextChanged(TEdit& edit, std::function<void()> changed);

}  // namespace platform
