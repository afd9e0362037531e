/*
 * Packs 32-bit pixels into a PNG in memory with zlib and writes it to a file. EncodePng compresses
 * the image row by row into one growing buffer, then PutChunk wraps the header and the compressed
 * data. `out` is replaced only once compression has succeeded, so a failed call leaves it as it
 * was.
 */
#include "engine/report/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "engine/report/report_texts.h"
#include "engine/report/result_files.h"

namespace engine {

namespace {

void PutBigEndian(std::string& out, uint32_t v) {
  // Shifts give the same byte order on any processor: 258 becomes 00 00 01 02.
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(bytes, 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::string& out, const char type[4], const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // Taken after the length, which the CRC must not cover.
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  // The CRC is computed before the call appends to `out`, which may move the buffer that `bytes`
  // points into.
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

// `stride` is the distance between row starts in bytes, not pixels, and may exceed 4 * width. The
// top byte of a pixel is ignored.
bool EncodePng(const uint32_t* pixels, int width, int height, size_t stride, std::string& out) {
  if (width <= 0 || height <= 0) return false;
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  // Bit depth 8, colour type 2 (RGB), deflate, adaptive filtering method,
  // no interlace.
  header += std::string("\x08\x02\x00\x00\x00", 5);

  z_stream z{};
  // From here on errors set `ok` instead of returning, so that deflateEnd is reached.
  if (deflateInit(&z, 1) != Z_OK) return false;
  // The compressed stream grows as it needs: a plot packs to a few
  // percent of its pixels.
  std::string data;
  auto room = [&] {
    data.resize(std::max<size_t>(2 * data.size(), 1 << 16));
    // resize may move the buffer, so the output position is rebuilt from total_out. The zeroed
    // z_stream has no output space, so the first pass already comes here.
    z.next_out = reinterpret_cast<Bytef*>(data.data()) + z.total_out;
    z.avail_out = static_cast<uInt>(data.size() - z.total_out);
  };
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
  std::vector<Bytef> row(rowBytes);
  row[0] = 0;  // filter type None
  bool ok = true;
  for (int y = 0; y < height && ok; ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(
        reinterpret_cast<const unsigned char*>(pixels) + static_cast<size_t>(y) * stride);
    Bytef* q = row.data() + 1;
    for (int x = 0; x < width; ++x, q += 3) {
      q[0] = static_cast<Bytef>(p[x] >> 16);
      q[1] = static_cast<Bytef>(p[x] >> 8);
      q[2] = static_cast<Bytef>(p[x]);
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(rowBytes);
    // The last row ends the stream; its loop then runs until Z_STREAM_END, with more room each
    // time the output fills.
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      if (z.avail_out == 0) room();
      const int status = deflate(&z, flush);
      if (status == Z_STREAM_END) break;
      if (status != Z_OK && status != Z_BUF_ERROR) {
        ok = false;
        break;
      }
      // Space left over with no input means deflate has taken the whole row; with the output full
      // it may still hold bytes, so the loop goes round again.
      if (flush == Z_NO_FLUSH && z.avail_in == 0 && z.avail_out > 0) break;
    }
  }
  data.resize(z.total_out);
  deflateEnd(&z);
  if (!ok) return false;

  out.assign("\x89PNG\r\n\x1a\n", 8);
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", data);
  PutChunk(out, "IEND", std::string());
  return true;
}

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, size_t stride,
              std::string& error) {
  std::string png;
  // A failed encoding returns before the file is touched.
  if (!EncodePng(pixels, width, height, stride, png)) {
    error = kCannotWrite + path;
    return false;
  }
  return WriteTextFile(path, png, error);
}

}  // namespace engine
