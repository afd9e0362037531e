// Loading the scheme picture: markers, the resolution of element rectangles
// and every report of a faulty picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheme/data_file.h"
#include "scheme/str_shema_form.h"
#include "tests/scheme/scheme_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace {

using scheme_test::Picture;
using scheme_test::RunUntilEnd;
using testing_support::WriteText;

// Boxes of 4 x 3 cells, seven to a band of five lines (marker row, top,
// middle, bottom, blank); the marker of box i stands above-left of its ┌ and
// carries the text markers[i].
std::vector<std::string> Boxes(const std::vector<std::string>& markers) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < markers.size(); ++i) {
    size_t band = i / 7;
    if (lines.size() < 5 * band + 5) lines.resize(5 * band + 5);
    // Taken only after the resize, which may move the strings.
    std::string* row = &lines[5 * band];
    const std::string m = "." + markers[i];
    // Padding to six cells keeps each marker over its own box. A marker text longer than five
    // characters would make the unsigned length wrap round.
    row[0] += m + std::string(6 - m.size(), ' ');
    row[1] += " ┌──┐ ";
    row[2] += " ┤  ├ ";
    row[3] += " └──┘ ";
    row[4] += "      ";
  }
  return lines;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> m;
  for (int i = 1; i <= count; ++i) m.push_back(std::to_string(i));
  return m;
}

class SchemeLoad : public ::testing::Test {
 protected:
  // Each call overwrites the picture file and loads it into the same scheme object, even after a
  // load that ended with a report, so nothing of the earlier picture may show in the next result.
  scheme_test::Ending Load(const std::string& bytes) {
    WriteText("STRSHEMA.VIK", bytes);
    return RunUntilEnd([&] { scheme.Load("STRSHEMA.VIK", &owner, settings); });
  }
  scheme_test::Ending Load(const std::vector<std::string>& utf8) { return Load(Picture(utf8)); }
  // Elements are numbered from 1 but stored from 0. Right and Bottom are the cells of the corners
  // themselves, not one past them: a box four cells wide at column 1 has Right 4.
  void ExpectRect(int element, int left, int top, int right, int bottom) {
    const ElementRect& r = scheme.Elements[static_cast<size_t>(element - 1)];
    EXPECT_EQ(r.Left, left) << "element " << element;
    EXPECT_EQ(r.Top, top) << "element " << element;
    EXPECT_EQ(r.Right, right) << "element " << element;
    EXPECT_EQ(r.Bottom, bottom) << "element " << element;
  }

  testing_support::ScratchDir dir;
  platform::TWindow owner;
  DATA_FILE settings;
  StrShemaForm scheme;
};

TEST_F(SchemeLoad, FourteenBoxesResolveAndMarkersAreBlanked) {
  ASSERT_FALSE(Load(Boxes(Numbered(14))).Ended);
  EXPECT_EQ(scheme.ElementCount, 14);
  EXPECT_EQ(scheme.LineCount, 10);
  EXPECT_EQ(scheme.Selected, 0);
  EXPECT_EQ(scheme.Highlighted, -1);
  ExpectRect(1, 1, 1, 4, 3);
  ExpectRect(12, 1 + 6 * 4, 6, 4 + 6 * 4, 8);
  ExpectRect(14, 1 + 6 * 6, 6, 4 + 6 * 6, 8);
  EXPECT_EQ(scheme.Lines[0], std::string(42, ' '));
  EXPECT_EQ(scheme.Lines[5], std::string(42, ' '));
  EXPECT_EQ(scheme.Lines[1].size(), 42u);  // one byte a character, no line end
}

// Element 2's marker placed beside each of its corners.
TEST_F(SchemeLoad, MarkerBesideAnyCornerFindsTheSameRectangle) {
  // Box 2 covers columns 6 to 10 and rows 1 to 3 in all four pictures; only its marker moves. In
  // the last one the dot is at column 5, row 4, touching └ diagonally.
  const std::vector<std::vector<std::string>> pictures = {
      {".1    .2    ", "┌──┐  ┌───┐ ", "┤  ├──┤   ├─", "└──┘  └───┘ "},   // above-left of ┌
      {".1          ", "┌──┐  ┌───┐.2", "┤  ├──┤   ├─", "└──┘  └───┘ "},  // right of ┐
      {".1          ", "┌──┐  ┌───┐ ", "┤  ├──┤   ├─", "└──┘  └───┘.2"},  // right of ┘
      {".1          ", "┌──┐  ┌───┐ ", "┤  ├──┤   ├─", "└──┘  └───┘ ", "     .2     "},
  };
  for (const auto& picture : pictures) {
    scheme_test::Ending end = Load(picture);
    ASSERT_FALSE(end.Ended) << end.Text;
    ExpectRect(2, 6, 1, 10, 3);
  }
}

TEST_F(SchemeLoad, TwoDigitMarkersAndADigitFollowedByALetter) {
  std::vector<std::string> markers = Numbered(12);
  ASSERT_FALSE(Load(Boxes(markers)).Ended);
  ExpectRect(12, 1 + 6 * 4, 6, 4 + 6 * 4, 8);

  // The number ends at the first character that is not a digit: the two cells of .1 are blanked
  // and the x stays in the picture.
  ASSERT_FALSE(Load({".1x  ", "┌──┐ ", "┤  ├ ", "└──┘ "}).Ended);
  EXPECT_EQ(scheme.Lines[0], "  x  ");
  ExpectRect(1, 0, 1, 3, 3);
}

// Name becomes part of the test's name, so it must be unique among the cases and free of blanks.
struct FaultCase {
  const char* Name;
  std::vector<std::string> Markers;  // of Boxes(); empty to use Lines
  std::vector<std::string> Lines;
  std::string Report;
};

class SchemeFault : public SchemeLoad, public ::testing::WithParamInterface<FaultCase> {};

// The exit status is 0 even for a faulty picture, so only the text, compared whole with its final
// line feed, tells the faults apart.
TEST_P(SchemeFault, EndsWithItsReport) {
  const FaultCase& c = GetParam();
  scheme_test::Ending end = Load(c.Markers.empty() ? c.Lines : Boxes(c.Markers));
  ASSERT_TRUE(end.Ended);
  EXPECT_EQ(end.Status, 0);
  EXPECT_EQ(end.Text, c.Report);
}

// The index counts from 0 and the number of markers stays the same: with 14, 13 and "13", box 14
// becomes a second 13 and no 14 is left.
std::vector<std::string> WithMarker(int count, int at, const std::string& text) {
  std::vector<std::string> m = Numbered(count);
  m[static_cast<size_t>(at)] = text;
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeFault,
    ::testing::Values(
        FaultCase{"RepeatedNumber",
                  WithMarker(14, 13, "13"),
                  {},
                  "STRSHEMA.VIK: Найден повторяющийся номер '13'.Error in line 6\n"},
        FaultCase{"NumberAboveCount",
                  WithMarker(14, 6, "15"),
                  {},
                  "STRSHEMA.VIK: Недопустимый номер '15'.Error in line 1\n"},
        FaultCase{"NumberZero",
                  WithMarker(3, 1, "0"),
                  {},
                  "STRSHEMA.VIK: Недопустимый номер '0'.Error in line 1\n"},
        FaultCase{"BoxDrawingAfterMarker",
                  {},
                  {".─     ", "┌──┐   ", "┤  ├─  ", "└──┘   "},
                  "STRSHEMA.VIK: Недопустимый номер '─'.Error in line 1\n"},
        FaultCase{"DecimalInsideAnElement",
                  {},
                  {".1      ", "┌─────┐ ", "┤ 0.5 ├ ", "└─────┘ "},
                  "STRSHEMA.VIK: Недопустимый номер '5'.Error in line 3\n"},
        FaultCase{"TwoCornersBesideMarker",
                  {},
                  {".1  .2     ", "┌──┐ ┌──┐  ", "┤  ├─┤  ├─ ", "└──┘ └──┘  "},
                  "STRSHEMA.VIK: Неоднозначность определения элемента '2'.Error in line 1\n"},
        FaultCase{"NoCornerBesideMarker",
                  {},
                  {".1     .2", "┌──┐     ", "┤  ├──── ", "└──┘     "},
                  "STRSHEMA.VIK: Невозможно найти элемент для номера '2'.Error in line 1\n"},
        FaultCase{"BottomRightCornerMissing",
                  {},
                  {".1   ", "┌──┐ ", "┤  ├ ", "└──  "},
                  "STRSHEMA.VIK: Возможно некорректно задан элемент '1'.Error in line 1\n"}),
    testing_support::CaseName());

TEST_F(SchemeLoad, ThirtyLineFeedsAreTooMany) {
  std::vector<std::string> lines = Boxes(Numbered(1));
  // Picture ends every line with CRLF, so 29 lines hold 29 line feeds, the most that load.
  lines.resize(29, "     ");
  ASSERT_FALSE(Load(lines).Ended);
  EXPECT_EQ(scheme.LineCount, 29);
  lines.push_back("     ");
  EXPECT_EQ(Load(lines).Text, "STRSHEMA.VIK: Слишком много строк имеет файл\n");
}

TEST_F(SchemeLoad, LinesMustEndInCrLfAndFitEightyCharacters) {
  std::string good = Picture(Boxes(Numbered(1)));
  std::string noCr = good;
  // The inner search starts the outer one just past the first CR, so it finds the second CRLF, and
  // only that CR is erased.
  noCr.erase(noCr.find("\r\n", noCr.find("\r\n") + 1), 1);  // line 2 ends in LF alone
  EXPECT_EQ(Load(noCr).Text,
            "STRSHEMA.VIK: Строка не заканчивается символами 'CR LF'.Error in line 2\n");

  std::vector<std::string> wide = Boxes(Numbered(1));
  wide[2] += std::string(75, ' ');  // 81 characters
  EXPECT_EQ(Load(wide).Text,
            "STRSHEMA.VIK: Слишком длинная строка, символов '81'.Error in line 3\n");
  // Exactly 80 characters still load. The next length, 40080, does not fit a signed 16-bit count,
  // yet the file stays below the 64 KB limit, so the line itself is what gets reported.
  wide[2].pop_back();
  EXPECT_FALSE(Load(wide).Ended);
  wide[2] += std::string(40000, ' ');
  EXPECT_EQ(Load(wide).Text,
            "STRSHEMA.VIK: Слишком длинная строка, символов '40080'.Error in line 3\n");
}

// A file far larger than any picture (3 GB, sparse) is refused before it is
// read: it is no picture of the program.
TEST_F(SchemeLoad, AFileFarTooLargeIsRefusedUnread) {
  // The file must exist before it can be resized. Its size is beyond a signed 32-bit number, and
  // the load is called directly because the helper would overwrite the file.
  WriteText("STRSHEMA.VIK", "");
  std::filesystem::resize_file("STRSHEMA.VIK", 3ull << 30);
  scheme_test::Ending end = RunUntilEnd([&] { scheme.Load("STRSHEMA.VIK", &owner, settings); });
  ASSERT_TRUE(end.Ended);
  EXPECT_EQ(end.Text, "STRSHEMA.VIK: Файл слишком велик для файла описания (больше 64 КБ)\n");
}

TEST_F(SchemeLoad, MissingFileEndsTheProgram) {
  // Called without the helper, which would create the file.
  scheme_test::Ending end = RunUntilEnd([&] { scheme.Load("STRSHEMA.VIK", &owner, settings); });
  EXPECT_EQ(end.Text, "STRSHEMA.VIK: Unable to open file\n");
}

}  // namespace
