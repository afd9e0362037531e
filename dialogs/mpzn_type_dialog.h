// TMPZN_type_Dialog: the dialogs of three forms of description, each on its
// own template: the transfer function (form 3, template 20), the typical
// links (form 4, template 21) and the zeros, poles and gain (form 5,
// template 22). Edit 11101 + i holds slot i of FormTransfer: 32 edits for
// forms 3 and 4, 31 for form 5, whose hidden edit 11132 takes no part.
#pragma once

#include "platform/dialog.h"

class TMPZN_type_Dialog : public platform::TDialog {
 public:
  TMPZN_type_Dialog(platform::TWindow* parent, int resId, int form);
};
