// The rules of the four non-scheme forms of description (state matrices,
// transfer function, typical links, zeros and poles) and of the output
// options.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "data/value_checks.h"
#include "rules/exchange_common.h"
#include "rules/exchange_rules.h"

namespace {

using namespace rules_detail;

using value_checks::FormFault;
using value_checks::LayoutOf;

// The zeros-and-poles form leaves a root out with a field that is empty or
// blank, or that spells NaN (with or without a sign, in any letter case, as
// another program may have printed an absent root). Any other text is a
// root, evaluated like every field: " 5" is 5, and "1N" an error.
bool IsEmptyRoot(const char* slot) {
  FieldText field(slot);
  std::string_view text(field.Text);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  return text.size() == 3 && (text[0] == 'N' || text[0] == 'n') &&
         (text[1] == 'A' || text[1] == 'a') && (text[2] == 'N' || text[2] == 'n');
}

const std::string& SignMessage(int form) {
  switch (form) {
    case SF_MATRICES:
      return kSignMatrices;
    case SF_TRANSFER:
      return kSignTransfer;
    case SF_LINKS:
      return kSignLinks;
    default:
      return kSignZerosPoles;
  }
}

int DescriptionStore(SS_DATA_DISK& store, int form) {
  const value_checks::FormLayout layout = LayoutOf(form);
  RefusedField = -1;
  bool error = false;
  for (int i = 0; i < layout.Fields && !error; ++i) {
    char* slot = FormSlotText(i);
    double& value = At(store, layout.First + i);
    if (form == SF_ZEROS_POLES && IsEmptyRoot(slot)) {
      if (i == 0) {
        value = 0;  // an empty gain is 0, which the quality-factor rule refuses
      } else {
        value = std::numeric_limits<double>::quiet_NaN();
        std::memset(slot, 0, kFieldSize);
      }
      continue;
    }
    int code = Evaluate(slot, value);
    if (code != EVAL_OK) {
      RefusedField = i;
      ShowEvalError(store, code);
      error = true;
    }
  }
  if (error) return ShowError(store, kBadExpression);

  const value_checks::FormCheck check = value_checks::CheckForm(store.Image, form);
  switch (check.Fault) {
    case FormFault::DegreeOrder:
      return ShowError(store, kDegreeOrder);
    case FormFault::NumeratorZeros:
      return ShowError(store, kNumeratorZeros);
    case FormFault::QualityFactor:
      return RefuseField(store, kQualityFactor, check.Field);
    case FormFault::Sign:
      return RefuseField(store, SignMessage(form), check.Field);
    case FormFault::BOrC:
      return ShowError(store, kBOrC);
    case FormFault::OrderRange:
      return RefuseField(store, kOrderRange, check.Field);
    case FormFault::None:
      break;
  }
  if (value_checks::Measure(store.Image, form).OverOrder &&
      !Ask(store, kAskOverOrder, kCaptionQuestion))
    return 0;
  return store.WriteImage();
}

// The output code of each combination, by the mask
// 4·acceleration + 2·velocity + coordinate.
constexpr int kOutputCodeOfMask[8] = {
    OUT_NOTHING,
    OUT_COORDINATE,
    OUT_VELOCITY,
    OUT_COORDINATE_VELOCITY,
    OUT_ACCELERATION,
    OUT_COORDINATE_ACCELERATION,
    OUT_VELOCITY_ACCELERATION,
    OUT_ALL,
};

}  // namespace

int ExchangeDescription(SS_DATA_DISK& store, int mode, int form) {
  ExchangeSession session(store);
  if (!session.IsOpen()) return 0;
  const value_checks::FormLayout layout = LayoutOf(form);
  if (layout.Fields == 0) return 1;
  if (FormTransfer == nullptr) return 0;
  if (mode != XFER_LOAD) return DescriptionStore(store, form);
  if (store.ReadImage() == 0) return 0;
  // The fewest digits that give the stored double back: what is stored is
  // unchanged, and 0.1 reads as 0.1.
  for (int i = 0; i < layout.Fields; ++i) {
    WriteFieldText(FormSlotText(i), ShortestNumber(At(store, layout.First + i)));
  }
  return 1;
}

int ExchangeOutput(SS_DATA_DISK& store, int mode) {
  ExchangeSession session(store);
  if (!session.IsOpen()) return 0;
  if (mode == XFER_LOAD) {
    if (store.ReadImage() == 0) return 0;
    // NaN, negative and unknown codes check nothing.
    int code = TruncateCode(At(store, kt::OUTPUT));
    int mask = 0;
    for (int m = 0; m < 8; ++m) {
      if (kOutputCodeOfMask[m] == code) mask = m;
    }
    OutputTransfer.States[0] = mask & 1 ? 1 : 0;
    OutputTransfer.States[1] = mask & 2 ? 1 : 0;
    OutputTransfer.States[2] = mask & 4 ? 1 : 0;
    return 1;
  }
  int mask = (OutputTransfer.States[0] == 1 ? 1 : 0) + (OutputTransfer.States[1] == 1 ? 2 : 0) +
             (OutputTransfer.States[2] == 1 ? 4 : 0);
  At(store, kt::OUTPUT) = kOutputCodeOfMask[mask];
  return store.WriteImage();
}
