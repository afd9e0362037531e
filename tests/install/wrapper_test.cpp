// The installed `torvik` command on an installation of stand-ins: the
// programs are small scripts that record where and how they were started,
// the shipped files a few texts. The command must make the user's program
// directory, copy what it lacks, refresh only what the user left as shipped,
// link the programs, and start the workbench there, whatever characters the
// paths hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/child_process.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using install_test::RunToEnd;
using testing_support::ReadText;
using testing_support::WriteText;

// The workbench's stand-in writes the directory it runs in, its argument
// count and whether the module and the launcher answer from there.
constexpr const char* kWorkbench =
    "#!/bin/sh\n"
    "{ pwd; echo \"$#\"; ./matlab-s.exe; ./int2147.com; } >started.txt 2>&1\n";
constexpr const char* kModule = "#!/bin/sh\necho module\n";
constexpr const char* kLauncher = "#!/bin/sh\necho launcher\n";

void WriteProgram(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  WriteText(file, text);
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

class WrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An installation whose prefix has a blank and a quote in it.
    prefix = dir.Path() / "opt/it's here";
    WriteProgram(prefix / "bin/torvik", ReadText(TORVIK_WRAPPER));
    WriteProgram(prefix / "lib/torvik/torvik", kWorkbench);
    WriteProgram(prefix / "lib/torvik/matlab-s.exe", kModule);
    WriteProgram(prefix / "lib/torvik/int2147.com", kLauncher);
    Ship("SSFORM.INI", "settings 1\n");
    Ship("TORVIK.MAT", "data 1\n");
    Ship("ADD/TOR_STR.M", "model 1\n");
    Ship("EXAMPLES/01_CLOSED.MAT", "example 1\n");
    home = dir.Path() / "home/a student";
    fs::create_directories(home);
    elsewhere = dir.Path() / "elsewhere";
    fs::create_directories(elsewhere);
  }

  void Ship(const std::string& name, const std::string& text) {
    fs::create_directories((prefix / "share/torvik" / name).parent_path());
    WriteText(prefix / "share/torvik" / name, text);
  }

  // The program directory the command is expected to use by default.
  fs::path UserDir() const { return home / ".local/share/torvik"; }

  // Runs the command from another directory; `extra` goes into its
  // environment after HOME and PATH.
  int Run(const std::vector<std::string>& extra = {}, const std::vector<std::string>& args = {},
          const fs::path& command = {}) {
    std::vector<std::string> env = {"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
    env.insert(env.end(), extra.begin(), extra.end());
    fs::path program = command.empty() ? prefix / "bin/torvik" : command;
    return RunToEnd(program, args, env, elsewhere, dir.Path() / "stderr.txt");
  }

  std::string Errors() const { return ReadText(dir.Path() / "stderr.txt"); }

  // What the workbench's stand-in wrote: its directory, its argument count
  // and the answers of the module and the launcher it found there.
  static std::string StartedIn(const fs::path& userDir) {
    return userDir.string() + "\n0\nmodule\nlauncher\n";
  }

  testing_support::ScratchDir dir;
  fs::path prefix, home, elsewhere;
};

struct Place {
  const char* Name;
  std::vector<std::string> Environment;  // beyond HOME and PATH
  std::string DataHome;                  // below the scratch directory; "" for ~/.local/share
};

void PrintTo(const Place& place, std::ostream* os) { *os << place.Name; }

class WrapperPlaceTest : public WrapperTest, public ::testing::WithParamInterface<Place> {};

TEST_P(WrapperPlaceTest, TheFirstStartMakesTheProgramDirectoryAndStartsTheWorkbenchThere) {
  std::vector<std::string> env = GetParam().Environment;
  fs::path userDir = UserDir();
  if (!GetParam().DataHome.empty()) {
    fs::path dataHome = dir.Path() / GetParam().DataHome;
    env.push_back("XDG_DATA_HOME=" + dataHome.string());
    userDir = dataHome / "torvik";
  }
  ASSERT_EQ(Run(env), 0) << Errors();

  EXPECT_EQ(ReadText(userDir / "started.txt"), StartedIn(userDir));
  for (const char* name : {"SSFORM.INI", "TORVIK.MAT", "ADD/TOR_STR.M", "EXAMPLES/01_CLOSED.MAT"}) {
    EXPECT_EQ(ReadText(userDir / name), ReadText(prefix / "share/torvik" / name)) << name;
  }
  for (const char* program : {"matlab-s.exe", "int2147.com"}) {
    ASSERT_TRUE(fs::is_symlink(userDir / program)) << program;
    EXPECT_TRUE(fs::equivalent(userDir / program, prefix / "lib/torvik" / program)) << program;
  }
  // Nothing is written where the command was started.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // The manifest and nothing else of the command's own is left behind.
  std::vector<std::string> hidden;
  for (const auto& entry : fs::directory_iterator(userDir)) {
    std::string name = entry.path().filename().string();
    if (name.front() == '.') hidden.push_back(name);
  }
  EXPECT_EQ(hidden, std::vector<std::string>{".shipped"});
}

INSTANTIATE_TEST_SUITE_P(
    Places, WrapperPlaceTest,
    ::testing::Values(
        Place{"DefaultDataHome", {}, ""}, Place{"EmptyDataHome", {"XDG_DATA_HOME="}, ""},
        // A relative XDG_DATA_HOME is no valid setting: the default is used.
        Place{"RelativeDataHome", {"XDG_DATA_HOME=relative/data"}, ""},
        Place{"DataHomeWithOddCharacters", {}, "data 'single' \"double\" $HOME `tick` \\ -x"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(WrapperTest, ACommandLinkedFromElsewhereFindsItsInstallation) {
  fs::create_directories(dir.Path() / "links");
  fs::create_symlink(prefix / "bin/torvik", dir.Path() / "links/torvik");
  ASSERT_EQ(Run({}, {}, dir.Path() / "links/torvik"), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "started.txt"), StartedIn(UserDir()));
}

TEST_F(WrapperTest, TheUsersFilesAreNeverOverwritten) {
  fs::create_directories(UserDir() / "ADD");
  WriteText(UserDir() / "TORVIK.MAT", "my data\n");
  WriteText(UserDir() / "ADD/TOR_STR.M", "my model\n");

  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "TORVIK.MAT"), "my data\n");
  EXPECT_EQ(ReadText(UserDir() / "ADD/TOR_STR.M"), "my model\n");
  EXPECT_EQ(ReadText(UserDir() / "SSFORM.INI"), "settings 1\n");

  // A newer installation does not replace them either: they were never
  // copies of what was shipped.
  Ship("TORVIK.MAT", "data 2\n");
  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "TORVIK.MAT"), "my data\n");
}

TEST_F(WrapperTest, ANewerShippedFileRefreshesAnUntouchedCopyButNeverAChangedOne) {
  ASSERT_EQ(Run(), 0) << Errors();
  // The workbench rewrites the model at every Start; the user keeps
  // working on the data.
  WriteText(UserDir() / "ADD/TOR_STR.M", "model as the translator wrote it\n");
  WriteText(UserDir() / "TORVIK.MAT", "my data\n");

  // An upgrade changes four shipped files.
  Ship("SSFORM.INI", "settings 2\n");
  Ship("TORVIK.MAT", "data 2\n");
  Ship("ADD/TOR_STR.M", "model 2\n");
  Ship("EXAMPLES/01_CLOSED.MAT", "example 2\n");
  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "SSFORM.INI"), "settings 2\n");
  EXPECT_EQ(ReadText(UserDir() / "EXAMPLES/01_CLOSED.MAT"), "example 2\n");
  EXPECT_EQ(ReadText(UserDir() / "TORVIK.MAT"), "my data\n");
  EXPECT_EQ(ReadText(UserDir() / "ADD/TOR_STR.M"), "model as the translator wrote it\n");

  // A changed file stays the user's through later upgrades, until a start
  // finds it to be what is shipped.
  Ship("TORVIK.MAT", "data 3\n");
  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "TORVIK.MAT"), "my data\n");
  WriteText(UserDir() / "TORVIK.MAT", "data 3\n");
  ASSERT_EQ(Run(), 0) << Errors();
  Ship("TORVIK.MAT", "data 4\n");
  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "TORVIK.MAT"), "data 4\n");
}

TEST_F(WrapperTest, AFileTheUserRemovedIsCopiedAgain) {
  ASSERT_EQ(Run(), 0) << Errors();
  fs::remove(UserDir() / "TORVIK.MAT");
  fs::remove_all(UserDir() / "EXAMPLES");
  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(ReadText(UserDir() / "TORVIK.MAT"), "data 1\n");
  EXPECT_EQ(ReadText(UserDir() / "EXAMPLES/01_CLOSED.MAT"), "example 1\n");
}

TEST_F(WrapperTest, ALinkFollowsTheInstallationAndAProgramOfTheUsersStays) {
  fs::create_directories(UserDir());
  fs::create_symlink(dir.Path() / "an old installation/matlab-s.exe", UserDir() / "matlab-s.exe");
  WriteProgram(UserDir() / "int2147.com", "#!/bin/sh\necho my launcher\n");

  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_TRUE(fs::equivalent(UserDir() / "matlab-s.exe", prefix / "lib/torvik/matlab-s.exe"));
  EXPECT_FALSE(fs::is_symlink(UserDir() / "int2147.com"));
  EXPECT_EQ(ReadText(UserDir() / "started.txt"), UserDir().string() + "\n0\nmodule\nmy launcher\n");
}

// A folder of the program directory that is a link to another place is not
// filled through: nothing is copied into the place it points to, the
// command says so, and the workbench starts all the same. A file that is a
// link is replaced, never written through.
TEST_F(WrapperTest, NothingIsCopiedThroughAFolderLink) {
  fs::create_directories(UserDir());
  const fs::path outside = dir.Path() / "system folder";
  fs::create_directories(outside);
  fs::create_symlink(outside, UserDir() / "ADD");
  fs::create_symlink(outside, UserDir() / "EXAMPLES");
  WriteText(outside / "SSFORM.INI", "theirs\n");
  fs::create_symlink(outside / "SSFORM.INI", UserDir() / "SSFORM.INI");

  ASSERT_EQ(Run(), 0) << Errors();
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1)
      << "something was copied into the folder a link points to";
  EXPECT_EQ(ReadText(outside / "SSFORM.INI"), "theirs\n");
  for (const char* rel : {"ADD/TOR_STR.M", "EXAMPLES/01_CLOSED.MAT"})
    EXPECT_NE(Errors().find(std::string("is a link: ") + rel + " is not copied"), std::string::npos)
        << Errors();
  EXPECT_TRUE(fs::is_symlink(UserDir() / "ADD"));
  EXPECT_EQ(ReadText(UserDir() / "started.txt"), StartedIn(UserDir()));
}

// What a start killed midway left (a copy in progress, a manifest being
// made) goes at the next start when the start that made it is gone; a file
// of that look from a start that still runs stays.
TEST_F(WrapperTest, ACopyInProgressOfAKilledStartGoes) {
  fs::create_directories(UserDir() / "ADD");
  const std::string dead = "999999999";  // beyond any process id
  const std::string living = std::to_string(getpid());
  for (const std::string& name : {"ADD/TOR_STR.M.torvik-new." + dead, ".shipped.new." + dead,
                                  ".shipped.list." + dead, "TORVIK.MAT.torvik-new." + living})
    WriteText(UserDir() / name, "half");
  ASSERT_EQ(Run(), 0) << Errors();
  for (const std::string& name :
       {"ADD/TOR_STR.M.torvik-new." + dead, ".shipped.new." + dead, ".shipped.list." + dead})
    EXPECT_FALSE(fs::exists(UserDir() / name)) << name;
  EXPECT_TRUE(fs::exists(UserDir() / ("TORVIK.MAT.torvik-new." + living)));
  EXPECT_EQ(ReadText(UserDir() / "ADD/TOR_STR.M"), "model 1\n");
}

TEST_F(WrapperTest, ArgumentsAreRefusedAndNothingIsStarted) {
  EXPECT_EQ(Run({}, {"TORVIK.MAT"}), 2);
  EXPECT_NE(Errors().find("usage: torvik"), std::string::npos) << Errors();
  EXPECT_FALSE(fs::exists(UserDir()));
}

TEST_F(WrapperTest, WithoutAHomeItSaysSoAndStartsNothing) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
  EXPECT_EQ(RunToEnd(prefix / "bin/torvik", {}, env, elsewhere, dir.Path() / "stderr.txt"), 1);
  EXPECT_NE(Errors().find("neither XDG_DATA_HOME nor HOME"), std::string::npos) << Errors();
}

}  // namespace
