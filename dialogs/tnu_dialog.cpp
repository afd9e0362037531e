#include "dialogs/tnu_dialog.h"

#include <cstdint>

#include "dialogs/dialog_units.h"
#include "rules/transfer_records.h"

namespace {

constexpr int kEditIds[7] = {101, 102, 103, 104, 105, 106, 107};
constexpr int kButtonIds[8] = {14001, 14002, 14003, 14004, 14005, 14006, 14007, 14008};
constexpr unsigned kLabelLimit = 20;

// Places of the run-time texts, in pixels of a dialog of two pixels per
// unit: the unit of the three initial conditions, right of their edits and
// left of the "/c" that turns them into a speed and an acceleration; and the
// two angle units beside the second unit button of the static error.
struct Place {
  int X, Y, Width, Height;
};
constexpr Place kUnitTextPlaces[3] = {{316, 22, 49, 15}, {316, 42, 49, 15}, {316, 62, 49, 15}};
constexpr Place kUnitLabelPlaces[2] = {{185, 234, 96, 20}, {185, 250, 96, 20}};
// With a unit in use its label stands on the line of the button it names
// (14002, 119..130 units down, its middle at 249 pixels), like the text of
// "Проценты" beside its own button, and the greyed one under it.
constexpr Place kInUseLabelPlace = {185, 239, 96, 20};
constexpr Place kUnusedLabelPlace = {185, 255, 96, 20};
constexpr int kUnitLabelIds[2] = {12101, 12102};
constexpr const char* kUnitLabelTexts[2] = {"Радианы", "Градусы"};

// The unit of an initial condition in the angle unit of the control signal;
// none for a unit code that is neither radians nor degrees.
const char* AngleUnitText(int unit) {
  if (unit == UNIT_RADIANS) return "радиан";
  if (unit == UNIT_DEGREES) return "градус";
  return "";
}

}  // namespace

TNUDialog::TNUDialog(platform::TWindow* parent, int resId, SS_DATA_DISK& working)
    : TDialog(parent, resId) {
  for (int id : kEditIds) new platform::TEdit(this, id, kFieldSize);
  for (int id : kButtonIds) new platform::TRadioButton(this, id);

  uint8_t unit = 0;
  working.FormSlot(XFER_LOAD, unit, 1);

  for (int i = 0; i < 3; ++i) {
    const Place& p = kUnitTextPlaces[i];
    const PixelRect r = RunTimePlace(resId, p.X, p.Y, p.Width, p.Height);
    UnitTexts[i] = new platform::TStatic(this, -1, AngleUnitText(unit), r.X, r.Y, r.Width, r.Height,
                                         kLabelLimit);
  }
  const bool known = unit == UNIT_RADIANS || unit == UNIT_DEGREES;
  for (int i = 0; i < 2; ++i) {
    const Place& p = !known          ? kUnitLabelPlaces[i]
                     : i == unit - 1 ? kInUseLabelPlace
                                     : kUnusedLabelPlace;
    const PixelRect r = RunTimePlace(resId, p.X, p.Y, p.Width, p.Height);
    UnitLabels[i] = new platform::TStatic(this, kUnitLabelIds[i], kUnitLabelTexts[i], r.X, r.Y,
                                          r.Width, r.Height, kLabelLimit);
  }
  // The label of the unit not in use is drawn greyed.
  if (known) UnitLabels[(unit - 1) ^ 1]->Enable(false);

  SetTransferBuffer(&SimTransfer, sizeof SimTransfer);
}
