/*
 * Loads the parameter vector from the data file and words the faults found in it. Loading and the
 * check of the values are separate steps, so a caller that needs finite numbers runs CheckFinite
 * after ReadTransferKT succeeds.
 */
#include "engine/model/mat_file.h"

#include <cmath>
#include <cstring>

#include "data/file_io.h"
#include "data/mat_header.h"
#include "engine/model/model_texts.h"

namespace engine {

std::string ParameterName(int index) {
  const ParameterBlock* block = nullptr;
  // The last block starting at or before the index wins, which relies on the table being in
  // ascending order of First.
  for (const ParameterBlock& b : kParameterBlocks)
    if (b.First <= index) block = &b;
  if (block == nullptr || *block->Name == 0) return "";
  std::string name = block->Name;
  if (block->Numbered) {
    int entry = index - block->First + 1;
    bool polynomial = block->First == kt::NUMERATOR || block->First == kt::DENOMINATOR;
    // Polynomial entries are numbered downwards: the block's first index gives 15, the next 14.
    name += std::to_string(polynomial ? 16 - entry : entry);
  }
  return " (" + name + ")";
}

bool ReadTransferKT(const std::string& path, TransferKT& out, std::string& error) {
  file_io::File f = file_io::OpenForReading(path);
  uint64_t size = 0;
  if (!f || !file_io::SizeOf(f, size)) {
    error = kDataCannotOpen + path;
    return false;
  }
  // The exact size is settled before reading, since the buffer below is fixed to it.
  if (size != static_cast<uint64_t>(kDataFileSize)) {
    error = kDataBadSize + std::to_string(size) + kDataBytes + ": " + path;
    return false;
  }
  unsigned char bytes[kDataFileSize];
  if (!file_io::ReadAt(f, 0, bytes, sizeof bytes)) {
    error = kDataCannotOpen + path;
    return false;
  }
  if (std::memcmp(bytes, kHeaderTemplate, kHeaderSize) != 0) {
    error = kDataBadHeader + ": " + path;
    return false;
  }
  // `out` is written only here, after every check, so a failed read leaves it unchanged.
  std::memcpy(out.data(), bytes + kHeaderSize, sizeof(double) * out.size());
  return true;
}

bool CheckFinite(const TransferKT& v, std::string& error) {
  for (int i = 0; i < kTransferSize; ++i) {
    // Indices 46 and 205 are no parameters: a stray value there harms nothing.
    if (i == kt::OUTPUT || i == 205) continue;
    // One range spans the zeros and the poles; an infinity is refused even there.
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
