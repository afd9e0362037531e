// Options1_Dialog: the output options (template 24): which of coordinate,
// speed and acceleration the simulation shows, as three check boxes that
// exchange through OutputTransfer.
#pragma once

#include "platform/dialog.h"

class Options1_Dialog : public platform::TDialog {
 public:
  Options1_Dialog(platform::TWindow* parent, int resId);
};
