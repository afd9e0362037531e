// TNUDialog: the simulation parameter dialog (template 18): initial
// coordinate, speed and acceleration, the static error with its unit, the
// integration method and the time grid.
//
// The angle unit is not chosen here but in the control-signal dialog; it is
// read once, when the dialog is made, and shown beside the initial
// conditions ("радиан"/"градус") and beside the second unit button of the
// static error, where the label of the unit not in use is greyed.
#pragma once

#include "data/ss_data_disk.h"
#include "platform/dialog.h"

class TNUDialog : public platform::TDialog {
 public:
  // `working` is the store whose file holds the angle unit (index 206).
  TNUDialog(platform::TWindow* parent, int resId, SS_DATA_DISK& working);

  // 0: the label 12101 "Радианы", 1: the label 12102 "Градусы".
  platform::TStatic* UnitLabels[2] = {};
  // The unit texts right of the edits 101, 102 and 103.
  platform::TStatic* UnitTexts[3] = {};
};
