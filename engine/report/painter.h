// The one painter of every picture the module writes: RESULT.PNG, the lab
// report's PDF and the plots' SVG files, drawn on Cairo's surfaces (an image
// in memory, a PDF of pages, an SVG) with the same calls, so that what is
// drawn where is decided once for all of them. Lines with smooth edges,
// dashes and clipping; texts in DejaVu Sans (fontconfig finds it), which the
// PDF and the SVG embed. No window toolkit is loaded.
//
// Coordinates are the surface's units: pixels for the image, points (1/72
// inch) for the PDF and the SVG, y downwards. Colours are 0xRRGGBB.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/report/file_kind.h"

namespace engine {

struct PaintPoint {
  double X, Y;
};

// The face of a text: the sans-serif font, its bold face, or the
// monospaced one (the scheme's cells), at a size in the surface's units.
struct PaintFont {
  double Size = 12;
  bool Bold = false;
  bool Mono = false;
};

// A dash pattern along a line: on and off lengths; none for a solid line.
struct PaintDash {
  double On = 0, Off = 0;
};

class Painter {
 public:
  enum class Kind { Image, Pdf, Svg };

  // An image of width × height pixels on a white ground.
  static std::unique_ptr<Painter> Image(int width, int height);
  // A PDF whose pages are width × height points; its bytes are kept in
  // memory until Finish.
  static std::unique_ptr<Painter> Pdf(double width, double height);
  // An SVG of width × height points, kept in memory until Finish.
  static std::unique_ptr<Painter> Svg(double width, double height);

  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  Kind Surface() const { return kind_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  // False once the surface or a text has failed (no memory, no font);
  // Error() says what.
  bool Ok() const;
  std::string Error() const;

  void FillRect(double x0, double y0, double x1, double y1, uint32_t rgb);
  // The outline of a rectangle, `width` wide, inside [x0, x1] × [y0, y1].
  void StrokeRect(double x0, double y0, double x1, double y1, double width, uint32_t rgb);
  // A polyline `width` wide; a point that is not finite breaks it in two.
  // Where it crosses itself it is still drawn once, as a pen would.
  void Polyline(const std::vector<PaintPoint>& points, double width, uint32_t rgb,
                PaintDash dash = {});
  void Disc(double cx, double cy, double radius, uint32_t rgb);
  void Ring(double cx, double cy, double radius, double width, uint32_t rgb);
  // A diagonal cross × of half-size `radius`.
  void Cross(double cx, double cy, double radius, double width, uint32_t rgb);
  // A filled polygon.
  void FillPolygon(const std::vector<PaintPoint>& points, uint32_t rgb);

  // Drawing is kept within the rectangle until Unclip (clips do not nest).
  void Clip(double x0, double y0, double x1, double y1);
  void Unclip();

  // The advance of a UTF-8 text; the height of the font's letters above
  // the baseline and below it, whose sum is the height of a line.
  double TextWidth(const std::string& text, const PaintFont& font);
  double Ascent(const PaintFont& font);
  double Descent(const PaintFont& font);
  double LineHeight(const PaintFont& font) { return Ascent(font) + Descent(font); }
  // The text from x on the baseline y.
  void Text(double x, double baseline, const std::string& text, const PaintFont& font,
            uint32_t rgb);
  // The text turned a quarter to the left, read from the bottom up: the
  // line's box (LineHeight wide) has its left side at x, the text starts
  // at the bottom y.
  void TextUpwards(double x, double bottom, const std::string& text, const PaintFont& font,
                   uint32_t rgb);

  // Drawing between Push and Pop is moved by (dx, dy) and scaled by k.
  void Push(double dx, double dy, double k = 1);
  void Pop();

  // Ends the page and begins another (PDF).
  void NewPage();

  // The image's pixel, 0xRRGGBB (the image only; 0 elsewhere).
  uint32_t Pixel(int x, int y);
  // The image as a PNG of 8-bit RGB pixels, compressed for runs of one
  // colour (a plot is mostly those) at zlib's fastest level; false with the
  // reason when libpng fails.
  bool EncodePng(std::string& out);
  // The PDF's or SVG's bytes, the document ended (no drawing after it).
  bool Finish(std::string& out);

  struct State;

 private:
  Painter(Kind kind, double width, double height);
  // A PDF or an SVG written into memory.
  static std::unique_ptr<Painter> Document(Kind kind, double width, double height);

  Kind kind_;
  double width_, height_;
  std::unique_ptr<State> state_;
};

// The picture as a file replacing the old one in one step: the image as
// PNG, the PDF and the SVG as they are; false with the reason (a failed
// write leaves the old file as it was).
bool WritePicture(Painter& painter, const std::string& path, std::string& error,
                  FileKind kind = FileKind::Result);

}  // namespace engine
