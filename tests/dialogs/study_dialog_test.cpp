// The dialogs of the studies (the root locus, a series of runs), run as
// their commands run them: the first showing's values for the form, the
// arguments an accepted entry gives the calculation module, and every
// refusal reported as the other dialogs report theirs, the dialog shown
// again with what the user typed.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/study_dialog.h"
#include "rules/study_rules.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/case_name.h"

namespace dialog_test {
namespace {

// Steps made by Enter fill in the dialog, and the opener puts the calculation module's arguments
// into args once an entry is accepted. The form is chosen through the global SpecForm, which a
// test must set before it opens the dialog.
class StudyDialogTest : public DialogTest {
 protected:
  StudyDialogTest() {
    // The transfer records outlive a dialog, since they carry the entries over to the next
    // showing. Without clearing both, the entries of one test would appear in the first showing of
    // another run in the same process.
    for (int t : {kLocusTemplate, kSweepTemplate})
      std::memset(StudyTransfer(t), 0, sizeof(TStudyTransfer));
    SpecForm = SF_SCHEME;
  }

  // Types the four fields and chooses the scale.
  static Step Enter(const std::string& name, const std::string& from, const std::string& to,
                    const std::string& count, bool log) {
    // The step runs later, inside the opener, when the arguments of Enter may be gone. It
    // therefore captures copies, not references.
    return [=](platform::TDialog& d) {
      Type(d, 101, name);
      Type(d, 102, from);
      Type(d, 103, to);
      Type(d, 104, count);
      // One of the two scale buttons is clicked in either case, so the result does not depend on
      // the logarithmic scale that a first showing offers.
      Click(Button(d, log ? 14102 : 14101));
      return kOk;
    };
  }

  // Filled by the opener on acceptance; an entry that is refused and then cancelled must leave it
  // empty.
  std::vector<std::string> args;
};

TEST_F(StudyDialogTest, TheFirstShowingOffersTheFormsParameter) {
  Then([](platform::TDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Корневой годограф");
    EXPECT_EQ(EditText(d, 101), "k11");
    EXPECT_EQ(EditText(d, 102), "0.1");
    EXPECT_EQ(EditText(d, 103), "10");
    EXPECT_EQ(EditText(d, 104), "200");
    EXPECT_EQ(Button(d, 14102)->GetCheck(), 1);
    return kOk;
  });
  EXPECT_EQ(RunStudyDialog(&owner, working, kLocusTemplate, args), kOk);
  EXPECT_EQ(args, (std::vector<std::string>{"--locus", "k11", "0.1", "10", "200", "log"}));
  // The entries are kept for the next showing; in another form the
  // parameter becomes that form's own.
  SpecForm = SF_TRANSFER;
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 101), "K");
    EXPECT_EQ(EditText(d, 103), "10");
    return kCancel;
  });
  EXPECT_EQ(RunStudyDialog(&owner, working, kLocusTemplate, args), kCancel);
  EXPECT_TRUE(boxes.Shown().empty());
}

// N runs of the grid's points each are kept: 1000 runs of 0..10 s by 1e-4
// are too many, 199 are not.
TEST_F(StudyDialogTest, ASeriesTooLargeIsRefused) {
  // 0 to 10 s by 1e-4 is 100001 points a run, so 1000 runs need about 100 million points and 199
  // runs about 19.9 million.
  WriteData({{kt::END_TIME, 10}, {kt::TIME_STEP, 1e-4}});
  // 1000 is the largest count a series accepts, so this refusal comes from the total size and not
  // from the check of the count itself.
  Then(Enter("k11", "0.5", "2", "1000", false));
  Then(Enter("k11", "0.5", "2", "199", false));
  EXPECT_EQ(RunStudyDialog(&owner, working, kSweepTemplate, args), kOk);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  // rfind from position 0 tests only how the text begins, which leaves the rest of the message
  // free.
  EXPECT_EQ(boxes.Shown()[0].Text.rfind("Серия слишком велика", 0), 0u) << boxes.Shown()[0].Text;
  // The arguments are the switch, the name, both ends of the range, the count and the scale, so
  // index 4 is the count.
  EXPECT_EQ(args[4], "199");
}

// The zeros-and-poles form's dialog takes no K below 1, nor does its
// series: the first showing starts there; the locus may go below.
TEST_F(StudyDialogTest, AZerosPolesSeriesStartsAtAGainItsDialogTakes) {
  SpecForm = SF_ZEROS_POLES;
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 101), "K");
    EXPECT_EQ(EditText(d, 102), "1");
    EXPECT_EQ(EditText(d, 103), "4");
    return kOk;
  });
  EXPECT_EQ(RunStudyDialog(&owner, working, kSweepTemplate, args), kOk);
  EXPECT_EQ(args, (std::vector<std::string>{"--sweep", "K", "1", "4", "10", "lin"}));
  Then(Enter("K", "0.1", "10", "20", true));
  EXPECT_EQ(RunStudyDialog(&owner, working, kLocusTemplate, args), kOk);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StudyDialogTest, ValuesGoThroughTheInterpreter) {
  SpecForm = SF_LINKS;
  // The name is trimmed and put in upper case. The fields are evaluated: 2*3.14/4 gives 1.57, the
  // comma in 1,5e1 is read as a decimal point and gives 15, and (2+3)*4 gives 20.
  Then(Enter(" t14 ", "2*3.14/4", "1,5e1", "(2+3)*4", false));
  EXPECT_EQ(RunStudyDialog(&owner, working, kSweepTemplate, args), kOk);
  EXPECT_EQ(args, (std::vector<std::string>{"--sweep", "T14", "1.57", "15", "20", "lin"}));
}

// One refused entry: the dialog and form it is made in, what is typed, and the box expected in
// answer.
struct Refusal {
  const char* Name;
  int Template;
  int Form;
  const char *Parameter, *From, *To, *Count;
  bool Log;
  const char* Caption;
  const char* Text;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.Name; }

const char* const kInput = "Ошибка при вводе данных";
const Refusal kRefusals[] = {
    {"UnknownName", kLocusTemplate, SF_SCHEME, "k12", "1", "2", "10", false, kInput,
     "Неизвестный параметр \"k12\": допустимы k1...k11, T1...T11, f6 (структурная схема) или K "
     "(коэффициент передачи W(s))"},
    {"NameOfAnotherForm", kLocusTemplate, SF_SCHEME, "K", "1", "2", "10", false, kInput,
     "Параметр \"K\" не входит в текущую форму описания: допустимы k1...k11, T1...T11, f6"},
    {"ElementInAnotherForm", kSweepTemplate, SF_ZEROS_POLES, "k1", "1", "2", "10", false, kInput,
     "Параметр \"k1\" не входит в текущую форму описания: допустим K - коэффициент передачи W(s)"},
    {"BadExpression", kLocusTemplate, SF_SCHEME, "k1", "2+", "3", "10", false,
     "Арифметический интерпретатор", "Математическое выражение записано неверно"},
    {"CountNotWhole", kLocusTemplate, SF_SCHEME, "k1", "1", "3", "2.5", false, kInput,
     "Число значений N должно быть целым от 2 до 10000"},
    {"CountTooLarge", kSweepTemplate, SF_SCHEME, "k1", "1", "3", "1001", false, kInput,
     "Число значений N должно быть целым от 2 до 1000"},
    {"EmptyRange", kSweepTemplate, SF_SCHEME, "T7", "0.3", "0.3", "10", false, kInput,
     "Начальное значение должно быть меньше конечного"},
    {"LogFromZero", kLocusTemplate, SF_SCHEME, "k11", "0", "10", "50", true, kInput,
     "Для логарифмической шкалы начальное и конечное значения должны быть больше нуля"},
    {"NegativeTimeConstant", kSweepTemplate, SF_SCHEME, "T7", "-0.1", "0.3", "10", false, kInput,
     "Параметр \"T7\" отрицательным быть не может"},
    {"ZerosPolesGainBelowOne", kSweepTemplate, SF_ZEROS_POLES, "K", "0.9", "3", "10", false, kInput,
     "В форме «Нули и полюсы» коэффициент K не может быть меньше 1: начальное значение серии "
     "должно быть не меньше 1"},
};

class StudyRefusalTest : public StudyDialogTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StudyRefusalTest, IsReportedAndTheDialogComesBackAsTyped) {
  const Refusal& r = GetParam();
  SpecForm = static_cast<uint8_t>(r.Form);
  Then(Enter(r.Parameter, r.From, r.To, r.Count, r.Log));
  // Capturing r by reference is enough here, because the step runs before the opener returns and
  // the parameter lives as long as the test.
  Then([&r](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 101), r.Parameter);
    EXPECT_EQ(EditText(d, 102), r.From);
    EXPECT_EQ(EditText(d, 104), r.Count);
    EXPECT_EQ(Button(d, r.Log ? 14102 : 14101)->GetCheck(), 1);
    return kCancel;
  });
  EXPECT_EQ(RunStudyDialog(&owner, working, r.Template, args), kCancel);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Caption, r.Caption);
  EXPECT_EQ(boxes.Shown()[0].Text, r.Text);
  EXPECT_EQ(boxes.Shown()[0].Icon(), platform::MB_ICONERROR);
  // A refused entry must not leave part of a command line behind.
  EXPECT_TRUE(args.empty());
  // The checks of the second showing sit inside its step. If the dialog did not come back after
  // the refusal they would be skipped silently, so the test also asks that both steps were taken.
  EXPECT_TRUE(AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(Refusals, StudyRefusalTest, ::testing::ValuesIn(kRefusals),
                         testing_support::CaseName());

}  // namespace
}  // namespace dialog_test
