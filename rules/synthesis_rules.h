// The rules of the synthesis dialog (template 27): the required overshoot σ
// and settling time tп, the accuracy (Kv, or the allowed error at the current
// control signal, by default the simulation settings' allowed static error),
// the parameter that sets the gain (k3 or k2), the time constants T1…T6 that
// may change and their range. Nothing of this is stored in the data file:
// the record keeps the user's entries for the session, and an accepted store
// gives the calculation module's arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "rules/transfer_records.h"

constexpr int kSynthesisTemplate = 27;

#pragma pack(push, 1)
struct TSynthesisTransfer {
  // Edits 101 σ, 102 tп, 103 Kv, 104 the allowed error, 105 the least and
  // 106 the largest time constant.
  char Texts[6][kFieldSize];
  uint16_t Accuracy[2];  // radio buttons 14101 (Kv), 14102 (the allowed error)
  uint16_t Gain[2];      // radio buttons 14103 (k3), 14104 (k2)
  uint16_t Free[6];      // check boxes 14111..14116: T1..T6 may change
  // Past the controls' slots: the unit of the allowed error (index 211 of
  // the data), read by the load.
  int16_t ErrorUnit;
};
#pragma pack(pop)
static_assert(sizeof(TSynthesisTransfer) == 232);
// The bytes of the record the dialog's controls own.
constexpr size_t kSynthesisControlsSize = offsetof(TSynthesisTransfer, ErrorUnit);

TSynthesisTransfer& SynthesisTransfer();

// XFER_LOAD: fills an empty record with the defaults (σ 20 %, tп 0.5 s, the
// allowed error, k3, every time constant free from 0.001 s to 10 s) and puts
// the simulation settings' allowed static error and its unit in; answers 1.
// XFER_STORE: evaluates the fields in use with the interpreter, checks them
// (and that the scheme's main loop is closed) and on success answers 1 with
// the module's arguments in `moduleArgs` ("--synthesis 20 0.5 --error 5
// --gain k3 --free T1,T2,T3,T4,T5,T6 --tmin 0.001 --tmax 10"); a refusal is
// shown in a message box that names the field and answers 0.
int ExchangeSynthesis(SS_DATA_DISK& store, int mode, std::vector<std::string>* moduleArgs);
