// Bitmaps 1..5: the formulas of the transfer function (1), of the typical
// links (2) and of the zeros and poles (4), and the Greek letters ξ (3) and
// λ (5) that label the damping ratios and the poles. Drawn black on white,
// without antialiasing, at the sizes the templates were laid out for.
//
// A formula is written in a small markup: "_" lowers and "^" raises the next
// character or the {group} that follows; a raised group right after a
// lowered one stands above it (T_{14}^2).
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <vector>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

// clang-format off
struct Formula {
  int Bitmap;
  int Width, Height;  // pixels
  const char* Left;   // before the fraction
  const char* Numerator;
  const char* Denominator;
};

const Formula kFormulas[] = {
  {1, 215, 52, "W(s) =",
   "a_{15}s^{15} + a_{14}s^{14} + … + a_1s + a_0",
   "b_{15}s^{15} + b_{14}s^{14} + … + b_1s + b_0"},
  {2, 340, 52, "W(s) =",
   "K(T_1^2s^2 + 2ξ_1T_1s + 1)·…·(T_3s + 1)·…·(T_{13}s + 1)",
   "s^L(T_{14}^2s^2 + 2ξ_{14}T_{14}s + 1)·…·(T_{16}s + 1)·…·(T_{26}s + 1)"},
  {4, 240, 52, "W(s) =",
   "K(s − M_1)·(s − M_2)·…·(s − M_{15})",
   "(s − λ_1)·(s − λ_2)·…·(s − λ_{15})"},
};

struct Letter {
  int Bitmap;
  int Width, Height;
  const char* Text;
};

const Letter kLetters[] = {
  {3, 7, 13, "ξ"},
  {5, 9, 12, "λ"},
};
// clang-format on

enum class Level { Base, Raised, Lowered };

// A run of characters set on one level; a raised run may stand above the
// lowered run before it.
struct Run {
  QString Text;
  Level Place;
  bool Stacked = false;
};

std::vector<Run> Parse(const QString& markup) {
  std::vector<Run> runs;
  Level previous = Level::Base;
  for (qsizetype i = 0; i < markup.size();) {
    const QChar c = markup[i];
    if (c == '_' || c == '^') {
      const Level level = c == '_' ? Level::Lowered : Level::Raised;
      QString group;
      ++i;
      if (i < markup.size() && markup[i] == '{') {
        const qsizetype end = markup.indexOf('}', i);
        group = markup.mid(i + 1, end - i - 1);
        i = end + 1;
      } else if (i < markup.size()) {
        group = markup[i];
        ++i;
      }
      runs.push_back({group, level, level == Level::Raised && previous == Level::Lowered});
      previous = level;
      continue;
    }
    if (runs.empty() || runs.back().Place != Level::Base) runs.push_back({QString(), Level::Base});
    runs.back().Text += c;
    previous = Level::Base;
    ++i;
  }
  return runs;
}

QFont FormulaFont(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Draws (or only measures, with painter null) one line of markup with its
// base line at y, from x; answers the advance. A blank is a thin space.
int SetLine(QPainter* painter, const std::vector<Run>& runs, int x, int y, int size) {
  const int small = std::max(9, size * 3 / 4);
  const QFontMetrics base(FormulaFont(size));
  const int raise = base.ascent() / 2;
  const int lower = base.ascent() / 3;
  const int thin = std::max(2, size / 5);
  int pen = x;
  int lastStart = x;
  for (const Run& run : runs) {
    const int glyphSize = run.Place == Level::Base ? size : small;
    const int baseLine = run.Place == Level::Raised    ? y - raise
                         : run.Place == Level::Lowered ? y + lower
                                                       : y;
    const QFont font = FormulaFont(glyphSize);
    const QFontMetrics metrics(font);
    // A raised group keeps clear of the letter it follows.
    const int start = (run.Stacked ? lastStart : pen) + (run.Place == Level::Raised ? 1 : 0);
    int width = 0;
    for (const QChar c : run.Text) {
      if (c == ' ') {
        width += thin;
        continue;
      }
      if (painter != nullptr) {
        painter->setFont(font);
        painter->drawText(start + width, baseLine, QString(c));
      }
      width += metrics.horizontalAdvance(c);
    }
    if (run.Stacked) {
      pen = std::max(pen, start + width);
    } else {
      lastStart = start;
      pen = start + width;
    }
  }
  return pen - x;
}

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The smallest rectangle holding every black pixel (null when none).
QRect Ink(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(line[x]) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// One line set on a roomy canvas and cut to its ink.
QImage LineImage(const QString& markup, int size) {
  const std::vector<Run> runs = Parse(markup);
  const int width = SetLine(nullptr, runs, 0, 0, size) + 4 * size;
  QImage canvas = Blank(width, 4 * size);
  {
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    SetLine(&painter, runs, size, 2 * size, size);
  }
  const QRect ink = Ink(canvas);
  return ink.isNull() ? QImage() : canvas.copy(ink);
}

QImage Monochrome(const QImage& image) {
  return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The formula as a fraction with the left part before it, at the largest
// size that fits the bitmap; the fraction bar on the middle line.
QImage DrawFormula(const Formula& f) {
  constexpr int kGap = 3;     // between the bar and the ink above and below
  constexpr int kMargin = 2;  // clear border of the bitmap
  constexpr int kOverhang = 2;
  for (int size = 16; size >= 7; --size) {
    const QImage left = LineImage(QString::fromUtf8(f.Left), size);
    const QImage num = LineImage(QString::fromUtf8(f.Numerator), size);
    const QImage den = LineImage(QString::fromUtf8(f.Denominator), size);
    const int bar = std::max(num.width(), den.width()) + 2 * kOverhang;
    const int width = left.width() + size / 2 + bar;
    const int above = num.height() + kGap;
    const int below = den.height() + kGap;
    const int half = std::max(above, below);
    if (width > f.Width - 2 * kMargin || 2 * half + 1 > f.Height - 2 * kMargin) continue;

    QImage image = Blank(f.Width, f.Height);
    QPainter painter(&image);
    const int x0 = (f.Width - width) / 2;
    const int barY = f.Height / 2;
    const int barX = x0 + left.width() + size / 2;
    painter.drawImage(x0, barY - left.height() / 2, left);
    painter.fillRect(barX, barY, bar, 1, Qt::black);
    painter.drawImage(barX + (bar - num.width()) / 2, barY - kGap - num.height(), num);
    painter.drawImage(barX + (bar - den.width()) / 2, barY + 1 + kGap, den);
    painter.end();
    return Monochrome(image);
  }
  return Monochrome(Blank(f.Width, f.Height));
}

// A single letter at the largest size whose ink fits the bitmap, centred.
QImage DrawLetter(const Letter& l) {
  for (int size = 2 * l.Height; size >= 6; --size) {
    const QImage glyph = LineImage(QString::fromUtf8(l.Text), size);
    if (glyph.isNull() || glyph.width() > l.Width || glyph.height() > l.Height) continue;
    QImage image = Blank(l.Width, l.Height);
    QPainter painter(&image);
    painter.drawImage((l.Width - glyph.width()) / 2, (l.Height - glyph.height()) / 2, glyph);
    painter.end();
    return Monochrome(image);
  }
  return Monochrome(Blank(l.Width, l.Height));
}

}  // namespace

void RegisterPictures() {
  for (const Formula& f : kFormulas) {
    platform::RegisterBitmap(f.Bitmap, [&f] { return DrawFormula(f); });
  }
  for (const Letter& l : kLetters) {
    platform::RegisterBitmap(l.Bitmap, [&l] { return DrawLetter(l); });
  }
}
