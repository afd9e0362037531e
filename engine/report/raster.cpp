/*
 * Draws shapes and text into a block of 32-bit pixels held in memory. A line goes through two
 * stages: its segments first raise a per-pixel cover buffer, then the colour is blended once
 * through that buffer, which is cleared for the next line. Discs and glyphs are blended directly,
 * and rectangles overwrite pixels. The clip rectangle limits lines and discs, while rectangles and
 * text are bounded by the picture alone. Text needs a successful Open first: it loads the faces
 * and sets the ascent from which glyph rows are counted.
 */
#include "engine/report/raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/report/report_texts.h"

namespace engine {

namespace {

// A coordinate as a pixel index within [lo, hi]: far-off and non-finite
// values are clamped before they are converted.
int PixelIndex(double v, int lo, int hi) {
  // Both tests are negated so that NaN, which fails every comparison, ends at lo and does not
  // reach the integer conversion.
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(std::floor(v));
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// The members are built in the order the header declares them: the sizes, raised to at least 1,
// must come before pixels_, and pixels_ before cover_, which takes its size.
Canvas::Canvas(int width, int height, uint32_t background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0xff000000u | background),
      cover_(pixels_.size(), 0) {
  Unclip();
  // An empty touched box: the minimum lies past the last pixel and the maximum is -1, so the first
  // covered pixel sets all four and a loop over an untouched box does nothing.
  coverX0_ = width_;
  coverY0_ = height_;
  coverX1_ = coverY1_ = -1;
}

void Canvas::Blend(int x, int y, uint32_t rgb, double alpha) {
  // The test !(alpha > 0) also drops a NaN weight. The clip rectangle is not consulted here, so
  // callers that need it must apply it themselves.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !(alpha > 0)) return;
  uint32_t& p = pixels_[Index(x, y)];
  if (alpha >= 1) {
    p = 0xff000000u | rgb;
    return;
  }
  uint32_t out = 0xff000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double under = (p >> shift) & 0xffu, over = (rgb >> shift) & 0xffu;
    // Each 8-bit channel is mixed apart: 0 under 255 at alpha 0.5 gives 127.5, rounded to 128.
    const auto mixed = static_cast<uint32_t>(std::lround(under + (over - under) * alpha));
    out |= std::min(mixed, 255u) << shift;
  }
  p = out;
}

void Canvas::FillRect(double x0, double y0, double x1, double y1, uint32_t rgb) {
  // ceil(x - 0.5) is the first pixel whose centre is at or past x. From 1.5 to 3.5 this gives 1
  // and 3, so pixels 1 and 2 are filled, and rectangles sharing an edge neither overlap nor leave
  // a gap.
  const int ix0 = PixelIndex(std::ceil(x0 - 0.5), 0, width_),
            ix1 = PixelIndex(std::ceil(x1 - 0.5), 0, width_);
  const int iy0 = PixelIndex(std::ceil(y0 - 0.5), 0, height_),
            iy1 = PixelIndex(std::ceil(y1 - 0.5), 0, height_);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) pixels_[Index(x, y)] = 0xff000000u | rgb;
}

void Canvas::Clip(double x0, double y0, double x1, double y1) {
  // The rectangle is cut to the picture, and CoverPixel relies on that: its clip test is the only
  // bounds check before it indexes cover_. A new call replaces the earlier rectangle.
  clipX0_ = std::max(0.0, x0);
  clipY0_ = std::max(0.0, y0);
  clipX1_ = std::min<double>(width_, x1);
  clipY1_ = std::min<double>(height_, y1);
}

void Canvas::Unclip() { Clip(0, 0, width_, height_); }

void Canvas::CoverPixel(int x, int y, double cover) {
  const double cx = x + 0.5, cy = y + 0.5;
  if (!(cover > 0) || cx < clipX0_ || cx >= clipX1_ || cy < clipY0_ || cy >= clipY1_) return;
  uint8_t& c = cover_[Index(x, y)];
  // Taking the largest cover, not the sum, keeps a joint or crossing of two segments from turning
  // darker. The cover must be at most 1 to fit a byte; 0.5 is stored as 128.
  c = std::max(c, static_cast<uint8_t>(std::lround(cover * 255)));
  coverX0_ = std::min(coverX0_, x);
  coverX1_ = std::max(coverX1_, x);
  coverY0_ = std::min(coverY0_, y);
  coverY1_ = std::max(coverY1_, y);
}

void Canvas::CoverSegment(RasterPoint a, RasterPoint b, double halfWidth, double startLength,
                          double dashOn, double dashOff) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
  const double length = std::sqrt(length2);
  auto cover = [&](int x, int y) {
    const double px = x + 0.5 - a.X, py = y + 0.5 - a.Y;
    // u is the place of the nearest point on the segment, 0 at a and 1 at b. Clamping it rounds
    // the ends of the line; a segment of no length keeps u = 0 and becomes a dot.
    const double u = length2 > 0 ? Clamp01((px * dx + py * dy) / length2) : 0;
    // The dash phase counts from the start of the whole line. With dashes of 6 and gaps of 4, a
    // point 14 along has phase 4 and is drawn, while one 17 along has phase 7 and falls in a gap.
    if (dashOn > 0 && std::fmod(startLength + u * length, dashOn + dashOff) >= dashOn) return;
    const double d = std::hypot(px - u * dx, py - u * dy);
    // The edge fades over one pixel: for halfWidth 1 the cover is 1 at distance 0.5, 0.5 at
    // distance 1 and 0 at 1.5.
    CoverPixel(x, y, Clamp01(halfWidth + 0.5 - d));
  };
  // Along the segment's longer extent, and across it only as far as the pen
  // reaches: a steep or a long line costs its length, not its box.
  const bool wide = std::abs(dx) >= std::abs(dy);
  // The line slopes at most 45 degrees against the longer axis, so a perpendicular distance grows
  // at most 1.42 times when measured across; the factor 1.5 and the margin of 2 take in the faded
  // edge too.
  const double reach = halfWidth * 1.5 + 2;
  const double lo = wide ? std::min(a.X, b.X) : std::min(a.Y, b.Y);
  const double hi = wide ? std::max(a.X, b.X) : std::max(a.Y, b.Y);
  const int limit = wide ? width_ - 1 : height_ - 1, across = wide ? height_ - 1 : width_ - 1;
  const int from = PixelIndex(lo - halfWidth - 1, 0, limit);
  const int to = PixelIndex(hi + halfWidth + 1, 0, limit);
  for (int i = from; i <= to; ++i) {
    const double along = i + 0.5;
    // Beyond the ends t stays at 0 or 1, so the pixels of the rounded ends are sought around the
    // end point itself.
    const double t = wide ? (dx != 0 ? Clamp01((along - a.X) / dx) : 0)
                          : (dy != 0 ? Clamp01((along - a.Y) / dy) : 0);
    const double middle = wide ? a.Y + t * dy : a.X + t * dx;
    const int j0 = PixelIndex(middle - reach, 0, across),
              j1 = PixelIndex(middle + reach, 0, across);
    for (int j = j0; j <= j1; ++j) wide ? cover(i, j) : cover(j, i);
  }
}

void Canvas::Polyline(const std::vector<RasterPoint>& points, double width, uint32_t rgb,
                      double dashOn, double dashOff) {
  const double halfWidth = width / 2;
  double walked = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const RasterPoint a = points[i], b = points[i + 1];
    // A non-finite point drops the segments on both sides of it, leaving a gap in the line; walked
    // does not grow there, so the dashes resume where they stopped.
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
      continue;
    CoverSegment(a, b, halfWidth, walked, dashOn, dashOff);
    walked += std::hypot(b.X - a.X, b.Y - a.Y);
  }
  if (points.size() == 1) CoverSegment(points[0], points[0], halfWidth, 0, 0, 0);
  for (int y = coverY0_; y <= coverY1_; ++y)
    for (int x = coverX0_; x <= coverX1_; ++x) {
      uint8_t& c = cover_[Index(x, y)];
      if (c > 0) Blend(x, y, rgb, c / 255.0);
      // The buffer must be back to zero, and the box empty, before the next line, or this line's
      // cover would be painted again in the next colour.
      c = 0;
    }
  coverX0_ = width_;
  coverY0_ = height_;
  coverX1_ = coverY1_ = -1;
}

void Canvas::Disc(double cx, double cy, double radius, uint32_t rgb) {
  if (!std::isfinite(cx) || !std::isfinite(cy)) return;
  // Discs skip the cover buffer, so the clip is applied to the loop bounds. Subtracting 0.5 makes
  // the right edge exclusive: clipX1_ = 10 gives 9.5, so pixel 9 is the last.
  const int x0 = PixelIndex(std::max(cx - radius - 1, clipX0_), 0, width_ - 1);
  const int x1 = PixelIndex(std::min(cx + radius + 1, clipX1_ - 0.5), 0, width_ - 1);
  const int y0 = PixelIndex(std::max(cy - radius - 1, clipY0_), 0, height_ - 1);
  const int y1 = PixelIndex(std::min(cy + radius + 1, clipY1_ - 0.5), 0, height_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      Blend(x, y, rgb, Clamp01(radius + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy)));
}

std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead >= 0xf0 && lead < 0xf8 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
    // The mask keeps the payload bits of the lead byte. For 0xD0 0x9F, extra is 1, 0xD0 & 0x1F is
    // 0x10, and shifting by 6 and adding 0x1F gives 0x41F.
    char32_t cp = extra == 0 ? lead : lead & (0x3fu >> extra);
    bool valid = lead < 0x80 || extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      // Past the end of the text a zero stands in; it is no continuation byte, so a cut-off
      // sequence is invalid. Decoding then moves on by one byte only and tries the next one as a
      // lead.
      const auto next = i + static_cast<size_t>(k) < text.size()
                            ? static_cast<unsigned char>(text[i + static_cast<size_t>(k)])
                            : 0u;
      valid = (next & 0xc0u) == 0x80u;
      cp = (cp << 6) | (next & 0x3fu);
    }
    if (!valid) {
      out.push_back(lead);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

struct TextPainter::Faces {
  FT_Library Library = nullptr;
  FT_Face Regular = nullptr, Bold = nullptr;
  ~Faces() {
    // Bold may be the same face as Regular and must then be closed once. The faces go before the
    // library, since FT_Done_FreeType also frees the faces still open in it.
    if (Bold != nullptr && Bold != Regular) FT_Done_Face(Bold);
    if (Regular != nullptr) FT_Done_Face(Regular);
    if (Library != nullptr) FT_Done_FreeType(Library);
  }
};

// Defined here, where Faces is complete, because the unique_ptr in the header needs the full type
// to delete it.
TextPainter::TextPainter() = default;
TextPainter::~TextPainter() = default;

namespace {

// The file of the font that fontconfig gives for the pattern, opened.
FT_Face OpenMatch(FT_Library library, const char* name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (pattern == nullptr) return nullptr;
  // FcFontMatch expects both substitutions to have been made on the pattern. It returns the
  // closest font, not necessarily an exact one.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FT_Face face = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
      face = nullptr;
  }
  // The file name belongs to the match, so the match is released only after FreeType has opened
  // the file.
  if (match != nullptr) FcPatternDestroy(match);
  return face;
}

}  // namespace

bool TextPainter::Open(int pixels, std::string& error) {
  faces_ = std::make_unique<Faces>();
  if (FT_Init_FreeType(&faces_->Library) != 0 || !FcInit()) {
    error = kNoPictureFont;
    return false;
  }
  faces_->Regular = OpenMatch(faces_->Library, "sans-serif");
  if (faces_->Regular == nullptr) {
    error = kNoPictureFont;
    return false;
  }
  faces_->Bold = OpenMatch(faces_->Library, "sans-serif:bold");
  // Without a bold face, bold text is drawn with the regular one.
  if (faces_->Bold == nullptr) faces_->Bold = faces_->Regular;
  for (FT_Face face : {faces_->Regular, faces_->Bold})
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
      error = kNoPictureFont;
      return false;
    }
  const FT_Size_Metrics& m = faces_->Regular->size->metrics;
  // The metrics are in 64ths of a pixel and are rounded up: 909 (14.2 pixels) becomes 15. The
  // descender is negative below the baseline, hence the sign change. The regular face sets the
  // line height for both.
  ascent_ = static_cast<int>((m.ascender + 63) >> 6);
  descent_ = static_cast<int>((-m.descender + 63) >> 6);
  return true;
}

template <typename Put>
void TextPainter::Render(const std::string& text, bool bold, Put put) const {
  if (!faces_) return;
  FT_Face face = bold ? faces_->Bold : faces_->Regular;
  long pen = 0;  // 26.6
  for (char32_t cp : DecodeUtf8(text)) {
    // Each load overwrites the face's single glyph slot, so the bitmap is used up before the next
    // character. A character that fails to load is skipped and takes no space.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& b = g->bitmap;
    // The pen keeps its fractions and only the glyph's place is rounded, so rounding errors do not
    // add up along the text: a pen of 100 (1.56 pixels) places the glyph at 2.
    const int left = static_cast<int>((pen + 32) >> 6) + g->bitmap_left;
    const int top = ascent_ - g->bitmap_top;
    for (unsigned row = 0; row < b.rows; ++row)
      for (unsigned col = 0; col < b.width; ++col) {
        const unsigned char v = b.buffer[static_cast<long>(row) * b.pitch + col];
        if (v != 0) put(left + static_cast<int>(col), top + static_cast<int>(row), v / 255.0);
      }
    pen += g->advance.x;
  }
}

int TextPainter::Width(const std::string& text, bool bold) const {
  if (!faces_) return 0;
  FT_Face face = bold ? faces_->Bold : faces_->Regular;
  long pen = 0;
  for (char32_t cp : DecodeUtf8(text))
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0)
      pen += face->glyph->advance.x;
  return static_cast<int>((pen + 63) >> 6);
}

void TextPainter::Draw(Canvas& canvas, int x, int baseline, const std::string& text, bool bold,
                       uint32_t rgb) const {
  // Box row ascent_ lands on the baseline: with an ascent of 15 and a baseline of 100, row 15
  // becomes 100.
  const int top = baseline - ascent_;
  Render(text, bold, [&](int tx, int ty, double a) { canvas.Blend(x + tx, top + ty, rgb, a); });
}

void TextPainter::DrawUpwards(Canvas& canvas, int x, int bottom, const std::string& text, bool bold,
                              uint32_t rgb) const {
  Render(text, bold,
         [&](int tx, int ty, double a) { canvas.Blend(x + ty, bottom - 1 - tx, rgb, a); });
}

}  // namespace engine
