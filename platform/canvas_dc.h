// TCanvasDC: the device context on a canvas image, with the graphics device
// interface's semantics: raster operations 1..16 computed on the RGB bits,
// palette-index colours, rectangles without their right and bottom edges,
// opaque text, and the cell grid for code page 866 pictures.
#pragma once

#include <memory>

#include "platform/device_context.h"

class QImage;

namespace platform {

class TCanvasDC : public TDC {
 public:
  // The image must be Format_RGB32. With `scale` k every coordinate, size,
  // pen and font is k times larger on the image: the drawing is enlarged by
  // a whole factor and stays crisp. TextWidth answers in the caller's units.
  explicit TCanvasDC(QImage& canvas, int scale = 1);
  ~TCanvasDC() override;

  void SelectFont(const TFontSpec& font) override;
  void RestoreFont() override;
  void SelectPen(TColor color, int width) override;
  void RestorePen() override;
  void SelectBrush(TColor color) override;
  void RestoreBrush() override;
  int SetROP2(int mode) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, std::string_view utf8) override;
  int TextWidth(std::string_view utf8) override;
  void TextOutCells(int x, int y, std::string_view cp866, int cellWidth, int cellHeight) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
