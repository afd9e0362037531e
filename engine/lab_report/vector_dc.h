// The scheme's device context on the painter: the workbench's drawing of
// the actual scheme (the compiled picture, the marks of the nonlinear
// elements, the list of values) made in vectors, so that the lab report's
// PDF shows it at any zoom. Wires, corners, branches and junctions are lines
// and filled cells that meet the cell edges, as on the screen; other
// characters are DejaVu Sans Mono fitted to the cell; the list's texts are
// DejaVu Sans. A vector has no pixels to combine: a rectangle is drawn in
// the copying mode only (the window's tint and the highlight, which combine
// with what lies under them, are left out).
#pragma once

#include <vector>

#include "engine/report/painter.h"
#include "platform/device_context.h"

namespace engine {

class VectorDC : public platform::TDC {
 public:
  explicit VectorDC(Painter& painter);

  void SelectFont(const platform::TFontSpec& font) override;
  void RestoreFont() override;
  void SelectPen(platform::TColor color, int width) override;
  void RestorePen() override;
  void SelectBrush(platform::TColor color) override;
  void RestoreBrush() override;
  int SetROP2(int mode) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, std::string_view utf8) override;
  int TextWidth(std::string_view utf8) override;
  void TextOutCells(int x, int y, std::string_view cp866, int cellWidth, int cellHeight) override;

  // How far down and right anything was drawn (for the picture's size).
  double Right() const { return right_; }
  double Bottom() const { return bottom_; }

 private:
  PaintFont Font() const;
  void Reach(double x, double y);

  Painter& p_;
  std::vector<platform::TFontSpec> fonts_;
  std::vector<std::pair<platform::TColor, int>> pens_;
  std::vector<platform::TColor> brushes_;
  int rop_ = platform::R2_COPYPEN;
  double right_ = 0, bottom_ = 0;
};

}  // namespace engine
