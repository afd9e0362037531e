#include "engine/model/mat_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/engine_texts.h"

namespace engine {

namespace {

constexpr long kFileSize = 1727;
constexpr int kHeaderBytes = 31;

// type 0 (Level 4, little-endian IEEE doubles, full real matrix), 1 row,
// 212 columns, no imaginary part, a name of 11 bytes with its zero.
constexpr unsigned char kHeader[kHeaderBytes] = {
    0,  0, 0, 0, 1,   0,   0,   0,   212, 0,   0,   0,   0,   0,   0, 0,
    11, 0, 0, 0, 'T', 'r', 'a', 'n', 's', 'f', 'e', 'r', 'K', 'T', 0,
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// " (what the parameter is)" for the fault message, empty for no parameter.
std::string ParameterName(int index) {
  const ParameterBlock* block = nullptr;
  for (const ParameterBlock& b : kParameterBlocks)
    if (b.First <= index) block = &b;
  if (block == nullptr || *block->Name == 0) return "";
  std::string name = block->Name;
  if (block->Numbered) {
    int entry = index - block->First + 1;
    bool polynomial = block->First == kt::NUMERATOR || block->First == kt::DENOMINATOR;
    name += std::to_string(polynomial ? 16 - entry : entry);
  }
  return " (" + name + ")";
}

}  // namespace

bool ReadTransferKT(const std::string& path, TransferKT& out, std::string& error) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = kDataCannotOpen + path;
    return false;
  }
  unsigned char bytes[kFileSize + 1];
  size_t got = std::fread(bytes, 1, sizeof bytes, f.get());
  if (std::ferror(f.get())) {
    error = kDataCannotOpen + path;
    return false;
  }
  if (got != static_cast<size_t>(kFileSize)) {
    // A longer file is measured to its end, so the message gives its size.
    long size = static_cast<long>(got);
    if (got > static_cast<size_t>(kFileSize) && std::fseek(f.get(), 0, SEEK_END) == 0)
      size = std::max(size, std::ftell(f.get()));
    error = kDataBadSize + std::to_string(size) + kDataBytes + ": " + path;
    return false;
  }
  if (std::memcmp(bytes, kHeader, kHeaderBytes) != 0) {
    error = kDataBadHeader + ": " + path;
    return false;
  }
  std::memcpy(out.data(), bytes + kHeaderBytes, sizeof(double) * out.size());
  return true;
}

bool CheckFinite(const TransferKT& v, std::string& error) {
  for (int i = 0; i < kTransferSize; ++i) {
    // Indices 46 and 205 are no parameters: a stray value there harms nothing.
    if (i == kt::OUTPUT || i == 205) continue;
    bool rootSlot = i >= kt::ZEROS && i < kt::POLES + 15;
    double x = v[static_cast<size_t>(i)];
    if (std::isinf(x) || (std::isnan(x) && !rootSlot)) {
      error = kDataNotFinite + std::to_string(i) + ParameterName(i);
      return false;
    }
  }
  return true;
}

}  // namespace engine
