#include "platform/canvas_dc.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/box_drawing.h"
#include "platform/code_page.h"

namespace platform {
namespace {

struct PenState {
  TColor Color = Rgb(0, 0, 0);
  int Width = 1;
};

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

QFont DesktopFont(const TFontSpec& wanted, int scale) {
  const bool fixed = wanted.Face == "Terminal";
  QFont font =
      QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  if (wanted.Height != 0) {
    font.setPixelSize(std::max(1, std::abs(wanted.Height)) * scale);
  } else {
    if (font.pointSizeF() > 0 && font.pointSizeF() < 8.0) font.setPointSizeF(8.0);
    if (scale > 1) {
      if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() * scale);
      } else {
        font.setPointSizeF(font.pointSizeF() * scale);
      }
    }
  }
  int weight = wanted.Weight <= 0 ? 400 : std::clamp(wanted.Weight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  if (wanted.Width != 0) {
    // A width asks for that average character width: the font is stretched
    // to it, as the window system widens or narrows a font for it.
    const int average = QFontMetrics(font).averageCharWidth();
    if (average > 0)
      font.setStretch(std::clamp(100 * std::abs(wanted.Width) * scale / average, 1, 4000));
  }
  font.setItalic(wanted.Italic);
  font.setUnderline(wanted.Underline);
  font.setStrikeOut(wanted.StrikeOut);
  return font;
}

}  // namespace

struct TCanvasDC::Impl {
  QImage& Canvas;
  int Scale = 1;
  std::vector<TFontSpec> Fonts;
  std::vector<PenState> Pens;
  std::vector<TColor> Brushes;
  int Rop = R2_COPYPEN;
  // The cell font is fitted once per cell size.
  QFont CellFont;
  int CellFontW = -1, CellFontH = -1;
  int CellBaseline = 0;  // from the top of a cell

  Impl(QImage& canvas, int scale) : Canvas(canvas), Scale(std::max(1, scale)) {}

  PenState Pen() const { return Pens.empty() ? PenState{} : Pens.back(); }
  TColor Brush() const { return Brushes.empty() ? Rgb(255, 255, 255) : Brushes.back(); }
  TFontSpec CurrentFont() const { return Fonts.empty() ? TFontSpec{"System"} : Fonts.back(); }

  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < Canvas.width() && y < Canvas.height();
  }

  // One pixel through the drawing mode, on the RGB bits only.
  void RopPixel(int x, int y, uint32_t rgb) {
    if (!Inside(x, y)) return;
    QRgb* line = reinterpret_cast<QRgb*>(Canvas.scanLine(y));
    line[x] = 0xFF000000u | ApplyRop2(Rop, line[x] & 0x00FFFFFFu, rgb);
  }

  void SetPixel(int x, int y, QRgb value) {
    if (!Inside(x, y)) return;
    reinterpret_cast<QRgb*>(Canvas.scanLine(y))[x] = value;
  }

  void FillCell(int x0, int y0, int w, int h, QRgb value) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) SetPixel(x, y, value);
  }

  // The largest size at which the ink of tall and deep letters fits the
  // cell's height and a wide letter its width; the line height a font
  // declares is often far taller than its ink. The baseline centres the ink.
  const QFont& FitCellFont(int cellWidth, int cellHeight) {
    if (cellWidth == CellFontW && cellHeight == CellFontH) return CellFont;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // Crisp black glyphs, as a screen font's: they stay black under the tint
    // and invert cleanly under the highlight.
    font.setStyleStrategy(QFont::NoAntialias);
    const QString probe = QStringLiteral("ЖЙ|()gj");
    QRect ink;
    int size = std::max(1, cellHeight);
    for (; size > 1; --size) {
      font.setPixelSize(size);
      QFontMetrics metrics(font);
      ink = metrics.tightBoundingRect(probe);
      if (ink.height() <= cellHeight && metrics.horizontalAdvance(QChar('W')) <= cellWidth) break;
    }
    font.setPixelSize(size);
    CellFont = font;
    CellBaseline = (cellHeight - ink.height()) / 2 - ink.top();
    CellFontW = cellWidth;
    CellFontH = cellHeight;
    return CellFont;
  }

  // A box-drawing character: each arm runs from the cell's centre to its
  // edge, at the same offset in every cell, so neighbouring wires meet.
  // Lines are `Scale` pixels thick, as a drawing enlarged that many times.
  void DrawArms(const BoxArms& arms, int x0, int y0, int w, int h) {
    const int t = Scale;
    const int cx = x0 + (w / t) / 2 * t, cy = y0 + (h / t) / 2 * t;
    const int right = x0 + w - 1, bottom = y0 + h - 1;
    auto hline = [&](int y, int from, int to) {
      for (int k = 0; k < t; ++k)
        for (int x = from; x <= to; ++x) SetPixel(x, y + k, kBlack);
    };
    auto vline = [&](int x, int from, int to) {
      for (int k = 0; k < t; ++k)
        for (int y = from; y <= to; ++y) SetPixel(x + k, y, kBlack);
    };
    auto arm = [&](unsigned char kind, auto draw) {
      if (kind == 1) draw(0);
      if (kind == 2) {
        draw(-t);
        draw(t);
      }
    };
    // A double arm reaches one line past the centre so its two lines close
    // the corner with the crossing arms; a single arm reaches across the
    // thickness of the crossing line.
    arm(arms.Left, [&](int d) { hline(cy + d, x0, cx + (arms.Left == 2 ? t : t - 1)); });
    arm(arms.Right, [&](int d) { hline(cy + d, cx - (arms.Right == 2 ? t : 0), right); });
    arm(arms.Up, [&](int d) { vline(cx + d, y0, cy + (arms.Up == 2 ? t : t - 1)); });
    arm(arms.Down, [&](int d) { vline(cx + d, cy - (arms.Down == 2 ? t : 0), bottom); });
  }

  // Arrow heads and arrows of the picture, drawn so that they sit on the
  // wires: a head's base and point lie on the cell's centre line, an arrow's
  // shaft runs from edge to edge.
  bool DrawArrow(char32_t c, int x0, int y0, int w, int h) {
    const int cx = x0 + w / 2, cy = y0 + h / 2;
    const int right = x0 + w - 1, bottom = y0 + h - 1;
    const int half = std::max(1, std::min(w, h) / 2 - 1);
    switch (c) {
      case U'►':
      case U'◄':
        for (int i = 0; i < w; ++i) {
          const int spread = half * (w - 1 - i) / std::max(1, w - 1);
          const int x = c == U'►' ? x0 + i : right - i;
          for (int y = cy - spread; y <= cy + spread; ++y) SetPixel(x, y, kBlack);
        }
        return true;
      case U'▲':
      case U'▼':
        for (int i = 0; i < h; ++i) {
          const int spread = half * (h - 1 - i) / std::max(1, h - 1);
          const int y = c == U'▼' ? y0 + i : bottom - i;
          for (int x = cx - spread; x <= cx + spread; ++x) SetPixel(x, y, kBlack);
        }
        return true;
      case U'→':
      case U'←':
        for (int x = x0; x <= right; ++x) SetPixel(x, cy, kBlack);
        for (int k = 1; k <= half; ++k) {
          const int x = c == U'→' ? right - k : x0 + k;
          SetPixel(x, cy - k, kBlack);
          SetPixel(x, cy + k, kBlack);
        }
        return true;
      case U'↑':
      case U'↓':
        for (int y = y0; y <= bottom; ++y) SetPixel(cx, y, kBlack);
        for (int k = 1; k <= half; ++k) {
          const int y = c == U'↓' ? bottom - k : y0 + k;
          SetPixel(cx - k, y, kBlack);
          SetPixel(cx + k, y, kBlack);
        }
        return true;
      default:
        return false;
    }
  }

  // Block and shade characters fill their part of the cell.
  bool DrawBlock(char32_t c, int x0, int y0, int w, int h) {
    auto fill = [&](int fx, int fy, int fw, int fh) { FillCell(fx, fy, fw, fh, kBlack); };
    switch (c) {
      case U'█':
        fill(x0, y0, w, h);
        return true;
      case U'▀':
        fill(x0, y0, w, h / 2);
        return true;
      case U'▄':
        fill(x0, y0 + h / 2, w, h - h / 2);
        return true;
      case U'▌':
        fill(x0, y0, w / 2, h);
        return true;
      case U'▐':
        fill(x0 + w / 2, y0, w - w / 2, h);
        return true;
      case U'░':
      case U'▒':
      case U'▓':
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            bool on = c == U'░'   ? (x % 2 == 0 && y % 2 == 0)
                      : c == U'▒' ? ((x + y) % 2 == 0)
                                  : !(x % 2 == 1 && y % 2 == 1);
            if (on) SetPixel(x0 + x, y0 + y, kBlack);
          }
        return true;
      default:
        return false;
    }
  }
};

TCanvasDC::TCanvasDC(QImage& canvas, int scale) : impl_(std::make_unique<Impl>(canvas, scale)) {}

TCanvasDC::~TCanvasDC() = default;

void TCanvasDC::SelectFont(const TFontSpec& font) { impl_->Fonts.push_back(font); }

void TCanvasDC::RestoreFont() {
  if (!impl_->Fonts.empty()) impl_->Fonts.pop_back();
}

void TCanvasDC::SelectPen(TColor color, int width) {
  impl_->Pens.push_back({color, std::max(1, width)});
}

void TCanvasDC::RestorePen() {
  if (!impl_->Pens.empty()) impl_->Pens.pop_back();
}

void TCanvasDC::SelectBrush(TColor color) { impl_->Brushes.push_back(color); }

void TCanvasDC::RestoreBrush() {
  if (!impl_->Brushes.empty()) impl_->Brushes.pop_back();
}

int TCanvasDC::SetROP2(int mode) {
  int previous = impl_->Rop;
  if (mode >= R2_BLACK && mode <= R2_WHITE) impl_->Rop = mode;
  return previous;
}

// Every pixel of [left, right) x [top, bottom) is combined exactly once: the
// outer band as wide as the pen with the pen colour, the rest with the
// brush, so an inverting rectangle drawn twice leaves the canvas as it was.
void TCanvasDC::Rectangle(int left, int top, int right, int bottom) {
  const int k = impl_->Scale;
  left *= k;
  top *= k;
  right *= k;
  bottom *= k;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (impl_->Canvas.isNull() || left == right || top == bottom) return;
  const PenState pen = impl_->Pen();
  const uint32_t penRgb = ResolveColor(pen.Color);
  const uint32_t brushRgb = ResolveColor(impl_->Brush());
  const int band = pen.Width * k;
  const int x0 = std::max(left, 0), x1 = std::min(right, impl_->Canvas.width());
  const int y0 = std::max(top, 0), y1 = std::min(bottom, impl_->Canvas.height());
  for (int y = y0; y < y1; ++y) {
    const bool edgeRow = y < top + band || y >= bottom - band;
    for (int x = x0; x < x1; ++x) {
      const bool edge = edgeRow || x < left + band || x >= right - band;
      impl_->RopPixel(x, y, edge ? penRgb : brushRgb);
    }
  }
}

void TCanvasDC::TextOut(int x, int y, std::string_view utf8) {
  if (impl_->Canvas.isNull() || utf8.empty()) return;
  const TFontSpec wanted = impl_->CurrentFont();
  const QFont font = DesktopFont(wanted, impl_->Scale);
  x *= impl_->Scale;
  y *= impl_->Scale;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QFontMetrics metrics(font);
  QPainter painter(&impl_->Canvas);
  painter.translate(x, y);
  // Escapement is in tenths of a degree, counter-clockwise.
  if (wanted.Escapement != 0) painter.rotate(-wanted.Escapement / 10.0);
  painter.setFont(font);
  painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(0, metrics.ascent()), text);
}

int TCanvasDC::TextWidth(std::string_view utf8) {
  const QFont font = DesktopFont(impl_->CurrentFont(), impl_->Scale);
  const int width = QFontMetrics(font).horizontalAdvance(
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  return (width + impl_->Scale - 1) / impl_->Scale;
}

void TCanvasDC::TextOutCells(int x, int y, std::string_view cp866, int cellWidth, int cellHeight) {
  if (impl_->Canvas.isNull() || cellWidth <= 0 || cellHeight <= 0) return;
  x *= impl_->Scale;
  y *= impl_->Scale;
  cellWidth *= impl_->Scale;
  cellHeight *= impl_->Scale;
  std::vector<std::pair<int, char32_t>> glyphs;  // cells drawn with the font
  for (size_t i = 0; i < cp866.size(); ++i) {
    const int x0 = x + static_cast<int>(i) * cellWidth;
    const char32_t c = Cp866ToUnicode(static_cast<unsigned char>(cp866[i]));
    impl_->FillCell(x0, y, cellWidth, cellHeight, kWhite);
    if (c == U' ') continue;
    if (const BoxArms* arms = FindBoxArms(c)) {
      impl_->DrawArms(*arms, x0, y, cellWidth, cellHeight);
    } else if (!impl_->DrawBlock(c, x0, y, cellWidth, cellHeight) &&
               !impl_->DrawArrow(c, x0, y, cellWidth, cellHeight)) {
      glyphs.emplace_back(x0, c);
    }
  }
  if (glyphs.empty()) return;
  const QFont& font = impl_->FitCellFont(cellWidth, cellHeight);
  QFontMetrics metrics(font);
  const int baseline = y + impl_->CellBaseline;
  QPainter painter(&impl_->Canvas);
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (const auto& [x0, c] : glyphs) {
    const QString text = QString::fromUcs4(&c, 1);
    const int advance = metrics.horizontalAdvance(text);
    painter.setClipRect(QRect(x0, y, cellWidth, cellHeight));
    painter.drawText(QPoint(x0 + (cellWidth - advance) / 2, baseline), text);
  }
}

}  // namespace platform
