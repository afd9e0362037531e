// TNonlinearDialog: the nonlinear elements of the drive (template 30). A
// group of buttons picks the place (elements 1–5, the gearbox 7, the friction
// element 8, the error channel of forms 2–5); the place's own group of types
// and its pair of parameter edits are shown, those of the other places
// hidden, all exchanged through NonlinearTransfer. The labels follow the
// chosen type, and a drawing shows its characteristic with the parameters
// marked, drawn again as they are typed.
#pragma once

#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "platform/dialog.h"
#include "platform/drawing_box.h"
#include "rules/nonlinear_rules.h"

class TNonlinearDialog : public platform::TDialog {
 public:
  TNonlinearDialog(platform::TWindow* parent, int resId);

  // The framework's set-up, then the shown place: the one checked, or the
  // place of the refused field when the dialog comes back after a refusal.
  void SetupWindow() override;
  // A place or a type picked.
  void EvCommand(int id, int notifyCode) override;

  // The place shown, and the type checked at a place (NONE when none is).
  int Place() const;
  int TypeAt(int place) const;
  // The row the shown place's controls hold now; false when a parameter is
  // no number.
  bool ShownRow(NonlinearElement& row) const;

  platform::TEdit* Edits[nl::kPlaces][2] = {};
  platform::TRadioButton* TypeButtons[kTypeButtons] = {};
  platform::TRadioButton* PlaceButtons[nl::kPlaces] = {};
  platform::TStatic* Labels[2] = {};
  platform::TStatic* Note = nullptr;
  platform::TDrawingBox* Drawing = nullptr;

 private:
  void ShowPlace(int place);
  // The labels and edits of the shown place's type; with `fill`, an empty
  // edit of a parameter the type uses gets the type's usual value.
  void ShowParameters(bool fill);
  void Redraw();
};

// Runs the dialog at `place` until its values pass or it is cancelled;
// answers the last modal result (1 OK, 2 Cancel).
int RunNonlinearDialog(platform::TWindow* parent, SS_DATA_DISK& working, int place);
// The place the menu's command opens at: the error channel in forms 2–5,
// else the selected element's place, else the sensing element's.
int MenuPlace(int form, int selectedElement);
