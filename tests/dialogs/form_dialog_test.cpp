// The dialogs of the four non-scheme forms of description, run by the
// procedure behind the form commands.
#include <QWidget>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dialog_openers.h"
#include "dialogs/mpzn_type_dialog.h"
#include "dialogs/note_tab_dialog.h"
#include "rules/transfer_records.h"
#include "tests/dialogs/dialog_test_support.h"

namespace dialog_test {
namespace {

class FormDialogTest : public DialogTest {};

// Both ends are included: Range(11101, 11103) gives 11101, 11102 and 11103. A first above last
// gives an empty list.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Ids of the controls on the first page. 12120 is listed apart because 12117 to 12119, just before
// it, belong to the second page.
const std::vector<int> kPageA =
    Join({Range(11101, 11116), Range(12101, 12116), {12120}, Range(13101, 13106)});
const std::vector<int> kPageBCD =
    Join({Range(11117, 11131), Range(11147, 11162), Range(12117, 12119), Range(13107, 13124)});
// Ids hidden on both pages. 11132 to 11146 fill the gap between the second page's two runs of
// edits, 15 ids in all, as many as the entries in the second column of B.
const std::vector<int> kNever = Join({Range(11132, 11146), {11163, 11164}, Range(13125, 13130)});
// Controls outside the pages, visible whichever tab is selected.
const std::vector<int> kBoth = {108, 181, 1, 2};

// Every listed control is shown (and enabled) exactly when `shown`.
void ExpectPage(platform::TDialog& d, const std::vector<int>& ids, bool shown, bool checkEnabled) {
  for (int id : ids) {
    EXPECT_EQ(d.IsItemVisible(id), shown) << id;
    if (checkEnabled) {
      EXPECT_EQ(d.IsItemEnabled(id), shown) << id;
    }
  }
}

// Looks at visibility only; whether the hidden edits are also disabled is checked by the test
// itself.
void ExpectNeverShown(platform::TDialog& d) {
  for (int id : kNever) EXPECT_FALSE(d.IsItemVisible(id)) << id;
  for (int id : kBoth) EXPECT_TRUE(d.IsItemVisible(id)) << id;
}

TEST_F(FormDialogTest, NoteTabSwitchesExactlyTheControlsOfEachPage) {
  Then([](platform::TDialog& d) {
    TNoteTabDialog& dialog = dynamic_cast<TNoteTabDialog&>(d);
    EXPECT_EQ(d.GetCaption(), "Матрицы A,B,C,D");
    EXPECT_EQ(dialog.NoteTab->GetCount(), 2);
    EXPECT_EQ(dialog.NoteTab->GetSel(), 0);
    ExpectPage(d, kPageA, true, true);
    // Before the first switch the second page is only required to be hidden. Once a switch has
    // been made, the page left behind must be disabled as well, so the later calls pass true.
    ExpectPage(d, kPageBCD, false, false);
    ExpectNeverShown(d);

    dialog.NoteTab->UserSelect(1);
    Settle();
    ExpectPage(d, kPageA, false, true);
    ExpectPage(d, kPageBCD, true, true);
    ExpectNeverShown(d);
    // Selecting the second page enables the edits on either side of this run, and must not take
    // the hidden ones between them along.
    for (int id : Range(11132, 11146)) EXPECT_FALSE(d.IsItemEnabled(id)) << id;

    dialog.NoteTab->UserSelect(0);
    Settle();
    ExpectPage(d, kPageA, true, true);
    ExpectPage(d, kPageBCD, false, true);
    ExpectNeverShown(d);
    return kCancel;
  });
  OpenFormDialog(&owner, working, SF_MATRICES);
}

// Entries 0, 7 and 14 are the first, middle and last of the column's 15, so a loss at either end
// or inside it shows up.
TEST_F(FormDialogTest, MatricesKeepTheColumnsNoControlEditsThroughAStore) {
  // The second column of B and the second entry of D are shown nowhere.
  WriteData({{kt::MATRIX_B2, 0.5},
             {kt::MATRIX_B2 + 7, -2.25},
             {kt::MATRIX_B2 + 14, 1e-7},
             {kt::MATRIX_D + 1, 42}});
  // Read back from the file, so that the comparison below also covers the entries left at their
  // defaults.
  const TransferKT before = Stored();
  Then([](platform::TDialog& d) {
    dynamic_cast<TNoteTabDialog&>(d).NoteTab->UserSelect(1);
    Settle();
    Type(d, 11162, "2");    // D
    Type(d, 11118, "0.5");  // the second entry of B
    return kOk;
  });
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_MATRICES), kOk);
  EXPECT_TRUE(boxes.Shown().empty());
  const TransferKT after = Stored();
  // Compared exactly, with no tolerance: an OK has to carry these values through unchanged
  // although no field holds them.
  for (int i = kt::MATRIX_B2; i < kt::MATRIX_B2 + 15; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(after[kt::MATRIX_D + 1], 42);
  EXPECT_EQ(after[kt::MATRIX_D], 2);
  EXPECT_EQ(after[kt::MATRIX_B + 1], 0.5);
  EXPECT_EQ(FormTransfer, nullptr);  // released after the procedure
}

TEST_F(FormDialogTest, RefusedMatricesComeBackAsANewDialogOnTheFirstPage) {
  const void* first = nullptr;
  Then([&first](platform::TDialog& d) {
    first = &d;
    Type(d, 11101, "16");  // order out of range
    auto& dialog = dynamic_cast<TNoteTabDialog&>(d);
    dialog.NoteTab->UserSelect(1);
    Settle();
    Type(d, 11147, "1+0");  // typed on the other page
    EXPECT_EQ(EditText(d, 11101), "16");
    return kOk;
  });
  Then([](platform::TDialog& d) {
    auto& dialog = dynamic_cast<TNoteTabDialog&>(d);
    // OK was given on the second page, but the refused order is a field of the first, so the
    // dialog comes back there.
    EXPECT_EQ(dialog.NoteTab->GetSel(), 0);
    EXPECT_TRUE(d.IsItemVisible(11101));
    EXPECT_FALSE(d.IsItemVisible(11147));
    EXPECT_EQ(EditText(d, 11101), "16");
    // The typed text itself survives the refusal; a field refilled from its computed value would
    // read 1.
    EXPECT_EQ(EditText(d, 11147), "1+0");
    Type(d, 11101, "4");
    return kOk;
  });
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_MATRICES), kOk);
  EXPECT_EQ(Showings(), 2);
  // Only the first OK raises a message; the corrected order of 4 passes without one.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(Stored()[kt::ORDER], 4);
  EXPECT_EQ(SpecForm, SF_MATRICES);
}

// The edit ids must run without a gap from 11101. The set holds distinct ids, so its size and its
// two ends prove this together: 32 ids between 11101 and 11132 leave none out, and 31 end at
// 11131.
TEST_F(FormDialogTest, EachFormHasOneEditPerSlotOfItsTemplate) {
  struct Case {
    int Form, Template, Edits;
    const char* Caption;
  };
  for (const Case c :
       {Case{SF_TRANSFER, 20, 32, "Передаточная функция"}, Case{SF_LINKS, 21, 32, "Звенья"},
        Case{SF_ZEROS_POLES, 22, 31, "Нули и полюсы"}}) {
    Then([c](platform::TDialog& d) {
      EXPECT_EQ(d.GetResId(), c.Template);
      EXPECT_EQ(d.GetCaption(), c.Caption);
      std::set<int> edits;
      for (platform::TControl* control : d.Controls()) {
        if (dynamic_cast<platform::TEdit*>(control) != nullptr) edits.insert(control->GetId());
      }
      EXPECT_EQ(edits.size(), static_cast<size_t>(c.Edits));
      EXPECT_EQ(*edits.begin(), 11101);
      EXPECT_EQ(*edits.rbegin(), 11101 + c.Edits - 1);
      return kCancel;
    });
    EXPECT_EQ(OpenFormDialog(&owner, working, c.Form), kCancel);
    EXPECT_EQ(SpecForm, c.Form) << "cancel keeps the form chosen";
  }
  // The zeros and poles' hidden edit stays hidden and is never filled.
  Then([](platform::TDialog& d) {
    EXPECT_FALSE(d.IsItemVisible(11132));
    return kCancel;
  });
  OpenFormDialog(&owner, working, SF_ZEROS_POLES);
}

// A missing root is NaN in the file and an empty field in the dialog, while 0 is a real root at
// the origin and must stay a number. Zeros start at id 11102 and poles at 11117, so ZEROS + 1
// shows in 11103 and POLES + 5 in 11122.
TEST_F(FormDialogTest, MissingRootsShowEmptyAndGoBackEmpty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  WriteData({{kt::ZEROS + 1, nan}, {kt::POLES + 5, nan}});
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 11101), "1");   // K
    EXPECT_EQ(EditText(d, 11102), "-6");  // M1
    EXPECT_EQ(EditText(d, 11103), "");    // M2, missing
    EXPECT_EQ(EditText(d, 11122), "");    // λ6, missing
    Type(d, 11104, "");                   // M3 removed
    Type(d, 11105, "0");                  // M4 at zero
    return kOk;
  });
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_ZEROS_POLES), kOk);
  EXPECT_TRUE(boxes.Shown().empty());
  TransferKT stored = Stored();
  // NaN compares unequal even to itself, so these slots need isnan and not EXPECT_EQ.
  EXPECT_TRUE(std::isnan(stored[kt::ZEROS + 1]));
  EXPECT_TRUE(std::isnan(stored[kt::ZEROS + 2]));
  EXPECT_EQ(stored[kt::ZEROS + 3], 0);
  EXPECT_TRUE(std::isnan(stored[kt::POLES + 5]));

  // A second run fills its fields from what was stored: the removed zero is empty again and the
  // one at the origin reads 0.
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 11104), "");
    EXPECT_EQ(EditText(d, 11105), "0");
    return kCancel;
  });
  OpenFormDialog(&owner, working, SF_ZEROS_POLES);
  EXPECT_TRUE(AllStepsTaken());
}

// The fields show the fewest digits that give the stored double back, and
// an OK without an edit stores the same bytes.
TEST_F(FormDialogTest, NumbersShowTheirFewestDigitsAndStoreUnchanged) {
  // 1.1 and -0.1 have no exact double, so printing a fixed 17 digits would give
  // 1.1000000000000001; a third needs 16 digits to come back as the same double.
  WriteData({{kt::ZP_K, 1.1}, {kt::ZEROS, -0.1}, {kt::POLES, -1.0 / 3}});
  const std::string before = FileBytes();
  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 11101), "1.1");
    EXPECT_EQ(EditText(d, 11102), "-0.1");
    EXPECT_EQ(EditText(d, 11117), "-0.3333333333333333");
    return kOk;
  });
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_ZEROS_POLES), kOk);
  // Covers the whole file, header included, and not just the three changed numbers.
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(FormDialogTest, TransferFunctionAndLinksStoreWhatWasTyped) {
  // The template's first and last edits: 16 numerator coefficients start at 11101 and 16
  // denominator ones at 11117, so 11132 is DENOMINATOR + 15.
  Then([](platform::TDialog& d) {
    Type(d, 11101, "0");  // a15
    Type(d, 11132, "2");  // b0
    return kOk;
  });
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_TRANSFER), kOk);
  EXPECT_EQ(Stored()[kt::NUMERATOR], 0);
  EXPECT_EQ(Stored()[kt::DENOMINATOR + 15], 2);

  Then([](platform::TDialog& d) {
    EXPECT_EQ(EditText(d, 11105), "1");  // K
    Type(d, 11105, "0.5");               // refused: quality factor below 1
    return kOk;
  });
  Then([](platform::TDialog& d) {
    // The refused text is shown again, not the stored 1.
    EXPECT_EQ(EditText(d, 11105), "0.5");
    Type(d, 11105, "25");
    Type(d, 11106, "1");  // L
    return kOk;
  });
  // One call spans both showings: the refused OK reopens the dialog inside it, and the caller gets
  // only the final answer.
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_LINKS), kOk);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].Text, "Добротность не может быть меньше 1");
  EXPECT_EQ(Stored()[kt::LINKS_K], 25);
  EXPECT_EQ(Stored()[kt::LINKS_L], 1);
}

TEST_F(FormDialogTest, SchemeAndUnknownFormsOpenNothing) {
  // Set to another form first, so that the change to SF_SCHEME can be seen; the fixture starts
  // with 1.
  SpecForm = SF_LINKS;
  EXPECT_EQ(OpenFormDialog(&owner, working, SF_SCHEME), 0);
  EXPECT_EQ(SpecForm, SF_SCHEME);
  // An unknown number leaves the form chosen before as it was. The answer 0 differs from both kOk
  // and kCancel, since no dialog ran.
  EXPECT_EQ(OpenFormDialog(&owner, working, 7), 0);
  EXPECT_EQ(SpecForm, SF_SCHEME);
  EXPECT_EQ(Showings(), 0);
}

}  // namespace
}  // namespace dialog_test
