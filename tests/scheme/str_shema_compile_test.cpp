// Compiling the shipped picture for the parameters of the working data file:
// golden pictures for the cases a user meets, every combination of the
// removable gains, the checks of a faulty picture, and the parameter list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "data/transfer_kt.h"
#include "platform/code_page.h"
#include "scheme/data_file.h"
#include "scheme/str_shema_form.h"
#include "tests/scheme/recording_dc.h"
#include "tests/scheme/scheme_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using scheme_test::Picture;
using scheme_test::RunUntilEnd;

// The buffer starts as zeros, then takes the fixed header and the raw vector image behind it;
// bytes past the image, if there are any, stay zero. The name is the one SetUp hands to `working`,
// so Compile and DrawValues see the values written here.
void WriteDataFile(const TransferKT& v) {
  std::vector<unsigned char> bytes(kDataFileSize);
  std::memcpy(bytes.data(), kHeaderTemplate, kHeaderSize);
  std::memcpy(bytes.data() + kHeaderSize, v.data(), kImageSize);
  testing_support::WriteBytes("TORVIK.MAT", bytes);
}

// The display lines hold CP866 bytes, one to a character. They are converted line by line and
// ended with a bare LF, so a golden file is plain UTF-8 text and compares byte for byte.
std::string Utf8Picture(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += platform::Cp866ToUtf8(line) + "\n";
  return text;
}

class SchemeCompile : public ::testing::Test {
 protected:
  // The settings are loaded before the picture because the picture's Load takes them as an
  // argument. If either load ends the program, the fatal assertion stops the test before its body
  // runs on a half-loaded form.
  void SetUp() override {
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "SSFORM.INI", "SSFORM.INI");
    fs::copy_file(fs::path(TORVIK_RUNTIME_DIR) / "STRSHEMA.VIK", "STRSHEMA.VIK");
    working.Init("TORVIK.MAT", &owner);
    ASSERT_FALSE(RunUntilEnd([&] {
                   settings.Load("SSFORM.INI", &owner);
                   scheme.Load("STRSHEMA.VIK", &owner, settings);
                 }).Ended);
  }
  // Compiles for `v`; the compiled picture in UTF-8, or the report.
  std::string Compile(const TransferKT& v) {
    // The data file has to be on disk before Compile runs, since the form gets its parameter
    // values through `working`.
    WriteDataFile(v);
    scheme_test::Ending end = RunUntilEnd([&] { scheme.Compile(working); });
    // The prefix lets a caller tell a report from a picture: `rfind("ENDED", 0)` can match at
    // position 0 alone, so it works as a starts-with test.
    if (end.Ended) return "ENDED: " + end.Text;
    return Utf8Picture(scheme.DisplayLines);
  }
  // Compares with the stored picture of that name. When TORVIK_UPDATE_GOLDEN is set, the stored
  // file is overwritten and nothing is compared, so such a run accepts whatever was compiled. Both
  // streams are binary, which keeps the line ends unchanged on every platform.
  void ExpectGolden(const std::string& name, const std::string& picture) {
    const fs::path golden = fs::path(TORVIK_GOLDEN_DIR) / (name + ".txt");
    if (std::getenv("TORVIK_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << picture;
      return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden picture " << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(picture, expected.str()) << "compiled:\n" << picture;
  }
  // A plain substring search over the last compiled picture, so a short name is also found inside
  // a longer one: "k1" matches "k10", and "k" matches any gain at all. Call it after Compile.
  bool Shows(const std::string& name) const {
    for (const std::string& line : scheme.DisplayLines) {
      if (line.find(name) != std::string::npos) return true;
    }
    return false;
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  testing_support::ScratchDir dir;
  platform::TWindow owner;
  DATA_FILE settings;
  StrShemaForm scheme;
  SS_DATA_DISK working;
};

TEST_F(SchemeCompile, ShippedPictureHasFourteenElementsAndFitsTheWindow) {
  EXPECT_EQ(scheme.ElementCount, 14);
  EXPECT_LE(scheme.LineCount, 24);
  // The lines hold one byte a character, so size() is the width in cells.
  for (const std::string& line : scheme.Lines) EXPECT_LE(line.size(), 79u);
  const std::string bytes = testing_support::ReadText("STRSHEMA.VIK");
  size_t lineFeeds = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    ++lineFeeds;
    // Each LF must have a CR before it, because loading refuses a line that ends in LF alone. The
    // test on i comes first and keeps the index from running below zero when the file starts with
    // an LF.
    EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line " << lineFeeds;
  }
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(SchemeCompile, DefaultParameters) { ExpectGolden("defaults", Compile(DefaultTransferKT())); }

TEST_F(SchemeCompile, AllGainsOneAndTimeConstantsZeroLeaveNoName) {
  TransferKT v = DefaultTransferKT();
  // The loops rely on the gains, and likewise the time constants, lying next to each other in the
  // vector. A gain of 1 and a time constant of 0 change nothing in the transfer function, so their
  // names are hidden; f6 is hidden at 1 as the gains are.
  for (int i = kt::K1; i <= kt::K11; ++i) v[static_cast<size_t>(i)] = 1;
  for (int i = kt::T1; i <= kt::T11; ++i) v[static_cast<size_t>(i)] = 0;
  v[kt::F6] = 1;
  const std::string picture = Compile(v);
  ExpectGolden("gains_one_times_zero", picture);
  // One letter is enough here, as the substring search would find it in any gain or time constant
  // left over.
  for (const char* name : {"k", "T", "f6"}) EXPECT_FALSE(Shows(name)) << name;
}

TEST_F(SchemeCompile, TachogeneratorRemovedWithItsBranch) {
  TransferKT v = DefaultTransferKT();
  v[kt::K9] = 0;
  // k10 and k11 are 0 by default, which would take their elements away as well; they are set so
  // that they must survive the removal of k9. T8 is nonzero so that its name can only vanish
  // together with the branch.
  v[kt::K10] = 0.2;
  v[kt::K11] = 1.5;
  v[kt::T8] = 0.1;
  ExpectGolden("k9_zero", Compile(v));
  EXPECT_FALSE(Shows("k9"));
  EXPECT_FALSE(Shows("T8p"));  // the correcting link behind it goes too
  EXPECT_TRUE(Shows("k10"));
  EXPECT_TRUE(Shows("k11"));
}

// Each of the gains that take their element away, 0 or not, in every
// combination: the picture compiles and shows exactly the kept names.
TEST_F(SchemeCompile, EveryCombinationOfRemovableGainsCompiles) {
  const int removable[] = {kt::K7, kt::K9, kt::K10, kt::K11, kt::F6};
  const char* names[] = {"k7", "k9", "k10", "k11", "f6"};
  for (int mask = 0; mask < 32; ++mask) {
    TransferKT v = DefaultTransferKT();
    // Bit k of the mask set means the gain is 0 and its element goes. Mask 5, binary 00101, zeroes
    // k7 and k10 and leaves k9, k11 and f6 at 2. The kept value is 2 and not 1, because a gain of
    // 1 hides its name even though the element stays.
    for (int k = 0; k < 5; ++k) v[static_cast<size_t>(removable[k])] = (mask >> k) & 1 ? 0 : 2;
    const std::string picture = Compile(v);
    ASSERT_EQ(picture.rfind("ENDED", 0), std::string::npos) << "mask " << mask << ": " << picture;
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(Shows(names[k]), ((mask >> k) & 1) == 0) << "mask " << mask << " " << names[k];
    }
    // These links have no gain of their own in the mask and follow their neighbour: bit 2 is k10,
    // which takes T10 with it, and bit 1 is k9, which takes T8.
    EXPECT_EQ(Shows("T10p"), (mask & 4) == 0) << "mask " << mask;
    EXPECT_EQ(Shows("T8p"), (mask & 2) == 0) << "mask " << mask;
    if (std::getenv("TORVIK_SHOW_COMBINATIONS") != nullptr) {
      std::printf("mask %d\n%s\n", mask, picture.c_str());
    }
  }
}

// The rows run from top to bottom: numerator, bar, denominator. An empty string expects a blank
// row, and a fraction without a denominator expects its numerator in the middle row.
struct LinkCase {
  const char* Name;
  double K3, T1, T2, T3, T4, T5, T6;
  const char* Rows[3];  // element 3's interior rows, as compiled, trimmed
};

class SeriesLink : public SchemeCompile, public ::testing::WithParamInterface<LinkCase> {};

// The correcting link's fraction: hidden factors take their parentheses,
// the labels close up and are centred, a vanished numerator reads 1 and a
// vanished denominator takes the bar with it.
TEST_P(SeriesLink, LabelsCloseUpAndCentre) {
  const LinkCase& c = GetParam();
  TransferKT v = DefaultTransferKT();
  v[kt::K3] = c.K3;
  // Listed in the order of the vector slots from T1 to T6, so index i goes to slot T1 + i.
  const double times[6] = {c.T1, c.T2, c.T3, c.T4, c.T5, c.T6};
  for (int i = 0; i < 6; ++i) v[static_cast<size_t>(kt::T1 + i)] = times[i];
  ASSERT_EQ(Compile(v).rfind("ENDED", 0), std::string::npos);
  // The array counts from 0, so index 2 is element 3. Its rectangle includes the border cells: the
  // interior starts one row below Top and one column right of Left, and is Right - Left - 1 cells
  // wide.
  const ElementRect r = scheme.Elements[2];
  for (int j = 0; j < 3; ++j) {
    const std::string& line = scheme.DisplayLines[static_cast<size_t>(r.Top + 1 + j)];
    const std::string inside =
        line.substr(static_cast<size_t>(r.Left + 1), static_cast<size_t>(r.Right - r.Left - 1));
    // Trimming happens on the CP866 bytes, where an index is a column; after conversion to UTF-8 a
    // bar character takes several bytes and positions would no longer be columns. A blank row
    // gives npos and becomes an empty text.
    const size_t first = inside.find_first_not_of(' ');
    const std::string text = first == std::string::npos
                                 ? ""
                                 : inside.substr(first, inside.find_last_not_of(' ') + 1 - first);
    EXPECT_EQ(platform::Cp866ToUtf8(text), c.Rows[j]) << "row " << j;
    if (!text.empty()) {
      // Both sides are the picture column where the text starts. With Left 10 and Right 34, a text
      // of 7 starts at (45 - 7) / 2 = 19 and has 8 free cells on each side. A text of 16 starts at
      // 29 / 2 = 14, with 3 free cells on the left and 4 on the right, so an odd spare cell goes
      // to the right.
      EXPECT_EQ(static_cast<int>(first) + r.Left + 1,
                (r.Left + r.Right + 1 - static_cast<int>(text.size())) / 2)
          << "row " << j << " is not centred";
    }
  }
}

// The numerator is made of k3 and the factors of T1, T3 and T5, the denominator of those of T2, T4
// and T6. In the first case only T1 is 0, so one factor drops out above the bar. In the second k3
// is 1 and only T2 is left, so the numerator has no factor. In the third T1 alone remains and
// nothing stands below.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesLink,
    ::testing::Values(
        LinkCase{"T1HiddenWithItsParentheses",
                 2,
                 0,
                 0.1,
                 0.5,
                 0.2,
                 0.3,
                 0.4,
                 {"k3(T3p+1)(T5p+1)", "─────────────────────", "(T2p+1)(T4p+1)(T6p+1)"}},
        LinkCase{"UnitGainLeavesNumeratorOne",
                 1,
                 0,
                 0.1,
                 0,
                 0,
                 0,
                 0,
                 {"1", "─────────────────────", "(T2p+1)"}},
        LinkCase{"NoDenominatorDropsTheBar", 2, 0.5, 0, 0, 0, 0, 0, {"", "k3(T1p+1)", ""}}),
    testing_support::CaseName());

TEST_F(SchemeCompile, NothingLeftInTheLinkMakesItAPlainWire) {
  TransferKT v = DefaultTransferKT();  // K3 = 1 and T1..T6 = 0
  ASSERT_EQ(Compile(v).rfind("ENDED", 0), std::string::npos);
  const ElementRect r = scheme.Elements[2];
  // The wire runs along the middle row over the full width, including the two cells that held the
  // borders, so it joins the wires on either side. 0xC4 is the horizontal line of CP866.
  const int mid = (r.Top + r.Bottom) / 2;
  EXPECT_EQ(scheme.DisplayLines[static_cast<size_t>(mid)].substr(
                static_cast<size_t>(r.Left), static_cast<size_t>(r.Right - r.Left + 1)),
            std::string(static_cast<size_t>(r.Right - r.Left + 1), '\xC4'));
  // The top border must be blank from corner to corner, or a piece of the removed box would stay
  // above the wire.
  EXPECT_EQ(scheme.DisplayLines[static_cast<size_t>(r.Top)].substr(
                static_cast<size_t>(r.Left), static_cast<size_t>(r.Right - r.Left + 1)),
            std::string(static_cast<size_t>(r.Right - r.Left + 1), ' '));
}

// A picture the compilation cannot make sense of ends the program with the
// place of the fault.
struct PictureFault {
  const char* Name;
  std::vector<std::string> Lines;
  std::string Report;
};

class FaultyPicture : public SchemeCompile, public ::testing::WithParamInterface<PictureFault> {};

TEST_P(FaultyPicture, EndsWithThePlaceOfTheFault) {
  const PictureFault& c = GetParam();
  testing_support::WriteText("STRSHEMA.VIK", Picture(c.Lines));
  // A fresh form, since `scheme` already holds the shipped picture. Its Load has to succeed: these
  // faults pass the checks made on loading and show up only when the picture is compiled.
  StrShemaForm picture;
  ASSERT_FALSE(RunUntilEnd([&] { picture.Load("STRSHEMA.VIK", &owner, settings); }).Ended);
  TransferKT v = DefaultTransferKT();
  // Takes away the element labelled k7, on which the last two cases depend; the first two have no
  // k7 and fail whatever its value.
  v[kt::K7] = 0;
  WriteDataFile(v);
  scheme_test::Ending end = RunUntilEnd([&] { picture.Compile(working); });
  ASSERT_TRUE(end.Ended);
  // A faulty picture ends the program with status 0, so the text is the only sign of the fault.
  EXPECT_EQ(end.Status, 0);
  EXPECT_EQ(end.Text, c.Report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultyPicture,
    ::testing::Values(
        PictureFault{"LeftEdgeNotAnInput",
                     {".1    ", "┌──┐  ", "│k1├─ ", "└──┘  "},
                     "STRSHEMA.VIK: Не центрирован по вертикали элемент '1'.Error in line 3\n"},
        PictureFault{"FourInteriorRows",
                     {".1  ", "┌──┐", "│k1│", "┤  ├", "│  │", "│  │", "└──┘"},
                     "STRSHEMA.VIK: Возможно превышена высота элемента '1'.Error in line 5\n"},
        PictureFault{"WalkMeetsAStrayCharacter",
                     {" .1      ", " │┌──┐   ", "─█┤k7├─x ", " │└──┘   "},
                     "STRSHEMA.VIK: Обнаружена лажуха, по всей видимости\nпропущенная при "
                     "компиляции схемы в позиции '8'.Error in line 3\n"},
        PictureFault{"JunctionLeftWithOneWire",
                     {" .1      ", " ┌──┐    ", "█┤k7├──█ ", " └──┘    "},
                     "STRSHEMA.VIK: Сумматор подключен неправильно в позиции '1'.Error in line "
                     "3\n"}),
    testing_support::CaseName());

class ParameterList : public SchemeCompile {
 protected:
  // Collects every text drawn, with its place and face, in Texts; the list grows over calls until
  // it is cleared.
  scheme_test::RecordingDC dc{638, 400};
};

TEST_F(ParameterList, ShortNameFoundInsideALongerOne) {
  TransferKT v = DefaultTransferKT();
  // A gain of 1 hides k1 in the picture, yet it is still listed: names are looked up as
  // substrings, and the k10 kept by its nonzero gain contains "k1".
  v[kt::K1] = 1;
  v[kt::K10] = 0.2;
  Compile(v);
  scheme.DrawValues(dc, working, 350);
  ASSERT_GE(dc.Texts.size(), 3u);
  EXPECT_EQ(dc.Texts[0].Text, "k1 = 1");
  EXPECT_EQ(dc.Texts[0].X, settings.dxputss);
  // The list starts 20 pixels below the rows of the picture.
  EXPECT_EQ(dc.Texts[0].Y, scheme.LineCount * settings.istring + 20);
  bool listsK10 = false;
  for (const auto& t : dc.Texts) listsK10 = listsK10 || t.Text == "k10 = 0.2";
  EXPECT_TRUE(listsK10);
}

TEST_F(ParameterList, ListsShownNamesInColumnsThenTheSignals) {
  TransferKT v = DefaultTransferKT();
  v[kt::SIGNAL_TYPE] = SIG_NONE;
  // The disturbance has its own block of signal slots, laid out like the control signal's and
  // DISTURBANCE_BASE further on.
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_MEANDER;
  Compile(v);
  scheme.DrawValues(dc, working, 350);
  // Defaults: k1 k2 k4 k5 k6 k7 k8 T7 T10 T11 f6 are shown (k3 is 1, the
  // feedback gains are 0 and take their elements away).
  const std::vector<std::string> listed = {"k1 = 6",     "k2 = 100", "k4 = 20",
                                           "k5 = 0.39",  "k6 = 450", "k7 = 2.567",
                                           "k8 = 0.005", "T7 = 0.2", "f6 = 0.1"};
  // Two more than the names, for the control signal and the disturbance. It is fatal because the
  // loop below indexes Texts.
  ASSERT_EQ(dc.Texts.size(), listed.size() + 2);
  const int top = scheme.LineCount * settings.istring + 20;
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(dc.Texts[i].Text, listed[i]);
    // Six rows fit between the picture's 21 lines and the bottom of 350.
    const int row = static_cast<int>(i) % 6, column = static_cast<int>(i) / 6;
    // The columns fill downwards. Entry 6, k8, is in row 0 of column 1, so it is level with k1 and
    // 128 pixels to its right.
    EXPECT_EQ(dc.Texts[i].Y, top + row * settings.istring) << listed[i];
    EXPECT_EQ(dc.Texts[i].X, settings.dxputss + 128 * column) << listed[i];
  }
  EXPECT_EQ(dc.Texts[listed.size()].Text, "Управляющий сигнал отсутствует");
  EXPECT_EQ(dc.Texts[listed.size()].Face, "system");
  EXPECT_EQ(dc.Texts[listed.size() + 1].Text, "Тип возмущ.сигнала: Меандр");
  EXPECT_EQ(dc.Texts[listed.size() + 1].Y, dc.Texts[listed.size()].Y + 15);
}

// All 23 parameters shown: the signal lines still start in the fourth
// column, which leaves them a quarter of the 638-pixel window.
TEST_F(ParameterList, EveryParameterShownLeavesTheSignalLinesInTheWindow) {
  TransferKT v = DefaultTransferKT();
  // 0.5 is neither 0 nor 1, so no name is hidden and no element removed. With six rows to a
  // column, 23 entries fill three columns and five rows of the fourth.
  for (int i = 0; i < 23; ++i) v[static_cast<size_t>(i)] = 0.5;
  v[kt::SIGNAL_TYPE] = SIG_NOISE;
  v[kt::SIGNAL_TYPE + kt::DISTURBANCE_BASE] = SIG_HARMONIC;
  Compile(v);
  scheme.DrawValues(dc, working, 350);
  ASSERT_EQ(dc.Texts.size(), 25u);
  EXPECT_EQ(dc.Texts[23].Text, "Тип управл.сигнала: \"Белый шум\"");
  EXPECT_EQ(dc.Texts[24].Text, "Тип возмущ.сигнала: Гармонический");
  for (size_t i = 23; i < 25; ++i) {
    EXPECT_LE(dc.Texts[i].X, settings.dxputss + 3 * 128);
    // A signal line takes 15 pixels, so its lower edge has to stay within the context's height of
    // 400.
    EXPECT_LE(dc.Texts[i].Y + 15, 400);
  }
}

// Long values widen their column: the next one starts past the longest
// entry (the recording context counts 8 pixels a character).
TEST_F(ParameterList, LongValuesWidenTheirColumn) {
  TransferKT v = DefaultTransferKT();
  // Printed with 15 digits, "k1 = 0.333333333333333" has 22 characters, or 176 pixels, which is
  // more than the fixed column of 128.
  for (int i = 0; i < 23; ++i) v[static_cast<size_t>(i)] = 1.0 / 3;
  Compile(v);
  scheme.DrawValues(dc, working, 350);
  ASSERT_EQ(dc.Texts.size(), 25u);
  EXPECT_EQ(dc.Texts[0].Text, "k1 = 0.333333333333333");
  int columnStart = dc.Texts[0].X, columnEnd = 0;
  for (size_t i = 0; i < 23; ++i) {
    const scheme_test::DrawnText& t = dc.Texts[i];
    // A changed X marks the start of a new column. It must lie past the furthest right edge of all
    // entries before it, which columnEnd carries along without being reset.
    if (t.X != columnStart) {
      EXPECT_GT(t.X, columnEnd) << t.Text;
      columnStart = t.X;
    }
    columnEnd = std::max(columnEnd, t.X + 8 * static_cast<int>(t.Text.size()));
  }
  EXPECT_GT(columnStart, settings.dxputss + 3 * 128);  // wider than the fixed columns

  // Too wide for the window: the columns run lower down and the values stay
  // inside.
  dc.Texts.clear();
  // Four columns of at least 176 pixels need 704, more than the 638 given as the width. With 370
  // as the lower limit the columns can take more rows, so fewer are needed. The list was cleared
  // first because the context keeps the texts of the earlier call.
  scheme.DrawValues(dc, working, 350, 638, 370);
  ASSERT_EQ(dc.Texts.size(), 25u);
  for (size_t i = 0; i < 23; ++i) {
    const scheme_test::DrawnText& t = dc.Texts[i];
    EXPECT_LE(t.X + 8 * static_cast<int>(t.Text.size()), 638) << t.Text;
    EXPECT_LT(t.Y, 370 - settings.istring) << t.Text;
  }
}

// Uses the values that leave no name in the picture, so the signal lines are the first and only
// texts. The default signals are a constant control signal and no disturbance.
TEST_F(ParameterList, NothingListedStillDrawsTheSignalLines) {
  TransferKT v = DefaultTransferKT();
  for (int i = kt::K1; i <= kt::K11; ++i) v[static_cast<size_t>(i)] = 1;
  for (int i = kt::T1; i <= kt::T11; ++i) v[static_cast<size_t>(i)] = 0;
  v[kt::F6] = 1;
  Compile(v);
  scheme.DrawValues(dc, working, 350);
  ASSERT_EQ(dc.Texts.size(), 2u);
  EXPECT_EQ(dc.Texts[0].Text, "Тип управл.сигнала: Постоянный");
  EXPECT_EQ(dc.Texts[1].Text, "Возмущающий сигнал отсутствует");
}

// Each compilation has to start from the loaded picture and not from the last result; display
// lines that were appended to or edited in place would differ the second time.
TEST_F(SchemeCompile, CompilingAgainGivesTheSamePicture) {
  TransferKT v = DefaultTransferKT();
  const std::string first = Compile(v);
  EXPECT_EQ(Compile(v), first);
}

}  // namespace
