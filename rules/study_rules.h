// The rules of the studies' dialogs (template 25, the root locus; 26, a
// series of runs): the parameter's name, the range, the number of values N
// and the scale, exchanged through StudyTransfer. Nothing of this is stored
// in the data file; the record keeps the user's last entries for the
// session, and an accepted store gives the calculation module's arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "rules/transfer_records.h"

constexpr int kLocusTemplate = 25;
constexpr int kSweepTemplate = 26;
// The most values of each study.
constexpr int kLocusMaxCount = 10000;
constexpr int kSweepMaxCount = 1000;

#pragma pack(push, 1)
struct TStudyTransfer {
  char Texts[4][kFieldSize];  // edits 101 (parameter), 102 (from), 103 (to), 104 (N)
  uint16_t States[2];         // radio buttons 14101 (linear), 14102 (logarithmic)
};
#pragma pack(pop)
static_assert(sizeof(TStudyTransfer) == 144);

// The record of each study's dialog (template 25 or 26; any other number
// answers nullptr).
TStudyTransfer* StudyTransfer(int templateNumber);

// XFER_LOAD: fills an empty record with the study's defaults for the current
// form, and puts the form's own parameter in place of a name the form does
// not have; answers 1. XFER_STORE: evaluates the three numbers, checks the
// name and the values, and on success answers 1 with the module's arguments
// in `moduleArgs` ("--locus k11 0.1 10 200 log"); a refusal is shown in a
// message box owned by the store's window and answers 0.
int ExchangeStudy(SS_DATA_DISK& store, int mode, int templateNumber,
                  std::vector<std::string>* moduleArgs);
