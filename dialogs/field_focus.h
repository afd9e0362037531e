// Where the keyboard starts in a dialog shown again after a refusal: in the
// field of the refused value, which the rules name (RefusedField).
#pragma once

#include "platform/dialog.h"

// The edit of text field `field` of the dialog's transfer record (the
// field-th edit the dialog made); nullptr when there is none.
platform::TEdit* EditOfField(const platform::TDialog& dialog, int field);

// The dialog's next showing starts in the field the last refused store
// named; in the usual place when it named none.
void FocusRefusedField(platform::TDialog& dialog);
