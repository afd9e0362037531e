// The link from the picked element to its parameter dialog.
#include "dialogs/dialog_openers.h"
#include "scheme/str_shema_form.h"

void StrShemaForm::OpenSelected(platform::TWindow* owner, SS_DATA_DISK& working) {
  RunElementDialog(owner, working, Selected);
}
