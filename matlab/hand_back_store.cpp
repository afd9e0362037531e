#include "matlab/hand_back_store.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/hand_back.h"
#include "data/study_parameters.h"
#include "data/value_checks.h"
#include "matlab/hand_back_store_texts.h"
#include "rules/exchange_rules.h"
#include "rules/transfer_records.h"

namespace {

using namespace hand_back_store_texts;

// A handed-back value with the element dialog and field that show it.
struct Placed {
  hand_back::Value Value;
  int Element = -1;
  int Field = -1;
};

void Say(platform::TWindow* owner, const std::string& text) {
  owner->MessageBox(text, kCaptionHandBack, platform::MB_ICONERROR | platform::MB_OK);
}

std::string Named(const hand_back::Value& v) {
  return v.Name + " = " + hand_back::ShortestText(v.Value);
}

// The field's text as the user would have typed the value: the shortest
// text that the interpreter reads back as the same double.
void Type(int field, double value) {
  char* slot = ParamTransfer.Texts[field];
  const std::string text = hand_back::ShortestText(value);
  std::snprintf(slot, kFieldSize, "%s", text.c_str());
}

// The image of the working file as it is now; false after the store has
// reported why it cannot be read.
bool Snapshot(SS_DATA_DISK& working, TransferKT& image) {
  const bool ok = working.OpenExchange() != 0 && working.ReadImage() != 0;
  if (ok) image = working.Image;
  working.CloseExchange();
  return ok;
}

// The slot's text as the user would have typed the value.
void TypeSlot(int slot, double value) {
  const std::string text = hand_back::ShortestText(value);
  std::snprintf(FormSlotText(slot), kFieldSize, "%s", text.c_str());
}

void PutBack(SS_DATA_DISK& working, const TransferKT& image) {
  if (working.OpenExchange() != 0) {
    working.Image = image;
    working.WriteImage();
  }
  working.CloseExchange();
}

// Stores the values; answers 1 when every element took its values.
int StoreValues(platform::TWindow* owner, SS_DATA_DISK& working,
                const std::vector<hand_back::Value>& values) {
  std::vector<Placed> placed;
  for (const hand_back::Value& v : values) {
    Placed p{v};
    if (!ElementFieldOf(v.Index, p.Element, p.Field)) {
      Say(owner, kHandBackNoElementBefore + v.Name + kHandBackNoElementAfter + kHandBackKept);
      return 0;
    }
    placed.push_back(p);
  }
  if (placed.empty()) return 0;
  TransferKT before{};
  if (!Snapshot(working, before)) return 0;

  bool stored = false;
  for (int element = 0; element < 14; ++element) {
    std::vector<const Placed*> mine;
    for (const Placed& p : placed)
      if (p.Element == element) mine.push_back(&p);
    if (mine.empty()) continue;
    if (ExchangeElement(working, XFER_LOAD, element) == 0) {
      if (stored) PutBack(working, before);
      return 0;
    }
    for (const Placed* p : mine) Type(p->Field, p->Value.Value);
    if (ExchangeElement(working, XFER_STORE, element) != 0) {
      stored = true;
      continue;
    }
    // The refused field, when it is one of the handed-back values; all of
    // the element's values otherwise (a rule on them together).
    std::string names;
    for (const Placed* p : mine)
      if (p->Field == RefusedField) names = Named(p->Value);
    if (names.empty())
      for (const Placed* p : mine) names += (names.empty() ? "" : ", ") + Named(p->Value);
    if (stored) PutBack(working, before);
    Say(owner, kHandBackRefused + names + kHandBackKept);
    return 0;
  }
  return 1;
}

// The values of a form of description 2..5, stored by its dialog's rules
// in one store: the form loaded as its dialog shows it, the handed-back
// fields given the values' texts (K of the matrices and of the transfer
// function, which multiplies W(s), the texts of the entries it multiplies,
// times K), then stored with every check and question of the form's rules.
// One store writes all of the values or none.
int StoreDescription(platform::TWindow* owner, SS_DATA_DISK& working, int form,
                     const std::vector<hand_back::Value>& values) {
  const value_checks::FormLayout layout = value_checks::LayoutOf(form);
  for (const hand_back::Value& v : values)
    if (v.Index >= 0 && (v.Index < layout.First || v.Index >= layout.First + layout.Fields)) {
      Say(owner, kHandBackNoElementBefore + v.Name + kHandBackNoFieldAfter + kHandBackKept);
      return 0;
    }
  if (values.empty()) return 0;
  FormTransferBlock block;
  if (ExchangeDescription(working, XFER_LOAD, form) == 0) return 0;
  // Which value each slot took, for naming a refusal.
  std::vector<const hand_back::Value*> owners(static_cast<size_t>(layout.Fields), nullptr);
  for (const hand_back::Value& v : values) {
    if (v.Index >= 0) {
      TypeSlot(v.Index - layout.First, v.Value);
      owners[static_cast<size_t>(v.Index - layout.First)] = &v;
      continue;
    }
    for (const study_parameters::EntryRun& run : study_parameters::FactorEntries(form))
      for (int i = run.First; i < run.First + run.Count; ++i) {
        TypeSlot(i - layout.First, working.Image[static_cast<size_t>(i)] * v.Value);
        owners[static_cast<size_t>(i - layout.First)] = &v;
      }
  }
  if (ExchangeDescription(working, XFER_STORE, form) != 0) return 1;
  std::string names;
  if (RefusedField >= 0 && RefusedField < layout.Fields &&
      owners[static_cast<size_t>(RefusedField)] != nullptr)
    names = Named(*owners[static_cast<size_t>(RefusedField)]);
  if (names.empty())
    for (const hand_back::Value& v : values) names += (names.empty() ? "" : ", ") + Named(v);
  Say(owner, kHandBackRefusedForm + names + kHandBackKept);
  return 0;
}

}  // namespace

int StoreHandBack(platform::TWindow* owner, SS_DATA_DISK& working) {
  std::vector<hand_back::Value> values;
  std::string error;
  const hand_back::ReadResult read = hand_back::Read(hand_back::kFileName, SpecForm, values, error);
  if (read == hand_back::ReadResult::ABSENT) return 0;
  // Read once: whatever comes of it, the file is not applied again.
  std::remove(hand_back::kFileName);
  if (read == hand_back::ReadResult::BAD) {
    Say(owner, kHandBackUnread + error + kHandBackKept);
    return 0;
  }
  return SpecForm == SF_SCHEME ? StoreValues(owner, working, values)
                               : StoreDescription(owner, working, SpecForm, values);
}
