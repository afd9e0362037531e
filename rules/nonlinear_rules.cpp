/*
 * Moves the characteristics of the nonlinear places between the companion file and the global
 * NonlinearTransfer record. Loading reads a table and turns each row into a checked button and
 * parameter texts. Storing goes the other way, place by place, and writes the table only after
 * every place has been evaluated and checked, so a refusal leaves the file as it was. Both
 * directions find a place's buttons through the same three functions on types and slots.
 */
#include "rules/nonlinear_rules.h"

#include <cstring>
#include <string>

#include "data/data_texts.h"
#include "data/element_names.h"
#include "data/nonlinear_store.h"
#include "data/nonlinear_texts.h"
#include "rules/exchange_common.h"

TNonlinearTransfer NonlinearTransfer{};

namespace {

using namespace rules_detail;

constexpr int kStaticTypes[kStaticTypeCount] = {
    nl::NONE,        nl::SATURATION,      nl::DEAD_ZONE,        nl::SATURATION_DEAD_ZONE,
    nl::IDEAL_RELAY, nl::RELAY_DEAD_ZONE, nl::RELAY_HYSTERESIS,
};

bool ValidPlace(int place) { return place >= 0 && place < nl::kPlaces; }

// "Усилитель мощности (4)", "Канал ошибки".
std::string PlaceTitle(int place) {
  const int element = nl::ElementOfPlace(place);
  if (element < 0) return nl::kErrorChannelName;
  return std::string(kElementNames[element]) + " (" + std::to_string(element + 1) + ")";
}

int Load(SS_DATA_DISK& store, int place) {
  NonlinearTable table;
  LoadNonlinear(store.Owner, CompanionName(store.GetFileName()), table, kCaptionValidate);
  // The loop below only sets states to 1, so the buttons and texts of an earlier load must be
  // cleared here.
  std::memset(&NonlinearTransfer, 0, sizeof NonlinearTransfer);
  for (int p = 0; p < nl::kPlaces; ++p) {
    const NonlinearElement& row = table.Rows[p];
    // Stays 0, the button of "none", when the place does not offer the row's type.
    int button = 0;
    for (int k = 0; k < PlaceTypeCount(p); ++k)
      if (PlaceType(p, k) == row.Type) button = k;
    NonlinearTransfer.TypeStates[PlaceTypeSlot(p) + button] = 1;
    for (int i = 0; i < nl::ParameterCount(row.Type); ++i)
      WriteField(NonlinearTransfer.Texts[p][i], row.P[i], 15);
  }
  NonlinearTransfer.PlaceStates[ValidPlace(place) ? place : 0] = 1;
  return 1;
}

int Store(SS_DATA_DISK& store) {
  RefusedField = -1;
  NonlinearTable table;
  for (int p = 0; p < nl::kPlaces; ++p) {
    NonlinearElement& e = table.Rows[p];
    // With no button checked the row keeps the type it was constructed with; with several, the
    // last one wins.
    for (int k = 0; k < PlaceTypeCount(p); ++k)
      if (NonlinearTransfer.TypeStates[PlaceTypeSlot(p) + k] == 1) e.Type = PlaceType(p, k);
    for (int i = 0; i < nl::ParameterCount(e.Type); ++i) {
      if (int code = Evaluate(NonlinearTransfer.Texts[p][i], e.P[i]); code != EVAL_OK) {
        RefusedField = 2 * p + i;
        ShowEvalError(store, code);
        return 0;
      }
    }
    int field = -1;
    std::string reason;
    // A negative field is passed on as -1. Put into the formula, place 3 with field -1 would give
    // 5, a slot of place 2.
    if (!CheckNonlinearElement(p, e, field, reason))
      return RefuseField(store, PlaceTitle(p) + ": " + reason, field < 0 ? -1 : 2 * p + field);
  }
  return StoreNonlinear(store.Owner, CompanionName(store.GetFileName()), table);
}

}  // namespace

int PlaceTypeCount(int place) {
  if (place == nl::GEARBOX || place == nl::FRICTION) return 2;
  return ValidPlace(place) ? kStaticTypeCount : 0;
}

int PlaceType(int place, int button) {
  if (button <= 0 || button >= PlaceTypeCount(place)) return nl::NONE;
  if (place == nl::GEARBOX) return nl::BACKLASH;
  if (place == nl::FRICTION) return nl::DRY_FRICTION;
  return kStaticTypes[button];
}

// Sums the buttons of the places before this one: after five static places the next one starts at
// slot 35.
int PlaceTypeSlot(int place) {
  int slot = 0;
  for (int p = 0; p < place && p < nl::kPlaces; ++p) slot += PlaceTypeCount(p);
  return slot;
}

int ExchangeNonlinear(SS_DATA_DISK& store, int mode, int place) {
  if (mode == XFER_LOAD) return Load(store, place);
  if (mode == XFER_STORE) return Store(store);
  return 0;
}
