// TNoteTabDialog: the state matrices A, B, C, D (template 19). A note tab at
// the bottom switches between the page "Матрица А" (the system order and the
// free column of the companion matrix A, shown transposed) and the page
// "Матрицы B,C,D". Its 62 edits are the slots 0..61 of FormTransfer; the
// second column of B (11132..11146) is never shown or enabled, so its texts,
// like slot 62, which no control has, go back to the rules as loaded.
#pragma once

#include "platform/dialog.h"

class TNoteTabDialog : public platform::TDialog {
 public:
  TNoteTabDialog(platform::TWindow* parent, int resId);

  // The framework's set-up, then the two tabs, the first one selected (the
  // template already shows its page).
  void SetupWindow() override;
  // The user picked a tab: the controls of the page shown and enabled, those
  // of the other page hidden and disabled.
  void EvTabSelChange(int id) override;

  platform::TNoteTab* NoteTab = nullptr;
};
