// The output options and the About box; and Cancel in every dialog that
// stores.
#include <functional>
#include <string>

#include "dialogs/dialog_openers.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/support/case_name.h"

namespace dialog_test {
namespace {

class OutputOptionsTest : public DialogTest {};

// One round trip: the code in the file, the boxes it must show, the box clicked before OK, and the
// code the file must hold afterwards.
struct OutputCase {
  int StoredCode;
  const char* Shown;  // coordinate, speed, acceleration as 0/1
  int ClickId;        // 0: no click
  int NewCode;
};

class OutputCodeTest : public OutputOptionsTest,
                       public ::testing::WithParamInterface<OutputCase> {};

// One digit for each box in the order 101, 102, 103; a check state other than 1 counts as 0.
std::string States(platform::TDialog& d) {
  std::string s;
  for (int id : {101, 102, 103}) s += Button(d, id)->GetCheck() == 1 ? '1' : '0';
  return s;
}

// The result is read from the file after the procedure returns, so both directions are tested:
// code to boxes and boxes to code.
TEST_P(OutputCodeTest, ShowsTheStoredCodeAndStoresTheChoice) {
  const OutputCase c = GetParam();
  WriteData({{kt::OUTPUT, c.StoredCode}});
  Then([c](platform::TDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Параметры вывода");
    EXPECT_EQ(States(d), c.Shown);
    if (c.ClickId != 0) Click(Button(d, c.ClickId));
    return kOk;
  });
  RunOutputOptions(&owner, working);
  EXPECT_EQ(Showings(), 1);
  EXPECT_EQ(Stored()[kt::OUTPUT], c.NewCode);
  // The zeros and poles' last zero lies elsewhere and is left alone.
  EXPECT_EQ(Stored()[kt::ZEROS + 14], -6);
}

// The codes are not a bit mask: 1, 2 and 3 are coordinate, speed and acceleration alone, 4 is
// coordinate with speed, 5 coordinate with acceleration, 6 all three. Stored 5 shows 101; a click
// on the first box leaves 001, which is stored as 3. A code outside 0 to 6 shows no box checked,
// and a plain OK then replaces -1 with 0.
INSTANTIATE_TEST_SUITE_P(Codes, OutputCodeTest,
                         ::testing::Values(OutputCase{5, "101", 0, 5},     // both, as stored
                                           OutputCase{5, "101", 101, 3},   // acceleration only
                                           OutputCase{3, "001", 103, 0},   // none at all
                                           OutputCase{0, "000", 102, 2},   // speed
                                           OutputCase{4, "110", 103, 6},   // all three
                                           OutputCase{9, "000", 101, 1},   // unknown code
                                           OutputCase{-1, "000", 0, 0}));  // negative code

TEST_F(OutputOptionsTest, AboutShowsTheTitleAndClosesWithOk) {
  Then([](platform::TDialog& d) {
    EXPECT_EQ(d.GetCaption(), "About");
    // Only the opening lines are compared, so the rest of the text may change without touching
    // this test.
    const QString text = ItemText(d, 12101);
    EXPECT_TRUE(text.startsWith("Учебно-исследовательская программа\n\"Кварнис\"\n\n"))
        << text.toStdString();
    EXPECT_TRUE(d.IsItemVisible(1));
    return kOk;
  });
  const std::string before = FileBytes();
  RunAboutBox(&owner);
  EXPECT_EQ(Showings(), 1);
  EXPECT_EQ(FileBytes(), before);
}

// Cancel ends every dialog at once, answers 2 and stores nothing, whatever
// was typed or clicked.
struct CancelCase {
  const char* Name;
  // Opens the dialog and answers its result. The owner and the file come as arguments because the
  // table of cases is built before any fixture exists.
  std::function<int(platform::TWindow*, SS_DATA_DISK&)> Run;
};

class CancelTest : public DialogTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, StoresNothing) {
  const std::string before = FileBytes();
  Then([](platform::TDialog& d) {
    // Changes whatever edits and check boxes the dialog has, without knowing its template, so one
    // body serves all the cases.
    for (platform::TControl* c : d.Controls()) {
      if (auto* edit = dynamic_cast<platform::TEdit*>(c)) edit->SetText("1");
      if (auto* box = dynamic_cast<platform::TCheckBox*>(c)) box->Click();
    }
    // Lets the clicks take full effect first, so that Cancel has real changes to discard.
    Settle();
    return kCancel;
  });
  EXPECT_EQ(GetParam().Run(&owner, working), kCancel);
  EXPECT_EQ(Showings(), 1);
  EXPECT_EQ(FileBytes(), before);
  // Cancel must not check the fields: a 1 that some field would refuse on OK raises no message
  // here.
  EXPECT_TRUE(boxes.Shown().empty());
}

// Gives RunOutputOptions the signature the table needs. The kCancel is fixed here and not the
// dialog's own answer, so for this case the unchanged file and the single showing carry the test.
int Output(platform::TWindow* parent, SS_DATA_DISK& working) {
  RunOutputOptions(parent, working);
  return kCancel;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CancelTest,
    ::testing::Values(
        CancelCase{"Control",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return RunSignalDialog(p, w, 15); }},
        CancelCase{"Disturbance",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return RunSignalDialog(p, w, 16); }},
        CancelCase{"Simulation",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return RunSimulationDialog(p, w); }},
        CancelCase{"Matrices",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return OpenFormDialog(p, w, 2); }},
        CancelCase{"TransferFunction",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return OpenFormDialog(p, w, 3); }},
        CancelCase{"Links",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return OpenFormDialog(p, w, 4); }},
        CancelCase{"ZerosPoles",
                   [](platform::TWindow* p, SS_DATA_DISK& w) { return OpenFormDialog(p, w, 5); }},
        CancelCase{"Output", Output}),
    testing_support::CaseName());

}  // namespace
}  // namespace dialog_test
