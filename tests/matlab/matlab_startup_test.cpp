// The start-up step: the launcher run with "*", its failures reported with
// their reason and ending the program, and the rewrite of the start-up script
// around the path the launcher left.
#include "matlab/matlab_startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/exit_catcher.h"
#include "platform/message_box_script.h"
#include "tests/matlab/hand_off_files.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

using hand_off_files::WriteNonProgram;
using hand_off_files::WriteProgram;
using hand_off_files::WriteUnexecutable;
using testing_support::ReadBytes;
using testing_support::ReadText;
using testing_support::WriteBytes;
using testing_support::WriteText;
namespace fs = std::filesystem;

const std::string kLauncherText =
    "Генерально-капитальный супер-файл INT2147.COM запускаться не хочет по причине ";

class MatlabStartupTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
};

struct LauncherFailure {
  const char* Name;
  void (*Make)();  // lays out the launcher, or leaves it out
  const char* Reason;
};

void PrintTo(const LauncherFailure& c, std::ostream* os) { *os << c.Name; }

const LauncherFailure kLauncherFailures[] = {
    {"Status1", [] { WriteProgram("int2147.com", "exit 1"); },
     "ошибки открытия файла MATLABRC.M (1)"},
    {"Status2", [] { WriteProgram("int2147.com", "exit 2"); }, "инвалидного пути (2)"},
    {"Status3", [] { WriteProgram("int2147.com", "exit 3"); }, "беды с запуском (3)"},
    // A status that happens to be an index of the start errors selects its name.
    {"Status6", [] { WriteProgram("int2147.com", "exit 6"); }, "ENOENT"},
    {"Status12", [] { WriteProgram("int2147.com", "exit 12"); },
     "НЕ ПОНЯТНОЙ! CALL TO MASTER VARUG"},
    {"KilledBySignal", [] { WriteProgram("int2147.com", "kill -9 $$"); },
     "НЕ ПОНЯТНОЙ! CALL TO MASTER VARUG"},
    {"Missing", [] {}, "ENOENT"},
    {"NotAProgram", [] { WriteNonProgram("int2147.com"); }, "ENOEXEC"},
    // No execute permission is an error number without a reason of its own.
    {"NotExecutable", [] { WriteUnexecutable("int2147.com"); },
     "НЕ ПОНЯТНОЙ! CALL TO MASTER VARUG"},
};

class LauncherFailureTest : public MatlabStartupTest,
                            public ::testing::WithParamInterface<LauncherFailure> {};

TEST_P(LauncherFailureTest, ReportsTheReasonAndEndsTheProgram) {
  GetParam().Make();
  const std::string script = std::string("D:\\M") + '\0' + "rest of the old script";
  WriteText("matlabrc.m", script);

  platform::ExitCatcher exitCatcher;
  try {
    MatlabStartup(&owner);
    FAIL() << "the program went on";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.Status, 0);
  }
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, kLauncherText + GetParam().Reason);
  EXPECT_EQ(boxes.Shown()[0].Caption, "Spawn start error");
  EXPECT_EQ(boxes.Shown()[0].Icon(), platform::MB_ICONERROR);
  EXPECT_EQ(ReadText("matlabrc.m"), script);
}

INSTANTIATE_TEST_SUITE_P(Launchers, LauncherFailureTest, ::testing::ValuesIn(kLauncherFailures),
                         testing_support::CaseName());

// The launcher leaves "D:\M" and a zero byte at the start of a 500-byte
// script: the ten lines with CRLF take the first 123 bytes, and the bytes
// after them stay as they were.
TEST_F(MatlabStartupTest, RewritesTheScriptAroundThePathAndKeepsTheRest) {
  WriteProgram("int2147.com", "echo \"$#:$1\" > arguments");
  std::vector<unsigned char> old(500);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>('a' + i % 26);
  const std::string path = std::string("D:\\M") + '\0';
  std::copy(path.begin(), path.end(), old.begin());
  WriteBytes("matlabrc.m", old);

  MatlabStartup(&owner);

  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(ReadText("arguments"), "1:*\n");
  const std::string expected =
      "pause (2)\r\nclear all\r\nmatlabpath([...\r\n'D:\\M;',...\r\n'D:\\M\\toolbox;',...\r\n"
      "'D:\\M\\add;',...\r\n]);\r\nload torvik\r\ntor_mat\r\nexit\r\n";
  ASSERT_EQ(expected.size(), 123u);
  std::vector<unsigned char> now = ReadBytes("matlabrc.m");
  ASSERT_EQ(now.size(), 500u);
  EXPECT_EQ(std::string(now.begin(), now.begin() + 123), expected);
  EXPECT_TRUE(std::equal(now.begin() + 123, now.end(), old.begin() + 123));
}

struct ScriptCase {
  const char* Name;
  std::string Before;  // the script as the launcher left it
  std::string After;   // the whole file afterwards
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.Name; }

std::string Rewritten(const std::string& p) {
  return "pause (2)\r\nclear all\r\nmatlabpath([...\r\n'" + p + ";',...\r\n'" + p +
         "\\toolbox;',...\r\n'" + p + "\\add;',...\r\n]);\r\nload torvik\r\ntor_mat\r\nexit\r\n";
}

const std::string kLongest(79, 'x');

const ScriptCase kScripts[] = {
    // The path stays one MATLAB string.
    {"ApostrophesDoubled", std::string("/home/o'neil/torvik") + '\0',
     Rewritten("/home/o''neil/torvik")},
    // A script shorter than the rewrite grows.
    {"ShortScriptGrows", std::string("/p") + '\0', Rewritten("/p")},
    {"ZeroByteAtTheLastPlace", kLongest + '\0' + "tail", Rewritten(kLongest)},
};

class StartupScriptTest : public MatlabStartupTest,
                          public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(StartupScriptTest, RewritesThePath) {
  WriteProgram("int2147.com", "exit 0");
  WriteText("matlabrc.m", GetParam().Before);
  MatlabStartup(&owner);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(ReadText("matlabrc.m"), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Scripts, StartupScriptTest, ::testing::ValuesIn(kScripts),
                         testing_support::CaseName());

// What the launcher left holds no path: the program warns, leaves the file
// as it is and goes on.
TEST_F(MatlabStartupTest, ScriptWithoutAPathIsReportedAndLeftAlone) {
  WriteProgram("int2147.com", "exit 0");
  const std::string noPath =
      "Супер-файл INT2147.COM не оставил в начале файла matlabrc.m путь к каталогу программы, "
      "завершённый нулевым байтом.\nФайл matlabrc.m оставлен без изменений.";
  const struct {
    const char* Name;
    std::string Script;  // empty: no file
  } cases[] = {
      {"Missing", ""},
      {"EndsBeforeTheZeroByte", "D:\\M"},
      {"NoZeroByteInTheFirst80", std::string(80, 'x') + '\0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    boxes.Clear();
    fs::remove("matlabrc.m");
    if (!c.Script.empty()) WriteText("matlabrc.m", c.Script);
    MatlabStartup(&owner);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, noPath);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Предупреждение");
    EXPECT_EQ(boxes.Shown()[0].Icon(), platform::MB_ICONWARNING);
    if (c.Script.empty())
      EXPECT_FALSE(fs::exists("matlabrc.m"));
    else
      EXPECT_EQ(ReadText("matlabrc.m"), c.Script);
  }
}

TEST_F(MatlabStartupTest, ScriptThatCannotBeOpenedOrWrittenIsReported) {
  WriteProgram("int2147.com", "exit 0");
  fs::create_directory("matlabrc.m");
  MatlabStartup(&owner);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text,
            "Не удается открыть файл matlabrc.m.\nФайл matlabrc.m оставлен без изменений.");

  // A device in the script's place is no script either, and is left alone.
  fs::remove("matlabrc.m");
  fs::create_symlink("/dev/full", "matlabrc.m");
  boxes.Clear();
  MatlabStartup(&owner);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text,
            "Не удается открыть файл matlabrc.m.\nФайл matlabrc.m оставлен без изменений.");
  EXPECT_TRUE(fs::is_symlink("matlabrc.m"));

  // One far larger than any script (3 GB, sparse) is not read, nor one that
  // is a link written through.
  fs::remove("matlabrc.m");
  WriteText("matlabrc.m", "D:\\M" + std::string(1, '\0'));
  fs::resize_file("matlabrc.m", 3ull << 30);
  boxes.Clear();
  MatlabStartup(&owner);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text,
            "Файл matlabrc.m слишком велик для сценария запуска (больше 64 КБ).\nФайл matlabrc.m "
            "оставлен без изменений.");
  EXPECT_EQ(fs::file_size("matlabrc.m"), 3ull << 30);
  fs::remove("matlabrc.m");
  fs::create_directory("elsewhere");
  WriteText("elsewhere/script", "D:\\M" + std::string(1, '\0'));
  fs::create_symlink("elsewhere/script", "matlabrc.m");
  boxes.Clear();
  MatlabStartup(&owner);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text,
            "Не удается открыть файл matlabrc.m.\nФайл matlabrc.m оставлен без изменений.");
  EXPECT_EQ(ReadText("elsewhere/script"), "D:\\M" + std::string(1, '\0'));
  EXPECT_TRUE(fs::is_symlink("matlabrc.m"));

  // A rewrite that fails on the disk keeps the launcher's script as it was.
  fs::remove("matlabrc.m");
  const std::string left = "D:\\M" + std::string(1, '\0') + std::string(300, 'x');
  for (const testing_support::FaultKind& fault : testing_support::kFaultKinds) {
    SCOPED_TRACE(fault.Name);
    WriteText("matlabrc.m", left);
    const std::vector<std::string> entries = testing_support::EntriesOf();
    boxes.Clear();
    testing_support::ScopedWriteFaults faults(fault.For("matlabrc.m"));
    MatlabStartup(&owner);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              "Не удается переписать файл matlabrc.m: он записан не полностью.");
    EXPECT_EQ(ReadText("matlabrc.m"), left);
    EXPECT_EQ(testing_support::EntriesOf(), entries);
  }
}

}  // namespace
