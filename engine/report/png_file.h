// RESULT.PNG: a picture as a PNG file of 8-bit RGB pixels, compressed at
// zlib's fastest level with no row filter. A plot is mostly runs of one
// colour, which the fastest level already packs well; the toolkit's writer
// tries every row filter at its default level and takes longer than the
// rest of the batch run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The PNG of `height` rows of `width` pixels, 0xAARRGGBB words (the alpha is
// left out), `stride` bytes from one row to the next. Answers false when
// zlib fails.
bool EncodePng(const uint32_t* pixels, int width, int height, size_t stride, std::string& out);

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, size_t stride,
              std::string& error);

}  // namespace engine
