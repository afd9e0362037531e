// TSSDialog: the parameter dialog of one element of the structural scheme
// (element 0..13, template element + 1): its gain, time constants or
// friction coefficient as text fields of ParamTransfer, captioned with the
// element's name. The element rules fill and check the fields.
#pragma once

#include "platform/dialog.h"

class TSSDialog : public platform::TDialog {
 public:
  TSSDialog(platform::TWindow* parent, int resId, int element);

  // The number of edit fields of an element: seven for the series
  // correcting link, two for the motor and the two feedback correcting
  // links, one for every other element.
  static int FieldCount(int element);
};
