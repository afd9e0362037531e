/*
 * Turns a refused field's number into the edit where the dialog's next showing starts.
 */
#include "dialogs/field_focus.h"

#include "rules/transfer_records.h"

platform::TEdit* EditOfField(const platform::TDialog& dialog, int field) {
  if (field < 0) return nullptr;
  int seen = 0;
  for (platform::TControl* control : dialog.Controls()) {
    auto* edit = dynamic_cast<platform::TEdit*>(control);
    // Only edits advance the count, so other controls between them don't shift it.
    if (edit != nullptr && seen++ == field) return edit;
  }
  return nullptr;
}

void FocusRefusedField(platform::TDialog& dialog) {
  dialog.SetStartFocus(EditOfField(dialog, RefusedField));
}
