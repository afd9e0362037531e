// The program folder's lock as the module holds it, with the built binary
// in a scratch program directory: shared with the workbench that started
// it (and kept when that workbench is killed), taken by the module itself
// when it is run alone, and refused, touching no file, where a workbench
// holds it without having started the module, or where TORVIK.LCK is no
// plain file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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
#include <vector>

#include "data/file_io.h"
#include "data/ss_data_disk.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::WriteBytes;
using testing_support::WriteText;
using namespace std::chrono_literals;

const std::string kHeld = "В этом каталоге уже работает программа (занят TORVIK.LCK)";
const std::string kNotPlain = "TORVIK.LCK в каталоге программы - не обычный файл";

class ModuleLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TransferKT v = DefaultTransferKT();
    WriteBytes("TORVIK.MAT", [&] {
      std::string bytes = DataFileBytes(v);
      return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }());
    fs::create_directory("ADD");
    fs::copy_file(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", "ADD/TOR_STR.M");
  }

  // Settings the rules refuse: the module says so on its error stream after
  // it has taken the lock and written START.FLG 0.
  void RefusedSettings() {
    TransferKT v = DefaultTransferKT();
    v[kt::STEP_AMPLITUDE] = 100;
    std::string bytes = DataFileBytes(v);
    WriteBytes("TORVIK.MAT", std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }

  testing_support::ScratchDir dir;
};

// Starts the module with `args` after its name, its error stream into
// `errors`; `lock`, when not -1, is handed down as the workbench hands its
// lock.
// `display`, when given, is the module's DISPLAY, with no platform named:
// one that cannot be opened makes matlab-s.exe become matlab-s-ui, which
// then runs in batch mode all the same.
pid_t StartModule(const std::vector<std::string>& args, int errors, int lock = -1,
                  const char* display = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "TORVIK_LOCK_FD=", 15) == 0) continue;
    if (display != nullptr &&
        (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) == 0 || std::strncmp(*e, "DISPLAY=", 8) == 0 ||
         std::strncmp(*e, "WAYLAND_DISPLAY=", 16) == 0))
      continue;
    env.push_back(*e);
  }
  if (display != nullptr) env.push_back(std::string("DISPLAY=") + display);
  if (lock >= 0) env.push_back("TORVIK_LOCK_FD=" + std::to_string(lock));
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = MATLAB_S_EXE;
  std::vector<std::string> all = args;
  std::vector<char*> argv = {program.data()};
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (lock >= 0) posix_spawn_file_actions_adddup2(&actions, lock, lock);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status, or -1 when it does not end in time (it is killed then).
int WaitForModule(pid_t pid) {
  for (auto until = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < until;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(5ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Runs the module to its end, its error stream into a file; answers its
// status.
int RunModule(const std::vector<std::string>& args, int lock = -1, const char* display = nullptr) {
  int errors = open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_t pid = StartModule(args, errors, lock, display);
  close(errors);
  return pid > 0 ? WaitForModule(pid) : -1;
}

// A pipe whose buffer is full: a writer blocks on it until it is read.
struct FullPipe {
  FullPipe() {
    if (pipe2(fd, O_CLOEXEC) != 0) return;
    fcntl(fd[1], F_SETFL, O_NONBLOCK);
    const std::string chunk(4096, '#');
    while (write(fd[1], chunk.data(), chunk.size()) > 0) {
    }
    fcntl(fd[1], F_SETFL, 0);
  }
  ~FullPipe() {
    for (int f : fd) close(f);
  }
  // Reads everything until the writers are gone.
  std::string Drain() {
    close(fd[1]);
    fd[1] = -1;
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(n));
    return all;
  }
  int fd[2] = {-1, -1};
};

// What a workbench holds the lock by (a child that holds it, as a workbench
// that did not start the module does), ended with the object.
class LockHolder {
 public:
  LockHolder() {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      file_io::FileLock lock;
      char byte = lock.Acquire("TORVIK.LCK") == file_io::FileLock::LOCKED ? 'L' : 'N';
      (void)!write(ready[1], &byte, 1);
      for (;;) pause();
    }
    char byte = 0;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    close(ready[1]);
    locked_ = byte == 'L';
  }
  ~LockHolder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

// The names and contents of the folder's files, but the error stream's.
std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator("."))
    if (e.path().filename() != "errors.txt")
      files[e.path().string()] = e.is_regular_file() ? ReadText(e.path()) : "<folder>";
  return files;
}

TEST_F(ModuleLockTest, BesideAWorkbenchThatDidNotStartItTheModuleTouchesNothing) {
  WriteBytes("START.FLG", {1});
  WriteText("RESULT.CSV", "an earlier run's table");
  LockHolder workbench;
  ASSERT_TRUE(workbench.Locked());
  const auto before = Files();
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--batch"},
                                               {"--batch", "--analysis"},
                                               {"--batch", "--locus", "K11", "0.1", "10", "20"}}) {
    EXPECT_EQ(RunModule(args), 1) << args.back();
    EXPECT_NE(ReadText("errors.txt").find(kHeld), std::string::npos) << ReadText("errors.txt");
    EXPECT_EQ(Files(), before) << args.back();
  }
}

TEST_F(ModuleLockTest, ALockFileThatIsNoPlainFileIsRefused) {
  WriteBytes("START.FLG", {1});
  fs::create_directory("elsewhere");
  WriteText("elsewhere/lock", "");
  for (const char* kind : {"folder", "link"}) {
    if (std::strcmp(kind, "folder") == 0)
      fs::create_directory("TORVIK.LCK");
    else
      fs::create_symlink("elsewhere/lock", "TORVIK.LCK");
    const auto before = Files();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--batch"}, {"--batch", "--locus", "K11", "0.1", "10", "20"}}) {
      EXPECT_EQ(RunModule(args), 1) << kind;
      EXPECT_NE(ReadText("errors.txt").find(kNotPlain), std::string::npos)
          << ReadText("errors.txt");
      EXPECT_EQ(Files(), before) << kind;
    }
    fs::remove("TORVIK.LCK");
  }
}

// Started by the workbench, the module shares its lock: it runs (a run of
// Start, and a study, which goes on in matlab-s-ui) while the workbench holds
// the lock.
TEST_F(ModuleLockTest, TheWorkbenchsLockIsHandedDown) {
  file_io::FileLock workbench;
  ASSERT_EQ(workbench.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--batch"}, {"--batch", "--locus", "K11", "0.1", "10", "20"}}) {
    WriteBytes("START.FLG", {0});
    EXPECT_EQ(RunModule(args, workbench.Descriptor()), 0) << ReadText("errors.txt");
    EXPECT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{1}));
  }
  EXPECT_TRUE(fs::exists("LOCUS.CSV"));
  // Where matlab-s.exe becomes matlab-s-ui (a display named), the lock goes
  // with it across the change; without it, it is refused before.
  for (int lock : {workbench.Descriptor(), -1}) {
    WriteBytes("START.FLG", {0});
    EXPECT_EQ(RunModule({}, lock, ":4071"), lock >= 0 ? 0 : 1) << ReadText("errors.txt");
    const unsigned char flag = lock >= 0 ? 1 : 0;
    EXPECT_EQ(ReadBytes("START.FLG"), std::vector<unsigned char>{flag});
  }
  EXPECT_NE(ReadText("errors.txt").find(kHeld), std::string::npos) << ReadText("errors.txt");
  // A descriptor of something else is no lock: the workbench's own holds.
  WriteText("other", "");
  const int other = open("other", O_RDONLY);
  EXPECT_EQ(RunModule({"--batch"}, other), 1);
  close(other);
  EXPECT_NE(ReadText("errors.txt").find(kHeld), std::string::npos);
}

// A workbench killed while its module runs leaves the lock with the module:
// a second workbench is kept out until the module ends.
TEST_F(ModuleLockTest, AModuleOutlivingItsWorkbenchKeepsTheLock) {
  RefusedSettings();
  FullPipe errors;
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  pid_t workbench = fork();
  if (workbench == 0) {
    file_io::FileLock lock;
    if (lock.Acquire("TORVIK.LCK") != file_io::FileLock::LOCKED) _exit(1);
    pid_t module = StartModule({"--batch"}, errors.fd[1], lock.Descriptor());
    (void)!write(started[1], &module, sizeof module);
    for (;;) pause();
  }
  pid_t module = -1;
  ASSERT_EQ(read(started[0], &module, sizeof module), static_cast<ssize_t>(sizeof module));
  close(started[0]);
  close(started[1]);
  ASSERT_GT(module, 0);
  // The module stands at its refusal, which the full pipe holds back; the
  // flag 0 says it got so far.
  for (int i = 0; i < 2000 && ReadBytes("START.FLG") != std::vector<unsigned char>{0}; ++i)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{0}));
  kill(workbench, SIGKILL);
  waitpid(workbench, nullptr, 0);

  file_io::FileLock second;
  EXPECT_EQ(second.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  EXPECT_EQ(second.Acquire("TORVIK.LCK", file_io::FileLock::kShared),
            file_io::FileLock::HELD_ELSEWHERE);
  errors.Drain();
  // The module is not our child: its end is seen through the lock.
  bool free = false;
  for (int i = 0; i < 2000 && !free; ++i) {
    free = second.Acquire("TORVIK.LCK") == file_io::FileLock::LOCKED;
    if (!free) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(free);
}

// Run alone, the module holds the lock itself while it runs: a workbench
// is kept out, another module run alone is not.
TEST_F(ModuleLockTest, AModuleRunAloneHoldsTheLockWhileItRuns) {
  RefusedSettings();
  FullPipe errors;
  pid_t module = StartModule({"--batch"}, errors.fd[1]);
  ASSERT_GT(module, 0);
  for (int i = 0; i < 2000 && ReadBytes("START.FLG") != std::vector<unsigned char>{0}; ++i)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(ReadBytes("START.FLG"), (std::vector<unsigned char>{0}));
  file_io::FileLock other;
  EXPECT_EQ(other.Acquire("TORVIK.LCK"), file_io::FileLock::HELD_ELSEWHERE);
  EXPECT_EQ(other.Acquire("TORVIK.LCK", file_io::FileLock::kShared), file_io::FileLock::LOCKED);
  other.Release();
  errors.Drain();
  EXPECT_EQ(WaitForModule(module), 2) << "the refusal's status";
  EXPECT_EQ(other.Acquire("TORVIK.LCK"), file_io::FileLock::LOCKED);
}

// Modules run alone side by side each make their run and keep it in the
// history: none is refused for the other's lock, none loses its entry.
TEST_F(ModuleLockTest, ModulesRunAloneSideBySideEachKeepTheirRun) {
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    int errors = open("errors.txt", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_t a = StartModule({"--batch"}, errors), b = StartModule({"--batch"}, errors);
    close(errors);
    EXPECT_EQ(WaitForModule(a), 0) << ReadText("errors.txt");
    EXPECT_EQ(WaitForModule(b), 0) << ReadText("errors.txt");
  }
  EXPECT_EQ(ReadText("errors.txt"), "");
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator("RUNS")) entries.push_back(e.path().filename());
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> expected;
  for (int n = 1; n <= 2 * kRounds; ++n)
    expected.push_back("0000" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  EXPECT_EQ(entries, expected);
}

}  // namespace
