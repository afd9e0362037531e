// The rules of the dialog of the nonlinear elements: per place of the drive
// (elements 1–5, the gearbox, the friction element, the error channel of
// forms 2–5) the type of its characteristic and the parameters p1, p2, moved
// between the working data file's companion (TORVIK.NL) and NonlinearTransfer.
// The data file itself is never written here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/nonlinear_table.h"
#include "data/ss_data_disk.h"
#include "rules/transfer_records.h"

// The types each place offers, in the order of its radio buttons: every
// static characteristic at elements 1–5 and the error channel, the backlash
// at the gearbox, the dry friction at the friction element, "none" first.
constexpr int kStaticTypeCount = 7;
int PlaceTypeCount(int place);
int PlaceType(int place, int button);  // the type of the place's button 0..count-1
// The first of the place's buttons in NonlinearTransfer.TypeStates.
int PlaceTypeSlot(int place);
constexpr int kTypeButtons = 6 * kStaticTypeCount + 2 + 2;  // 46

// The two parameters of a place are text slots 2·place and 2·place + 1, the
// order in which the dialog makes its edits; then the type buttons, place by
// place; then one button per place, the place the dialog shows.
#pragma pack(push, 1)
struct TNonlinearTransfer {
  char Texts[nl::kPlaces][2][kFieldSize];
  uint16_t TypeStates[kTypeButtons];
  uint16_t PlaceStates[nl::kPlaces];
};
#pragma pack(pop)
static_assert(sizeof(TNonlinearTransfer) == 8 * 2 * 35 + 2 * 46 + 2 * 8);

extern TNonlinearTransfer NonlinearTransfer;

// XFER_LOAD: reads the companion of the store's file (a damaged one is
// reported and taken for none) into the record, the parameters a type uses
// as numbers with 15 digits, and shows `place`; answers 1. XFER_STORE:
// evaluates the parameters of each place's chosen type, checks them, and
// writes the companion (or removes it when no place is on); a refusal names
// the place and the field, sets RefusedField to its text slot and answers 0,
// as does a write that failed (reported).
int ExchangeNonlinear(SS_DATA_DISK& store, int mode, int place);
