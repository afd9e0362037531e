// The drawing settings file: the keyword syntax, its reports, and the
// shipped file.
#include "scheme/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/scheme/scheme_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace {

using scheme_test::RunUntilEnd;
using testing_support::WriteText;

// Every keyword but "height", which each case writes first.
const std::string kOthers =
    "width = 8\r\nescapement = 0\r\norientation = 0\r\nweight = 400\r\nistring = 12\r\n"
    "dxputss = 4\r\nroppenbrush = 4\r\nsetrop2 = 7\r\ndxrectangless = 6\r\n"
    "dyrectangless = 5\r\nmxrectangless = 8\r\nmyrectangless = 12\r\nspawnpwait = 0\r\n";

// An empty Report selects the success branch, where Value is compared; otherwise Value is ignored
// and Report must match the whole ending text.
struct KeywordCase {
  const char* Name;
  std::string Height;  // the text standing before the other keywords
  int Value;           // the value read, when Report is empty
  std::string Report;
};

class KeywordSyntax : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordSyntax, ReadsTheValueOrEndsWithItsReport) {
  const KeywordCase& c = GetParam();
  testing_support::ScratchDir dir;
  WriteText("SSFORM.INI", c.Height + "\r\n" + kOthers);
  platform::TWindow owner;
  DATA_FILE settings;
  // Load ends the program on an error, so it runs inside RunUntilEnd, which hands that ending back
  // as data. The settings object lives outside the lambda and can still be inspected afterwards.
  scheme_test::Ending end = RunUntilEnd([&] { settings.Load("SSFORM.INI", &owner); });
  if (c.Report.empty()) {
    ASSERT_FALSE(end.Ended) << end.Text;
    EXPECT_EQ(settings.height, c.Value);
    // Comes from kOthers, so it shows that the odd height text did not disturb the reading of the
    // keywords after it.
    EXPECT_EQ(settings.weight, 400);
    EXPECT_EQ(settings.spawnpwait, 0);
  } else {
    ASSERT_TRUE(end.Ended);
    // Even a rejected settings file ends the program with status 0; only the text tells the
    // failure apart.
    EXPECT_EQ(end.Status, 0);
    EXPECT_EQ(end.Text, c.Report);
  }
}

// A keyword is matched as plain text at its first place outside comments, which is why "lineheight
// = 3" supplies height. A number report quotes the digits read so far plus the character that
// stopped them: "12px" gives '12p', and "-5" gives just '-'.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordSyntax,
    ::testing::Values(KeywordCase{"CapitalsAndSpaces", "HEIGHT = 12", 12, ""},
                      KeywordCase{"NoSpaces", "height=12", 12, ""},
                      KeywordCase{"NumberOnNextLine", "height =\r\n    12", 12, ""},
                      KeywordCase{"SignOnNextLine", "height\r\n= 12", 12, ""},
                      KeywordCase{"SemicolonEndsNumber", "height = 12;", 12, ""},
                      KeywordCase{"CommentEndsNumber", "height = 12// twelve", 12, ""},
                      KeywordCase{"OnlyFiveDigitsRead", "height = 1234567", 12345, ""},
                      KeywordCase{"CommentedOutIsInvisible", "// height = 3\r\nheight = 12", 12,
                                  ""},
                      KeywordCase{"FirstAssignmentCounts", "height = 12\r\nheight = 30", 12, ""},
                      KeywordCase{"FoundInsideLongerWord", "lineheight = 3\r\nheight = 12", 3, ""},
                      KeywordCase{"NoEqualsSign", "// settings\r\nheight 12", 0,
                                  "SSFORM.INI: Ожидался символ '='.Error in line 2\n"},
                      KeywordCase{"LettersAfterNumber", "\r\n\r\nheight = 12px", 0,
                                  "SSFORM.INI: Неверное числовое значение '12p'.Error in line 3\n"},
                      KeywordCase{"NegativeNumber", "height = -5", 0,
                                  "SSFORM.INI: Неверное числовое значение '-'.Error in line 1\n"}),
    testing_support::CaseName());

class SettingsFile : public ::testing::Test {
 protected:
  // Rewrites the file on each call but loads into the same settings object, so a test may load
  // several times and then sees the values of the latest load.
  scheme_test::Ending Load(const std::string& text) {
    WriteText("SSFORM.INI", text);
    return RunUntilEnd([&] { settings.Load("SSFORM.INI", &owner); });
  }
  // Declared first, so the scratch directory is set up before the other members and removed after
  // them.
  testing_support::ScratchDir dir;
  platform::TWindow owner;
  DATA_FILE settings;
};

TEST_F(SettingsFile, MissingKeywordEndsAfterTheOthersWereRead) {
  std::string text = "height = 12\r\n" + kOthers;
  // Cuts from the keyword to the end of the text, which removes this one setting only because
  // kOthers lists it last.
  text.erase(text.find("spawnpwait"));
  scheme_test::Ending end = Load(text);
  ASSERT_TRUE(end.Ended);
  EXPECT_EQ(end.Text, "SSFORM.INI: Не найден параметр 'spawnpwait'.\n");
  // The setting just before the missing one was still stored. The report carries no line number,
  // since there is no place to point at.
  EXPECT_EQ(settings.myrectangless, 12);
}

TEST_F(SettingsFile, AnyOrderAndLetterCaseWithComments) {
  // Comments follow digits with and without a space, and weight is 700 here so that it cannot be
  // mistaken for the 400 of kOthers.
  std::string text =
      "spawnpwait=0 //a\r\nMyRectangless=12 //b\r\nmxrectangless=8//c\r\ndyrectangless=5\r\n"
      "dxrectangless=6\r\ndxputss=4\r\nroppenbrush=4\r\nsetrop2=7\r\nistring=12\r\n"
      "Weight=700\r\norientation=0\r\nescapement=0\r\nwidth=8\r\nheight=12\r\n";
  ASSERT_FALSE(Load(text).Ended);
  EXPECT_EQ(settings.weight, 700);
  EXPECT_EQ(settings.myrectangless, 12);
  EXPECT_EQ(settings.setrop2, 7);
}

TEST_F(SettingsFile, LastLineWithoutLineEndKeepsItsLastDigit) {
  std::string text = "height = 12\r\n" + kOthers;
  text.erase(text.find("spawnpwait"));
  // Losing the final character would turn 25 into 2, and the single digit 5 below into an empty
  // number that ends with a report.
  EXPECT_FALSE(Load(text + "spawnpwait = 25").Ended);
  EXPECT_EQ(settings.spawnpwait, 25);
  EXPECT_FALSE(Load(text + "spawnpwait = 5").Ended);
  EXPECT_EQ(settings.spawnpwait, 5);
  // A line end of either kind is dropped alone.
  EXPECT_FALSE(Load(text + "spawnpwait = 7\n").Ended);
  EXPECT_EQ(settings.spawnpwait, 7);
  scheme_test::Ending end = Load(text + "spawnpwait =");
  ASSERT_TRUE(end.Ended);
  EXPECT_EQ(end.Text, "SSFORM.INI: Неверное числовое значение ''.Error in line 14\n");
}

// The offending character of a report is the file's, in its code page.
TEST_F(SettingsFile, ReportShowsTheOffendingCharacterConverted) {
  scheme_test::Ending end = Load("height = \xE6\r\n" + kOthers);
  ASSERT_TRUE(end.Ended);
  // Byte E6 in code page 1251 is the letter expected here.
  EXPECT_EQ(end.Text, "SSFORM.INI: Неверное числовое значение 'ж'.Error in line 1\n");
}

TEST_F(SettingsFile, MissingFileEndsTheProgram) {
  scheme_test::Ending end = RunUntilEnd([&] { settings.Load("NOPE.INI", &owner); });
  ASSERT_TRUE(end.Ended);
  EXPECT_EQ(end.Status, 0);
  EXPECT_EQ(end.Text, "NOPE.INI: Unable to open file\n");
  // A directory, a pipe or a device of that name is no file either (and a
  // pipe without a writer is not waited for).
  std::filesystem::create_directory("SSFORM.INI");
  // Opening a pipe for reading normally blocks until a writer appears, so a Load that simply
  // opened it would hang the test.
  ASSERT_EQ(mkfifo("PIPE.INI", 0644), 0);
  // Reading /dev/zero never reaches an end, and the name is a link, so the refusal has to look at
  // what the link leads to.
  std::filesystem::create_symlink("/dev/zero", "DEVICE.INI");
  for (const char* name : {"SSFORM.INI", "PIPE.INI", "DEVICE.INI"}) {
    end = RunUntilEnd([&] { settings.Load(name, &owner); });
    ASSERT_TRUE(end.Ended) << name;
    EXPECT_EQ(end.Text, std::string(name) + ": Unable to open file\n");
  }
}

// A settings file far larger than any (3 GB, sparse) is refused unread.
TEST_F(SettingsFile, AFileFarTooLargeIsRefusedUnread) {
  WriteText("SSFORM.INI", "height = 12\r\n" + kOthers);
  // Growing the file keeps the valid settings at its start and adds a hole of zeros, so only the
  // size can cause the refusal. The ull suffix is needed because 3 << 30 overflows a 32-bit int.
  std::filesystem::resize_file("SSFORM.INI", 3ull << 30);
  scheme_test::Ending end = RunUntilEnd([&] { settings.Load("SSFORM.INI", &owner); });
  ASSERT_TRUE(end.Ended);
  EXPECT_EQ(end.Text, "SSFORM.INI: Файл слишком велик для файла описания (больше 64 КБ)\n");
}

// A place on a line feed already counts as the next line; the text's first
// character is never looked at.
TEST(LineNumbers, CountLineFeedsBackToTheSecondCharacter) {
  TranslatorFile file;
  file.Text = "\nab\ncd\n";
  const struct {
    size_t Position;
    int Line;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {6, 3}, {7, 3}, {100, 3}};
  for (const auto& c : cases) EXPECT_EQ(file.LineOf(c.Position), c.Line) << c.Position;
}

TEST(ShippedSettings, FitThePictureGrid) {
  testing_support::ScratchDir dir;
  // Works on a copy in the scratch directory, so the shipped file itself stays untouched.
  std::filesystem::copy_file(std::filesystem::path(TORVIK_RUNTIME_DIR) / "SSFORM.INI",
                             "SSFORM.INI");
  platform::TWindow owner;
  DATA_FILE s;
  ASSERT_FALSE(RunUntilEnd([&] { s.Load("SSFORM.INI", &owner); }).Ended);
  EXPECT_EQ(s.width, 8);
  EXPECT_EQ(s.height, 12);
  EXPECT_EQ(s.istring, 12);
  EXPECT_EQ(s.mxrectangless, 8);
  // Compared with istring rather than a number: the two must change together in the shipped file.
  EXPECT_EQ(s.myrectangless, s.istring);
  EXPECT_EQ(s.spawnpwait, 0);
  EXPECT_TRUE(s.setrop2 == 6 || s.setrop2 == 7);  // inverting: twice restores
}

}  // namespace
