// The data-file commands on real files in a scratch directory: the name
// check, load, save, restore, leaving without keeping the changes and the exit
// question, with the message boxes answered from a script.
#include "app/data_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "data/data_texts.h"
#include "platform/exit_catcher.h"
#include "platform/message_box_script.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using platform::ExitCatcher;
using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONINFORMATION;
using platform::MB_ICONQUESTION;
using platform::MB_ICONWARNING;
using platform::MB_OK;
using platform::MB_YESNO;
using platform::ProgramEnded;
using testing_support::DataFile;
using testing_support::DataFileOf;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;

// Gives each test a working file and a backup that differ in form and value, so a copy in either
// direction shows up in the bytes. The tests call the commands directly and compare files, the
// global SpecForm and the boxes said.
class DataFileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SpecForm is global, so it is set afresh for each test. The value 2 matches the working file
    // and differs from the form 3 that the loading test brings in.
    SpecForm = 2;
    working.Init("TORVIK.MAT", &owner);
    backup.Init("TORVIKTM.MAT", &owner);
    user.Init("?", &owner);
    WriteBytes("TORVIK.MAT", DataFile(2, 11));
    WriteBytes("TORVIKTM.MAT", DataFile(4, 22));
  }

  // Every box said, as "caption|text".
  std::vector<std::string> Said() const {
    // One vector holds the number, the order and the wording of the boxes, so a single comparison
    // also catches a box too many.
    std::vector<std::string> said;
    for (const auto& box : boxes.Shown()) said.push_back(box.Caption + "|" + box.Text);
    return said;
  }

  // Declared first, so the scratch directory is there before the other members are built and goes
  // away after them. Relative names in the tests land in it.
  testing_support::ScratchDir dir;
  platform::TWindow owner;
  platform::MessageBoxScript boxes;
  SS_DATA_DISK working, backup, user;
};

// The match is on a substring of the whole path, not on the file name alone: "torvik.mat.old" is
// refused because it contains the name, while "TORVIK/DATA.MAT" passes because the slash breaks it
// up. Cyrillic letters that look alike do not match.
TEST(NameCheck, RefusesEveryPathWhoseUpperCasedCopyContainsTheWorkingFile) {
  const struct {
    const char* path;
    bool refused;
  } cases[] = {
      {"D:\\DATA\\torvik.mat", true},
      {"/home/student/MYTORVIK.MAT", true},
      {"/home/student/Torvik.Mat", true},
      {"/home/student/torvik.mat.old", true},
      {"TORVIKTM.MAT", false},
      {"/home/student/torvik-1.mat", false},
      {"/home/student/TORVIK/DATA.MAT", false},
      {"/home/студент/ТОРВИК.MAT", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesWorkingFile(c.path), c.refused) << c.path;
}

// The picked file holds form 3 while SpecForm stays 2: loading replaces the bytes of the working
// file but does not switch the current form. The backup must stay as it was, since leaving without
// keeping the changes copies it back.
TEST_F(DataFileCommandsTest, LoadingAValidFileReplacesTheWorkingFileAndKeepsTheForm) {
  const Bytes picked = DataFile(3, 33);
  WriteBytes("Lab1.mat", picked);
  const std::string path = (dir.Path() / "Lab1.mat").string();

  LoadDataFileFrom(&owner, path, user, working);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), picked);
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(4, 22));
  // The name is kept as picked: file names are case-sensitive here.
  EXPECT_EQ(user.GetFileName(), path);
  EXPECT_EQ(SpecForm, 2);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, kDataFileOpened);
  EXPECT_EQ(boxes.Shown()[0].Caption, kShellCaption);
  EXPECT_EQ(boxes.Shown()[0].Type, MB_ICONINFORMATION | MB_OK);
}

TEST_F(DataFileCommandsTest, LoadingAForeignFileNamesItAndChangesNothing) {
  WriteBytes("short.mat", Bytes(1000, 7));
  const std::string path = (dir.Path() / "short.mat").string();

  LoadDataFileFrom(&owner, path, user, working);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));
  // The path is part of the message text here, and the caption is that of the copying, not of the
  // shell.
  EXPECT_EQ(Said(), std::vector<std::string>{kCaptionCopy + "|" + path + kNotTorvikFile});
}

TEST_F(DataFileCommandsTest, APickNamingTheWorkingFileIsRefusedBeforeAnyFileIsTouched) {
  // An earlier name is put in place to show that a refused pick does not overwrite it. The refused
  // file itself holds valid data, so its name is the only ground for refusing it.
  user.SetFileName("earlier.mat");
  WriteBytes("mytorvik.mat", DataFile(1, 44));

  LoadDataFileFrom(&owner, (dir.Path() / "mytorvik.mat").string(), user, working);
  SaveDataFileTo(&owner, (dir.Path() / "mytorvik.mat").string(), working, user);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));
  EXPECT_EQ(ReadBytes("mytorvik.mat"), DataFile(1, 44));
  EXPECT_EQ(user.GetFileName(), "earlier.mat");
  const std::string refused = kShellCaption + "|" + kWorkingFileRefused;
  EXPECT_EQ(Said(), (std::vector<std::string>{refused, refused}));
  EXPECT_EQ(boxes.Shown()[0].Type, MB_ICONWARNING | MB_OK);
}

TEST_F(DataFileCommandsTest, SavingCopiesTheWorkingFileEvenOverTheBackup) {
  SaveDataFileTo(&owner, (dir.Path() / "out.mat").string(), working, user);
  EXPECT_EQ(ReadBytes("out.mat"), DataFile(2, 11));

  // The name check lets the backup through, as "TORVIKTM.MAT" does not contain the working file's
  // name. The backup started as form 4 with 22, so finding form 2 with 11 proves the copy.
  SaveDataFileTo(&owner, (dir.Path() / "TORVIKTM.MAT").string(), working, user);
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(2, 11));

  const std::string saved = kShellCaption + "|" + kDataSaved;
  EXPECT_EQ(Said(), (std::vector<std::string>{saved, saved}));
}

TEST_F(DataFileCommandsTest, SavingAnInvalidWorkingFileStillCopiesIt) {
  // Saving copies the bytes as they are and reports success, even when the working file holds no
  // valid data.
  const Bytes damaged(1726, 5);
  WriteBytes("TORVIK.MAT", damaged);

  SaveDataFileTo(&owner, (dir.Path() / "out.mat").string(), working, user);

  EXPECT_EQ(ReadBytes("out.mat"), damaged);
  EXPECT_EQ(Said(), std::vector<std::string>{kShellCaption + "|" + kDataSaved});
}

TEST_F(DataFileCommandsTest, RestoreAnsweredNoChangesNothing) {
  boxes.Answer(IDNO);
  RestoreDefaultData(&owner, working);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));
  EXPECT_EQ(SpecForm, 2);
  EXPECT_EQ(Said(), std::vector<std::string>{kShellCaption + "|" + kRestoreQuestion});
  EXPECT_EQ(boxes.Shown()[0].Type, MB_ICONQUESTION | MB_YESNO);
}

TEST_F(DataFileCommandsTest, RestoreAnsweredYesWritesTheDefaultsAndTheSchemeForm) {
  boxes.Answer(IDYES);
  RestoreDefaultData(&owner, working);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFileOf(DefaultTransferKT()));
  // The backup keeps its old contents, so the data from before the restore can still be brought
  // back on leaving.
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(4, 22));
  EXPECT_EQ(SpecForm, 1);
  EXPECT_EQ(Said(), (std::vector<std::string>{kShellCaption + "|" + kRestoreQuestion,
                                              kCaptionTorvik + "|" + kDefaultsRestored}));
}

TEST_F(DataFileCommandsTest, LeavingWithoutKeepingAnsweredNoStaysAndCopiesNothing) {
  boxes.Answer(IDNO);
  // The catcher turns the end of the program into a ProgramEnded exception. None is expected after
  // No, and one thrown here would fail the test.
  ExitCatcher exit;
  LeaveWithoutKeeping(&owner, backup, working);

  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));
  EXPECT_EQ(Said(), std::vector<std::string>{kShellCaption + "|" + kLeaveQuestion});
  EXPECT_EQ(boxes.Shown()[0].Type, MB_ICONQUESTION | MB_YESNO);
}

TEST_F(DataFileCommandsTest, LeavingWithoutKeepingPutsTheBackupBackAndEnds) {
  boxes.Answer(IDYES);
  ExitCatcher exit;
  // A try block instead of EXPECT_THROW, because the exit status is checked as well.
  try {
    LeaveWithoutKeeping(&owner, backup, working);
    FAIL() << "the program went on";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.Status, 0);
  }
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), ReadBytes("TORVIKTM.MAT"));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(4, 22));
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(DataFileCommandsTest, ADamagedBackupIsAskedAboutAndNeverCopied) {
  const Bytes damaged(1727, 0);
  WriteBytes("TORVIKTM.MAT", damaged);
  // Both runs ask the same two questions. The first Yes agrees to leave, and only the second
  // answer decides whether the program ends without the backup.
  const std::vector<std::string> said = {kShellCaption + "|" + kLeaveQuestion,
                                         kCaptionCopy + "|" + kBackupLost};

  // No: the program goes on.
  boxes.Answer(IDYES);
  boxes.Answer(IDNO);
  {
    // The inner block ends this catcher before the second run makes its own.
    ExitCatcher exit;
    LeaveWithoutKeeping(&owner, backup, working);
  }
  EXPECT_EQ(Said(), said);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));

  // Yes: the program ends with this run's data.
  boxes.Clear();
  boxes.Answer(IDYES);
  boxes.Answer(IDYES);
  ExitCatcher exit;
  EXPECT_THROW(LeaveWithoutKeeping(&owner, backup, working), ProgramEnded);
  EXPECT_EQ(Said(), said);
  // Even when the program ends, the working file keeps this run's data and the damaged backup is
  // left as found.
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), damaged);
}

TEST_F(DataFileCommandsTest, TheExitQuestionEndsUnlessAnsweredNoAndWritesNothing) {
  // The time is compared too, because rewriting the file with the same bytes would not show in its
  // contents.
  const auto before = std::filesystem::last_write_time("TORVIK.MAT");
  ExitCatcher exit;

  boxes.Answer(IDNO);
  EXPECT_FALSE(ConfirmExit(&owner));
  EXPECT_EQ(Said(), std::vector<std::string>{kShellCaption + "|" + kExitQuestion});
  EXPECT_EQ(boxes.Shown()[0].Type, MB_ICONQUESTION | MB_YESNO);

  boxes.Answer(IDYES);
  try {
    ConfirmExit(&owner);
    FAIL() << "the program went on";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.Status, 0);
  }
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(2, 11));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), DataFile(4, 22));
  EXPECT_EQ(std::filesystem::last_write_time("TORVIK.MAT"), before);
  // Two entries are the working file and the backup, so the question has left no new file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator{}),
            2);
}

}  // namespace
