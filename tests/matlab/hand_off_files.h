// Fixture files of the calculation hand-off: the working data file and the
// shipped model, laid out in a scratch directory.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "tests/support/scratch_dir.h"

namespace hand_off_files {

// The working data file holding `v`, as the data stores write it.
inline void WriteDataFile(const TransferKT& v, const std::string& name = "TORVIK.MAT") {
  std::vector<unsigned char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  testing_support::WriteBytes(name, bytes);
}

// The model as it ships.
inline std::string ShippedModel() {
  return testing_support::ReadText(std::filesystem::path(TORVIK_SOURCE_DIR) /
                                   "runtime/ADD/TOR_STR.M");
}

inline std::string Golden(const std::string& name) {
  return testing_support::ReadText(std::filesystem::path(TORVIK_SOURCE_DIR) /
                                   "tests/matlab/golden" / name);
}

inline void WriteModel(const std::string& text) {
  std::filesystem::create_directories("ADD");
  testing_support::WriteText("ADD/TOR_STR.M", text);
}

inline std::string Model() { return testing_support::ReadText("ADD/TOR_STR.M"); }

}  // namespace hand_off_files
