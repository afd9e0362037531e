/*
 * Builds an element's parameter dialog, with FieldCount setting how many edits it gets.
 */
#include "dialogs/ss_dialog.h"

#include "data/element_names.h"
#include "rules/transfer_records.h"

namespace {

constexpr int kFirstEdit = 151;

}  // namespace

int TSSDialog::FieldCount(int element) {
  switch (element) {
    case 2:
      return 7;
    case 4:
    case 10:
    case 12:
      return 2;
    default:
      return 1;
  }
}

TSSDialog::TSSDialog(platform::TWindow* parent, int resId, int element) : TDialog(parent, resId) {
  // Ids are consecutive: element 2 gets 151..157, element 4 gets 151 and 152.
  for (int i = 0; i < FieldCount(element); ++i) {
    new platform::TEdit(this, kFirstEdit + i, kFieldSize);
  }
  // The check keeps the name lookup inside the table.
  if (element >= 0 && element < kElementCount) SetCaption(kElementNames[element]);
  SetTransferBuffer(&ParamTransfer, sizeof ParamTransfer);
}
