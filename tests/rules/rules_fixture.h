// A scratch program directory with a working store, message boxes answered
// from a script, and helpers to set the working file and look at it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/message_box_script.h"
#include "rules/transfer_records.h"
#include "tests/support/scratch_dir.h"

namespace rules_test {

using Changes = std::vector<std::pair<int, double>>;

struct Box {
  std::string Text;
  std::string Caption;
  unsigned Type;
};

inline const std::string kInputError = "Ошибка при вводе данных";
inline const std::string kInterpreter = "Арифметический интерпретатор";
inline const std::string kWarning = "Предупреждение";
constexpr unsigned kErrorBox = platform::MB_ICONERROR | platform::MB_OK;
constexpr unsigned kQuestionBox = platform::MB_ICONWARNING | platform::MB_YESNO;

inline Box Error(const std::string& text) { return {text, kInputError, kErrorBox}; }
inline Box EvalError(const std::string& text) { return {text, kInterpreter, kErrorBox}; }
// The element rules ask under the input-error caption, the form rules under
// the warning caption.
inline Box Question(const std::string& text) { return {text, kInputError, kQuestionBox}; }
inline Box Warning(const std::string& text) { return {text, kWarning, kQuestionBox}; }

inline std::vector<unsigned char> FileOf(const TransferKT& v) {
  std::vector<unsigned char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  return bytes;
}

inline TransferKT With(TransferKT v, const Changes& changes) {
  for (auto [index, value] : changes) v[static_cast<size_t>(index)] = value;
  return v;
}

inline void SetText(char* slot, const std::string& text) {
  ASSERT_LT(text.size(), kFieldSize);
  std::memset(slot, 0, kFieldSize);
  std::memcpy(slot, text.data(), text.size());
}

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override { working.Init("TORVIK.MAT", &owner); }

  // Writes the working file: the default vector with `changes`.
  void WriteWorking(const Changes& changes = {}) {
    stored = With(DefaultTransferKT(), changes);
    before = FileOf(stored);
    testing_support::WriteBytes("TORVIK.MAT", before);
  }

  std::vector<unsigned char> WorkingBytes() const {
    return testing_support::ReadBytes("TORVIK.MAT");
  }

  TransferKT WorkingVector() const {
    std::vector<unsigned char> bytes = WorkingBytes();
    TransferKT v{};
    if (bytes.size() == kDataFileSize)
      std::memcpy(v.data(), bytes.data() + kHeaderSize, kImageSize);
    return v;
  }

  void ExpectBoxes(const std::vector<Box>& expected) {
    const auto& shown = boxes.Shown();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(shown[i].Text, expected[i].Text) << "box " << i;
      EXPECT_EQ(shown[i].Caption, expected[i].Caption) << "box " << i;
      EXPECT_EQ(shown[i].Type, expected[i].Type) << "box " << i;
    }
    EXPECT_EQ(boxes.Unanswered(), 0);
  }

  // A store that was refused leaves the file as it was, byte for byte; one
  // that passed rewrites it whole with the expected vector.
  void ExpectFile(int result, const Changes& written) {
    if (result == 0) {
      EXPECT_EQ(WorkingBytes(), before);
    } else {
      std::vector<unsigned char> expected = FileOf(With(stored, written));
      EXPECT_EQ(WorkingBytes(), expected);
    }
  }

  testing_support::ScratchDir dir;
  platform::TWindow owner;
  platform::MessageBoxScript boxes;
  SS_DATA_DISK working;
  TransferKT stored{};
  std::vector<unsigned char> before;
};

}  // namespace rules_test
