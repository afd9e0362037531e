// A device context for the scheme tests: draws on a plain RGB pixel buffer
// with the raster operations of the window system, and records the texts
// and fonts it was given. Text is drawn as a solid black cell per
// character on a white ground, which is all the highlight and tint tests
// need to see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device_context.h"

namespace scheme_test {

struct DrawnText {
  int X, Y;
  std::string Text;  // UTF-8; code page 866 lines are converted
  std::string Face;
};

class RecordingDC : public platform::TDC {
 public:
  RecordingDC(int width, int height)
      : Width(width), Height(height), Pixels(width * height, kWhite) {}

  static constexpr uint32_t kWhite = 0xFFFFFF;

  void SelectFont(const platform::TFontSpec& font) override { fonts_.push_back(font); }
  void RestoreFont() override {
    if (!fonts_.empty()) fonts_.pop_back();
  }
  void SelectPen(platform::TColor color, int) override { pens_.push_back(color); }
  void RestorePen() override {
    if (!pens_.empty()) pens_.pop_back();
  }
  void SelectBrush(platform::TColor color) override { brushes_.push_back(color); }
  void RestoreBrush() override {
    if (!brushes_.empty()) brushes_.pop_back();
  }
  int SetROP2(int mode) override {
    int previous = rop_;
    rop_ = mode;
    return previous;
  }
  void Rectangle(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, std::string_view utf8) override;
  void TextOutCells(int x, int y, std::string_view cp866, int cellWidth, int cellHeight) override;

  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
  std::string Face() const { return fonts_.empty() ? "System" : fonts_.back().Face; }
  int Rop() const { return rop_; }
  size_t PenDepth() const { return pens_.size(); }
  size_t BrushDepth() const { return brushes_.size(); }

  int Width, Height;
  std::vector<uint32_t> Pixels;
  std::vector<DrawnText> Texts;
  std::vector<platform::TFontSpec> FontsSelected;

 private:
  void Plot(int x, int y, uint32_t rgb, int rop);
  std::vector<platform::TFontSpec> fonts_;
  std::vector<platform::TColor> pens_{platform::Rgb(0, 0, 0)};
  std::vector<platform::TColor> brushes_{platform::Rgb(255, 255, 255)};
  int rop_ = platform::R2_COPYPEN;
};

}  // namespace scheme_test
