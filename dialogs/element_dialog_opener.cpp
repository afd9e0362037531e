// Running an element's parameter dialog: fill it from the working store,
// show it, and on OK store its values, showing it again with the typed
// texts, from the refused field, while the rules refuse them.
#include "data/element_names.h"
#include "dialogs/dialog_openers.h"
#include "dialogs/field_focus.h"
#include "dialogs/ss_dialog.h"
#include "rules/exchange_rules.h"

void RunElementDialog(platform::TWindow* parent, SS_DATA_DISK& working, int element) {
  if (element < 0 || element >= kElementCount) return;
  TSSDialog dialog(parent, element + 1, element);
  ExchangeElement(working, XFER_LOAD, element);
  while (dialog.Execute() == platform::IDOK) {
    if (ExchangeElement(working, XFER_STORE, element) != 0) break;
    FocusRefusedField(dialog);
  }
}
