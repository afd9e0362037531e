// The model translator: the scan for blocks and sections with its reaches,
// the values it writes, its fault codes with line and block, the shipped
// model, and that a failed translation leaves the old model in place.
#include "matlab/model_translator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "data/transfer_kt.h"
#include "platform/message_box_script.h"
#include "tests/matlab/hand_off_files.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/write_faults.h"

namespace {

using hand_off_files::Model;
using hand_off_files::ShippedModel;
using hand_off_files::WriteDataFile;
using hand_off_files::WriteModel;
namespace fs = std::filesystem;

// A gain-only block as the shipped model writes it, with its comment line.
std::string GainBlock(const std::string& number, const std::string& old = "9") {
  return "% TF" + number + "\nblock('TF" + number + "', 'Zeros','[]', 'Poles','[]', 'Gain','[" +
         old + "]');\n";
}
// The mention after the last block, before which the last block's sections
// must stand.
const std::string kEnd = "% end of blocks (TF)\n";
// A translation that succeeds ends with block 07: a name after it would be
// one without a pair.
const std::string kTail = GainBlock("07", "0.005") + "% TF\n";

class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override { data = DefaultTransferKT(); }

  // Writes the data file and the template, translates, answers the code.
  int Run(const std::string& model) {
    WriteDataFile(data);
    WriteModel(model);
    return Translate(state);
  }

  testing_support::ScratchDir dir;
  TransferKT data;
  TranslationState state;
};

struct FaultCase {
  const char* Name;
  std::string Model;
  int Code;
  int Line;
  int Block;
};

// Pads to put a marker exactly `reach` characters after the number mark of
// "block('TF01'," (the mark's "TF01'," is 6 characters, then a blank).
std::string Pad(int reach) { return std::string(static_cast<size_t>(reach - 6), ' '); }

const FaultCase kFaults[] = {
    {"LoneNameBeforeAnyBlock", "% TF\n", TRANSLATE_ODD_TF, 0, 0},
    {"LoneNameAfterABlock", GainBlock("01") + "% TF\n", TRANSLATE_ODD_TF, 2, 1},
    {"NumberNotInTable", GainBlock("01") + "\n\n" + GainBlock("15") + kEnd, TRANSLATE_BAD_NUMBER, 6,
     15},
    {"NoDigits", "% TFab\nblock('TFab', 'Gain','[1]');\n" + kEnd, TRANSLATE_BAD_NUMBER, 2, 0},
    {"GainMissing", "% TF01\nblock('TF01', 'Zeros','[]');\n" + kEnd, TRANSLATE_NO_GAIN, 2, 1},
    {"GainBehindNextBlock", "% TF01\nblock('TF01');\n" + GainBlock("02") + kEnd, TRANSLATE_NO_GAIN,
     2, 1},
    {"LastBlockWithoutLaterName", GainBlock("01") + GainBlock("02"), TRANSLATE_NO_GAIN, 4, 2},
    {"LastLinkWithoutLaterName", "% TF03\nblock('TF03', 'Zeros','[]', 'Poles','[]', 'Gain','[]');",
     TRANSLATE_NO_ZEROS, 2, 3},
    {"GainBeyondReach", "% TF01\nblock('TF01'," + Pad(151) + "'Gain','[1]');\n" + kEnd,
     TRANSLATE_NO_GAIN, 2, 1},
    {"ZerosMissing", "% TF03\nblock('TF03', 'Poles','[]', 'Gain','[1]');\n" + kEnd,
     TRANSLATE_NO_ZEROS, 2, 3},
    {"PolesMissing", "% TF13\nblock('TF13', 'Zeros','[]', 'Gain','[1]');\n" + kEnd,
     TRANSLATE_NO_POLES, 2, 13},
    // 151 characters from the zeros section's "]" to the poles marker.
    {"PolesBeyondReach",
     "% TF03\nblock('TF03', 'Zeros','[]" + std::string(150, ' ') +
         "'Poles','[]', 'Gain','[1]');\n" + kEnd,
     TRANSLATE_NO_POLES, 2, 3},
    // A marker inside the previous section's old value is no section.
    {"PolesInsideOldZeros",
     "% TF03\nblock('TF03', 'Zeros','[x 'Poles','[y]', 'Gain','[1]');\n" + kEnd, TRANSLATE_NO_POLES,
     2, 3},
    {"GainInsideOldPoles", "% TF05\nblock('TF05', 'Poles','['Gain','[]');\n" + kEnd,
     TRANSLATE_NO_GAIN, 2, 5},
    {"ClosingMissing", "% TF01\nblock('TF01', 'Gain','[1);\n" + kEnd, TRANSLATE_NO_CLOSING, 2, 1},
    // The "]" 201 characters after the marker's start.
    {"ClosingBeyondReach",
     "% TF01\nblock('TF01', 'Gain','[" + std::string(192, '1') + "]');\n" + kEnd,
     TRANSLATE_NO_CLOSING, 2, 1},
    // Taking the next block's "]" would drop that block's name.
    {"ClosingBehindNextBlock", "% TF01\nblock('TF01', 'Gain','[1);\n" + GainBlock("02") + kEnd,
     TRANSLATE_NO_CLOSING, 2, 1},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

class TranslatorFaultTest : public TranslatorTest,
                            public ::testing::WithParamInterface<FaultCase> {};

// The texts of the codes that name a place in the model.
const char* const kFaultTexts[] = {
    "",
    "Нечетное количество TF",
    "Лажовый номер TF",
    "Не найдена секция GAIN",
    "Не найдена секция ZEROS",
    "Не найдена секция POLES",
    "Закрывашка не на месте ']'",
};

TEST_P(TranslatorFaultTest, StopsWithItsCodeLineAndBlockAndKeepsTheOldModel) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(Run(c.Model), c.Code);
  EXPECT_EQ(state.Line, c.Line);
  EXPECT_EQ(state.Block, c.Block);
  EXPECT_EQ(TranslationMessage(c.Code, state),
            std::string(kFaultTexts[c.Code]) + ".\nОшибка в строке " + std::to_string(c.Line) +
                ", блок " + std::to_string(c.Block) + " в функции ADD/TOR_STR.M");
  EXPECT_EQ(Model(), c.Model);
  EXPECT_FALSE(fs::exists("ADD/TOR_STRN.M"));
}

INSTANTIATE_TEST_SUITE_P(Templates, TranslatorFaultTest, ::testing::ValuesIn(kFaults),
                         testing_support::CaseName());

struct OutputCase {
  const char* Name;
  std::function<void(TransferKT&)> Set;
  std::string Model;
  std::string Expected;
};

const OutputCase kOutputs[] = {
    {"ZeroGainIsWritten", [](TransferKT& v) { v[kt::K1] = 0; }, GainBlock("01") + kTail,
     GainBlock("01", "0") + kTail},
    {"CorrectingLink",
     [](TransferKT& v) {
       v[kt::K3] = 0.5;
       v[kt::T1] = 0.1;
       v[kt::T2] = 0.01;
     },
     "% TF03\nblock('TF03', 'Zeros','[1]', 'Poles','[2]', 'Gain','[3]');\n" + kTail,
     "% TF03\nblock('TF03', 'Zeros','[ -1/0.1]', 'Poles','[ -1/0.01]', "
     "'Gain','[0.5*0.1/0.01]');\n" +
         kTail},
    {"CorrectingLinkWithoutTimeConstants", [](TransferKT& v) { v[kt::K3] = 2.5; },
     "% TF03\nblock('TF03', 'Zeros','[ -1/7]', 'Poles','[ -1/8]', 'Gain','[1*7/8]');\n" + kTail,
     "% TF03\nblock('TF03', 'Zeros','[]', 'Poles','[]', 'Gain','[2.5]');\n" + kTail},
    {"MotorKeepsItsZerosSection",
     [](TransferKT& v) {
       v[kt::K5] = 3;
       v[kt::T7] = 1e-5;
     },
     "% TF05\nblock('TF05', 'Zeros','[keep]', 'Poles','[]', 'Gain','[]');\n" + kTail,
     "% TF05\nblock('TF05', 'Zeros','[keep]', 'Poles','[ -1/1e-05]', "
     "'Gain','[3/1e-05]');\n" +
         kTail},
    {"OldValueOfAnyContentIsDropped", [](TransferKT& v) { v[kt::K1] = 4; },
     GainBlock("01", "x 'y' [ ; -1/0 % z") + kTail, GainBlock("01", "4") + kTail},
    // Blocks after 07 keep their old values, and need no pairing.
    {"BlockSevenEndsTheScan",
     [](TransferKT& v) {
       v[kt::K6] = 60;
       v[kt::K8] = 0.25;
     },
     GainBlock("06") + GainBlock("71") + GainBlock("07") + GainBlock("08", "old") + "% TF\n",
     GainBlock("06", "60") + GainBlock("71", "0.25") + GainBlock("07", "0.25") +
         GainBlock("08", "old") + "% TF\n"},
    // A marker 150 characters after the number mark, a later one 150 after
    // the previous "]", and a "]" 200 after its marker still count.
    {"LimitsOfReach", [](TransferKT& v) { v[kt::T10] = 2; },
     "% TF11\nblock('TF11'," + Pad(150) + "'Zeros','[]" + std::string(149, ' ') + "'Poles','[" +
         std::string(190, '0') + "]', 'Gain','[]');\n" + kTail,
     "% TF11\nblock('TF11'," + Pad(150) + "'Zeros','[ -1/2]" + std::string(149, ' ') +
         "'Poles','[ -1/0.0005]', 'Gain','[1*2/0.0005]');\n" + kTail},
    // A second character that is not a digit ends the number.
    {"OneDigitNumber", [](TransferKT& v) { v[kt::K2] = 7; },
     "% TF2\nblock('TF2', 'Gain','[]');\n" + kTail, "% TF2\nblock('TF2', 'Gain','[7]');\n" + kTail},
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.Name; }

class TranslatorOutputTest : public TranslatorTest,
                             public ::testing::WithParamInterface<OutputCase> {};

TEST_P(TranslatorOutputTest, WritesTheValuesBetweenMarkerAndClosing) {
  const OutputCase& c = GetParam();
  c.Set(data);
  ASSERT_EQ(Run(c.Model), TRANSLATE_OK);
  EXPECT_EQ(Model(), c.Expected);
  EXPECT_FALSE(fs::exists("ADD/TOR_STRN.M"));
}

INSTANTIATE_TEST_SUITE_P(Templates, TranslatorOutputTest, ::testing::ValuesIn(kOutputs),
                         testing_support::CaseName());

// The bracketed values of one section of block TFnn in a translated model.
std::string Section(const std::string& model, const std::string& number,
                    const std::string& marker) {
  size_t block = model.find("block('TF" + number + "'");
  size_t at = model.find(marker, block);
  size_t end = model.find(']', at);
  if (block == std::string::npos || at == std::string::npos || end == std::string::npos)
    return "<missing>";
  return model.substr(at + marker.size(), end - at - marker.size());
}

TEST_F(TranslatorTest, ShippedModelHoldsTheDefaultsAndTranslatesToItself) {
  const std::string shipped = ShippedModel();
  ASSERT_FALSE(shipped.empty());
  ASSERT_EQ(Run(shipped), TRANSLATE_OK);
  EXPECT_EQ(Model(), shipped);
  ASSERT_EQ(Translate(state), TRANSLATE_OK);
  EXPECT_EQ(Model(), shipped);
}

TEST_F(TranslatorTest, ShippedModelWithACorrectingLinkMatchesTheGoldenModel) {
  data[kt::K3] = 0.5;
  data[kt::T1] = 0.1;
  data[kt::T2] = 0.01;
  ASSERT_EQ(Run(ShippedModel()), TRANSLATE_OK);
  const std::string golden = hand_off_files::Golden("TOR_STR_correcting_link.M");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Model(), golden);
  ASSERT_EQ(Translate(state), TRANSLATE_OK);
  EXPECT_EQ(Model(), golden);
}

// Every element parameter distinct, so each block shows which entries it
// took; translating again gives the same bytes, and going back to the
// defaults gives the shipped model.
TEST_F(TranslatorTest, ShippedModelTakesEveryElementsValues) {
  const double k[] = {1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const double t[] = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.11};
  for (int i = 0; i < 11; ++i) {
    data[static_cast<size_t>(kt::K1 + i)] = k[i];
    data[static_cast<size_t>(kt::T1 + i)] = t[i];
  }
  data[kt::F6] = 0.25;
  const std::string shipped = ShippedModel();
  ASSERT_EQ(Run(shipped), TRANSLATE_OK);
  const std::string model = Model();

  struct Expected {
    const char* Number;
    const char* Zeros;
    const char* Poles;
    const char* Gain;
  };
  const Expected expected[] = {
      {"01", "", "", "1.5"},
      {"02", "", "", "2"},
      {"03", " -1/0.01 -1/0.03 -1/0.05", " -1/0.02 -1/0.04 -1/0.06",
       "3*0.01*0.03*0.05/0.02/0.04/0.06"},
      {"04", "", "", "4"},
      {"05", "", " -1/0.07", "5/0.07"},
      {"06", "", "", "6"},
      {"07", "", "", "8"},
      {"08", "", "", "0.25"},
      {"09", "", "", "7"},
      {"10", "", "", "10"},
      {"11", " -1/0.1", " -1/0.11", "1*0.1/0.11"},
      {"12", "", "", "9"},
      {"13", " -1/0.08", " -1/0.09", "1*0.08/0.09"},
      {"14", "", "", "11"},
      {"71", "", "", "8"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string("TF") + e.Number);
    EXPECT_EQ(Section(model, e.Number, "'Zeros','["), e.Zeros);
    EXPECT_EQ(Section(model, e.Number, "'Poles','["), e.Poles);
    EXPECT_EQ(Section(model, e.Number, "'Gain','["), e.Gain);
  }

  ASSERT_EQ(Translate(state), TRANSLATE_OK);
  EXPECT_EQ(Model(), model);
  data = DefaultTransferKT();
  WriteDataFile(data);
  ASSERT_EQ(Translate(state), TRANSLATE_OK);
  EXPECT_EQ(Model(), shipped);
}

// The longest values the translator writes (15 digits and an exponent, in
// every term) still translate again.
TEST_F(TranslatorTest, ShippedModelTakesTheLongestValuesTwice) {
  for (int i = kt::K1; i <= kt::F6; ++i) data[static_cast<size_t>(i)] = -1.23456789012345e-100;
  ASSERT_EQ(Run(ShippedModel()), TRANSLATE_OK);
  const std::string first = Model();
  EXPECT_EQ(Section(first, "03", "'Gain','["),
            "-1.23456789012345e-100*-1.23456789012345e-100*-1.23456789012345e-100*"
            "-1.23456789012345e-100/-1.23456789012345e-100/-1.23456789012345e-100/"
            "-1.23456789012345e-100");
  ASSERT_EQ(Translate(state), TRANSLATE_OK);
  EXPECT_EQ(Model(), first);
}

TEST_F(TranslatorTest, MissingOrShortDataAndMissingTemplate) {
  WriteModel(ShippedModel());
  EXPECT_EQ(Translate(state), TRANSLATE_NO_DATA);
  testing_support::WriteBytes("TORVIK.MAT", std::vector<unsigned char>(270, 0));
  EXPECT_EQ(Translate(state), TRANSLATE_NO_DATA);

  WriteDataFile(data);
  fs::remove("ADD/TOR_STR.M");
  EXPECT_EQ(Translate(state), TRANSLATE_NO_TEMPLATE);
  fs::create_directory("ADD/TOR_STR.M");
  EXPECT_EQ(Translate(state), TRANSLATE_NO_TEMPLATE);
  fs::remove("ADD/TOR_STR.M");
  WriteModel(std::string(65536, ' '));
  EXPECT_EQ(Translate(state), TRANSLATE_NO_TEMPLATE);
}

// A new model that cannot be created, not written whole, not flushed or not
// renamed leaves the old one as it was and no new one beside it.
TEST_F(TranslatorTest, NewModelNotWrittenKeepsTheOldModel) {
  data[kt::K1] = 42;
  const std::string shipped = ShippedModel();
  WriteDataFile(data);
  WriteModel(shipped);

  fs::create_directory("ADD/TOR_STRN.M");
  EXPECT_EQ(Translate(state), TRANSLATE_NOT_WRITTEN);
  EXPECT_EQ(Model(), shipped);
  fs::remove("ADD/TOR_STRN.M");

  for (const testing_support::FaultKind& fault : testing_support::kFaultKinds) {
    SCOPED_TRACE(fault.Name);
    testing_support::ScopedWriteFaults faults(fault.For("ADD/TOR_STR.M"));
    EXPECT_EQ(Translate(state), fault.FailRename ? TRANSLATE_NOT_REPLACED : TRANSLATE_NOT_WRITTEN);
    EXPECT_EQ(Model(), shipped);
    EXPECT_EQ(testing_support::EntriesOf("ADD"), std::vector<std::string>{"TOR_STR.M"});
  }

  // What a translation that ended early left under the new model's name is
  // cleared, even a link to a device.
  fs::create_symlink("/dev/full", "ADD/TOR_STRN.M");
  EXPECT_EQ(Translate(state), TRANSLATE_OK);
  EXPECT_NE(Model().find("'Gain','[42]'"), std::string::npos);
  EXPECT_EQ(testing_support::EntriesOf("ADD"), std::vector<std::string>{"TOR_STR.M"});
  EXPECT_TRUE(fs::exists("/dev/full"));
}

class TranslateModelTest : public TranslatorTest {
 protected:
  void ExpectReport(const std::string& text) {
    platform::MessageBoxScript boxes;
    platform::TWindow owner;
    EXPECT_EQ(TranslateModel(&owner), -1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, text);
    EXPECT_EQ(boxes.Shown()[0].Caption, "TORVIK - SIMULINK Translator");
    EXPECT_EQ(boxes.Shown()[0].Icon(), platform::MB_ICONERROR);
    EXPECT_EQ(boxes.Shown()[0].Buttons(), platform::MB_OK);
  }
};

TEST_F(TranslateModelTest, ReportsEachKindOfFault) {
  // A motor block whose number mark stands on line 212 lacks its gain.
  std::string model;
  for (int i = 0; i < 210; ++i) model += "%\n";
  model += "% TF05\nblock('TF05', 'Zeros','[]', 'Poles','[]');\n% TF\n";
  WriteDataFile(data);
  WriteModel(model);
  ExpectReport("Не найдена секция GAIN.\nОшибка в строке 212, блок 5 в функции ADD/TOR_STR.M");

  fs::remove("ADD/TOR_STR.M");
  ExpectReport("Не удается открыть ресурс ADD/TOR_STR.M");

  fs::remove("TORVIK.MAT");
  ExpectReport("Возникли непонятные проблемы с TORVIK.MAT");

  WriteDataFile(data);
  WriteModel(ShippedModel());
  fs::create_directory("ADD/TOR_STRN.M");
  ExpectReport("Не удается записать новую модель ADD/TOR_STRN.M.\nМодель осталась прежней.");
  fs::remove("ADD/TOR_STRN.M");

  // The disk refuses the new model's bytes or their flush, or the rename.
  for (const testing_support::FaultKind& fault : testing_support::kFaultKinds) {
    SCOPED_TRACE(fault.Name);
    testing_support::ScopedWriteFaults faults(fault.For("ADD/TOR_STR.M"));
    ExpectReport(
        fault.FailRename
            ? "Не удается заменить модель ADD/TOR_STR.M.\nМодель осталась прежней."
            : "Не удается записать новую модель ADD/TOR_STRN.M.\nМодель осталась прежней.");
    EXPECT_EQ(Model(), ShippedModel());
  }
}

TEST_F(TranslateModelTest, AnswersZeroAndShowsNothingOnSuccess) {
  WriteDataFile(data);
  WriteModel(ShippedModel());
  platform::MessageBoxScript boxes;
  platform::TWindow owner;
  EXPECT_EQ(TranslateModel(&owner), 0);
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
