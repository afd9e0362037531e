// The exchange rules: they move values between the working store's file and
// a dialog's transfer record, and on OK evaluate the fields, check them and
// write the vector back. Every operation validates and opens the working file
// first and closes it at the end; they answer 1 (done, accepted) or 0
// (refused), after telling the user why. A working file that cannot be
// opened, read or written is reported by the store, and the operation
// answers 0 in every mode.
#pragma once

#include <cstdint>

#include "data/ss_data_disk.h"
#include "platform/check_state.h"

// Element dialogs: element number 0..13 (the dialog template minus 1).
int ExchangeElement(SS_DATA_DISK& store, int mode, int element);

// The element dialog (0..13) and its field (0..6, the edit 151 + field) that
// show the vector entry `index`; false for an entry no element dialog shows.
bool ElementFieldOf(int index, int& element, int& field);

// The part of a signal dialog the rules see: its radio buttons (0..5 the
// type buttons, 6 and 7 the unit buttons, null in the disturbance dialog)
// and the remembered choice.
struct TSignalChoice {
  platform::TCheckable* Radios[8] = {};
  int16_t SelectedType = -1;
  int16_t SelectedUnits = -1;
};

// Signal dialogs: template 15 (control) or 16 (disturbance); any other
// number is taken as the control signal. `dialog` is used by XFER_STORE,
// XFER_SHOW_CHOICE and XFER_READ_CHOICE only (may be null for the others; the
// two choice modes answer 0 without one, and a store without one takes the
// type and unit from the transfer record's button states). A choice of -1
// (a stored code out of range checks no button) keeps the stored code.
int ExchangeSignal(SS_DATA_DISK& store, int mode, int templateNumber, TSignalChoice* dialog);

// The simulation dialog.
int ExchangeSimulation(SS_DATA_DISK& store, int mode);

// The four non-scheme forms of description (form 2..5), through FormTransfer
// (answers 0 while FormTransfer is not allocated); any other form answers 1
// and does nothing.
int ExchangeDescription(SS_DATA_DISK& store, int mode, int form);

// The output options, through OutputTransfer; the code is stored at index 46.
int ExchangeOutput(SS_DATA_DISK& store, int mode);
