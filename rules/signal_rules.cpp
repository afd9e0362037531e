// The signal and simulation rules: the two signal dialogs and the simulation
// dialog, and the checks the Start command runs on the stored settings.
#include <cmath>
#include <string>

#include "rules/exchange_common.h"
#include "rules/exchange_rules.h"

namespace {

using namespace rules_detail;

constexpr int kControlTemplate = 15;
constexpr int kDisturbanceTemplate = 16;
constexpr int kSignalFields = 8;
constexpr int kTypeButtons = 6;
constexpr int kUnitButton0 = 6;  // Radios[6], Radios[7]: radians, degrees

// The range of every angle: 2π in radians, 360 in degrees.
double AngleLimit(SS_DATA_DISK& store) {
  return TruncateCode(At(store, kt::ANGLE_UNIT)) == UNIT_RADIANS ? 6.283185307179586 : 360.0;
}

bool Outside(double value, double limit) { return value > limit || value < -limit; }

int SignalBase(int templateNumber) {
  return templateNumber == kDisturbanceTemplate ? kt::DISTURBANCE_BASE : kt::CONTROL_BASE;
}

std::string AmplitudeMessage(const std::string& signalName) {
  return kAmplitudeBefore + signalName + kAmplitudeAfter;
}

// The signal checks; the amplitudes tested are the control signal's, for
// both signals. Answers 1, or 0 after the message.
int CheckSignal(SS_DATA_DISK& store, int base) {
  auto v = [&store](int index) { return At(store, index); };
  double limit = AngleLimit(store);
  switch (TruncateCode(v(kt::SIGNAL_TYPE + base))) {
    case SIG_HARMONIC:
      if (Outside(v(kt::HARMONIC_AMPLITUDE), limit)) {
        return ShowError(store, AmplitudeMessage(kHarmonicName));
      }
      if (v(kt::HARMONIC_FREQUENCY + base) < 0) return ShowError(store, kNegativeFrequency);
      return 1;
    case SIG_MEANDER: {
      double step = v(kt::TIME_STEP);
      if (v(kt::MEANDER_JUMP + base) < step || v(kt::MEANDER_PAUSE + base) < step) {
        return ShowError(store, kMeanderLengths);
      }
      if (Outside(v(kt::MEANDER_AMPLITUDE), limit)) {
        return ShowError(store, AmplitudeMessage(kMeanderName));
      }
      return 1;
    }
    case SIG_STEP:
      if (Outside(v(kt::STEP_AMPLITUDE), limit))
        return ShowError(store, AmplitudeMessage(kStepName));
      return 1;
    case SIG_NOISE:
      if (Outside(v(kt::NOISE_AMPLITUDE), limit)) {
        return ShowError(store, AmplitudeMessage(kNoiseName));
      }
      return 1;
    default:
      return 1;
  }
}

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

int SignalStore(SS_DATA_DISK& store, int templateNumber, int base, TSignalChoice* dialog) {
  // The choice the dialog remembers; without a dialog, the buttons as the
  // transfer record left them.
  int16_t type = dialog != nullptr ? dialog->SelectedType : LastCheckedType();
  int16_t units = dialog != nullptr ? dialog->SelectedUnits : LastCheckedUnit();
  // A choice never made (a stored code out of range selects no button) keeps
  // the stored code.
  if (type >= 0 && type < kTypeButtons) At(store, kt::SIGNAL_TYPE + base) = type + 1;

  int error = EVAL_OK;
  for (int i = 0; i < kSignalFields && error == EVAL_OK; ++i) {
    error = Evaluate(ParamTransfer.Texts[i], At(store, kt::HARMONIC_AMPLITUDE + base + i));
  }
  if (error != EVAL_OK) {
    ShowEvalError(store, error);
    return 0;
  }
  if (templateNumber != kDisturbanceTemplate && units >= 0 && units < 2) {
    At(store, kt::ANGLE_UNIT) = units + 1;
  }
  if (CheckSignal(store, base) == 0) return 0;
  return store.WriteImage();
}

// The simulation checks. `error` is the interpreter's code from a store.
int CheckSimulation(SS_DATA_DISK& store, int error) {
  auto v = [&store](int index) { return At(store, index); };
  if (error != EVAL_OK) {
    ShowEvalError(store, error);
    return 0;
  }
  double limit = AngleLimit(store);
  if (Outside(v(kt::INITIAL_COORDINATE), limit)) return ShowError(store, kInitialCoordinateRange);
  double staticError = v(kt::STATIC_ERROR);
  bool percent = TruncateCode(v(kt::STATIC_ERROR_UNIT)) == UNIT_PERCENT;
  if (staticError < 0) return ShowError(store, kStaticErrorNegative);
  if (staticError > limit && !percent) return ShowError(store, kStaticErrorAngle);
  if (staticError > 100 && percent) return ShowError(store, kStaticErrorPercent);

  // The grid must hold a whole number of steps: q = (end - start) / step,
  // in extended precision so that 0.5 / 0.005 is 100 within far less than
  // the tolerance. A step of 0 (or values that are not numbers) fails
  // without dividing.
  long double start = v(kt::START_TIME), end = v(kt::END_TIME), step = v(kt::TIME_STEP);
  bool gridOk = false;
  if (step != 0 && std::isfinite(start) && std::isfinite(end) && std::isfinite(step)) {
    long double q = (end - start) / step;
    gridOk =
        std::isfinite(q) && q > 0 && (q - std::floor(q) <= 1e-11L || std::ceil(q) - q <= 1e-11L);
  }
  if (!gridOk) return ShowError(store, kTimeGrid);
  if (start < 0 || end < 0 || step < 0) return ShowError(store, kNegativeTimes);
  return 1;
}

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
      for (int i = 0; i < kTypeButtons; ++i) ParamTransfer.TypeStates[i] = 0;
      for (int i = 0; i < 2; ++i) ParamTransfer.UnitStates[i] = 0;
      if (type >= 1 && type <= kTypeButtons) ParamTransfer.TypeStates[type - 1] = 1;
      if (units >= 1 && units <= 2) ParamTransfer.UnitStates[units - 1] = 1;
      for (int i = 0; i < kSignalFields; ++i) {
        WriteField(ParamTransfer.Texts[i], At(store, kt::HARMONIC_AMPLITUDE + base + i), 15);
      }
      return 1;
    }
    case XFER_CHECK:
      if (store.ReadImage() == 0) return 0;
      return CheckSignal(store, base);
    case XFER_SHOW_CHOICE:
      if (dialog == nullptr) return 0;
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
      bool percent = TruncateCode(At(store, kt::STATIC_ERROR_UNIT)) == UNIT_PERCENT;
      SimTransfer.States[percent ? kPercentState : kAbsoluteState] = 1;
      int method = TruncateCode(At(store, kt::METHOD));
      if (method >= 1 && method <= kMethods) SimTransfer.States[kFirstMethodState + method - 1] = 1;
      return 1;
    }
    case XFER_CHECK:
      if (store.ReadImage() == 0) return 0;
      return CheckSimulation(store, 0);
    case XFER_STORE: {
      int error = EVAL_OK;
      for (int i = 0; i < 7 && error == EVAL_OK; ++i) {
        error = Evaluate(SimTransfer.Texts[i], At(store, kSimulationIndex[i]));
      }
      if (error == EVAL_OK) {
        At(store, kt::STATIC_ERROR_UNIT) = SimTransfer.States[kPercentState] == 1
                                               ? double{UNIT_PERCENT}
                                               : At(store, kt::ANGLE_UNIT);
        for (int i = 0; i < kMethods; ++i) {
          if (SimTransfer.States[kFirstMethodState + i] == 1) At(store, kt::METHOD) = i + 1;
        }
      }
      if (CheckSimulation(store, error) == 0) return 0;
      return store.WriteImage();
    }
    default:
      return 0;
  }
}
