// The element parameter rules: the fourteen element dialogs exchange the
// gains K1..K11, the time constants T1..T11 and the friction f6.
#include <string>

#include "data/value_checks.h"
#include "rules/exchange_common.h"
#include "rules/exchange_rules.h"

namespace {

using namespace rules_detail;

using value_checks::ElementFault;
using value_checks::kElementFieldIndex;
using value_checks::kElementFields;

// Guards each use of an element number as a row of kElementFieldIndex, whose rows here are 0 to
// 13.
bool ValidElement(int element) { return element >= 0 && element < 14; }

// The field of `element`'s dialog that shows vector index `index`; -1 when
// the dialog does not show it.
int FieldOf(int element, int index) {
  if (!ValidElement(element)) return -1;
  for (int k = 0; k < kElementFields; ++k) {
    if (kElementFieldIndex[element][k] == index) return k;
  }
  return -1;
}

// The message for a negative parameter; a time constant's name loses its
// trailing "p", which a blank replaces.
std::string NegativeMessage(int index) {
  std::string name = kParameterNames[index];
  if (!name.empty() && name.back() == 'p') name.back() = ' ';
  return kNegativeBefore + name + kNegativeAfter;
}

// Fills the dialog's texts from a freshly read image. An element number out of range still counts
// as success once the image is read, but no text is written.
int Load(SS_DATA_DISK& store, int element) {
  if (store.ReadImage() == 0) return 0;
  if (!ValidElement(element)) return 1;
  for (int k = 0; k < kElementFields; ++k) {
    int index = kElementFieldIndex[element][k];
    // A negative index ends the dialog's list of fields, so the texts after it are left as they
    // were.
    if (index < 0) break;
    WriteField(ParamTransfer.Texts[k], At(store, index), 15);
  }
  return 1;
}

// Evaluates the texts straight into the image in memory, offers corrections, then checks the
// result. WriteImage comes last, so a refusal returns before anything is written. The checks take
// the whole image, so a refused value may belong to another dialog; its field is then -1.
int Store(SS_DATA_DISK& store, int element) {
  auto v = [&store](int index) -> double& { return At(store, index); };
  // A refusal of the value at `index` names its field, when this dialog
  // shows it.
  auto refuse = [&](const std::string& text, int index) {
    return RefuseField(store, text, FieldOf(element, index));
  };

  RefusedField = -1;
  int error = EVAL_OK;
  if (ValidElement(element)) {
    // Stops at the first text that fails, so RefusedField names the first bad field and the later
    // ones are not evaluated.
    for (int k = 0; k < kElementFields && error == EVAL_OK; ++k) {
      int index = kElementFieldIndex[element][k];
      if (index < 0) break;
      error = Evaluate(ParamTransfer.Texts[k], v(index));
      if (error != EVAL_OK) RefusedField = k;
    }
  }

  // Has to come before CheckElementValues, which judges K3 together with the time constants. With
  // K3 = 1 and T2 = 0.5, agreeing sets T1 to T6 to 0 and the check sees the corrected set;
  // declining passes the values on unchanged.
  if (v(kt::K3) == 1 && value_checks::AnyT1toT6(store.Image) &&
      Ask(store, kAskZeroT1toT6, kCaptionInputError)) {
    // Relies on T1 to T6 having consecutive indices.
    for (int i = kt::T1; i <= kt::T6; ++i) v(i) = 0;
  }
  if (error != EVAL_OK) {
    ShowEvalError(store, error);
    return 0;
  }
  // Only the dialogs of K9 and K10 ask for the band check; for the others it is switched off.
  const bool band = element == value_checks::kElementK10 || element == value_checks::kElementK9;
  const value_checks::ElementCheck check = value_checks::CheckElementValues(store.Image, band);
  switch (check.Fault) {
    case ElementFault::DifferentiatingLink:
      return ShowError(store, kDifferentiatingLink);
    case ElementFault::GainZero:
      return refuse(kGainsNonZero, check.Index);
    case ElementFault::K3Range:
      return refuse(kK3Range, kt::K3);
    case ElementFault::K10Band:
      // One fault serves both gains, so the open dialog decides which message and which field are
      // used.
      return element == value_checks::kElementK9 ? refuse(kK9Range, kt::K9)
                                                 : refuse(kK10Range, kt::K10);
    default:
      break;
  }

  // A nonzero T8 needs a nonzero T9. With T8 = 0.3 and T9 = 0, agreeing clears T8 and goes on;
  // declining refuses the input and points at T9, the value to fill in, or at no field when this
  // dialog does not show it.
  if (v(kt::T8) != 0 && v(kt::T9) == 0) {
    if (!Ask(store, kAskZeroT8, kCaptionInputError)) {
      RefusedField = FieldOf(element, kt::T9);
      return 0;
    }
    v(kt::T8) = 0;
  }
  // The same rule for the pair T10 and T11, asked separately, so one store may put both questions.
  if (v(kt::T10) != 0 && v(kt::T11) == 0) {
    if (!Ask(store, kAskZeroT10, kCaptionInputError)) {
      RefusedField = FieldOf(element, kt::T11);
      return 0;
    }
    v(kt::T10) = 0;
  }
  // Signs are checked after the questions, so a negative T8 or T10 that the user has just agreed
  // to clear is no longer reported.
  if (const value_checks::ElementCheck sign = value_checks::CheckElementSigns(store.Image);
      sign.Fault == ElementFault::Negative)
    return refuse(NegativeMessage(sign.Index), sign.Index);
  return store.WriteImage();
}

}  // namespace

// The reverse lookup, from a vector index to a dialog and its field. When several dialogs show the
// same parameter, the lowest element number wins. If none does, the answer is false and both
// outputs keep their old values.
bool ElementFieldOf(int index, int& element, int& field) {
  for (int e = 0; e < 14; ++e) {
    const int k = FieldOf(e, index);
    if (k < 0) continue;
    element = e;
    field = k;
    return true;
  }
  return false;
}

// Any mode other than XFER_LOAD stores. The session must be open before the image or the texts are
// touched; otherwise the answer is 0.
int ExchangeElement(SS_DATA_DISK& store, int mode, int element) {
  ExchangeSession session(store);
  if (!session.IsOpen()) return 0;
  if (mode == XFER_LOAD) return Load(store, element);
  return Store(store, element);
}
