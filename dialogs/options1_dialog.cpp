#include "dialogs/options1_dialog.h"

#include "rules/transfer_records.h"

Options1_Dialog::Options1_Dialog(platform::TWindow* parent, int resId) : TDialog(parent, resId) {
  // Coordinate, speed, acceleration: the order of OutputTransfer.
  for (int id : {101, 102, 103}) new platform::TCheckBox(this, id);
  SetTransferBuffer(&OutputTransfer, sizeof OutputTransfer);
}
