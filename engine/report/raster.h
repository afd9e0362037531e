// A picture drawn in memory for the result files, with no window toolkit:
// pixels 0xFFRRGGBB, lines and discs with smooth edges, and text in the
// system's sans-serif font (fontconfig finds it, FreeType draws it). The
// batch run draws RESULT.PNG with it, so that it loads no toolkit at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RasterPoint {
  double X, Y;
};

class Canvas {
 public:
  Canvas(int width, int height, uint32_t background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const uint32_t* Pixels() const { return pixels_.data(); }
  size_t Stride() const { return static_cast<size_t>(width_) * sizeof(uint32_t); }
  uint32_t At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Mixes the colour (0xRRGGBB) into the pixel with the weight alpha in
  // [0, 1]; pixels outside the picture are left alone.
  void Blend(int x, int y, uint32_t rgb, double alpha);
  // The pixels whose centres lie in [x0, x1) × [y0, y1).
  void FillRect(double x0, double y0, double x1, double y1, uint32_t rgb);
  // Lines and discs are drawn only within this rectangle (the whole picture
  // until it is set).
  void Clip(double x0, double y0, double x1, double y1);
  void Unclip();
  // A polyline `width` pixels wide; with dashOn > 0, dashes of that length
  // and gaps of dashOff along its length. Where it crosses itself it is
  // still drawn once, as a pen would.
  void Polyline(const std::vector<RasterPoint>& points, double width, uint32_t rgb,
                double dashOn = 0, double dashOff = 0);
  void Disc(double cx, double cy, double radius, uint32_t rgb);

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  // The pen's cover of the pixels near one segment, kept as the largest of
  // the segments of one line.
  void CoverSegment(RasterPoint a, RasterPoint b, double halfWidth, double startLength,
                    double dashOn, double dashOff);
  void CoverPixel(int x, int y, double cover);

  int width_, height_;
  std::vector<uint32_t> pixels_;
  double clipX0_, clipY0_, clipX1_, clipY1_;
  std::vector<uint8_t> cover_;                 // in 255ths
  int coverX0_, coverY0_, coverX1_, coverY1_;  // the pixels a line touched
};

// Text in the regular and the bold face of the sans-serif font, at one size.
class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Finds and opens the faces at `pixels` pixels per em; false with the
  // reason when there is no font to draw with.
  bool Open(int pixels, std::string& error);

  // The advance of a UTF-8 text, in pixels.
  int Width(const std::string& text, bool bold) const;
  // From the baseline up to the top of the tallest letters, and down to the
  // bottom of the lowest; their sum is the height of a line.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int LineHeight() const { return ascent_ + descent_; }

  // The text from x on the baseline y.
  void Draw(Canvas& canvas, int x, int baseline, const std::string& text, bool bold,
            uint32_t rgb) const;
  // The text turned a quarter to the left, read from the bottom up: the
  // line's box (LineHeight() wide) has its left side at x, the text starts
  // at the bottom y.
  void DrawUpwards(Canvas& canvas, int x, int bottom, const std::string& text, bool bold,
                   uint32_t rgb) const;

 private:
  struct Faces;
  // Calls put(x, y, alpha) for every pixel of the text drawn from 0 on the
  // baseline `ascent_` of a box of LineHeight() rows.
  template <typename Put>
  void Render(const std::string& text, bool bold, Put put) const;

  std::unique_ptr<Faces> faces_;
  int ascent_ = 0, descent_ = 0;
};

// The code points of a UTF-8 text; a byte that starts no valid sequence
// stands for itself.
std::vector<char32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
