// The dialog of the synthesis of the series correcting link, run as its
// command runs it: the first showing (the simulation settings' allowed error
// with its unit, k3, every time constant free), the arguments an accepted
// entry gives the calculation module, the values through the interpreter,
// and every refusal naming its field, the dialog shown again as typed with
// the keyboard in that field.
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/synthesis_dialog.h"
#include "rules/synthesis_rules.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/case_name.h"

namespace dialog_test {
namespace {

class SynthesisDialogTest : public DialogTest {
 protected:
  SynthesisDialogTest() {
    std::memset(&SynthesisTransfer(), 0, sizeof(TSynthesisTransfer));
    SpecForm = SF_SCHEME;
    WriteData({{kt::K11, 1}});
  }
  std::vector<std::string> args;
};

TEST_F(SynthesisDialogTest, TheFirstShowingTakesTheAllowedErrorOfTheSimulation) {
  WriteData({{kt::K11, 1}, {kt::STATIC_ERROR, 2.5}});
  Then([](platform::TDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Синтез корректирующего звена");
    EXPECT_EQ(EditText(d, 101), "20");
    EXPECT_EQ(EditText(d, 102), "0.5");
    EXPECT_EQ(EditText(d, 104), "2.5");
    EXPECT_EQ(ItemText(d, 124), "%");
    EXPECT_EQ(Button(d, 14102)->GetCheck(), 1);
    EXPECT_EQ(Button(d, 14103)->GetCheck(), 1);
    for (int id = 14111; id <= 14116; ++id) EXPECT_EQ(Button(d, id)->GetCheck(), 1) << id;
    EXPECT_TRUE(d.IsItemEnabled(14104));
    return kOk;
  });
  EXPECT_EQ(RunSynthesisDialog(&owner, working, args), kOk);
  EXPECT_EQ(args, (std::vector<std::string>{"--synthesis", "20", "0.5", "--error", "2.5", "--gain",
                                            "k3", "--free", "T1,T2,T3,T4,T5,T6", "--tmin", "0.001",
                                            "--tmax", "10"}));
  EXPECT_TRUE(boxes.Shown().empty());
  // Nothing of the dialog is written into the data.
  EXPECT_EQ(Stored()[kt::STATIC_ERROR], 2.5);
}

TEST_F(SynthesisDialogTest, KvK2AndTheFreeTimeConstantsGoThroughTheInterpreter) {
  Then([](platform::TDialog& d) {
    Type(d, 101, "3*5");
    Type(d, 102, "0,3");
    Click(Button(d, 14101));
    Type(d, 103, "(40+10)");
    Click(Button(d, 14104));
    Click(Button(d, 14113));
    Click(Button(d, 14114));
    Type(d, 106, "2e1");
    return kOk;
  });
  EXPECT_EQ(RunSynthesisDialog(&owner, working, args), kOk);
  EXPECT_EQ(args,
            (std::vector<std::string>{"--synthesis", "15", "0.3", "50", "--gain", "k2", "--free",
                                      "T1,T2,T5,T6", "--tmin", "0.001", "--tmax", "20"}));
  // The entries stay for the session; the allowed error follows the data.
  WriteData({{kt::K11, 1}, {kt::STATIC_ERROR, 0.01}, {kt::STATIC_ERROR_UNIT, UNIT_DEGREES}});
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 101), "3*5");
    EXPECT_EQ(EditText(d, 104), "0.01");
    EXPECT_EQ(ItemText(d, 124), "град");
    EXPECT_EQ(Button(d, 14101)->GetCheck(), 1);
    EXPECT_EQ(Button(d, 14113)->GetCheck(), 0);
    return kCancel;
  });
  EXPECT_EQ(RunSynthesisDialog(&owner, working, args), kCancel);
}

TEST_F(SynthesisDialogTest, InTheOtherFormsTheGainsButtonsAreGreyed) {
  SpecForm = SF_ZEROS_POLES;
  Then([](platform::TDialog& d) {
    EXPECT_FALSE(d.IsItemEnabled(14103));
    EXPECT_FALSE(d.IsItemEnabled(14104));
    return kOk;
  });
  // The scheme's main feedback is no matter there.
  WriteData({{kt::K11, 0}});
  EXPECT_EQ(RunSynthesisDialog(&owner, working, args), kOk);
  EXPECT_TRUE(boxes.Shown().empty());
}

struct Refusal {
  const char* Name;
  int Edit;          // the field typed, and the one refused
  const char* Text;  // typed there
  bool ByKv;         // the accuracy given as Kv
  double K11;
  const char* Caption;
  const char* Message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.Name; }

const char* const kInput = "Ошибка при вводе данных";
const Refusal kRefusals[] = {
    {"NoOvershoot", 101, "0", false, 1, kInput,
     "Перерегулирование σ должно быть больше 0 и не больше 100 %"},
    {"OvershootBeyond100", 101, "150", false, 1, kInput,
     "Перерегулирование σ должно быть больше 0 и не больше 100 %"},
    {"NegativeSettling", 102, "-0.2", false, 1, kInput,
     "Время регулирования tп должно быть больше нуля"},
    {"ZeroKv", 103, "0", true, 1, kInput, "Добротность Kv должна быть больше нуля"},
    {"ZeroError", 104, "0", false, 1, kInput,
     "Допустимая ошибка при текущем управляющем сигнале должна быть больше нуля"},
    {"ZeroTimeMin", 105, "0", false, 1, kInput,
     "Наименьшая постоянная времени должна быть больше нуля и меньше наибольшей"},
    {"TimesReversed", 106, "0.0001", false, 1, kInput,
     "Наименьшая постоянная времени должна быть больше нуля и меньше наибольшей"},
    {"BadExpression", 102, "2+", false, 1, "Арифметический интерпретатор",
     "Математическое выражение записано неверно"},
    {"MainLoopOpen", 101, "20", false, 0, kInput,
     "Главная обратная связь разомкнута (K11 = 0): корректировать нечего. Задайте K11 в окне "
     "«Главная ООС»"},
};

class SynthesisRefusalTest : public SynthesisDialogTest,
                             public ::testing::WithParamInterface<Refusal> {};

TEST_P(SynthesisRefusalTest, NamesTheFieldAndTheDialogComesBackAsTyped) {
  const Refusal& r = GetParam();
  WriteData({{kt::K11, r.K11}});
  Then([&r](platform::TDialog& d) {
    if (r.ByKv) {
      Click(Button(d, 14101));
    }
    Type(d, r.Edit, r.Text);
    return kOk;
  });
  Then([&r](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, r.Edit), r.Text);
    // The keyboard is in the refused field (none for the open main loop).
    if (r.K11 != 0) {
      EXPECT_EQ(d.Widget()->focusWidget(), Edit(d, r.Edit)->Widget());
    }
    return kCancel;
  });
  EXPECT_EQ(RunSynthesisDialog(&owner, working, args), kCancel);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Caption, r.Caption);
  EXPECT_EQ(boxes.Shown()[0].Text, r.Message);
  EXPECT_EQ(boxes.Shown()[0].Icon(), platform::MB_ICONERROR);
  EXPECT_TRUE(args.empty());
  EXPECT_TRUE(AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(Refusals, SynthesisRefusalTest, ::testing::ValuesIn(kRefusals),
                         testing_support::CaseName());

}  // namespace
}  // namespace dialog_test
