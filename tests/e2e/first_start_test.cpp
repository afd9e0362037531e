// The built workbench started in a scratch copy of its program directory, on
// the offscreen platform. Where message boxes must be answered it is the
// scripted build of the same main routine: its boxes go to a log and are
// answered from a script, and SIGTERM stands for the close box.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/file_io.h"
#include "data/ss_data_disk.h"
#include "tests/support/data_files.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;
using testing_support::DataFile;
using testing_support::FormIn;
using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// The log's lines as "caption|text", the type left out.
std::vector<std::string> Boxes(const fs::path& log) {
  std::vector<std::string> boxes;
  std::string text = ReadText(log);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t tab1 = line.find('\t');
    size_t tab2 = line.find('\t', tab1 + 1);
    if (tab1 != std::string::npos && tab2 != std::string::npos) {
      boxes.push_back(line.substr(0, tab1) + "|" + line.substr(tab2 + 1));
    }
    start = end + 1;
  }
  return boxes;
}

// The workbench, started in the current directory with the environment of
// the test, on the offscreen platform or with no display at all. Its error
// stream goes to "stderr.txt".
class Workbench {
 public:
  // The scripted workbench: its boxes go to `log` and take `answers`.
  explicit Workbench(const std::string& answers, const std::string& log = "boxes.log")
      : Workbench(SCRIPTED_TORVIK, {(fs::current_path() / log).string(), answers}, true) {}

  // The program of the program directory, as a user starts it.
  static Workbench Program(bool display) { return Workbench("./torvik", {}, display); }

  Workbench(Workbench&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)), ended_(other.ended_), status_(other.status_) {}

  ~Workbench() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0; }

  // Waits for the process to end; answers false if it is still running after
  // `patience`.
  bool WaitForEnd(std::chrono::milliseconds patience) {
    auto until = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        ended_ = true;
        status_ = status;
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  void Terminate() { kill(pid_, SIGTERM); }
  // Ends the process as a crash or a power cut would: no handler runs.
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    ended_ = true;
  }
  int ExitStatus() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  bool EndedWithStatus0() const {
    return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  }
  int RawStatus() const { return status_; }

 private:
  Workbench(const std::string& program, std::vector<std::string> args, bool display) {
    std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
    if (display) env.push_back("QT_QPA_PLATFORM=offscreen");
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0) continue;
      if (!display &&
          (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)) {
        continue;
      }
      env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    std::vector<char*> argv = {name.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, name.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

template <typename Condition>
bool WaitFor(Condition condition) {
  auto until = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program directory as it ships, without its data files and what a
    // run of the workbench there may have left (its lock file stays).
    testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, dir.Path());
    for (const char* name : {"TORVIK.MAT", "TORVIKTM.MAT", "TORVIK.NL", "TORVIKTM.NL", "START.FLG",
                             "matlabrc.m", "boxes.log", "TORVIK.LCK"}) {
      fs::remove(dir.Path() / name);
    }
  }

  // The start-up is over once the launcher has written the start-up script
  // and the exit question can be asked.
  bool StartedUp() { return fs::exists("matlabrc.m") && fs::exists("TORVIKTM.MAT"); }

  // Closes the frame twice: the first question is answered No, the second
  // Yes (the answers the workbench was started with end in "NY").
  void CloseAnsweringNoThenYes(Workbench& workbench, const std::vector<std::string>& startBoxes) {
    const std::string exitQuestion =
        "TORVIK|Вы действительно хотите выйти из этой чудесной программы?";
    const Bytes working = ReadBytes("TORVIK.MAT");
    const Bytes backup = ReadBytes("TORVIKTM.MAT");
    const auto workingTime = fs::last_write_time("TORVIK.MAT");

    workbench.Terminate();
    std::vector<std::string> afterNo = startBoxes;
    afterNo.push_back(exitQuestion);
    ASSERT_TRUE(WaitFor([&] { return Boxes("boxes.log").size() >= afterNo.size(); }));
    EXPECT_EQ(Boxes("boxes.log"), afterNo);
    EXPECT_FALSE(workbench.WaitForEnd(300ms)) << "the workbench ended after No";

    workbench.Terminate();
    ASSERT_TRUE(workbench.WaitForEnd(kPatience));
    EXPECT_TRUE(workbench.EndedWithStatus0()) << "status " << workbench.RawStatus();
    std::vector<std::string> afterYes = afterNo;
    afterYes.push_back(exitQuestion);
    EXPECT_EQ(Boxes("boxes.log"), afterYes);

    // Leaving writes no file.
    EXPECT_EQ(ReadBytes("TORVIK.MAT"), working);
    EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), backup);
    EXPECT_EQ(fs::last_write_time("TORVIK.MAT"), workingTime);
  }

  testing_support::ScratchDir dir;
};

// A copy of the program directory is a fresh installation: what a workbench
// run by hand there left (the companion, the report's settings, the run
// history, a translated model beside the shipped one, a hand-back) is not
// copied; every shipped file is, as built.
TEST(ProgramDirCopy, TakesTheShippedFilesOnly) {
  testing_support::ScratchDir scratch;
  const fs::path used = scratch.Path() / "used", fresh = scratch.Path() / "fresh";
  testing_support::CopyProgramDir(TORVIK_PROGRAM_DIR, used);
  for (const char* stray : {"TORVIK.NL", "REPORT.INI", "RUNS/000001/SETTINGS.TXT",
                            "RUNS/.handback/RESULT.CSV", "ADD/TOR_STRN.M", "HANDBACK.TXT"}) {
    fs::create_directories((used / stray).parent_path());
    testing_support::WriteText(used / stray, "left by a run\n");
  }
  testing_support::CopyProgramDir(used, fresh);
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fresh))
    if (!entry.is_directory()) found.push_back(fs::relative(entry.path(), fresh));
  std::vector<fs::path> shipped = testing_support::ShippedFiles(TORVIK_PROGRAM_DIR);
  std::sort(found.begin(), found.end());
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(found, shipped);
  for (const char* name : {"torvik", "matlab-s.exe", "matlab-s-ui", "int2147.com", "TORVIK.MAT",
                           "TORVIK.HLP", "SSFORM.INI", "STRSHEMA.VIK", "ADD/TOR_STR.M"}) {
    ASSERT_TRUE(fs::is_regular_file(fresh / name)) << name;
    EXPECT_EQ(ReadBytes(fresh / name), ReadBytes(fs::path(TORVIK_PROGRAM_DIR) / name)) << name;
  }
  EXPECT_FALSE(fs::exists(fresh / "RUNS"));
  EXPECT_FALSE(fs::is_empty(fresh / "EXAMPLES"));
}

TEST_F(FirstStartTest, WithoutDataFileCreatesTheDefaultsAndTheirBackup) {
  Workbench workbench("NY");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(WaitFor([&] { return StartedUp(); })) << ReadText("boxes.log");

  const std::vector<std::string> repair = {
      "::Validate Data|Размер файла данных не соответствует заявленному.",
      "Предупреждение|Не удалось прочитать данные с диска.\\nСистема будет приведена в исходное "
      "состояние.",
      "TORVIK|Восстановлены данные по умолчанию",
  };
  ASSERT_TRUE(WaitFor([&] { return Boxes("boxes.log").size() >= repair.size(); }));
  EXPECT_EQ(Boxes("boxes.log"), repair);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, DefaultTransferKT()[0]));
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), ReadBytes("TORVIK.MAT"));

  CloseAnsweringNoThenYes(workbench, repair);
  // Every menu query wrote the form 1 into the working file: still the
  // defaults.
  EXPECT_EQ(FormIn(ReadBytes("TORVIK.MAT")), 1.0);
}

TEST_F(FirstStartTest, AValidDataFileIsKeptAndOverwritesAnOlderBackup) {
  WriteBytes("TORVIK.MAT", DataFile(3, 42));
  WriteBytes("TORVIKTM.MAT", DataFile(5, 7));

  Workbench workbench("NY");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(WaitFor([&] { return StartedUp() && ReadBytes("TORVIKTM.MAT") == DataFile(3, 42); }))
      << ReadText("boxes.log");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(3, 42));

  CloseAnsweringNoThenYes(workbench, {});
}

TEST_F(FirstStartTest, TheShippedDataFileNeedsNoRepair) {
  fs::copy_file(fs::path(TORVIK_PROGRAM_DIR) / "TORVIK.MAT", "TORVIK.MAT");

  Workbench workbench("NY");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(WaitFor([&] { return StartedUp(); })) << ReadText("boxes.log");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), DataFile(1, DefaultTransferKT()[0]));

  CloseAnsweringNoThenYes(workbench, {});
}

// The program itself, which nobody answers: a box at start-up would hold it
// before the backup is made.
TEST_F(FirstStartTest, TheProgramStartsOnTheShippedDataFileAndBacksItUp) {
  fs::copy_file(fs::path(TORVIK_PROGRAM_DIR) / "TORVIK.MAT", "TORVIK.MAT");
  const Bytes shipped = ReadBytes("TORVIK.MAT");
  const auto shippedTime = fs::last_write_time("TORVIK.MAT");

  Workbench workbench = Workbench::Program(true);
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(WaitFor([&] { return StartedUp() && ReadBytes("TORVIKTM.MAT") == shipped; }))
      << ReadText("stderr.txt");
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), shipped);
  EXPECT_EQ(fs::last_write_time("TORVIK.MAT"), shippedTime);
}

TEST_F(FirstStartTest, WithoutDrawingSettingsOnlyTheReaderSpeaksAndNoDataFileIsMade) {
  fs::remove("SSFORM.INI");

  Workbench workbench("");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(workbench.WaitForEnd(kPatience));
  EXPECT_TRUE(workbench.EndedWithStatus0()) << "status " << workbench.RawStatus();

  std::vector<std::string> boxes = Boxes("boxes.log");
  ASSERT_EQ(boxes.size(), 1u) << ReadText("boxes.log");
  EXPECT_EQ(boxes[0].rfind("TORVIK Translator error|", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[0].find("SSFORM.INI"), std::string::npos) << boxes[0];
  EXPECT_FALSE(fs::exists("TORVIK.MAT"));
  EXPECT_FALSE(fs::exists("TORVIKTM.MAT"));
}

// A pipe in place of a description file is refused as a file that cannot be
// opened: the start-up ends with the reader's report instead of waiting for a
// writer that never comes.
class PipedDescriptionTest : public FirstStartTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PipedDescriptionTest, TheReaderReportsItAndTheProgramEnds) {
  const char* name = GetParam();
  fs::remove(name);
  ASSERT_EQ(mkfifo(name, 0644), 0);

  Workbench workbench("");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(workbench.WaitForEnd(kPatience)) << "the start-up waits on the pipe";
  EXPECT_TRUE(workbench.EndedWithStatus0()) << "status " << workbench.RawStatus();

  std::vector<std::string> boxes = Boxes("boxes.log");
  ASSERT_EQ(boxes.size(), 1u) << ReadText("boxes.log");
  EXPECT_EQ(
      boxes[0].rfind(std::string("TORVIK Translator error|") + name + ": Unable to open file", 0),
      0u)
      << boxes[0];
  EXPECT_FALSE(fs::exists("TORVIK.MAT"));
}

INSTANTIATE_TEST_SUITE_P(DescriptionFiles, PipedDescriptionTest,
                         ::testing::Values("SSFORM.INI", "STRSHEMA.VIK"),
                         [](const auto& test) { return test.index == 0 ? "Settings" : "Scheme"; });

TEST_F(FirstStartTest, WithoutADisplayItSaysSoAndEndsWithAFailure) {
  Workbench workbench = Workbench::Program(false);
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(workbench.WaitForEnd(kPatience));
  EXPECT_EQ(workbench.ExitStatus(), 1);
  EXPECT_NE(ReadText("stderr.txt").find("no display"), std::string::npos) << ReadText("stderr.txt");
  EXPECT_FALSE(fs::exists("boxes.log"));
  EXPECT_FALSE(fs::exists("TORVIK.MAT"));
  EXPECT_FALSE(fs::exists("matlabrc.m"));
}

// Every file of the program directory with its content and its time, the
// logs of the test left out.
std::map<std::string, std::pair<Bytes, fs::file_time_type>> DirectoryState() {
  std::map<std::string, std::pair<Bytes, fs::file_time_type>> state;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    std::string name = entry.path().lexically_relative(".").string();
    if (name.find(".log") != std::string::npos || name == "stderr.txt") continue;
    state[name] = {entry.is_regular_file() ? ReadBytes(entry.path()) : Bytes{},
                   fs::last_write_time(entry.path())};
  }
  return state;
}

// A second workbench in the same program directory says so, writes nothing
// and ends with status 0; the first goes on.
TEST_F(FirstStartTest, ASecondWorkbenchInTheSameDirectoryIsRefused) {
  WriteBytes("TORVIK.MAT", DataFile(3, 42));
  Workbench first("NY");
  ASSERT_TRUE(first.Started());
  // The start-up is over once the launcher's script has been rewritten.
  ASSERT_TRUE(WaitFor([&] {
    return StartedUp() && ReadBytes("TORVIKTM.MAT") == DataFile(3, 42) &&
           ReadText("matlabrc.m").rfind("pause (2)", 0) == 0;
  })) << ReadText("boxes.log");
  const auto before = DirectoryState();

  Workbench second("", "second.log");
  ASSERT_TRUE(second.Started());
  ASSERT_TRUE(second.WaitForEnd(kPatience)) << ReadText("second.log");
  EXPECT_TRUE(second.EndedWithStatus0()) << "status " << second.RawStatus();
  // Caption, information icon (0x40) with OK, text.
  EXPECT_EQ(ReadText("second.log"), "TORVIK\t40\tПрограмма уже запущена в этом каталоге.\n");
  EXPECT_EQ(DirectoryState(), before) << "the second workbench wrote a file";

  CloseAnsweringNoThenYes(first, {});
}

// The lock of a workbench that was killed is gone with it: the next start
// is not refused, though the lock file is still there.
TEST_F(FirstStartTest, TheLockOfAKilledWorkbenchDoesNotBlock) {
  fs::copy_file(fs::path(TORVIK_PROGRAM_DIR) / "TORVIK.MAT", "TORVIK.MAT");
  {
    Workbench killed("NY");
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(WaitFor([&] { return StartedUp(); })) << ReadText("boxes.log");
    killed.Kill();
  }
  ASSERT_TRUE(fs::exists("TORVIK.LCK"));
  for (const char* name : {"TORVIKTM.MAT", "matlabrc.m", "boxes.log"}) fs::remove(name);

  Workbench next("NY");
  ASSERT_TRUE(next.Started());
  ASSERT_TRUE(WaitFor([&] { return StartedUp(); })) << ReadText("boxes.log");
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), ReadBytes("TORVIK.MAT"));
  CloseAnsweringNoThenYes(next, {});
}

// A TORVIK.LCK that is no plain file takes no lock, so it would let any
// number of workbenches in unseen: the start is refused with a message,
// before anything is read or written.
TEST_F(FirstStartTest, ALockFileThatIsNoPlainFileIsRefused) {
  WriteBytes("TORVIK.MAT", DataFile(3, 42));
  fs::create_directory("elsewhere");
  WriteBytes("elsewhere/lock", {});
  for (const char* kind : {"folder", "link"}) {
    if (std::strcmp(kind, "folder") == 0) {
      fs::create_directory("TORVIK.LCK");
    } else {
      fs::create_symlink("elsewhere/lock", "TORVIK.LCK");
    }
    const auto before = DirectoryState();
    Workbench refused("", "refused.log");
    ASSERT_TRUE(refused.Started());
    ASSERT_TRUE(refused.WaitForEnd(kPatience)) << kind;
    EXPECT_TRUE(refused.EndedWithStatus0()) << kind << ": status " << refused.RawStatus();
    // Caption, error icon (0x10) with OK, text.
    EXPECT_EQ(ReadText("refused.log"),
              "TORVIK\t10\tTORVIK.LCK в этом каталоге - не обычный файл (ссылка, папка или "
              "устройство), и по нему нельзя узнать, не запущена ли программа здесь уже. Удалите "
              "его и запустите программу снова.\n")
        << kind;
    fs::remove("refused.log");
    fs::remove("stderr.txt");
    EXPECT_EQ(DirectoryState(), before) << kind << ": a file was written";
    fs::remove("TORVIK.LCK");
  }
}

// A calculation module run alone in the folder holds its lock as a workbench
// does: a workbench started meanwhile is refused as a second one would be.
TEST_F(FirstStartTest, AModuleRunningHereKeepsAWorkbenchOut) {
  WriteBytes("TORVIK.MAT", DataFile(3, 42));
  file_io::FileLock module;
  ASSERT_EQ(module.Acquire("TORVIK.LCK", file_io::FileLock::kShared), file_io::FileLock::LOCKED);
  const auto before = DirectoryState();
  Workbench refused("", "refused.log");
  ASSERT_TRUE(refused.Started());
  ASSERT_TRUE(refused.WaitForEnd(kPatience));
  EXPECT_EQ(ReadText("refused.log"), "TORVIK\t40\tПрограмма уже запущена в этом каталоге.\n");
  fs::remove("refused.log");
  fs::remove("stderr.txt");
  EXPECT_EQ(DirectoryState(), before);
}

// What killed writes and runs left is cleared when a workbench starts alone
// in the folder: hidden temporaries, the history's unfinished entries and
// the model's temporary, each older than the workbench. Files of the same
// look that are newer, or that are no leftovers, stay.
TEST_F(FirstStartTest, LeftoversOfKilledWritesGoAtTheStart) {
  fs::copy_file(fs::path(TORVIK_PROGRAM_DIR) / "TORVIK.MAT", "TORVIK.MAT");
  const std::vector<std::string> leftovers = {
      ".TORVIK.MAT.0a1b2c3d", ".matlabrc.m.00000000",        "ADD/.TOR_STR.M.deadbeef",
      "ADD/TOR_STRN.M",       "RUNS/.new.x1Y2z3/RESULT.CSV", "RUNS/.new/SETTINGS.TXT"};
  const std::vector<std::string> kept = {"RUNS/000003/SETTINGS.TXT", ".notes", "NOTES.0a1b2c3d"};
  for (const auto& name : leftovers) {
    fs::create_directories(fs::path(name).parent_path().empty() ? "."
                                                                : fs::path(name).parent_path());
    WriteBytes(name, {'x'});
  }
  for (const auto& name : kept) {
    fs::create_directories(fs::path(name).parent_path().empty() ? "."
                                                                : fs::path(name).parent_path());
    WriteBytes(name, {'x'});
  }
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name :
       {".TORVIK.MAT.0a1b2c3d", ".matlabrc.m.00000000", "ADD/.TOR_STR.M.deadbeef", "ADD/TOR_STRN.M",
        "RUNS/.new.x1Y2z3", "RUNS/.new", ".notes", "NOTES.0a1b2c3d", "RUNS/000003"})
    fs::last_write_time(name, old);

  Workbench workbench("NY");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(WaitFor([&] { return StartedUp(); })) << ReadText("boxes.log");
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
  EXPECT_FALSE(fs::exists("RUNS/.new.x1Y2z3"));
  EXPECT_FALSE(fs::exists("RUNS/.new"));
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
  CloseAnsweringNoThenYes(workbench, {});
}

// With a piece of the hand-off missing, the real launcher fails and the
// workbench says why and ends by itself; the data files are made before.
struct MissingPiece {
  const char* File;
  const char* Reason;
};

class MissingHandOffTest : public FirstStartTest,
                           public ::testing::WithParamInterface<MissingPiece> {};

TEST_P(MissingHandOffTest, TheLaunchFailureIsShownAndTheProgramEnds) {
  fs::copy_file(fs::path(TORVIK_PROGRAM_DIR) / "TORVIK.MAT", "TORVIK.MAT");
  const Bytes shipped = ReadBytes("TORVIK.MAT");
  fs::remove(GetParam().File);

  Workbench workbench("");
  ASSERT_TRUE(workbench.Started());
  ASSERT_TRUE(workbench.WaitForEnd(kPatience)) << ReadText("boxes.log");
  EXPECT_TRUE(workbench.EndedWithStatus0()) << "status " << workbench.RawStatus();

  const std::vector<std::string> expected = {
      std::string("Spawn start error|Генерально-капитальный супер-файл INT2147.COM запускаться не "
                  "хочет по причине ") +
      GetParam().Reason};
  EXPECT_EQ(Boxes("boxes.log"), expected);
  EXPECT_EQ(ReadBytes("TORVIK.MAT"), shipped);
  EXPECT_EQ(ReadBytes("TORVIKTM.MAT"), shipped);
  EXPECT_FALSE(fs::exists("matlabrc.m"));
}

INSTANTIATE_TEST_SUITE_P(Launch, MissingHandOffTest,
                         ::testing::Values(MissingPiece{"int2147.com", "ENOENT"},
                                           MissingPiece{"matlab-s.exe", "инвалидного пути (2)"}),
                         [](const auto& test) { return test.index == 0 ? "Launcher" : "Module"; });

}  // namespace
