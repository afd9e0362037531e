/*
 * Builds data files in memory as a header followed by the vector's image, and reads the form of
 * description back from such bytes.
 */
#include "tests/support/data_files.h"

#include <cmath>
#include <cstring>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"

namespace testing_support {

std::vector<unsigned char> DataFileOf(const TransferKT& v) {
  // Starts zeroed, so bytes not covered by the two copies stay 0.
  std::vector<unsigned char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  return bytes;
}

std::vector<unsigned char> DataFile(double form, double entry0) {
  TransferKT v = DefaultTransferKT();
  v[0] = entry0;
  v[kt::SPEC_FORM] = form;
  return DataFileOf(v);
}

TransferKT ZerosPolesVector(double gain, const std::vector<double>& zeros,
                            const std::vector<double>& poles) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = gain;
  for (size_t i = 0; i < 15; ++i) {
    // NaN marks an absent root; roots after the fifteenth are dropped.
    v[kt::ZEROS + i] = i < zeros.size() ? zeros[i] : NAN;
    v[kt::POLES + i] = i < poles.size() ? poles[i] : NAN;
  }
  return v;
}

double FormIn(const std::vector<unsigned char>& file) {
  double form = 0;
  // The size check keeps the read inside the buffer.
  if (file.size() == static_cast<size_t>(kDataFileSize)) {
    std::memcpy(&form, file.data() + kFormSlotOffset, 8);
  }
  return form;
}

}  // namespace testing_support
