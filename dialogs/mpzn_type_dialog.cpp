/*
 * Creates a form dialog's edits in slot order over FormTransfer.
 */
#include "dialogs/mpzn_type_dialog.h"

#include "data/transfer_kt.h"
#include "rules/transfer_records.h"

TMPZN_type_Dialog::TMPZN_type_Dialog(platform::TWindow* parent, int resId, int form)
    : TDialog(parent, resId) {
  const int count = form == SF_ZEROS_POLES ? 31 : 32;
  for (int i = 0; i < count; ++i) new platform::TEdit(this, 11101 + i, kFieldSize);
  // The pointer is read here, so FormTransfer must be allocated before construction.
  SetTransferBuffer(FormTransfer, kFormTransferSize);
}
