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

// A stand-in child program: a shell script with `body`, executable.
inline void WriteProgram(const std::string& name, const std::string& body) {
  testing_support::WriteText(name, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(name, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec);
}

// A file that is marked executable but is no program at all.
inline void WriteNonProgram(const std::string& name) {
  testing_support::WriteText(name, "this is not a program\n");
  std::filesystem::permissions(name, std::filesystem::perms::owner_all);
}

// A program file without any execute permission.
inline void WriteUnexecutable(const std::string& name) {
  testing_support::WriteText(name, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(
      name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace hand_off_files
