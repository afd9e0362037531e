// The element parameter rules: the fourteen element dialogs exchange the
// gains K1..K11, the time constants T1..T11 and the friction f6.
#include <string>

#include "rules/exchange_common.h"
#include "rules/exchange_rules.h"

namespace {

using namespace rules_detail;

constexpr int kElementFields = 7;

// The vector index behind each field of an element's dialog, -1 past the
// element's last field.
constexpr int kElementFieldIndex[14][kElementFields] = {
    {kt::K1, -1, -1, -1, -1, -1, -1},
    {kt::K2, -1, -1, -1, -1, -1, -1},
    {kt::K3, kt::T1, kt::T2, kt::T3, kt::T4, kt::T5, kt::T6},
    {kt::K4, -1, -1, -1, -1, -1, -1},
    {kt::K5, kt::T7, -1, -1, -1, -1, -1},
    {kt::K6, -1, -1, -1, -1, -1, -1},
    {kt::K8, -1, -1, -1, -1, -1, -1},
    {kt::F6, -1, -1, -1, -1, -1, -1},
    {kt::K7, -1, -1, -1, -1, -1, -1},
    {kt::K10, -1, -1, -1, -1, -1, -1},
    {kt::T10, kt::T11, -1, -1, -1, -1, -1},
    {kt::K9, -1, -1, -1, -1, -1, -1},
    {kt::T8, kt::T9, -1, -1, -1, -1, -1},
    {kt::K11, -1, -1, -1, -1, -1, -1},
};

constexpr int kElementK10 = 9;  // the accelerometer
constexpr int kElementK9 = 11;  // the tachogenerator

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

int Load(SS_DATA_DISK& store, int element) {
  if (store.ReadImage() == 0) return 0;
  if (!ValidElement(element)) return 1;
  for (int k = 0; k < kElementFields; ++k) {
    int index = kElementFieldIndex[element][k];
    if (index < 0) break;
    WriteField(ParamTransfer.Texts[k], At(store, index), 15);
  }
  return 1;
}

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
    for (int k = 0; k < kElementFields && error == EVAL_OK; ++k) {
      int index = kElementFieldIndex[element][k];
      if (index < 0) break;
      error = Evaluate(ParamTransfer.Texts[k], v(index));
      if (error != EVAL_OK) RefusedField = k;
    }
  }

  auto anyT1toT6 = [&] {
    for (int i = kt::T1; i <= kt::T6; ++i) {
      if (v(i) != 0) return true;
    }
    return false;
  };

  if (v(kt::K3) == 1 && anyT1toT6() && Ask(store, kAskZeroT1toT6, kCaptionInputError)) {
    for (int i = kt::T1; i <= kt::T6; ++i) v(i) = 0;
  }
  if (error != EVAL_OK) {
    ShowEvalError(store, error);
    return 0;
  }
  int differentiating = (v(kt::T1) != 0) + (v(kt::T3) != 0) + (v(kt::T5) != 0);
  int integrating = (v(kt::T2) != 0) + (v(kt::T4) != 0) + (v(kt::T6) != 0);
  if (differentiating > integrating) return ShowError(store, kDifferentiatingLink);
  for (int i : {kt::K1, kt::K2, kt::K3, kt::K4, kt::K5, kt::K6, kt::K8}) {
    if (v(i) == 0) return refuse(kGainsNonZero, i);
  }
  if (v(kt::K3) < 0.1 || (v(kt::K3) > 0.9 && anyT1toT6())) return refuse(kK3Range, kt::K3);

  double k9 = v(kt::K9), k10 = v(kt::K10);
  bool k10OutOfBand = k9 != 0 && k10 != 0 && (k10 < 0.1 * k9 || k10 > 0.5 * k9);
  if (element == kElementK10 && k10OutOfBand) return refuse(kK10Range, kt::K10);
  if (element == kElementK9 && k10OutOfBand) return refuse(kK9Range, kt::K9);

  if (v(kt::T8) != 0 && v(kt::T9) == 0) {
    if (!Ask(store, kAskZeroT8, kCaptionInputError)) {
      RefusedField = FieldOf(element, kt::T9);
      return 0;
    }
    v(kt::T8) = 0;
  }
  if (v(kt::T10) != 0 && v(kt::T11) == 0) {
    if (!Ask(store, kAskZeroT10, kCaptionInputError)) {
      RefusedField = FieldOf(element, kt::T11);
      return 0;
    }
    v(kt::T10) = 0;
  }
  for (int i = kt::K1; i <= kt::T11; ++i) {
    if (v(i) < 0) return refuse(NegativeMessage(i), i);
  }
  return store.WriteImage();
}

}  // namespace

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

int ExchangeElement(SS_DATA_DISK& store, int mode, int element) {
  ExchangeSession session(store);
  if (!session.IsOpen()) return 0;
  if (mode == XFER_LOAD) return Load(store, element);
  return Store(store, element);
}
