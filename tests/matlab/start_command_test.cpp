// The Start command: which settings dialogs it opens and when the last one
// stops it, the translation before the start, the start of the calculation
// module with its failures, and the flag file read afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/program_lock.h"
#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "matlab/start_command.h"
#include "platform/message_box_script.h"
#include "tests/matlab/hand_off_files.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace {

using hand_off_files::Model;
using hand_off_files::ShippedModel;
using hand_off_files::WriteDataFile;
using hand_off_files::WriteModel;
using hand_off_files::WriteNonProgram;
using hand_off_files::WriteProgram;
using hand_off_files::WriteUnexecutable;
using testing_support::ReadText;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

const std::string kCrash =
    "Работа расчётного модуля завершена аварийно!\n\nСохраните текущие данные в отдельном файле "
    "и обратитесь с этой ботвой к разработчикам";

// A calculation module that ends normally: it leaves the flag byte 1 after a
// pause, so a command that did not wait would find no flag.
const std::string kNormalRun = "echo \"$#\" > ran\nsleep 0.2\nprintf '\\001' > START.FLG\nexit 0";

class StartCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = DefaultTransferKT();
    // A gain the shipped model does not hold shows whether it was translated.
    data[kt::K1] = 42;
    WriteDataFile(data);
    WriteModel(ShippedModel());
    working.Init("TORVIK.MAT", &owner);

    dialogs.Signal = [this](int templateNumber) {
      opened.push_back(templateNumber);
      return templateNumber == 15 ? controlAnswer : disturbanceAnswer;
    };
    dialogs.Simulation = [this] {
      opened.push_back(18);
      return simulationAnswer;
    };
    checks.Signal = [this](int templateNumber) {
      return templateNumber == 15 ? controlValid : disturbanceValid;
    };
    checks.Simulation = [this] { return simulationValid; };
  }

  void Start(int spawnMode = 0) {
    RunStartCommand(&owner, working, spawnMode, lastResult, dialogs, checks);
  }

  bool Translated() { return Model().find("'Gain','[42]'") != std::string::npos; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const platform::ShownMessageBox& box : boxes.Shown()) texts.push_back(box.Text);
    return texts;
  }

  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  SS_DATA_DISK working;
  TransferKT data;
  StartDialogs dialogs;
  StartChecks checks;
  int controlValid = 1, disturbanceValid = 1, simulationValid = 1;
  int controlAnswer = 1, disturbanceAnswer = 1, simulationAnswer = 1;
  std::vector<int> opened;
  int32_t lastResult = 0;
};

struct DialogCase {
  const char* Name;
  int Valid[3];   // control, disturbance, simulation
  int Answer[3];  // what their dialogs answer
  std::vector<int> Opened;
  bool Goes;  // translated and started
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.Name; }

const DialogCase kDialogCases[] = {
    {"AllValid", {1, 1, 1}, {1, 1, 1}, {}, true},
    {"ControlCancelled", {0, 1, 1}, {2, 1, 1}, {15}, false},
    {"DisturbanceCancelled", {1, 0, 1}, {1, 2, 1}, {16}, false},
    {"SimulationCancelled", {0, 1, 0}, {1, 1, 2}, {15, 18}, false},
    // Only the last dialog opened decides.
    {"CancelledThenOk", {0, 0, 1}, {2, 1, 1}, {15, 16}, true},
    {"OkThenCancelled", {0, 0, 1}, {1, 2, 1}, {15, 16}, false},
    {"AllOpenedLastOk", {0, 0, 0}, {2, 2, 1}, {15, 16, 18}, true},
};

class StartDialogTest : public StartCommandTest,
                        public ::testing::WithParamInterface<DialogCase> {};

TEST_P(StartDialogTest, OpensTheFailingDialogsAndStopsOnlyWhenTheLastIsCancelled) {
  const DialogCase& c = GetParam();
  controlValid = c.Valid[0];
  disturbanceValid = c.Valid[1];
  simulationValid = c.Valid[2];
  controlAnswer = c.Answer[0];
  disturbanceAnswer = c.Answer[1];
  simulationAnswer = c.Answer[2];
  WriteProgram("matlab-s.exe", kNormalRun);

  Start();

  EXPECT_EQ(opened, c.Opened);
  EXPECT_EQ(Translated(), c.Goes);
  EXPECT_EQ(fs::exists("ran"), c.Goes);
  // A stopped command reads no flag either: there is none, yet no crash is
  // reported.
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(lastResult, c.Goes ? 0 : 2);
}

// The owner of a run: the window the module is to stay above, and the
// notices it is asked to show while it waits.
class WaitingOwner : public platform::TWindow {
 public:
  unsigned long long WindowId() const override { return 4242; }
  void ShowWaitNotice(const std::string& text) override {
    notices.push_back(text);
    // The notice is up before the module starts and taken down after it.
    running.push_back(fs::exists("ran"));
  }
  std::vector<std::string> notices;
  std::vector<bool> running;
};

TEST_F(StartCommandTest, TheModuleGetsTheWindowAndTheWaitIsShown) {
  WriteProgram("matlab-s.exe", "printf '%s' \"$TORVIK_PARENT_WINID\" > winid\n" + kNormalRun);
  WaitingOwner waiting;
  RunStartCommand(&waiting, working, 0, lastResult, dialogs, checks);
  EXPECT_EQ(ReadText("winid"), "4242");
  EXPECT_EQ(waiting.notices, (std::vector<std::string>{
                                 "Идёт расчёт — закройте окно результатов, чтобы продолжить", ""}));
  EXPECT_EQ(waiting.running, (std::vector<bool>{false, true}));
  // A window without an id hands none on.
  Start();
  EXPECT_EQ(ReadText("winid"), "");
}

// The module shares the program folder's lock: the descriptor the workbench
// holds it by is open in the module, on TORVIK.LCK, under the number the
// environment names. Without a lock held none is named.
TEST_F(StartCommandTest, TheModuleSharesTheProgramFoldersLock) {
  WriteProgram("matlab-s.exe",
               "printf '%s' \"$TORVIK_LOCK_FD\" > lockfd\n"
               "[ -n \"$TORVIK_LOCK_FD\" ] && readlink \"/proc/self/fd/$TORVIK_LOCK_FD\" > "
               "lockfile\n" +
                   kNormalRun);
  file_io::FileLock& lock = program_lock::Lock();
  ASSERT_EQ(lock.Acquire(program_lock::kFileName), file_io::FileLock::LOCKED);
  Start();
  EXPECT_EQ(ReadText("lockfd"), std::to_string(lock.Descriptor()));
  EXPECT_EQ(ReadText("lockfile"), (fs::current_path() / "TORVIK.LCK").string() + "\n");
  lock.Release();
  fs::remove("lockfile");
  Start();
  EXPECT_EQ(ReadText("lockfd"), "");
  EXPECT_FALSE(fs::exists("lockfile"));
}

// The notice names the window that ends the wait: that of the module's task.
TEST_F(StartCommandTest, TheWaitNamesTheWindowToClose) {
  WriteProgram("matlab-s.exe", kNormalRun);
  const struct {
    std::vector<std::string> Args;
    const char* Window;
  } cases[] = {{{}, "окно результатов"},
               {{"--analysis"}, "окно анализа системы"},
               {{"--locus", "k1", "1", "10", "20"}, "окно корневого годографа"},
               {{"--sweep", "k2", "50", "200", "4", "lin"}, "окно серии расчётов"}};
  for (const auto& c : cases) {
    WaitingOwner waiting;
    RunStartCommand(&waiting, working, 0, lastResult, dialogs, checks, c.Args);
    ASSERT_EQ(waiting.notices.size(), 2u);
    EXPECT_EQ(waiting.notices[0],
              std::string("Идёт расчёт — закройте ") + c.Window + ", чтобы продолжить");
    EXPECT_EQ(waiting.notices[1], "");
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, StartDialogTest, ::testing::ValuesIn(kDialogCases),
                         testing_support::CaseName());

struct RunCase {
  const char* Name;
  void (*Make)();  // the calculation module and the flag file left before
  int SpawnMode;
  int32_t LastResult;
  std::vector<std::string> Texts;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.Name; }

const std::string kCannot = "Невозможно стартовать по причине ";

void Flag(const std::vector<unsigned char>& bytes) { WriteBytes("START.FLG", bytes); }

const RunCase kRunCases[] = {
    {"NormalEnd", [] { WriteProgram("matlab-s.exe", kNormalRun); }, 0, 0, {}},
    // The module's exit status is kept, not examined.
    {"StatusNotExamined",
     [] { WriteProgram("matlab-s.exe", "printf '\\001' > START.FLG; exit 3"); },
     0,
     3,
     {}},
    {"NoFlag", [] { WriteProgram("matlab-s.exe", "exit 0"); }, 0, 0, {kCrash}},
    {"FlagZero",
     [] { WriteProgram("matlab-s.exe", "printf '\\000' > START.FLG"); },
     0,
     0,
     {kCrash}},
    {"FlagEmpty", [] { WriteProgram("matlab-s.exe", ": > START.FLG"); }, 0, 0, {kCrash}},
    {"FlagIsTheCharacterOne",
     [] { WriteProgram("matlab-s.exe", "printf '1' > START.FLG"); },
     0,
     0,
     {kCrash}},
    // The flag keeps what the module wrote last; the program never clears it.
    {"OldFlagZero",
     [] {
       Flag({0});
       WriteProgram("matlab-s.exe", "exit 0");
     },
     0,
     0,
     {kCrash}},
    {"Missing", [] {}, 0, 2, {kCannot + "ENOENT", kCrash}},
    {"MissingWithAnOlderFlag",
     [] {
       Flag({1, 7});
     },
     0,
     2,
     {kCannot + "ENOENT"}},
    {"NotAProgram", [] { WriteNonProgram("matlab-s.exe"); }, 0, 3, {kCannot + "ENOEXEC", kCrash}},
    // No execute permission: an error number without a text of its own.
    {"NotExecutable", [] { WriteUnexecutable("matlab-s.exe"); }, 0, 100, {kCrash}},
    {"UnknownSpawnMode",
     [] { WriteProgram("matlab-s.exe", kNormalRun); },
     5,
     1,
     {kCannot + "EINVAL", kCrash}},
};

class StartRunTest : public StartCommandTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StartRunTest, StartsTheModuleAndReadsTheFlag) {
  const RunCase& c = GetParam();
  c.Make();
  Start(c.SpawnMode);
  EXPECT_TRUE(Translated());
  EXPECT_EQ(lastResult, c.LastResult);
  EXPECT_EQ(Texts(), c.Texts);
  for (const platform::ShownMessageBox& box : boxes.Shown()) {
    EXPECT_EQ(box.Caption, box.Text == kCrash ? "Mervak's error" : "Spawn start error");
    EXPECT_EQ(box.Icon(), platform::MB_ICONERROR);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, StartRunTest, ::testing::ValuesIn(kRunCases),
                         testing_support::CaseName());

TEST_F(StartCommandTest, StartsTheModuleWithoutArguments) {
  WriteProgram("matlab-s.exe", kNormalRun);
  Start();
  EXPECT_EQ(ReadText("ran"), "0\n");
}

// The form of description is read again from the working file first.
TEST_F(StartCommandTest, ReReadsTheFormOfDescription) {
  data[kt::SPEC_FORM] = 3;
  WriteDataFile(data);
  SpecForm = 1;
  WriteProgram("matlab-s.exe", kNormalRun);
  Start();
  EXPECT_EQ(SpecForm, 3);
}

// A translation that fails has shown its own message; nothing is started and
// no flag is read.
TEST_F(StartCommandTest, StopsAfterAFailedTranslation) {
  fs::remove("ADD/TOR_STR.M");
  WriteProgram("matlab-s.exe", kNormalRun);
  Start();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Не удается открыть ресурс ADD/TOR_STR.M"});
  EXPECT_EQ(boxes.Shown()[0].Caption, "TORVIK - SIMULINK Translator");
  EXPECT_FALSE(fs::exists("ran"));
  EXPECT_EQ(lastResult, 1);
}

}  // namespace
