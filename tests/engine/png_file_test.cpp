// RESULT.PNG's encoder against the toolkit's PNG reader: every pixel read
// back as written, whatever the size, the row stride and how well the
// pixels compress.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/report/png_file.h"

namespace engine {
namespace {

TEST(Png, ThePixelsReadBackAsWritten) {
  struct Case {
    int Width, Height, Pad;  // pad: words past each row
    bool Noise;              // random pixels pack badly: the stream outgrows its first room
  } cases[] = {{1, 1, 0, false}, {7, 3, 1, true}, {1000, 600, 0, false}, {300, 200, 3, true}};
  std::mt19937 gen(14);
  for (const Case& c : cases) {
    const size_t words = static_cast<size_t>(c.Width + c.Pad);
    std::vector<uint32_t> pixels(words * static_cast<size_t>(c.Height));
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x)
        pixels[static_cast<size_t>(y) * words + static_cast<size_t>(x)] =
            c.Noise ? static_cast<uint32_t>(gen())
                    : 0xff000000u | static_cast<uint32_t>((x * 7) % 256) << 16 |
                          static_cast<uint32_t>((y * 3) % 256) << 8 |
                          static_cast<uint32_t>((x + y) % 256);
    std::string png;
    ASSERT_TRUE(EncodePng(pixels.data(), c.Width, c.Height, words * 4, png));
    QImage image;
    ASSERT_TRUE(
        image.loadFromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG"))
        << c.Width << "x" << c.Height;
    ASSERT_EQ(image.width(), c.Width);
    ASSERT_EQ(image.height(), c.Height);
    EXPECT_FALSE(image.hasAlphaChannel());
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x)
        ASSERT_EQ(image.pixel(x, y),
                  0xff000000u | (pixels[static_cast<size_t>(y) * words + static_cast<size_t>(x)] &
                                 0x00ffffffu))
            << c.Width << "x" << c.Height << " at " << x << "," << y;
  }
  std::string png;
  EXPECT_FALSE(EncodePng(nullptr, 0, 5, 0, png));
}

}  // namespace
}  // namespace engine
