// The data stores: validation and repair, the copy policies, the form slot,
// restore, and the file being a real Level-4 MAT file.
#include "data/ss_data_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/message_box_script.h"
#include "tests/support/case_name.h"
#include "tests/support/data_files.h"
#include "tests/support/matio_reader.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONERROR;
using platform::MB_ICONINFORMATION;
using platform::MB_ICONWARNING;
using platform::MB_YESNO;
using testing_support::DataFileOf;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Common ground for the store tests: three stores, one owner window and a script that records
// message boxes and supplies answers. Members are destroyed in reverse order, so the stores go
// before the window whose address Init was given.
class DataStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SpecForm is a global that outlives each test. Zero differs from the default form 1, so a
    // restore that sets it can be seen.
    SpecForm = 0;
    working.Init("TORVIK.MAT", &owner);
    backup.Init("TORVIKTM.MAT", &owner);
    // The user store has no file of its own yet; a test gives it one through SetFileName before
    // copying.
    user.Init("?", &owner);
  }

  testing_support::ScratchDir dir;
  platform::TWindow owner;
  platform::MessageBoxScript boxes;
  SS_DATA_DISK working, backup, user;
};

// The values are written out by index, so a changed or shifted default shows here and not first in
// a test that only compares files with the same image.
TEST_F(DataStoreTest, DefaultImageHoldsTheListedValues) {
  const TransferKT& v = DefaultTransferKT();
  EXPECT_EQ(v[44], 1);
  EXPECT_EQ(v[23], 4);
  EXPECT_EQ(v[30], 1);
  EXPECT_EQ(v[32], 6);
  EXPECT_EQ(v[42], 0.5);
  EXPECT_EQ(v[43], 0.005);
  EXPECT_EQ(v[45], 6);
  EXPECT_EQ(v[206], 1);
  EXPECT_EQ(v[210], 5);
  EXPECT_EQ(v[211], 3);
  EXPECT_EQ(v[24], 6.28);
  EXPECT_EQ(v[110], 1);
  EXPECT_EQ(v[125], 16);
  EXPECT_EQ(v[126], 101);
  EXPECT_EQ(v[141], 116);
  EXPECT_EQ(v[158], 111);
  EXPECT_EQ(v[173], 112);
  EXPECT_EQ(v[189], -6);
  EXPECT_EQ(v[204], -7);
  EXPECT_EQ(v[205], 6);
  EXPECT_EQ(v[46], 0);
  EXPECT_EQ(v[41], 0);
}

TEST_F(DataStoreTest, RestoredFileIsALevel4MatFileReadByMatio) {
  ASSERT_EQ(working.RestoreDefaults("TORVIK.MAT"), 1);
  // 20 header bytes, 11 for the name with its terminating zero, and 212 doubles: 31 + 1696 = 1727.
  EXPECT_EQ(std::filesystem::file_size("TORVIK.MAT"), 1727u);
  const std::vector<double> values = testing_support::TransferKtByMatio("TORVIK.MAT");
  ASSERT_EQ(values.size(), static_cast<size_t>(kTransferSize));
  for (int i = 0; i < kTransferSize; ++i) EXPECT_EQ(values[i], DefaultTransferKT()[i]) << i;

  // The restore also moves the program to the form stored in the defaults, which is 1 at index 44.
  EXPECT_EQ(SpecForm, 1);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, "Восстановлены данные по умолчанию");
  EXPECT_EQ(boxes.Shown()[0].Caption, "TORVIK");
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONINFORMATION);
}

struct ValidationCase {
  const char* Name;
  std::function<std::vector<unsigned char>()> Make;  // empty vector with Missing: no file
  bool Missing;
  // A missing file has no code of its own: it answers VALID_BAD_SIZE, as a file of the wrong
  // length does.
  int Expected;
  const char* Message;
};

class ValidationTest : public DataStoreTest,
                       public ::testing::WithParamInterface<ValidationCase> {};

// The same file is validated twice, first silently and then with the report. The silent call must
// leave it as it was, or the second would judge a file already repaired.
TEST_P(ValidationTest, ResultAndRepair) {
  const ValidationCase& c = GetParam();
  if (!c.Missing) WriteBytes("TORVIK.MAT", c.Make());
  auto before = c.Missing ? std::vector<unsigned char>{} : ReadBytes("TORVIK.MAT");

  // Without report: nothing shown, nothing changed.
  EXPECT_EQ(working.ValidateData("TORVIK.MAT", 0), c.Expected);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(std::filesystem::exists("TORVIK.MAT"), !c.Missing);
  if (!c.Missing) {
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), before);
  }

  // With report: the message, the warning, the restore.
  EXPECT_EQ(working.ValidateData("TORVIK.MAT", 1), c.Expected);
  if (c.Expected == VALID_OK) {
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), before);
    return;
  }
  // The order is fixed: what is wrong, the warning that the system will be reset, then the notice
  // of the restore. The count is asserted first because the lines below index into the list.
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[0].Text, c.Message);
  EXPECT_EQ(boxes.Shown()[0].Caption, "::Validate Data");
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONERROR);
  EXPECT_EQ(boxes.Shown()[1].Text,
            "Не удалось прочитать данные с диска.\nСистема будет приведена в исходное состояние.");
  EXPECT_EQ(boxes.Shown()[1].Caption, "Предупреждение");
  EXPECT_EQ(boxes.Shown()[1].Icon(), MB_ICONWARNING);
  EXPECT_EQ(boxes.Shown()[2].Text, "Восстановлены данные по умолчанию");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFileOf(DefaultTransferKT()));
  EXPECT_EQ(SpecForm, 1);
}

const char* const kHeaderMessage = "Файл данных имеет кривой заголовок";
const char* const kSizeMessage = "Размер файла данных не соответствует заявленному.";

// The image has a sound header and size but meaningless values; the form slot, for example, holds
// 44 * 1.5 - 7 = 59. Since it must pass validation, only the container is judged. Neighbouring
// values differ, so data moved by one slot would show.
std::vector<unsigned char> AnyData() {
  TransferKT v{};
  for (int i = 0; i < kTransferSize; ++i) v[i] = i * 1.5 - 7;
  // NaN is not equal to itself, so files made from this image have to be compared as bytes and not
  // as doubles.
  v[100] = std::nan("");
  return DataFileOf(v);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ValidationTest,
    ::testing::Values(ValidationCase{"AnyValuesAreValid", AnyData, false, VALID_OK, ""},
                      ValidationCase{"OneByteLong",
                                     [] {
                                       auto b = AnyData();
                                       b.push_back(0);
                                       return b;
                                     },
                                     false, VALID_BAD_SIZE, kSizeMessage},
                      ValidationCase{"OneByteShort",
                                     [] {
                                       auto b = AnyData();
                                       b.pop_back();
                                       return b;
                                     },
                                     false, VALID_BAD_SIZE, kSizeMessage},
                      ValidationCase{"NameInLowerCase",
                                     [] {
                                       auto b = AnyData();
                                       // Byte 29 is the tenth letter of the variable name, which
                                       // starts at byte 20. Names are compared with regard to
                                       // case.
                                       b[29] = 't';
                                       return b;
                                     },
                                     false, VALID_BAD_HEADER, kHeaderMessage},
                      ValidationCase{"ColumnCount211",
                                     [] {
                                       auto b = AnyData();
                                       // Byte 8 is the low byte of the column count, so 212
                                       // becomes 211 while the length stays at 1727. The size test
                                       // passes and the header test has to catch it.
                                       b[8] = 211;
                                       return b;
                                     },
                                     false, VALID_BAD_HEADER, kHeaderMessage},
                      ValidationCase{"HeaderAndSizeWrong",
                                     [] {
                                       auto b = AnyData();
                                       // With both faults present the size is the one reported,
                                       // which fixes the precedence of the two messages.
                                       b[0] = 9;
                                       b.push_back(1);
                                       return b;
                                     },
                                     false, VALID_BAD_SIZE, kSizeMessage},
                      ValidationCase{"ShorterThanHeader",
                                     [] { return std::vector<unsigned char>(10, 0); }, false,
                                     VALID_BAD_SIZE, kSizeMessage},
                      ValidationCase{"Missing", [] { return std::vector<unsigned char>{}; }, true,
                                     VALID_BAD_SIZE, kSizeMessage}),
    testing_support::CaseName());

// Storing the form must patch the file in place and not rewrite it from an image that may be out
// of date.
TEST_F(DataStoreTest, FormSlotWritesExactlyTheEightBytesOfIndex44) {
  auto original = AnyData();
  WriteBytes("TORVIK.MAT", original);
  uint8_t form = 3;
  EXPECT_EQ(working.FormSlot(XFER_STORE, form, 0), 1);
  auto after = ReadBytes("TORVIK.MAT");
  ASSERT_EQ(after.size(), original.size());
  double three = 3.0;
  for (size_t i = 0; i < after.size(); ++i) {
    // Index 44 starts at 31 + 8 * 44 = 383 and its double ends at 390. The form is a byte in
    // memory but a double in the file.
    if (i >= 383 && i <= 390) {
      EXPECT_EQ(after[i], reinterpret_cast<const unsigned char*>(&three)[i - 383]) << i;
    } else {
      EXPECT_EQ(after[i], original[i]) << i;
    }
  }
  uint8_t read = 0;
  EXPECT_EQ(working.FormSlot(XFER_LOAD, read, 0), 1);
  EXPECT_EQ(read, 3);
  EXPECT_TRUE(boxes.Shown().empty());
}

// The last argument selects the slot: 0 is the form, 1 the angle unit. The variable starts at 0,
// so the 1 must have come from the file.
TEST_F(DataStoreTest, FormSlotAlternativeReadsTheAngleUnit) {
  WriteBytes("TORVIK.MAT", DataFileOf(DefaultTransferKT()));
  uint8_t unit = 0;
  EXPECT_EQ(working.FormSlot(XFER_LOAD, unit, 1), 1);
  EXPECT_EQ(unit, 1);
}

// SpecForm itself is passed as the target, as both the restore and the load write to it. A
// repaired read counts as a success: the three messages appear, the defaults are on disk and the
// call answers 1.
TEST_F(DataStoreTest, FormSlotReadOfAMissingFileRestoresTheDefaults) {
  SpecForm = 4;
  EXPECT_EQ(working.FormSlot(XFER_LOAD, SpecForm, 0), 1);
  EXPECT_EQ(SpecForm, 1);
  EXPECT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFileOf(DefaultTransferKT()));
}

TEST_F(DataStoreTest, FailedWritesAreReportedAndAnswerFailure) {
  // The working file's directory has vanished.
  working.SetFileName("gone/TORVIK.MAT");
  uint8_t form = 2;
  EXPECT_EQ(working.FormSlot(XFER_STORE, form, 0), 0);
  // The second failure in a row still answers 0 but shows no further box, so repeated stores do
  // not bury the user in the same message.
  EXPECT_EQ(working.FormSlot(XFER_STORE, form, 0), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u) << "one report for a failing stretch";
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONERROR);
  EXPECT_NE(boxes.Shown()[0].Text.find("gone/TORVIK.MAT"), std::string::npos);

  boxes.Clear();
  // A failed restore must not touch SpecForm, or the program would show a form that the file does
  // not hold. Its own error is shown even though the form slot has already reported the same path.
  SpecForm = 3;
  EXPECT_EQ(working.RestoreDefaults("gone/TORVIK.MAT"), 0);
  EXPECT_EQ(SpecForm, 3);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].Text, "Восстановлены данные по умолчанию");

  boxes.Clear();
  // The source is valid here, so the one error can only come from writing the target.
  WriteBytes("TORVIKTM.MAT", AnyData());
  EXPECT_EQ(backup.CopyData(working, COPY_BACKUP), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONERROR);
}

// The three codes differ only in how they treat a bad source; with a good one each copies exactly
// and asks nothing.
TEST_F(DataStoreTest, CopyOfAValidSourceIsByteForByte) {
  WriteBytes("TORVIK.MAT", AnyData());
  WriteBytes("TORVIKTM.MAT", DataFileOf(DefaultTransferKT()));
  for (int code : {COPY_BACKUP, COPY_LOAD, COPY_SAVE}) {
    EXPECT_EQ(working.CopyData(backup, code), 1);
    EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), AnyData());
    // Puts different contents back, so the next code has to do its own copy and cannot pass on the
    // last one's result.
    WriteBytes("TORVIKTM.MAT", DataFileOf(DefaultTransferKT()));
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DataStoreTest, CopyLoadRefusesAnInvalidSourceNamingIt) {
  user.SetFileName("/SOME/PLACE/BAD.MAT");
  WriteBytes("TORVIK.MAT", AnyData());
  std::filesystem::create_directories("SOME_PLACE");
  user.SetFileName("SOME_PLACE/SHORT.MAT");
  // One byte less than a data file, which is enough for the load to refuse it. The user's file is
  // not repaired, and the working file keeps its contents.
  WriteBytes("SOME_PLACE/SHORT.MAT", std::vector<unsigned char>(1726, 0));
  EXPECT_EQ(user.CopyData(working, COPY_LOAD), 0);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), AnyData());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text,
            "SOME_PLACE/SHORT.MAT не является TORVIK-MAT-файлом или содержит ошибочные данные");
  EXPECT_EQ(boxes.Shown()[0].Caption, "::Copy Data");
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONWARNING);
}

// Saving does not validate: even 100 stray bytes reach the user's file unchanged and without a
// message.
TEST_F(DataStoreTest, CopySaveCopiesAnInvalidSourceAllTheSame) {
  std::vector<unsigned char> odd(100, 7);
  WriteBytes("TORVIK.MAT", odd);
  user.SetFileName("OUT.MAT");
  EXPECT_EQ(working.CopyData(user, COPY_SAVE), 1);
  EXPECT_EQ(ReadBytes("OUT.MAT"), odd);
  EXPECT_TRUE(boxes.Shown().empty());
}

// The source must be found readable before the target is opened for writing, or a vanished working
// file would cost the user the old contents of OUT.MAT.
TEST_F(DataStoreTest, CopySaveOfAVanishedSourceLeavesTheTarget) {
  user.SetFileName("OUT.MAT");
  WriteBytes("OUT.MAT", AnyData());
  EXPECT_EQ(working.CopyData(user, COPY_SAVE), 0);
  EXPECT_EQ(ReadBytes("OUT.MAT"), AnyData());
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

// The answer decides only the result: Yes gives 1, so the caller goes on with the last session's
// working file, and No gives 0. Neither answer copies the damaged backup.
TEST_F(DataStoreTest, CopyBackupOfAnInvalidBackupAsksAndCopiesNothing) {
  WriteBytes("TORVIK.MAT", AnyData());
  WriteBytes("TORVIKTM.MAT", std::vector<unsigned char>(5, 1));
  for (int answer : {IDYES, IDNO}) {
    boxes.Clear();
    boxes.Answer(answer);
    EXPECT_EQ(backup.CopyData(working, COPY_BACKUP), answer == IDYES ? 1 : 0);
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), AnyData());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              "Резервный файл данных погиб, поэтому предлагается сохранить данные последнего "
              "сеанса редактирования.");
    EXPECT_EQ(boxes.Shown()[0].Caption, "::Copy Data");
    EXPECT_EQ(boxes.Shown()[0].Buttons(), MB_YESNO);
    EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONWARNING);
  }
}

// Changes to Image reach the disk only through WriteImage, and reading and writing both take place
// between OpenExchange and CloseExchange.
TEST_F(DataStoreTest, ExchangeStepsRoundTripTheImage) {
  WriteBytes("TORVIK.MAT", AnyData());
  ASSERT_EQ(working.OpenExchange(), 1);
  ASSERT_EQ(working.ReadImage(), 1);
  EXPECT_TRUE(std::isnan(working.Image[100]));
  working.Image[5] = 42;
  ASSERT_EQ(working.WriteImage(), 1);
  working.CloseExchange();
  auto bytes = ReadBytes("TORVIK.MAT");
  ASSERT_EQ(bytes.size(), 1727u);
  double five;
  // Index 5 lies at byte 71, which is not aligned for a double, so it is copied out and not read
  // through a cast pointer.
  std::memcpy(&five, &bytes[31 + 8 * 5], 8);
  EXPECT_EQ(five, 42);
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

TEST_F(DataStoreTest, ADirectoryInPlaceOfTheWorkingFileIsReportedNotRead) {
  // The entry inside keeps the directory from being empty, so a plain remove or rename cannot
  // quietly put a file in its place.
  std::filesystem::create_directories("TORVIK.MAT/inside");
  SpecForm = 4;
  EXPECT_EQ(working.FormSlot(XFER_LOAD, SpecForm, 0), 0);
  EXPECT_EQ(SpecForm, 4);
  // The usual repair is tried and fails, so the last box is an error and not the notice of
  // restored defaults. SpecForm keeps its 4.
  ASSERT_GE(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[0].Text, "Размер файла данных не соответствует заявленному.");
  EXPECT_EQ(boxes.Shown().back().Icon(), MB_ICONERROR);
  EXPECT_TRUE(std::filesystem::is_directory("TORVIK.MAT/inside"));

  // Nor is it written over.
  boxes.Clear();
  WriteBytes("TORVIKTM.MAT", DataFileOf(DefaultTransferKT()));
  EXPECT_EQ(backup.CopyData(working, COPY_SAVE), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONERROR);
}

// Opening a pipe for reading normally blocks until someone writes to it, so a store that opened
// the path without looking first would hang here. A pipe counts as a file of the wrong size and is
// replaced by a regular file with the defaults.
TEST_F(DataStoreTest, APipeInPlaceOfTheWorkingFileIsReplacedNotWaitedFor) {
  ASSERT_EQ(mkfifo("TORVIK.MAT", 0644), 0);
  SpecForm = 4;
  EXPECT_EQ(working.FormSlot(XFER_LOAD, SpecForm, 0), 1);
  EXPECT_EQ(SpecForm, 1);
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[0].Text, "Размер файла данных не соответствует заявленному.");
  EXPECT_EQ(boxes.Shown()[2].Text, "Восстановлены данные по умолчанию");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFileOf(DefaultTransferKT()));

  // Nor does a pipe as the target of a save wait for a reader.
  boxes.Clear();
  // The working file is good again at this point, so the refusal is due to the target alone.
  ASSERT_EQ(mkfifo("OUT.MAT", 0644), 0);
  user.SetFileName("OUT.MAT");
  EXPECT_EQ(working.CopyData(user, COPY_SAVE), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Icon(), MB_ICONERROR);
}

// The program's data files are never written through a link: the defaults,
// the start-up backup and a dialog's values are refused with a message that
// names the file, and what the link points to stays as it was (a link to a
// system file must not be replaced by the program's run as root). A file the
// user picked is written through its link, which stays.
TEST_F(DataStoreTest, NoDataFileIsWrittenThroughALink) {
  namespace fs = std::filesystem;
  using Bytes = std::vector<unsigned char>;
  fs::create_directory("elsewhere");
  const Bytes other = AnyData();
  WriteBytes("elsewhere/protected", {'s', 'y', 's'});
  // Read-only permissions do not stop root, so the test cannot rely on them alone and compares the
  // contents at the end.
  fs::permissions("elsewhere/protected", fs::perms::owner_read);
  WriteBytes("elsewhere/data.mat", other);
  fs::create_symlink("elsewhere/protected", "TORVIK.MAT");
  fs::create_symlink("elsewhere/data.mat", "TORVIKTM.MAT");

  // A link to no data file: the repair is refused, not written through.
  EXPECT_EQ(working.RestoreDefaults("TORVIK.MAT"), 0);
  WriteBytes("SOURCE.MAT", DataFileOf(DefaultTransferKT()));
  SS_DATA_DISK source;
  source.Init("SOURCE.MAT", &owner);
  // The source is a valid regular file, so this refusal comes from the link at the backup's name.
  EXPECT_EQ(source.CopyData(backup, COPY_BACKUP), 0);
  // The exchange needs a readable image, which the three bytes of the protected file are not. The
  // link is therefore pointed at a valid data file, leaving the write as the only step that can
  // fail.
  fs::remove("TORVIK.MAT");
  fs::create_symlink("elsewhere/data.mat", "TORVIK.MAT");
  ASSERT_EQ(working.OpenExchange(), 1) << "read through the link, as any reader";
  ASSERT_EQ(working.ReadImage(), 1);
  working.Image[kt::K1] = 42;
  EXPECT_EQ(working.WriteImage(), 0);
  working.CloseExchange();
  ASSERT_EQ(boxes.Shown().size(), 3u);
  // The boxes follow the order of the three attempts: the restore, the backup copy, the dialog's
  // WriteImage.
  const char* names[] = {"TORVIK.MAT", "TORVIKTM.MAT", "TORVIK.MAT"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes.Shown()[i].Icon(), MB_ICONERROR);
    EXPECT_NE(boxes.Shown()[i].Text.find(std::string(names[i]) + ":\n"), std::string::npos)
        << boxes.Shown()[i].Text;
    EXPECT_NE(boxes.Shown()[i].Text.find("символическая ссылка"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes("elsewhere/protected"), (Bytes{'s', 'y', 's'}));
  EXPECT_EQ(ReadBytes("elsewhere/data.mat"), other);
  // The links must survive as well: a write that renamed a new file over the name would leave the
  // target intact but destroy the link.
  EXPECT_TRUE(fs::is_symlink("TORVIK.MAT") && fs::is_symlink("TORVIKTM.MAT"));

  boxes.Clear();
  fs::create_symlink("elsewhere/data.mat", "PICKED.MAT");
  // Here the contents of data.mat do change, from the arbitrary image to the defaults, while
  // PICKED.MAT remains a link.
  user.SetFileName("PICKED.MAT");
  EXPECT_EQ(source.CopyData(user, COPY_SAVE), 1);
  EXPECT_EQ(ReadBytes("elsewhere/data.mat"), DataFileOf(DefaultTransferKT()));
  EXPECT_TRUE(fs::is_symlink("PICKED.MAT"));
  EXPECT_TRUE(boxes.Shown().empty());
}
