// Where the keyboard starts: a dialog shown again after a refusal starts in
// the refused field, its text selected; a signal dialog starts in the first
// field of the chosen signal type.
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "dialogs/dialog_openers.h"
#include "dialogs/note_tab_dialog.h"
#include "tests/dialogs/dialog_test_support.h"

namespace dialog_test {
namespace {

class FocusTest : public DialogTest {
 protected:
  // The id of the edit that has the dialog's keyboard, and its selection.
  static int FocusedEdit(platform::TDialog& d, std::string* selected = nullptr) {
    QWidget* focus = d.Widget()->focusWidget();
    for (platform::TControl* control : d.Controls()) {
      if (control->Widget() == nullptr || control->Widget() != focus) continue;
      if (selected != nullptr)
        *selected = qobject_cast<QLineEdit*>(focus)->selectedText().toStdString();
      return control->GetId();
    }
    return 0;
  }
  // One refused OK with `text` typed into `id`, then a look at the second
  // showing: the keyboard in `expected`, its whole text selected.
  void RefuseThenExpect(int id, const std::string& text, int expected) {
    Then([=](platform::TDialog& d) {
      Type(d, id, text);
      return kOk;
    });
    Then([=](platform::TDialog& d) {
      std::string selected;
      EXPECT_EQ(FocusedEdit(d, &selected), expected) << text;
      EXPECT_EQ(selected, EditText(d, expected));
      return kCancel;
    });
  }
};

TEST_F(FocusTest, SignalDialogStartsInTheChosenTypesFirstField) {
  const struct {
    int Type;  // stored type code 1..6
    int Edit;
  } cases[] = {{1, 10101}, {2, 10103}, {3, 10104}, {4, 10107}, {5, 10108}, {6, 10101}};
  for (const auto& c : cases) {
    WriteData({{kt::SIGNAL_TYPE, c.Type}});
    Then([&c](platform::TDialog& d) {
      EXPECT_EQ(FocusedEdit(d), c.Edit) << c.Type;
      return kCancel;
    });
    RunSignalDialog(&owner, working, 15);
  }
}

TEST_F(FocusTest, RefusedSignalFieldHasTheKeyboard) {
  WriteData({{kt::SIGNAL_TYPE, 3}});  // meander
  RefuseThenExpect(10106, "0.001", 10106);
  RunSignalDialog(&owner, working, 15);
  // The interpreter's error in a field of another type.
  RefuseThenExpect(10102, "2)", 10102);
  RunSignalDialog(&owner, working, 15);
  EXPECT_TRUE(AllStepsTaken());
}

TEST_F(FocusTest, RefusedSimulationFieldHasTheKeyboard) {
  RefuseThenExpect(107, "0.003", 107);
  RunSimulationDialog(&owner, working);
  RefuseThenExpect(104, "-1", 104);
  RunSimulationDialog(&owner, working);
  EXPECT_TRUE(AllStepsTaken());
}

TEST_F(FocusTest, RefusedElementFieldHasTheKeyboard) {
  RefuseThenExpect(157, "1*", 157);  // T6 of the series correcting link
  RunElementDialog(&owner, working, 2);
  EXPECT_TRUE(AllStepsTaken());
}

TEST_F(FocusTest, RefusedFormFieldHasTheKeyboardInTheNewDialog) {
  RefuseThenExpect(11121, "1N", 11121);  // λ5
  OpenFormDialog(&owner, working, SF_ZEROS_POLES);
  RefuseThenExpect(11105, "0.5", 11105);  // the quality factor of the links
  OpenFormDialog(&owner, working, SF_LINKS);
  EXPECT_TRUE(AllStepsTaken());
}

TEST_F(FocusTest, RefusedMatrixFieldOfTheSecondPageOpensThatPage) {
  Then([](platform::TDialog& d) {
    dynamic_cast<TNoteTabDialog&>(d).NoteTab->UserSelect(1);
    Type(d, 11149, "1)");  // C's third entry
    return kOk;
  });
  Then([this](platform::TDialog& d) {
    EXPECT_EQ(dynamic_cast<TNoteTabDialog&>(d).NoteTab->GetSel(), 1);
    EXPECT_TRUE(d.IsItemVisible(11149));
    EXPECT_EQ(FocusedEdit(d), 11149);
    return kCancel;
  });
  OpenFormDialog(&owner, working, SF_MATRICES);
  EXPECT_TRUE(AllStepsTaken());
}

}  // namespace
}  // namespace dialog_test
