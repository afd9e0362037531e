// The launcher int2147.com: the path it leaves in the start-up script, its
// exit statuses, and the start-up step run on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "matlab/matlab_startup.h"
#include "platform/message_box_script.h"
#include "platform/spawn.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

using testing_support::ReadText;
using testing_support::WriteText;
namespace fs = std::filesystem;

void WriteModule(fs::perms perms = fs::perms::owner_all) {
  WriteText("matlab-s.exe", "#!/bin/sh\nexit 0\n");
  fs::permissions("matlab-s.exe", perms);
}

int RunLauncher(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"int2147.com"};
  argv.insert(argv.end(), args.begin(), args.end());
  int errNo = 0;
  return platform::Spawn(platform::P_WAIT, LAUNCHER_PATH, argv, &errNo);
}

std::string Here() { return fs::current_path().string(); }

class LauncherTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

TEST_F(LauncherTest, LeavesTheDirectorysPathAndAZeroByte) {
  WriteModule();
  EXPECT_EQ(RunLauncher({"*"}), 0);
  EXPECT_EQ(ReadText("matlabrc.m"), Here() + '\0');

  // An older, longer script keeps what lies beyond the path.
  WriteText("matlabrc.m", std::string(200, 'x'));
  EXPECT_EQ(RunLauncher({"*"}), 0);
  EXPECT_EQ(ReadText("matlabrc.m"), Here() + '\0' + std::string(200 - Here().size() - 1, 'x'));
}

TEST_F(LauncherTest, ExitStatusNamesTheTrouble) {
  // No module, a module that cannot be run, and a folder of its name: the
  // directory is not the program's.
  EXPECT_EQ(RunLauncher({"*"}), 2);
  WriteModule(fs::perms::owner_read);
  EXPECT_EQ(RunLauncher({"*"}), 2);
  fs::remove("matlab-s.exe");
  fs::create_directory("matlab-s.exe");
  EXPECT_EQ(RunLauncher({"*"}), 2);
  fs::remove("matlab-s.exe");
  EXPECT_FALSE(fs::exists("matlabrc.m"));

  WriteModule();
  fs::create_directory("matlabrc.m");
  EXPECT_EQ(RunLauncher({"*"}), 1);
  fs::remove("matlabrc.m");
  // A pipe in the script's place is no script: no waiting for a reader.
  ASSERT_EQ(mkfifo("matlabrc.m", 0644), 0);
  EXPECT_EQ(RunLauncher({"*"}), 1);
  EXPECT_TRUE(fs::is_fifo("matlabrc.m"));
  fs::remove("matlabrc.m");

  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"x"}, {"*", "*"}}) {
    EXPECT_EQ(RunLauncher(args), 3) << args.size();
  }
  EXPECT_FALSE(fs::exists("matlabrc.m"));
}

// A script far larger than any the workbench writes (3 GB, sparse) is not
// read whole and rewritten: it cannot be opened as a start-up script. Nor is
// a script that is a link written through: the file it points to stays.
TEST_F(LauncherTest, AnOversizedOrLinkedScriptIsLeftAlone) {
  WriteModule();
  WriteText("matlabrc.m", "");
  fs::resize_file("matlabrc.m", 3ull << 30);
  EXPECT_EQ(RunLauncher({"*"}), 1);
  EXPECT_EQ(fs::file_size("matlabrc.m"), 3ull << 30);
  fs::remove("matlabrc.m");
  fs::create_directory("elsewhere");
  WriteText("elsewhere/script", "theirs");
  fs::create_symlink("elsewhere/script", "matlabrc.m");
  EXPECT_EQ(RunLauncher({"*"}), 1);
  EXPECT_EQ(ReadText("elsewhere/script"), "theirs");
  EXPECT_TRUE(fs::is_symlink("matlabrc.m"));
  EXPECT_EQ(testing_support::EntriesOf(), (std::vector<std::string>{"elsewhere", "elsewhere/script",
                                                                    "matlab-s.exe", "matlabrc.m"}));
}

// The path and its zero byte must fit in 80 bytes.
TEST_F(LauncherTest, PathOfMoreThan79CharactersDoesNotFit) {
  std::string base = Here() + "/";
  fs::path fits = base + std::string(79 - base.size(), 'a');
  fs::path tooLong = base + std::string(80 - base.size(), 'b');
  for (const fs::path& d : {fits, tooLong}) {
    fs::create_directory(d);
    fs::current_path(d);
    WriteModule();
    EXPECT_EQ(RunLauncher({"*"}), d == fits ? 0 : 2) << d;
    fs::current_path(dir.Path());
  }
  EXPECT_EQ(ReadText(fits / "matlabrc.m"), fits.string() + '\0');
  EXPECT_FALSE(fs::exists(tooLong / "matlabrc.m"));
}

// The start-up step on the real launcher: the script MATLAB starts with sets
// the path to the program directory.
TEST_F(LauncherTest, StartupStepWritesTheScriptForThisDirectory) {
  fs::copy_file(LAUNCHER_PATH, "int2147.com");
  WriteModule();
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  MatlabStartup(&owner);
  EXPECT_TRUE(boxes.Shown().empty());
  const std::string p = Here();
  EXPECT_EQ(ReadText("matlabrc.m"), "pause (2)\r\nclear all\r\nmatlabpath([...\r\n'" + p +
                                        ";',...\r\n'" + p + "\\toolbox;',...\r\n'" + p +
                                        "\\add;',...\r\n]);\r\nload torvik\r\ntor_mat\r\n"
                                        "exit\r\n");
}

}  // namespace
