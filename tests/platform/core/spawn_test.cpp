#include "platform/spawn.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

using testing_support::ReadText;
using testing_support::ScratchDir;
using testing_support::WriteText;

void WriteScript(const std::string& name, const std::string& body, bool executable = true) {
  WriteText(name, "#!/bin/sh\n" + body + "\n");
  chmod(name.c_str(), executable ? 0755 : 0644);
}

TEST(Spawn, WaitAnswersTheExitStatusOrTheSignal) {
  ScratchDir dir;
  struct Case {
    const char* body;
    int expected;
  };
  const Case cases[] = {
      {"exit 0", 0},
      {"exit 3", 3},
      {"exit 255", 255},
      {"kill -KILL $$", 128 + SIGKILL},
      {"kill -TERM $$", 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    WriteScript("child", c.body);
    int err = 0;
    EXPECT_EQ(Spawn(P_WAIT, "child", {"child"}, &err), c.expected);
  }
}

TEST(Spawn, BareNameRunsFromTheCurrentDirectoryWithItsArguments) {
  ScratchDir dir;
  WriteScript("child", "printf '%s|%s' \"$0\" \"$1\" > out.txt");
  int err = 0;
  ASSERT_EQ(Spawn(P_WAIT, "child", {"child", "a b*"}, &err), 0);
  EXPECT_EQ(ReadText("out.txt"), "./child|a b*");
}

TEST(Spawn, EnvironmentEntriesAreLaidOverTheParents) {
  ScratchDir dir;
  setenv("TORVIK_SPAWN_A", "parent", 1);
  setenv("TORVIK_SPAWN_B", "kept", 1);
  WriteScript(
      "child",
      "printf '%s|%s|%s' \"$TORVIK_SPAWN_A\" \"$TORVIK_SPAWN_B\" \"$TORVIK_SPAWN_C\" > out.txt");
  int err = 0;
  ASSERT_EQ(Spawn(P_WAIT, "child", {"child"}, &err, {"TORVIK_SPAWN_A=own", "TORVIK_SPAWN_C=new"}),
            0);
  EXPECT_EQ(ReadText("out.txt"), "own|kept|new");
  // Without entries the child has the parent's environment as it is.
  ASSERT_EQ(Spawn(P_WAIT, "child", {"child"}, &err), 0);
  EXPECT_EQ(ReadText("out.txt"), "parent|kept|");
  unsetenv("TORVIK_SPAWN_A");
  unsetenv("TORVIK_SPAWN_B");
}

// The child runs on its own, and once it has ended nothing of it stays: no
// zombie waits for its status to be collected.
TEST(Spawn, NoWaitAnswersTheChildAndLeavesNoZombie) {
  ScratchDir dir;
  WriteScript("child", "sleep 0.1; echo done > out.txt");
  int err = 0;
  int pid = Spawn(P_NOWAIT, "child", {"child"}, &err);
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(std::filesystem::exists("out.txt"));  // it did not wait
  // A zombie keeps its entry in /proc until its status is collected. The
  // wait is polled with a generous bound: how soon a child ends is not
  // what is tested.
  const std::filesystem::path entry = "/proc/" + std::to_string(pid);
  for (int i = 0; i < 1000 && std::filesystem::exists(entry); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(std::filesystem::exists(entry)) << "the ended child is left a zombie";
  EXPECT_EQ(ReadText("out.txt"), "done\n");
}

TEST(Spawn, FailedStartsAnswerMinusOneWithTheErrorNumber) {
  ScratchDir dir;
  WriteText("garbage", "\x01\x02\x03 not a program");
  chmod("garbage", 0755);
  WriteScript("child", "exit 0");
  WriteScript("plain", "exit 0", false);
  struct Case {
    int mode;
    const char* path;
    int error;
    size_t longArgument = 0;  // an argument of this many characters
  };
  const Case cases[] = {
      {P_WAIT, "missing", ENOENT},
      {P_NOWAIT, "missing", ENOENT},
      {P_WAIT, "garbage", ENOEXEC},
      {2, "child", EINVAL},
      {-1, "child", EINVAL},
      {P_WAIT, "plain", EACCES},
      // Longer than the system lets one argument be.
      {P_WAIT, "child", E2BIG, 1u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> args{c.path};
    if (c.longArgument > 0) args.emplace_back(c.longArgument, 'x');
    int err = 0;
    EXPECT_EQ(Spawn(c.mode, c.path, args, &err), -1);
    EXPECT_EQ(err, c.error);
  }
}

TEST(Spawn, WaitKeepsThePumpRunning) {
  ScratchDir dir;
  WriteScript("child", "sleep 0.2");
  int pumped = 0;
  SetWaitPump([&pumped] { ++pumped; });
  int err = 0;
  EXPECT_EQ(Spawn(P_WAIT, "child", {"child"}, &err), 0);
  SetWaitPump(nullptr);
  EXPECT_GT(pumped, 5);
}

}  // namespace
}  // namespace platform
