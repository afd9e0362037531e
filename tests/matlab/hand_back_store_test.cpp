// The values the calculation module hands back, stored through the element
// rules: every element's values as typed, a refusal that stores nothing (the
// rule's box, then one naming the parameter), a bad file, the backup left
// alone; and the synthesis hand-off that stores only the hand-back of a
// module that ended normally.
#include "matlab/hand_back_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/hand_back.h"
#include "matlab/hand_back_command.h"
#include "tests/rules/rules_fixture.h"

namespace {

using rules_test::Box;
using rules_test::Changes;
using rules_test::Error;
using rules_test::Question;
using testing_support::WriteText;
namespace fs = std::filesystem;

const std::string kKept = ".\nДанные остались прежними.";
const std::string kRefused =
    "Значения, предложенные расчётным модулем, не сохранены: правила элементов не приняли ";

class HandBackStoreTest : public rules_test::RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    SpecForm = SF_SCHEME;
    WriteWorking();
    // The start-up backup, which the hand-back never touches.
    testing_support::WriteBytes("TORVIKTM.MAT", rules_test::FileOf(DefaultTransferKT()));
  }
  void TearDown() override {
    EXPECT_FALSE(fs::exists(hand_back::kFileName)) << "the hand-back is removed";
    EXPECT_EQ(testing_support::ReadBytes("TORVIKTM.MAT"), rules_test::FileOf(DefaultTransferKT()));
  }
  int Store(const std::string& text) {
    WriteText(hand_back::kFileName, text);
    return StoreHandBack(&owner, working);
  }
};

TEST_F(HandBackStoreTest, StoresEveryElementsValuesToTheBit) {
  // Two elements (the amplifier's k2 and the correcting link), values whose
  // texts are long: the interpreter reads the shortest text back exactly.
  const double t1 = 1.0 / 3, t2 = 0.1 + 0.2, k3 = 0.45, k2 = 271.82818284590451;
  const std::vector<hand_back::Value> values = {
      {"T1", -1, t1}, {"T2", -1, t2}, {"k3", -1, k3}, {"k2", -1, k2}, {"T3", -1, 0.0}};
  std::string error;
  ASSERT_TRUE(hand_back::Write(hand_back::kFileName, values, error)) << error;
  EXPECT_EQ(StoreHandBack(&owner, working), 1);
  ExpectBoxes({});
  ExpectFile(1, {{kt::T1, t1}, {kt::T2, t2}, {kt::K3, k3}, {kt::K2, k2}});
}

TEST_F(HandBackStoreTest, ARefusedValueStoresNothingAndIsNamed) {
  // k3 beyond 0.9 with a time constant: the rule's own box, then the name.
  EXPECT_EQ(Store("k3 = 0.95\nT1 = 0.1\nT2 = 0.2\n"), 0);
  ExpectBoxes({Error("Коэффициент К3 должен быть в диапазоне [0,1...0,9]"),
               Error(kRefused + "k3 = 0.95" + kKept)});
  ExpectFile(0, {});
}

TEST_F(HandBackStoreTest, ARefusalPutsBackTheElementsStoredBeforeIt) {
  // k2 (element 1) passes and is written; the link (element 2) is refused
  // by a rule on its time constants together, which names them all.
  EXPECT_EQ(Store("k2 = 50\nT1 = 0.1\nk3 = 0.5\n"), 0);
  ExpectBoxes({Error("ПКЗ системы не должно быть дифференцирующим\nИзмените постоянные "
                     "времени Т1,Т2,Т3,Т4,Т5 или Т6"),
               Error(kRefused + "T1 = 0.1, k3 = 0.5" + kKept)});
  EXPECT_EQ(WorkingVector()[kt::K2], DefaultTransferKT()[kt::K2]);
  ExpectFile(0, {});
}

TEST_F(HandBackStoreTest, TheRulesQuestionsAreAskedAsInTheDialog) {
  // K3 = 1 with time constants asks; Yes zeroes them, as the dialog would.
  boxes.Answer(platform::IDYES);
  EXPECT_EQ(Store("k3 = 1\nT1 = 0.2\nT2 = 0.3\n"), 1);
  ExpectBoxes(
      {Question("Коэффициент К3 может быть равным 1 только при нулевых "
                "Т1,Т2,Т3,Т4,Т5,Т6.\n\tОбнулить их?")});
  ExpectFile(1, {{kt::K3, 1}});
}

TEST_F(HandBackStoreTest, ABadFileIsReportedAndStoresNothing) {
  EXPECT_EQ(Store("k3 = 0.5\nT1 = fast\n"), 0);
  ExpectBoxes(
      {Error("Файл HANDBACK.TXT с предложенными расчётным модулем значениями не "
             "прочитан: строка 2: значение параметра «T1» не является конечным числом" +
             kKept)});
  ExpectFile(0, {});
}

TEST_F(HandBackStoreTest, NoFileAndAnEmptyOneStoreNothingSilently) {
  EXPECT_EQ(StoreHandBack(&owner, working), 0);
  EXPECT_EQ(Store("# nothing proposed\n"), 0);
  ExpectBoxes({});
  ExpectFile(0, {});
}

// The other forms: K (and the links' time constants) stored by the form's
// rules as typed in its dialog; K of the matrices and of the transfer
// function, which multiplies W(s), through the entries it multiplies.
TEST_F(HandBackStoreTest, TheFormsValuesAreStoredByTheirDialogsRules) {
  const TransferKT& d = DefaultTransferKT();
  Changes numerator, thirds, matrices;
  for (int i = 0; i < kt::POLYNOMIAL_SIZE; ++i) {
    numerator.push_back({kt::NUMERATOR + i, 2 * d[static_cast<size_t>(kt::NUMERATOR + i)]});
    thirds.push_back({kt::NUMERATOR + i, d[static_cast<size_t>(kt::NUMERATOR + i)] * (1.0 / 3)});
  }
  for (int i = 0; i < 15; ++i)
    matrices.push_back({kt::MATRIX_B + i, 3 * d[static_cast<size_t>(kt::MATRIX_B + i)]});
  matrices.push_back({kt::MATRIX_D, 3 * d[kt::MATRIX_D]});
  const struct {
    int Form;
    std::string Text;
    Changes Written;
  } cases[] = {
      {SF_LINKS, "K = 3\n", {{kt::LINKS_K, 3}}},
      {SF_LINKS, "k = 2\nT3 = 0.5\n", {{kt::LINKS_K, 2}, {kt::LINKS_FORCING, 0.5}}},
      {SF_ZEROS_POLES, "K = 2.5\n", {{kt::ZP_K, 2.5}}},
      {SF_TRANSFER, "K = 2\n", numerator},
      // To the bit: each product typed as its shortest text.
      {SF_TRANSFER, "K = " + hand_back::ShortestText(1.0 / 3) + "\n", thirds},
      {SF_MATRICES, "K = 3\n", matrices},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    WriteWorking();
    SpecForm = static_cast<char>(c.Form);
    EXPECT_EQ(Store(c.Text), 1);
    ExpectFile(1, c.Written);
  }
  ExpectBoxes({});
}

TEST_F(HandBackStoreTest, AFormsRefusalStoresNothingAndNamesTheValue) {
  // The quality factor below 1: the form's own box, then the name.
  SpecForm = SF_ZEROS_POLES;
  EXPECT_EQ(Store("K = 0.5\n"), 0);
  ExpectBoxes({Error("Добротность не может быть меньше 1"),
               Error("Значения, предложенные расчётным модулем, не сохранены: правила формы "
                     "описания не приняли K = 0.5" +
                     kKept)});
  ExpectFile(0, {});
}

TEST_F(HandBackStoreTest, AParameterOfAnotherFormIsRefused) {
  // K is no parameter of the scheme: the file says something else.
  EXPECT_EQ(Store("K = 3\n"), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].Text.find("«K»"), std::string::npos) << boxes.Shown()[0].Text;
  EXPECT_NE(boxes.Shown()[0].Text.find(kKept), std::string::npos);
  boxes.Clear();
  ExpectFile(0, {});
}

// The hand-off: a stand-in for the Start command's steps that does what a
// module would.
TEST_F(HandBackStoreTest, OnlyTheHandBackOfANormalEndIsStored) {
  struct Case {
    const char* Name;
    bool Writes;  // the module writes a hand-back
    char Flag;    // and leaves this flag byte
    bool Stored;
  };
  const Case cases[] = {{"NormalEnd", true, 1, true},
                        {"Crashed", true, 0, false},
                        {"ClosedWithout", false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteWorking();
    // A hand-back of an earlier run is never this run's.
    WriteText(hand_back::kFileName, "k3 = 0.2\nT1 = 0.1\nT2 = 0.2\n");
    std::vector<std::string> passed;
    const int result = RunWithHandBack(
        &owner, working, {"--synthesis", "20", "0.5"}, [&](const std::vector<std::string>& args) {
          passed = args;
          EXPECT_FALSE(fs::exists(hand_back::kFileName));
          if (c.Writes) WriteText(hand_back::kFileName, "k3 = 0.6\n");
          testing_support::WriteBytes("START.FLG", {static_cast<unsigned char>(c.Flag)});
        });
    EXPECT_EQ(result, c.Stored ? 1 : 0);
    EXPECT_EQ(passed, (std::vector<std::string>{"--synthesis", "20", "0.5"}));
    ExpectFile(result, {{kt::K3, 0.6}});
    EXPECT_FALSE(fs::exists(hand_back::kFileName));
  }
  ExpectBoxes({});
}

}  // namespace
