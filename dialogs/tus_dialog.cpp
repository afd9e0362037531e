#include "dialogs/tus_dialog.h"

#include "dialogs/dialog_units.h"
#include "dialogs/field_focus.h"
#include "rules/transfer_records.h"

namespace {

// The visible buttons, on the template's grid (dialog units).
struct RunTimeButton {
  int Id;
  const char* Text;
  int X, Y, Width, Height;
};

// clang-format off
constexpr RunTimeButton kTypeButtons[6] = {
  {10110, "Гармонический",               20, 1,   62,  12},
  {10111, "Линейный",                    20, 34,  60,  12},
  {10112, "Меандр",                      20, 59,  60,  12},
  {10113, "Постоянный",                  20, 105, 92,  7},
  {10114, "\"Белый шум\"",               20, 130, 72,  8},
  {10115, "Сигнал на входе отсутствует", 20, 155, 144, 8},
};
constexpr RunTimeButton kUnitButtons[2] = {
  {10116, "Радианы", 180, 96,  48, 10},
  {10117, "Градусы", 180, 109, 48, 12},
};
// clang-format on

constexpr int kEditIds[8] = {10101, 10102, 10103, 10104, 10105, 10106, 10107, 10108};
// The first field of each signal type (harmonic, linear, meander, constant,
// white noise); the absent signal has none.
constexpr int kFirstFieldOfType[6] = {0, 2, 3, 6, 7, -1};
constexpr int kTypeGroupId = 181;
constexpr int kUnitsGroupId = 182;

// Made at twice the grid's numbers, the pixels of a dialog of two pixels per
// unit, placed on the dialog's own grid.
platform::TRadioButton* MakeButton(TUSDialog* dialog, const RunTimeButton& b,
                                   platform::TGroupBox* group) {
  const PixelRect r = RunTimePlace(dialog->ResId, 2 * b.X, 2 * b.Y, 2 * b.Width, 2 * b.Height);
  return new platform::TRadioButton(dialog, b.Id, b.Text, r.X, r.Y, r.Width, r.Height, group);
}

}  // namespace

TUSDialog::TUSDialog(platform::TWindow* parent, int resId, SS_DATA_DISK& working)
    : TDialog(parent, resId), Working(working) {
  for (int id : kEditIds) new platform::TEdit(this, id, kFieldSize);
  // The groups are invisible: nothing of them is seen, they only bind their
  // buttons together and tell the dialog of a click.
  TypeGroup = new platform::TGroupBox(this, kTypeGroupId, "", 1, 1, 0, 0);
  for (int i = 0; i < 6; ++i) {
    Buttons[i] = MakeButton(this, kTypeButtons[i], TypeGroup);
    Radios[i] = Buttons[i];
  }
  UnitsGroup = new platform::TGroupBox(this, kUnitsGroupId, "", 1, 1, 0, 0);
  if (HasUnits()) {
    for (int i = 0; i < 2; ++i) {
      Buttons[6 + i] = MakeButton(this, kUnitButtons[i], UnitsGroup);
      Radios[6 + i] = Buttons[6 + i];
    }
  }
  SelectedType = -1;
  SelectedUnits = -1;
  SetTransferBuffer(&ParamTransfer, sizeof ParamTransfer);
}

platform::TRadioButton* TUSDialog::Button(int index) const {
  return index >= 0 && index < 8 ? Buttons[index] : nullptr;
}

void TUSDialog::SetupWindow() {
  TDialog::SetupWindow();
  const int count = HasUnits() ? 8 : 6;
  for (int i = 0; i < count; ++i) Radios[i]->Uncheck();
  ExchangeSignal(Working, XFER_SHOW_CHOICE, ResId, this);
  // The keyboard starts in the first field of the chosen type, unless it is
  // to start in a refused field.
  if (StartFocus() == nullptr && SelectedType >= 0 && SelectedType < 6)
    SetStartFocus(EditOfField(*this, kFirstFieldOfType[SelectedType]));
}

void TUSDialog::EvCommand(int id, int notifyCode) {
  (void)notifyCode;  // every button of a group is answered alike
  if (id == kTypeGroupId || id == kUnitsGroupId) {
    ExchangeSignal(Working, XFER_READ_CHOICE, ResId, this);
  }
}
