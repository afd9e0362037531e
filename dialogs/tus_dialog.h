// TUSDialog: the dialogs of the two input signals, the control signal
// (template 15) and the disturbance signal, a load torque (template 16).
// The user picks one of six signal types and, for the control signal, the
// unit of its amplitudes (radians or degrees); the eight parameter fields are
// always shown and always editable, whatever type is chosen.
//
// The visible radio buttons are made at run time (the template's own are
// hidden), the six type buttons in the invisible group 181 and the two unit
// buttons in the invisible group 182, so the two choices are independent. A
// click makes its group post a command to the dialog, which reads the
// buttons into the remembered choice (SelectedType, SelectedUnits); the
// signal rules store the choice from there, not from the transfer record, so
// a dialog shown again after a refusal keeps the user's last clicks.
#pragma once

#include "data/ss_data_disk.h"
#include "platform/dialog.h"
#include "rules/exchange_rules.h"

class TUSDialog : public platform::TDialog, public TSignalChoice {
 public:
  // `resId` is 15 or 16; `working` is the store whose file the rules read.
  TUSDialog(platform::TWindow* parent, int resId, SS_DATA_DISK& working);

  // The framework's set-up (the record into the controls), then every
  // run-time button unchecked and the remembered choice checked; the keyboard
  // starts in the first field of the chosen type.
  void SetupWindow() override;
  // Any notification of the group 181 or 182: the buttons read back into
  // the remembered choice.
  void EvCommand(int id, int notifyCode) override;

  // The run-time button of `Radios` element `index` (0..5 types, 6 and 7
  // units); nullptr for the unit buttons of the disturbance dialog.
  platform::TRadioButton* Button(int index) const;

  platform::TGroupBox* TypeGroup = nullptr;
  platform::TGroupBox* UnitsGroup = nullptr;

 private:
  bool HasUnits() const { return ResId != 16; }

  SS_DATA_DISK& Working;
  platform::TRadioButton* Buttons[8] = {};
};
