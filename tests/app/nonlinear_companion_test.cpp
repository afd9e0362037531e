// The data-file commands carry each data file's companion of nonlinear
// elements: start-up backup, load, save, restore, leaving without keeping
// the changes; a damaged companion is reported and taken for none, and the
// data files stay byte for byte what the commands make of them without it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/data_file_commands.h"
#include "data/data_texts.h"
#include "data/nonlinear_table.h"
#include "data/nonlinear_texts.h"
#include "platform/exit_catcher.h"
#include "platform/message_box_script.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using platform::ExitCatcher;
using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONERROR;
using platform::MB_ICONWARNING;
using platform::MB_OK;
using platform::ProgramEnded;
using testing_support::DataFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;

// Two tables told apart by every row they set.
NonlinearTable Saturated() {
  NonlinearTable t;
  t.Rows[nl::POWER_AMPLIFIER] = {nl::SATURATION, {10, -8, 0, 0}};
  return t;
}
NonlinearTable WithBacklash() {
  NonlinearTable t;
  t.Rows[nl::GEARBOX] = {nl::BACKLASH, {0.02, 0, 0, 0}};
  t.Rows[nl::FRICTION] = {nl::DRY_FRICTION, {0.1, 0.3, 0, 0}};
  return t;
}
// Gets the expected bytes by running the real writer on a throwaway file and reading the result
// back, so the tests compare whole files without knowing the layout. The file is removed at once,
// and the name is relative, so a ScratchDir must be in force when this is called.
Bytes CompanionOf(const NonlinearTable& table) {
  std::string error;
  EXPECT_EQ(WriteNonlinearTable("fixture.NL", table, error), 1) << error;
  Bytes bytes = ReadBytes("fixture.NL");
  fs::remove("fixture.NL");
  return bytes;
}
// A companion whose power-amplifier row asks for backlash.
Bytes Damaged() {
  Bytes bytes = CompanionOf(Saturated());
  // The type code has to become a double first, because the eight bytes of a double are what the
  // row holds.
  const double backlash = nl::BACKLASH;
  // Type codes lie one after another from byte 30, eight bytes per row, so a row index of 3 would
  // give byte 54. Only the type changes; the saturation's parameters 10 and -8 stay behind it, and
  // the reader is expected to reject the row.
  std::memcpy(&bytes[30 + 8 * nl::POWER_AMPLIFIER], &backlash, 8);
  return bytes;
}

// Each test starts with three data files told apart by the second argument of DataFile: 11 is the
// working file, 22 the start-up backup, 33 the user's file. No companion exists until a test
// writes one, so every .NL file found afterwards comes from the test or from the command under
// test.
class CompanionCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpecForm = 1;
    working.Init("TORVIK.MAT", &owner);
    backup.Init("TORVIKTM.MAT", &owner);
    // The user store gets only a placeholder name here; the load and save commands are given the
    // real path as an argument.
    user.Init("?", &owner);
    WriteBytes("TORVIK.MAT", DataFile(1, 11));
    WriteBytes("TORVIKTM.MAT", DataFile(1, 22));
    WriteBytes("LAB1.MAT", DataFile(1, 33));
  }

  // Joins caption and text of each box in the order shown, so one comparison checks the wording,
  // the order and that no further box appeared.
  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const auto& box : boxes.Shown()) said.push_back(box.Caption + "|" + box.Text);
    return said;
  }
  std::string Lab1() const { return (dir.Path() / "LAB1.MAT").string(); }
  std::string Lab1Companion() const { return (dir.Path() / "LAB1.NL").string(); }

  // Declared first, so the directory exists before SetUp writes by relative name and goes away
  // after the other members. The owner likewise precedes the stores, which are given its address.
  testing_support::ScratchDir dir;
  platform::TWindow owner;
  platform::MessageBoxScript boxes;
  SS_DATA_DISK working, backup, user;
};

TEST_F(CompanionCommandsTest, LoadMakesTheFilesCompanionTheWorkingOne) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  WriteBytes("LAB1.NL", CompanionOf(Saturated()));

  LoadDataFileFrom(&owner, Lab1(), user, working);

  EXPECT_EQ(ReadBytes("TORVIK.NL"), CompanionOf(Saturated()));
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 33));
  EXPECT_EQ(Said(), std::vector<std::string>{kShellCaption + "|" + kDataFileOpened});
}

// LAB1.MAT has no companion here. The working one must then be deleted, or the backlash of the
// previous data would act on the newly loaded drive.
TEST_F(CompanionCommandsTest, LoadOfAFileFromBeforeLeavesALinearDrive) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));

  LoadDataFileFrom(&owner, Lab1(), user, working);

  EXPECT_FALSE(fs::exists("TORVIK.NL"));
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 33));
  EXPECT_EQ(Said(), std::vector<std::string>{kShellCaption + "|" + kDataFileOpened});
}

// A damaged companion does not stop the load: the data arrive, the old working companion goes, and
// the user's damaged file is left as it was.
TEST_F(CompanionCommandsTest, LoadWithADamagedCompanionReportsItAndLoadsTheData) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  WriteBytes("LAB1.NL", Damaged());

  LoadDataFileFrom(&owner, Lab1(), user, working);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 33));
  EXPECT_FALSE(fs::exists("TORVIK.NL"));
  EXPECT_EQ(ReadBytes("LAB1.NL"), Damaged());
  ASSERT_EQ(boxes.Shown().size(), 2u);
  // The warning comes before the success message, so the order of the two boxes matters here.
  const auto& report = boxes.Shown()[0];
  EXPECT_EQ(report.Caption, kCaptionCopy);
  EXPECT_EQ(report.Type, MB_ICONWARNING | MB_OK);
  // rfind with position 0 tests for a prefix: the report must start with the full path and the
  // row, while the wording of the reason after it stays free.
  EXPECT_EQ(report.Text.rfind(nl::kNlFile + Lab1Companion() + ": строка 4", 0), 0u) << report.Text;
  EXPECT_NE(report.Text.find(nl::kNlTreatedAsNone), std::string::npos);
  EXPECT_EQ(boxes.Shown()[1].Text, kDataFileOpened);
}

TEST_F(CompanionCommandsTest, ARefusedLoadTouchesNoCompanion) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  // A thousand bytes of 7 are not accepted as a data file, so the load must end before either
  // companion is handled.
  WriteBytes("LAB1.MAT", Bytes(1000, 7));
  WriteBytes("LAB1.NL", CompanionOf(Saturated()));

  LoadDataFileFrom(&owner, Lab1(), user, working);

  EXPECT_EQ(ReadBytes("TORVIK.NL"), CompanionOf(WithBacklash()));
  EXPECT_EQ(Said(), std::vector<std::string>{kCaptionCopy + "|" + Lab1() + kNotTorvikFile});
}

TEST_F(CompanionCommandsTest, SaveCarriesTheWorkingCompanionOrRemovesAStaleOne) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  SaveDataFileTo(&owner, Lab1(), working, user);
  EXPECT_EQ(ReadBytes("LAB1.NL"), CompanionOf(WithBacklash()));
  EXPECT_EQ(ReadBytes("LAB1.MAT"), DataFile(1, 11));

  // With the working companion gone, the second save must delete the LAB1.NL that the first one
  // made, or the saved data would be paired with elements they no longer have.
  fs::remove("TORVIK.NL");
  SaveDataFileTo(&owner, Lab1(), working, user);
  EXPECT_FALSE(fs::exists("LAB1.NL"));
  EXPECT_EQ(ReadBytes("LAB1.MAT"), DataFile(1, 11));
  const std::string saved = kShellCaption + "|" + kDataSaved;
  EXPECT_EQ(Said(), (std::vector<std::string>{saved, saved}));
}

TEST_F(CompanionCommandsTest, AFailedCompanionWriteIsReportedInsteadOfTheSuccess) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  WriteBytes("LAB1.NL", CompanionOf(Saturated()));
  {
    // The fault names only LAB1.NL, so the data file is still written. The result is new data
    // beside the old, undamaged companion, and the error box stands in place of the success
    // message.
    testing_support::ScopedWriteFaults faults({"LAB1.NL", 10, false, false});
    SaveDataFileTo(&owner, Lab1(), working, user);
  }
  EXPECT_EQ(ReadBytes("LAB1.MAT"), DataFile(1, 11));
  EXPECT_EQ(ReadBytes("LAB1.NL"), CompanionOf(Saturated()));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, nl::kNlFile + Lab1Companion() + nl::kNlWriteFailed);
  EXPECT_EQ(boxes.Shown()[0].Type, MB_ICONERROR | MB_OK);
}

// The refusal goes by the name alone: the save creates nothing, and the load gives the same
// message although no such file exists.
TEST_F(CompanionCommandsTest, ADataFileNamedLikeACompanionIsRefused) {
  const std::string path = (dir.Path() / "LAB2.NL").string();
  SaveDataFileTo(&owner, path, working, user);
  LoadDataFileFrom(&owner, path, user, working);

  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 11));
  const std::string refused = kShellCaption + "|" + nl::kNlDataFileRefused;
  EXPECT_EQ(Said(), (std::vector<std::string>{refused, refused}));
}

TEST_F(CompanionCommandsTest, RestoreLeavesNoNonlinearity) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  WriteBytes("TORVIKTM.NL", CompanionOf(Saturated()));
  // Answers are queued before the command that asks. After No the companion must survive; after
  // Yes only the working one goes, and the backup's stays for leaving without keeping the changes.
  boxes.Answer(IDNO);
  RestoreDefaultData(&owner, working);
  EXPECT_TRUE(fs::exists("TORVIK.NL"));

  boxes.Answer(IDYES);
  RestoreDefaultData(&owner, working);
  EXPECT_FALSE(fs::exists("TORVIK.NL"));
  EXPECT_EQ(ReadBytes("TORVIKTM.NL"), CompanionOf(Saturated()));
}

TEST_F(CompanionCommandsTest, StartupBackupCopiesTheCompanionOrRemovesTheBackupsOwn) {
  WriteBytes("TORVIK.NL", CompanionOf(WithBacklash()));
  TakeStartupBackup(&owner, working, backup);
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(1, 11));
  EXPECT_EQ(ReadBytes("TORVIKTM.NL"), CompanionOf(WithBacklash()));

  fs::remove("TORVIK.NL");
  TakeStartupBackup(&owner, working, backup);
  // A backup companion from an earlier run must not outlive a start without one, since leaving
  // would put it back as the working companion.
  EXPECT_FALSE(fs::exists("TORVIKTM.NL"));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CompanionCommandsTest, StartupWithADamagedCompanionReportsItAndKeepsIt) {
  WriteBytes("TORVIK.NL", Damaged());
  WriteBytes("TORVIKTM.NL", CompanionOf(Saturated()));

  TakeStartupBackup(&owner, working, backup);

  EXPECT_EQ(ReadBytes("TORVIK.NL"), Damaged());
  // The damaged file is not copied, and the older backup companion is removed too, so the backup
  // stands for a linear drive while the user's file is kept.
  EXPECT_FALSE(fs::exists("TORVIKTM.NL"));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(1, 11));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Caption, kCaptionValidate);
  EXPECT_EQ(boxes.Shown()[0].Text.rfind(nl::kNlFile + "TORVIK.NL: строка 4", 0), 0u);
}

TEST_F(CompanionCommandsTest, LeavingPutsTheBackupsCompanionBack) {
  const struct {
    const char* name;
    bool backupHasOne;
  } cases[] = {{"with", true}, {"without", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("TORVIK.NL", CompanionOf(Saturated()));
    if (c.backupHasOne) WriteBytes("TORVIKTM.NL", CompanionOf(WithBacklash()));
    // The box script is shared by both cases, so it is emptied to make the count below hold for
    // one case alone.
    boxes.Clear();
    boxes.Answer(IDYES);
    // Must be alive during the call: it turns the end of the program into the ProgramEnded
    // exception, so the test can go on to inspect the files.
    ExitCatcher exit;
    EXPECT_THROW(LeaveWithoutKeeping(&owner, backup, working), ProgramEnded);
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 22));
    if (c.backupHasOne) {
      EXPECT_EQ(ReadBytes("TORVIK.NL"), CompanionOf(WithBacklash()));
      // Clears the way for the second case, which needs a backup without a companion.
      fs::remove("TORVIKTM.NL");
    } else {
      EXPECT_FALSE(fs::exists("TORVIK.NL"));
    }
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
}

TEST_F(CompanionCommandsTest, LeavingWithADamagedBackupKeepsThisRunsCompanion) {
  // The backup's data are unusable but its companion is intact. Data and companion must stay a
  // pair, so the good companion may not be restored on its own over this run's.
  WriteBytes("TORVIKTM.MAT", Bytes(1727, 0));
  WriteBytes("TORVIKTM.NL", CompanionOf(WithBacklash()));
  WriteBytes("TORVIK.NL", CompanionOf(Saturated()));
  boxes.Answer(IDYES);
  boxes.Answer(IDYES);  // leave with this run's data
  ExitCatcher exit;
  EXPECT_THROW(LeaveWithoutKeeping(&owner, backup, working), ProgramEnded);
  EXPECT_EQ(ReadBytes("TORVIK.NL"), CompanionOf(Saturated()));
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, 11));
}

}  // namespace
