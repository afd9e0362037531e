// Icon 1001 of the main frame and the actual-scheme window: 32 x 32 pixels in
// the 16 colours of the standard palette. A circular emblem of yellow discs
// with red centres set around a small green square crossed by a red grid, on
// a blue ground.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QVector>
#include <cmath>
#include <numbers>

#include "platform/resource.h"
#include "resources/resources.h"

namespace {

// The 16 colours of the standard palette, 0xRRGGBB.
constexpr QRgb kSixteenColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr QRgb kBlue = 0x000080;
constexpr QRgb kYellow = 0xFFFF00;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kDarkRed = 0x800000;
constexpr QRgb kGreen = 0x008000;

constexpr int kSize = 32;
constexpr int kDiscs = 8;             // discs of the emblem
constexpr double kRingRadius = 11.0;  // from the centre of the icon to a disc's
constexpr int kDiscDiameter = 8;
constexpr int kSquareSide = 11;  // the green square
constexpr int kGridStep = 4;     // its red grid, inside the square

QImage DrawEmblem() {
  QImage canvas(kSize, kSize, QImage::Format_RGB32);
  canvas.fill(QColor::fromRgb(kBlue));
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing, false);

  // The ring of discs, the first one at the top.
  const double centre = kSize / 2.0;
  for (int i = 0; i < kDiscs; ++i) {
    double angle = 2.0 * std::numbers::pi * i / kDiscs;
    int x = static_cast<int>(std::lround(centre + kRingRadius * std::sin(angle)));
    int y = static_cast<int>(std::lround(centre - kRingRadius * std::cos(angle)));
    p.setPen(QColor::fromRgb(kDarkRed));
    p.setBrush(QColor::fromRgb(kYellow));
    p.drawEllipse(x - kDiscDiameter / 2, y - kDiscDiameter / 2, kDiscDiameter - 1,
                  kDiscDiameter - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kRed));
    p.drawRect(x - 1, y - 1, 2, 2);
  }

  // The square with its grid.
  const int left = (kSize - kSquareSide) / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(kGreen));
  p.drawRect(left, left, kSquareSide, kSquareSide);
  p.setPen(QColor::fromRgb(kRed));
  for (int d = kGridStep - 1; d < kSquareSide - 1; d += kGridStep) {
    p.drawLine(left + d, left, left + d, left + kSquareSide - 1);
    p.drawLine(left, left + d, left + kSquareSide - 1, left + d);
  }
  p.end();

  // Every pixel is one of the sixteen colours, so the mapping is exact.
  QVector<QRgb> table;
  for (QRgb c : kSixteenColours) table.push_back(qRgb(qRed(c), qGreen(c), qBlue(c)));
  return canvas.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

}  // namespace

void RegisterIcons() { platform::RegisterIcon(1001, DrawEmblem); }
