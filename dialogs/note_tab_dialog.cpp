#include "dialogs/note_tab_dialog.h"

#include <algorithm>
#include <vector>

#include "rules/transfer_records.h"

namespace {

constexpr int kNoteTabId = 108;
constexpr int kFirstEdit = 11101;
constexpr int kEditCount = 62;  // 11101..11162: slots 0..61

// The controls of each page, in the order they are switched.
std::vector<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> ids;
  for (const auto& [first, last] : ranges) {
    for (int id = first; id <= last; ++id) ids.push_back(id);
  }
  return ids;
}

const std::vector<int>& PageIds(int page) {
  // The order, the free column of A, the fixed rows of A and its captions,
  // A's brackets.
  static const std::vector<int> page0 =
      Ids({{11101, 11116}, {12101, 12116}, {12120, 12120}, {13101, 13106}});
  // B, C and D, their captions and their brackets.
  static const std::vector<int> page1 =
      Ids({{11117, 11131}, {11147, 11162}, {12117, 12119}, {13107, 13124}});
  return page == 0 ? page0 : page1;
}

}  // namespace

TNoteTabDialog::TNoteTabDialog(platform::TWindow* parent, int resId) : TDialog(parent, resId) {
  NoteTab = new platform::TNoteTab(this, kNoteTabId, nullptr);
  NoteTab->SetWindowFace(true);
  for (int i = 0; i < kEditCount; ++i) new platform::TEdit(this, kFirstEdit + i, kFieldSize);
  SetTransferBuffer(FormTransfer, kFormTransferSize);
}

void TNoteTabDialog::SetupWindow() {
  TDialog::SetupWindow();
  NoteTab->Add("Матрица А");
  NoteTab->Add("Матрицы B,C,D");
  NoteTab->SetSel(0);
  // A refused field of B, C or D is shown on its own page.
  if (const platform::TControl* start = StartFocus()) {
    const std::vector<int>& page1 = PageIds(1);
    if (std::find(page1.begin(), page1.end(), start->GetId()) != page1.end())
      NoteTab->UserSelect(1);
  }
}

void TNoteTabDialog::EvTabSelChange(int id) {
  if (id != kNoteTabId) return;
  const int selected = NoteTab->GetSel();
  for (int page = 0; page < 2; ++page) {
    const bool on = selected == page;
    for (int item : PageIds(page)) {
      ShowItem(item, on);
      EnableItem(item, on);
    }
  }
}
