/*
 * Draws shapes and text through Cairo onto an image, a PDF or an SVG and hands the result over as
 * bytes. Image and Document set up a State that owns the surface, the context and the font faces,
 * and the drawing methods all work on that one context. Colour, width, dash and font are set anew
 * by the methods that use them, while the clip and the transform stay until they are undone.
 * EncodePng gives the bytes of an image and Finish those of a document, which cannot be drawn on
 * afterwards. WritePicture picks between them and writes the file.
 */
#include "engine/report/painter.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <numbers>

#include "data/file_io.h"
#include "engine/report/paint_texts.h"
#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

namespace {

constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";

// Splits 0xRRGGBB into Cairo's fractions from 0 to 1: each byte of 0x404040 is 64, which gives
// about 0.251.
void SetColour(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                       (rgb & 0xff) / 255.0);
}

// Cairo calls this with each piece of a document's stream; closure is the address of State::Bytes,
// which must outlive the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A coordinate far outside any surface is no use to Cairo's fixed-point
// arithmetic (it wraps beyond ±2^23): it is brought in to a distance at
// which a line towards it still leaves the surface the same way.
constexpr double kFarthest = 1e6;
// Infinity comes in to the limit, and so does NaN, since fmin passes over it and returns
// kFarthest. Polyline therefore tests its points for being finite before they get here.
double Bounded(double v) { return std::fmax(-kFarthest, std::fmin(kFarthest, v)); }

// The PNG of the image. libpng reports its failures by a long jump, so
// nothing here has a destructor to skip.
struct PngSink {
  std::string* Out;
};

// libpng hands over the encoded bytes in pieces, which are appended in order; the string belongs
// to the caller of EncodeRgb24.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  sink->Out->append(reinterpret_cast<const char*>(data), length);
}

// The bytes go straight to a string, so there is nothing to flush.
void PngFlush(png_structp) {}

bool EncodeRgb24(const unsigned char* pixels, int width, int height, int stride, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  PngSink sink{out};
  // An error inside libpng comes back to this line with a non-zero value. It must be set before
  // the calls below, and png and info must not be reassigned after it, or their values would be
  // indeterminate on the return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Runs of one colour at the fastest level pack a plot as well as the
  // default level does, in a third of the time; a row filter would only
  // break the runs up.
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  // Cairo's pixel is one 32-bit word 0x00RRGGBB in the machine's order.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  png_set_bgr(png);
  // In little-endian memory the pixel lies as B, G, R, unused; libpng is told to swap the colours
  // and to drop the fourth byte. In the other order the unused byte comes first and the colours
  // already stand as R, G, B.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
  png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
  // Rows are found by the stride, which may be longer than 4 bytes times the width.
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<ptrdiff_t>(y) * stride));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Everything Cairo needs for one painter, released together. It lives on the heap, so the address
// of Bytes given to the stream stays the same for the painter's life.
struct Painter::State {
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  std::string Bytes;  // the PDF's or SVG's stream
  // The faces, made once: regular, bold, monospaced.
  cairo_font_face_t* Faces[3] = {nullptr, nullptr, nullptr};
  std::string Failure;
  bool Finished = false;

  // Destroying a document's surface that was not finished can still write to Bytes. This body runs
  // before the members are destroyed, so the string is there to receive it.
  ~State() {
    if (Cr != nullptr) cairo_destroy(Cr);
    if (Surface != nullptr) cairo_surface_destroy(Surface);
    for (cairo_font_face_t* f : Faces)
      if (f != nullptr) cairo_font_face_destroy(f);
  }

  // A face is made at its first use and kept for later calls. The context holds one font at a
  // time, so each measuring or writing method selects its own first.
  void Select(const PaintFont& font) {
    const int which = font.Mono ? 2 : font.Bold ? 1 : 0;
    if (Faces[which] == nullptr)
      Faces[which] =
          cairo_toy_font_face_create(font.Mono ? kMonoFamily : kSansFamily, CAIRO_FONT_SLANT_NORMAL,
                                     font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_face(Cr, Faces[which]);
    cairo_set_font_size(Cr, font.Size);
  }

  // Notes Cairo's first failure, as the user is told it.
  bool Check() {
    // Once a failure is noted it stays, and later calls return false without asking Cairo again,
    // so the user is told the first cause.
    if (!Failure.empty()) return false;
    const cairo_status_t status = Cr != nullptr ? cairo_status(Cr) : CAIRO_STATUS_NO_MEMORY;
    if (status == CAIRO_STATUS_SUCCESS) return true;
    // A failure of the fonts is worded apart from the rest, as the user can mend it by other means
    // than a failed drawing.
    const bool font = status == CAIRO_STATUS_FONT_TYPE_MISMATCH ||
                      status == CAIRO_STATUS_USER_FONT_ERROR ||
                      status == CAIRO_STATUS_FREETYPE_ERROR;
    Failure = (font ? kNoPictureFont : kPaintFailed) + " (" + cairo_status_to_string(status) + ")";
    return false;
  }
};

Painter::Painter(Kind kind, double width, double height)
    : kind_(kind), width_(width), height_(height), state_(std::make_unique<State>()) {}

Painter::~Painter() = default;

std::unique_ptr<Painter> Painter::Image(int width, int height) {
  std::unique_ptr<Painter> p(new Painter(Kind::Image, width, height));
  p->state_->Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  p->state_->Cr = cairo_create(p->state_->Surface);
  // A new image surface is all zeros, which is black in this format; a document's page needs no
  // such filling.
  if (p->Ok()) p->FillRect(0, 0, width, height, 0xffffff);
  return p;
}

namespace {

using StreamSurface = cairo_surface_t* (*)(cairo_write_func_t, void*, double, double);

}  // namespace

// The surface starts to stream into Bytes as Cairo sees fit, so the string is complete only after
// Finish.
std::unique_ptr<Painter> Painter::Document(Kind kind, double width, double height) {
  std::unique_ptr<Painter> p(new Painter(kind, width, height));
  const StreamSurface create =
      kind == Kind::Pdf ? cairo_pdf_surface_create_for_stream : cairo_svg_surface_create_for_stream;
  p->state_->Surface = create(AppendBytes, &p->state_->Bytes, width, height);
  p->state_->Cr = cairo_create(p->state_->Surface);
  return p;
}

std::unique_ptr<Painter> Painter::Pdf(double width, double height) {
  return Document(Kind::Pdf, width, height);
}

std::unique_ptr<Painter> Painter::Svg(double width, double height) {
  return Document(Kind::Svg, width, height);
}

// Asks Cairo for its state at this moment. A context in error ignores further drawing, so a caller
// may draw everything and test once at the end.
bool Painter::Ok() const { return state_->Check(); }

std::string Painter::Error() const {
  state_->Check();
  return state_->Failure;
}

void Painter::FillRect(double x0, double y0, double x1, double y1, uint32_t rgb) {
  cairo_t* cr = state_->Cr;
  SetColour(cr, rgb);
  // The corners are bounded first and the size is taken from them, so a far corner does not shift
  // the near one.
  cairo_rectangle(cr, Bounded(x0), Bounded(y0), Bounded(x1) - Bounded(x0),
                  Bounded(y1) - Bounded(y0));
  cairo_fill(cr);
}

void Painter::StrokeRect(double x0, double y0, double x1, double y1, double width, uint32_t rgb) {
  cairo_t* cr = state_->Cr;
  SetColour(cr, rgb);
  cairo_set_line_width(cr, width);
  cairo_set_dash(cr, nullptr, 0, 0);
  // A stroke lies half on each side of its path, so the path is drawn in by half the width. From
  // (0, 0) to (100, 50) with width 2 it starts at (1, 1) and measures 98 × 48, and the ink ends
  // exactly at the given edges.
  const double h = width / 2;
  cairo_rectangle(cr, x0 + h, y0 + h, x1 - x0 - width, y1 - y0 - width);
  cairo_stroke(cr);
}

void Painter::Polyline(const std::vector<PaintPoint>& points, double width, uint32_t rgb,
                       PaintDash dash) {
  cairo_t* cr = state_->Cr;
  SetColour(cr, rgb);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Round caps would lengthen each dash by half the width at both ends: with a width of 2 and a
  // gap of 2 the dashes would touch. Dashed lines therefore end flat.
  cairo_set_line_cap(cr, dash.On > 0 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  if (dash.On > 0) {
    const double pattern[2] = {dash.On, dash.Off};
    cairo_set_dash(cr, pattern, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  bool open = false;
  for (const PaintPoint& p : points) {
    // A point that is not finite ends the current piece, and the next finite one starts another
    // with a move. A finite point alone between two breaks draws nothing.
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
      open = false;
      continue;
    }
    if (open) {
      cairo_line_to(cr, Bounded(p.X), Bounded(p.Y));
    } else {
      cairo_move_to(cr, Bounded(p.X), Bounded(p.Y));
      open = true;
    }
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Painter::Disc(double cx, double cy, double radius, uint32_t rgb) {
  // A far centre is skipped, not brought in as a line's point would be: a disc has no direction to
  // keep.
  if (!std::isfinite(cx) || !std::isfinite(cy) || std::abs(cx) > kFarthest ||
      std::abs(cy) > kFarthest)
    return;
  cairo_t* cr = state_->Cr;
  SetColour(cr, rgb);
  // cairo_arc joins its start to a current point by a line, so the path must be empty here.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void Painter::Ring(double cx, double cy, double radius, double width, uint32_t rgb) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || std::abs(cx) > kFarthest ||
      std::abs(cy) > kFarthest)
    return;
  cairo_t* cr = state_->Cr;
  SetColour(cr, rgb);
  cairo_set_line_width(cr, width);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
}

// The radius is half the side of the square around the cross: 4 gives arms filling 8 × 8 units,
// before the width of the line.
void Painter::Cross(double cx, double cy, double radius, double width, uint32_t rgb) {
  Polyline({{cx - radius, cy - radius}, {cx + radius, cy + radius}}, width, rgb);
  Polyline({{cx - radius, cy + radius}, {cx + radius, cy - radius}}, width, rgb);
}

void Painter::FillPolygon(const std::vector<PaintPoint>& points, uint32_t rgb) {
  if (points.size() < 3) return;
  cairo_t* cr = state_->Cr;
  SetColour(cr, rgb);
  cairo_new_path(cr);
  // With an empty path the first cairo_line_to acts as a move, so the first point needs no case of
  // its own.
  for (const PaintPoint& p : points) cairo_line_to(cr, Bounded(p.X), Bounded(p.Y));
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Painter::Clip(double x0, double y0, double x1, double y1) {
  cairo_t* cr = state_->Cr;
  // cairo_clip narrows the clip already in force, so the old one is dropped first. Clips thus
  // replace one another and do not nest.
  cairo_reset_clip(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
}

void Painter::Unclip() { cairo_reset_clip(state_->Cr); }

double Painter::TextWidth(const std::string& text, const PaintFont& font) {
  state_->Select(font);
  cairo_text_extents_t e;
  cairo_text_extents(state_->Cr, text.c_str(), &e);
  // The advance is the distance to where the next text would start, so spaces at the end count,
  // which the width of the ink would leave out.
  return e.x_advance;
}

double Painter::Ascent(const PaintFont& font) {
  state_->Select(font);
  cairo_font_extents_t e;
  cairo_font_extents(state_->Cr, &e);
  return e.ascent;
}

double Painter::Descent(const PaintFont& font) {
  state_->Select(font);
  cairo_font_extents_t e;
  cairo_font_extents(state_->Cr, &e);
  return e.descent;
}

void Painter::Text(double x, double baseline, const std::string& text, const PaintFont& font,
                   uint32_t rgb) {
  if (text.empty()) return;
  cairo_t* cr = state_->Cr;
  state_->Select(font);
  SetColour(cr, rgb);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
  // cairo_show_text leaves the current point after the last letter; it is dropped so that the next
  // shape starts from an empty path.
  cairo_new_path(cr);
}

void Painter::TextUpwards(double x, double bottom, const std::string& text, const PaintFont& font,
                          uint32_t rgb) {
  if (text.empty()) return;
  cairo_t* cr = state_->Cr;
  // x is the left edge of the turned text, where the tops of the letters point. With x = 5 and an
  // ascent of 11 the baseline runs up x = 16 and the descenders lie to its right.
  const double ascent = Ascent(font);
  cairo_save(cr);
  // Turned a quarter to the left about the text's start: its baseline runs
  // up the line x + ascent.
  cairo_translate(cr, x + ascent, bottom);
  cairo_rotate(cr, -std::numbers::pi / 2);
  Text(0, 0, text, font, rgb);
  cairo_restore(cr);
}

// Moves first and scales after, so a point p lands at dx + k·p: with dx = 10 and k = 2, 3 goes to
// 16. Line widths and font sizes grow by k as well. Each Push needs its Pop, which also brings
// back the clip; a Pop without one puts the context in error.
void Painter::Push(double dx, double dy, double k) {
  cairo_t* cr = state_->Cr;
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, k, k);
}

void Painter::Pop() { cairo_restore(state_->Cr); }

void Painter::NewPage() { cairo_show_page(state_->Cr); }

uint32_t Painter::Pixel(int x, int y) {
  // Outside the image and on a document the answer is 0, the same value as a black pixel.
  if (kind_ != Kind::Image || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Cairo may hold drawing back, so it must be flushed before the memory is read directly.
  cairo_surface_flush(state_->Surface);
  const unsigned char* data = cairo_image_surface_get_data(state_->Surface);
  const int stride = cairo_image_surface_get_stride(state_->Surface);
  uint32_t word;
  // Four bytes a pixel, copied as one word in the machine's order; the top byte is unused in this
  // format and masked off below.
  std::memcpy(&word, data + static_cast<ptrdiff_t>(y) * stride + 4 * x, 4);
  return word & 0xffffffu;
}

// Leaves the surface open, so an image can be encoded, drawn on further and encoded again.
bool Painter::EncodePng(std::string& out) {
  out.clear();
  if (kind_ != Kind::Image || !Ok()) return false;
  cairo_surface_flush(state_->Surface);
  return EncodeRgb24(cairo_image_surface_get_data(state_->Surface),
                     cairo_image_surface_get_width(state_->Surface),
                     cairo_image_surface_get_height(state_->Surface),
                     cairo_image_surface_get_stride(state_->Surface), &out);
}

bool Painter::Finish(std::string& out) {
  out.clear();
  if (kind_ == Kind::Image || !Ok()) return false;
  if (!state_->Finished) {
    // Writes the rest of the stream, such as a PDF's closing tables, into Bytes; a failure of this
    // step shows in the surface's status, which is why that is tested below.
    cairo_surface_finish(state_->Surface);
    state_->Finished = true;
  }
  if (cairo_surface_status(state_->Surface) != CAIRO_STATUS_SUCCESS) {
    state_->Failure =
        kPaintFailed + " (" + cairo_status_to_string(cairo_surface_status(state_->Surface)) + ")";
    return false;
  }
  // The bytes are handed over, not copied, so the painter keeps none of them and a document is to
  // be taken once.
  out.swap(state_->Bytes);
  return true;
}

// The picture is made in memory first, so a failed drawing leaves the file at path untouched.
// Where the painter itself reports no failure, as when libpng gave up, the message names the path
// instead.
bool WritePicture(Painter& painter, const std::string& path, std::string& error, FileKind kind) {
  std::string bytes;
  const bool made =
      painter.Surface() == Painter::Kind::Image ? painter.EncodePng(bytes) : painter.Finish(bytes);
  if (!made) {
    error = painter.Ok() ? kCannotWrite + path : painter.Error();
    return false;
  }
  return WriteTextFile(path, bytes, error, kind);
}

}  // namespace engine
