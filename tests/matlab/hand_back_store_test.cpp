// The values the calculation module hands back, stored through the element
// rules: every element's values as typed, a refusal that stores nothing (the
// rule's box, then one naming the parameter), a bad file, the backup left
// alone; and the hand-off that stores only the hand-back of a module that
// ended normally, and keeps the run of a handed-back setting in the run
// history only when its values were stored.
#include "matlab/hand_back_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/hand_back.h"
#include "data/run_entries.h"
#include "matlab/hand_back_command.h"
#include "tests/rules/rules_fixture.h"

namespace {

using rules_test::Box;
using rules_test::Changes;
using rules_test::Error;
using rules_test::Question;
using testing_support::ReadText;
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

// What a module's «Сохранить» leaves: the setting's run, whole, waiting as
// the history's pending entry; its settings name the number the entry would
// have taken then.
void WritePendingRun(const std::string& tag) {
  const fs::path pending = fs::path(run_entries::kFolder) / run_entries::kPendingName;
  fs::create_directories(pending);
  WriteText(pending / run_entries::kSettingsName, "TORVIK: запуск 000001\nметка: " + tag + "\n");
  WriteText(pending / "RESULT.CSV", "t\n");
}

// The history's numbers, newest first; each entry's settings name its own.
std::vector<long long> Entries() {
  const std::vector<long long> numbers = run_entries::Numbers(run_entries::kFolder);
  for (long long n : numbers) {
    const std::string name = run_entries::FolderName(n);
    const std::string settings =
        ReadText(fs::path(run_entries::kFolder) / name / run_entries::kSettingsName);
    EXPECT_EQ(settings.substr(0, settings.find('\n')), "TORVIK: запуск " + name);
  }
  return numbers;
}

TEST_F(HandBackStoreTest, TheHistoryKeepsTheRunOfAHandBackOnlyWhenItWasStored) {
  struct Case {
    const char* Name;
    const char* HandBack;
    int Answer;  // to the rules' question, if they ask one
    char Flag;
    bool Stored;
  };
  const Case cases[] = {
      {"Stored", "k3 = 0.6\n", 0, 1, true},
      {"Refused", "k3 = 0.95\nT1 = 0.1\nT2 = 0.2\n", 0, 1, false},
      {"QuestionAgreed", "k3 = 1\nT1 = 0.2\nT2 = 0.3\n", platform::IDYES, 1, true},
      {"QuestionDeclined", "k3 = 1\nT1 = 0.2\nT2 = 0.3\n", platform::IDNO, 1, false},
      {"Crashed", "k3 = 0.6\n", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteWorking();
    fs::remove_all(run_entries::kFolder);
    // A full history, numbered on from 7: an entry kept drops the oldest,
    // one not kept drops nothing.
    for (long long n = 7; n < 7 + run_entries::kLimit; ++n) {
      const fs::path entry = fs::path(run_entries::kFolder) / run_entries::FolderName(n);
      fs::create_directories(entry);
      WriteText(entry / run_entries::kSettingsName, "TORVIK: запуск " + entry.filename().string());
    }
    const std::vector<long long> earlier = Entries();
    // A pending run of an earlier module is never this run's.
    WritePendingRun("earlier");
    if (c.Answer != 0) boxes.Answer(c.Answer);
    const int result = RunWithHandBack(
        &owner, working, {"--tune", "k3=0.6"}, [&](const std::vector<std::string>&) {
          EXPECT_TRUE(Entries() == earlier);
          EXPECT_FALSE(fs::exists(fs::path(run_entries::kFolder) / run_entries::kPendingName));
          WriteText(hand_back::kFileName, c.HandBack);
          WritePendingRun("this");
          testing_support::WriteBytes("START.FLG", {static_cast<unsigned char>(c.Flag)});
        });
    boxes.Clear();
    EXPECT_EQ(result, c.Stored ? 1 : 0);
    EXPECT_FALSE(fs::exists(fs::path(run_entries::kFolder) / run_entries::kPendingName));
    const std::vector<long long> after = Entries();
    if (!c.Stored) {
      EXPECT_EQ(after, earlier);
      continue;
    }
    // Exactly one entry more, the newest, numbered after the highest one.
    ASSERT_EQ(after.size(), earlier.size());
    EXPECT_EQ(after.front(), earlier.front() + 1);
    EXPECT_EQ(std::vector<long long>(after.begin() + 1, after.end()),
              std::vector<long long>(earlier.begin(), earlier.end() - 1));
    const std::string settings =
        ReadText(fs::path(run_entries::kFolder) / run_entries::FolderName(after.front()) /
                 run_entries::kSettingsName);
    EXPECT_NE(settings.find("метка: this"), std::string::npos) << settings;
  }
  fs::remove_all(run_entries::kFolder);
}

}  // namespace
