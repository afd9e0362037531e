// The signal and simulation rules: the two signal dialogs and the simulation
// dialog, and the checks the Start command runs on the stored settings.
#include <cmath>
#include <string>

#include "data/setting_checks.h"
#include "rules/exchange_common.h"
#include "rules/exchange_rules.h"

namespace {

using namespace rules_detail;

constexpr int kControlTemplate = 15;
constexpr int kDisturbanceTemplate = 16;
constexpr int kSignalFields = 8;
constexpr int kTypeButtons = 6;
constexpr int kUnitButton0 = 6;  // Radios[6], Radios[7]: radians, degrees

using setting_checks::Fault;

// Both signals keep their settings in the same layout at two offsets, so an index of the signal
// group plus this base reaches the right one. Every number but 16 falls to the control signal.
int SignalBase(int templateNumber) {
  return templateNumber == kDisturbanceTemplate ? kt::DISTURBANCE_BASE : kt::CONTROL_BASE;
}

std::string AmplitudeMessage(const std::string& signalName) {
  return kAmplitudeBefore + signalName + kAmplitudeAfter;
}

// The signal checks; the amplitudes tested are the control signal's, for
// both signals, so an amplitude refused in the disturbance dialog names no
// field of it. Answers 1, or 0 after the message.
int CheckSignal(SS_DATA_DISK& store, int base) {
  const TransferKT& v = store.Image;
  // -1 means the refusal points at no field. For the control signal the amplitudes are fields 0
  // (harmonic), 3 (meander), 6 (step) and 7 (noise), the last three found by adding to this zero.
  const int amplitudeField = base == kt::CONTROL_BASE ? 0 : -1;
  switch (setting_checks::CheckSignal(v, base)) {
    case Fault::HarmonicAmplitude:
      return RefuseField(store, AmplitudeMessage(kHarmonicName), amplitudeField);
    case Fault::NegativeFrequency:
      return RefuseField(store, kNegativeFrequency, 1);
    case Fault::MeanderLengths: {
      // The text is the same for both lengths, so the field is chosen here: with a time step of
      // 0.1, a jump of 0.05 marks field 4, while a jump of 0.2 leaves the pause, field 5.
      const bool jump = v[kt::MEANDER_JUMP + base] < v[kt::TIME_STEP];
      return RefuseField(store, kMeanderLengths, jump ? 4 : 5);
    }
    case Fault::MeanderAmplitude:
      // The -1 has to be passed on untouched: adding 3 to it would give 2 and send the keyboard to
      // an unrelated field.
      return RefuseField(store, AmplitudeMessage(kMeanderName),
                         amplitudeField < 0 ? -1 : amplitudeField + 3);
    case Fault::StepAmplitude:
      return RefuseField(store, AmplitudeMessage(kStepName),
                         amplitudeField < 0 ? -1 : amplitudeField + 6);
    case Fault::NoiseAmplitude:
      return RefuseField(store, AmplitudeMessage(kNoiseName),
                         amplitudeField < 0 ? -1 : amplitudeField + 7);
    default:
      return 1;
  }
}

// A choice of -1 matches no index, so every button present ends up unchecked; null slots are
// skipped.
void CheckOnly(platform::TCheckable* const* buttons, int count, int chosen) {
  for (int i = 0; i < count; ++i) {
    if (buttons[i] == nullptr) continue;
    if (i == chosen) {
      buttons[i]->Check();
    } else {
      buttons[i]->Uncheck();
    }
  }
}

// The index of the last checked button, or `unchanged` when none is.
int16_t LastChecked(platform::TCheckable* const* buttons, int count, int16_t unchanged) {
  int16_t chosen = unchanged;
  for (int i = 0; i < count; ++i) {
    if (buttons[i] != nullptr && buttons[i]->GetCheck() == platform::BF_CHECKED) {
      chosen = static_cast<int16_t>(i);
    }
  }
  return chosen;
}

// The transfer records are packed: their states are read and written in
// place, never through references or pointers, which may be misaligned.
int16_t LastCheckedType() {
  int16_t chosen = -1;
  for (int i = 0; i < kTypeButtons; ++i) {
    if (ParamTransfer.TypeStates[i] == 1) chosen = static_cast<int16_t>(i);
  }
  return chosen;
}

int16_t LastCheckedUnit() {
  int16_t chosen = -1;
  for (int i = 0; i < 2; ++i) {
    if (ParamTransfer.UnitStates[i] == 1) chosen = static_cast<int16_t>(i);
  }
  return chosen;
}

// Works in the order type, field values, unit, check, write. The check reads the image, so
// everything the dialog changes must be in it first; a refusal returns before WriteImage.
int SignalStore(SS_DATA_DISK& store, int templateNumber, int base, TSignalChoice* dialog) {
  RefusedField = -1;
  // The choice the dialog remembers; without a dialog, the buttons as the
  // transfer record left them.
  int16_t type = dialog != nullptr ? dialog->SelectedType : LastCheckedType();
  int16_t units = dialog != nullptr ? dialog->SelectedUnits : LastCheckedUnit();
  // A choice never made (a stored code out of range selects no button) keeps
  // the stored code.
  if (type >= 0 && type < kTypeButtons) At(store, kt::SIGNAL_TYPE + base) = type + 1;

  int error = EVAL_OK;
  // Stops at the first text that does not evaluate, so RefusedField names the earliest bad field.
  // Text i belongs to the vector index HARMONIC_AMPLITUDE + base + i.
  for (int i = 0; i < kSignalFields && error == EVAL_OK; ++i) {
    error = Evaluate(ParamTransfer.Texts[i], At(store, kt::HARMONIC_AMPLITUDE + base + i));
    if (error != EVAL_OK) RefusedField = i;
  }
  if (error != EVAL_OK) {
    ShowEvalError(store, error);
    return 0;
  }
  // The angle unit has no base added: one setting serves both signals, and only the control
  // dialog, which has the unit buttons, may change it. Button 1 is stored as code 2.
  if (templateNumber != kDisturbanceTemplate && units >= 0 && units < 2) {
    At(store, kt::ANGLE_UNIT) = units + 1;
  }
  if (CheckSignal(store, base) == 0) return 0;
  return store.WriteImage();
}

// The simulation checks. `error` is the interpreter's code from a store.
int CheckSimulation(SS_DATA_DISK& store, int error) {
  if (error != EVAL_OK) {
    ShowEvalError(store, error);
    return 0;
  }
  const TransferKT& v = store.Image;
  switch (setting_checks::CheckSimulation(v)) {
    case Fault::InitialCoordinate:
      return RefuseField(store, kInitialCoordinateRange, 0);
    case Fault::StaticErrorNegative:
      return RefuseField(store, kStaticErrorNegative, 3);
    case Fault::StaticErrorAngle:
      return RefuseField(store, kStaticErrorAngle, 3);
    case Fault::StaticErrorPercent:
      return RefuseField(store, kStaticErrorPercent, 3);
    // An end equal to the start also counts as the end's fault: 0 and 0 mark field 5, while 0 and
    // 10 with an unfit step mark field 6.
    case Fault::TimeGrid:
      // An end before the start is the end's fault; otherwise the step's.
      return RefuseField(store, kTimeGrid, v[kt::END_TIME] <= v[kt::START_TIME] ? 5 : 6);
    case Fault::NegativeTimes:
      return RefuseField(store, kNegativeTimes,
                         v[kt::START_TIME] < 0 ? 4
                         : v[kt::END_TIME] < 0 ? 5
                                               : 6);
    default:
      return 1;
  }
}

// Maps the dialog's edit order to the vector. Loading, storing and the field numbers in
// CheckSimulation (3 is the static error, 6 the step) rely on this order, so a change here must be
// made there too.
constexpr int kSimulationIndex[7] = {
    kt::INITIAL_COORDINATE, kt::INITIAL_VELOCITY, kt::INITIAL_ACCELERATION,
    kt::STATIC_ERROR,       kt::START_TIME,       kt::END_TIME,
    kt::TIME_STEP,
};
constexpr int kPercentState = 0, kAbsoluteState = 1, kFirstMethodState = 2, kMethods = 6;

}  // namespace

int ExchangeSignal(SS_DATA_DISK& store, int mode, int templateNumber, TSignalChoice* dialog) {
  ExchangeSession session(store);
  if (!session.IsOpen()) return 0;
  int base = SignalBase(templateNumber);
  bool control = templateNumber != kDisturbanceTemplate;
  switch (mode) {
    case XFER_LOAD: {
      if (store.ReadImage() == 0) return 0;
      int type = TruncateCode(At(store, kt::SIGNAL_TYPE + base));
      int units = TruncateCode(At(store, kt::ANGLE_UNIT));
      // Cleared first because the record outlives a dialog and is shared by both signals; a state
      // left over would show a second button checked.
      for (int i = 0; i < kTypeButtons; ++i) ParamTransfer.TypeStates[i] = 0;
      for (int i = 0; i < 2; ++i) ParamTransfer.UnitStates[i] = 0;
      // Codes count from 1 and buttons from 0: type 3 sets TypeStates[2]. A code such as 0 or 7
      // sets none.
      if (type >= 1 && type <= kTypeButtons) ParamTransfer.TypeStates[type - 1] = 1;
      if (units >= 1 && units <= 2) ParamTransfer.UnitStates[units - 1] = 1;
      for (int i = 0; i < kSignalFields; ++i) {
        WriteField(ParamTransfer.Texts[i], At(store, kt::HARMONIC_AMPLITUDE + base + i), 15);
      }
      return 1;
    }
    case XFER_CHECK:
      RefusedField = -1;
      if (store.ReadImage() == 0) return 0;
      return CheckSignal(store, base);
    case XFER_SHOW_CHOICE:
      if (dialog == nullptr) return 0;
      // The file is read only while neither choice is set; once either is, the remembered choices
      // win over the stored codes, so a choice not yet stored survives another showing.
      if (dialog->SelectedType == -1 && dialog->SelectedUnits == -1) {
        if (store.ReadImage() == 0) return 0;
        int type = TruncateCode(At(store, kt::SIGNAL_TYPE + base));
        int units = TruncateCode(At(store, kt::ANGLE_UNIT));
        dialog->SelectedType =
            static_cast<int16_t>(type >= 1 && type <= kTypeButtons ? type - 1 : -1);
        dialog->SelectedUnits = static_cast<int16_t>(units >= 1 && units <= 2 ? units - 1 : -1);
      }
      CheckOnly(dialog->Radios, kTypeButtons, dialog->SelectedType);
      if (control) CheckOnly(dialog->Radios + kUnitButton0, 2, dialog->SelectedUnits);
      return 1;
    case XFER_READ_CHOICE:
      if (dialog == nullptr) return 0;
      dialog->SelectedType = LastChecked(dialog->Radios, kTypeButtons, dialog->SelectedType);
      if (control) {
        dialog->SelectedUnits =
            LastChecked(dialog->Radios + kUnitButton0, 2, dialog->SelectedUnits);
      }
      return 1;
    case XFER_STORE:
      return SignalStore(store, templateNumber, base, dialog);
    default:
      return 0;
  }
}

int ExchangeSimulation(SS_DATA_DISK& store, int mode) {
  ExchangeSession session(store);
  if (!session.IsOpen()) return 0;
  switch (mode) {
    case XFER_LOAD: {
      if (store.ReadImage() == 0) return 0;
      for (int i = 0; i < 7; ++i)
        WriteField(SimTransfer.Texts[i], At(store, kSimulationIndex[i]), 15);
      for (int i = 0; i < 8; ++i) SimTransfer.States[i] = 0;
      // Every code but UNIT_PERCENT shows as absolute, so exactly one of the two buttons is on.
      bool percent = TruncateCode(At(store, kt::STATIC_ERROR_UNIT)) == UNIT_PERCENT;
      SimTransfer.States[percent ? kPercentState : kAbsoluteState] = 1;
      int method = TruncateCode(At(store, kt::METHOD));
      // Method 4 sets States[5]; a code outside 1 to 6 leaves the method buttons off.
      if (method >= 1 && method <= kMethods) SimTransfer.States[kFirstMethodState + method - 1] = 1;
      return 1;
    }
    case XFER_CHECK:
      RefusedField = -1;
      if (store.ReadImage() == 0) return 0;
      return CheckSimulation(store, 0);
    case XFER_STORE: {
      RefusedField = -1;
      int error = EVAL_OK;
      for (int i = 0; i < 7 && error == EVAL_OK; ++i) {
        error = Evaluate(SimTransfer.Texts[i], At(store, kSimulationIndex[i]));
        if (error != EVAL_OK) RefusedField = i;
      }
      if (error == EVAL_OK) {
        // An absolute error is measured in the angle unit in force, so its code is copied from
        // ANGLE_UNIT at the moment of storing.
        At(store, kt::STATIC_ERROR_UNIT) = SimTransfer.States[kPercentState] == 1
                                               ? double{UNIT_PERCENT}
                                               : At(store, kt::ANGLE_UNIT);
        // If no method button is on, the stored code stays; if several are, the last wins.
        for (int i = 0; i < kMethods; ++i) {
          if (SimTransfer.States[kFirstMethodState + i] == 1) At(store, kt::METHOD) = i + 1;
        }
      }
      // Called after a failed evaluation too, since this is where that error is shown.
      if (CheckSimulation(store, error) == 0) return 0;
      return store.WriteImage();
    }
    default:
      return 0;
  }
}
