// The rules of the four non-scheme forms of description (state matrices,
// transfer function, typical links, zeros and poles) and of the output
// options.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "rules/exchange_common.h"
#include "rules/exchange_rules.h"

namespace {

using namespace rules_detail;

struct FormLayout {
  int Fields;  // fields of the form, slot i holding index First + i
  int First;
};

FormLayout LayoutOf(int form) {
  switch (form) {
    case SF_MATRICES:
      return {63, kt::ORDER};
    case SF_TRANSFER:
      return {32, kt::NUMERATOR};
    case SF_LINKS:
      return {32, kt::LINKS};
    case SF_ZEROS_POLES:
      return {31, kt::ZP_K};
    default:
      return {0, 0};
  }
}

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

struct Measures {
  int Numerator = 0;
  int Denominator = 0;
  int NumeratorZeros = 0;
  int BLast = 0;
  int CLast = 0;
  bool OverOrder = false;
  bool Sign = false;
};

// The degree of a polynomial from its coefficients, highest first.
int Degree(const double* coefficients, int count) {
  for (int p = 0; p < count; ++p) {
    if (coefficients[p] != 0) return count - 1 - p;
  }
  return 0;
}

// The position (1..count) of the last non-zero entry, 0 when none.
int LastNonZero(const double* entries, int count) {
  int last = 0;
  for (int p = 0; p < count; ++p) {
    if (entries[p] != 0) last = p + 1;
  }
  return last;
}

Measures Measure(const TransferKT& v, int form) {
  Measures m;
  const double* x = v.data();
  switch (form) {
    case SF_MATRICES: {
      int n = TruncateCode(x[kt::ORDER]);
      // A's editable column holds the characteristic polynomial's
      // coefficients: the first non-zero from the top sets the order.
      int aOrder = 0;
      for (int p = 0; p < 15; ++p) {
        if (x[kt::MATRIX_A + p] != 0) {
          aOrder = 15 - p;
          break;
        }
      }
      m.BLast = LastNonZero(x + kt::MATRIX_B, 15);
      m.CLast = LastNonZero(x + kt::MATRIX_C, 15);
      m.OverOrder = m.BLast > n || m.CLast > n || aOrder > n;
      for (int p = 0; p < 15; ++p) m.Sign = m.Sign || x[kt::MATRIX_A + p] > 0;
      break;
    }
    case SF_TRANSFER:
      m.Numerator = Degree(x + kt::NUMERATOR, 16);
      m.Denominator = Degree(x + kt::DENOMINATOR, 16);
      for (int p = 0; p < 16; ++p) m.NumeratorZeros += x[kt::NUMERATOR + p] == 0;
      for (int p = 0; p < 32; ++p) m.Sign = m.Sign || x[kt::NUMERATOR + p] < 0;
      break;
    case SF_LINKS: {
      constexpr int kL = kt::LINKS_L - kt::LINKS;
      double numerator = 0, denominator = 0;
      for (int f = 0; f < 32; ++f) {
        double value = x[kt::LINKS + f];
        if (value < 0 && f != kL) m.Sign = true;
        if (!(value > 0)) continue;
        if (f == 0 || f == 2) numerator += 2;      // forcing links of 2nd order
        if (f >= 6 && f <= 16) numerator += 1;     // forcing links of 1st order
        if (f == 17 || f == 19) denominator += 2;  // oscillatory links
        if (f >= 21 && f <= 31) denominator += 1;  // aperiodic links
      }
      m.Numerator = static_cast<int>(numerator);
      m.Denominator = TruncateCode(denominator + x[kt::LINKS_L]);
      break;
    }
    case SF_ZEROS_POLES:
      for (int f = 1; f <= 30; ++f) {
        double value = x[kt::ZP_K + f];
        if (std::isnan(value)) continue;
        (f <= 15 ? m.Numerator : m.Denominator) += 1;
        if (value > 0) m.Sign = true;
      }
      break;
    default:
      break;
  }
  return m;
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

// The first field of the form whose value sets the sign flag; -1 for none.
int FirstSignField(const TransferKT& v, int form) {
  const FormLayout layout = LayoutOf(form);
  for (int i = 0; i < layout.Fields; ++i) {
    const double value = v[static_cast<size_t>(layout.First + i)];
    switch (form) {
      case SF_MATRICES:
        if (i >= 1 && i <= 15 && value > 0) return i;
        break;
      case SF_TRANSFER:
        if (value < 0) return i;
        break;
      case SF_LINKS:
        if (i != kt::LINKS_L - kt::LINKS && value < 0) return i;
        break;
      case SF_ZEROS_POLES:
        if (i >= 1 && value > 0) return i;
        break;
      default:
        break;
    }
  }
  return -1;
}

int DescriptionStore(SS_DATA_DISK& store, int form) {
  FormLayout layout = LayoutOf(form);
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

  const TransferKT& v = store.Image;
  Measures m = Measure(v, form);
  if (m.Numerator > m.Denominator) return ShowError(store, kDegreeOrder);
  if (form == SF_TRANSFER && m.NumeratorZeros == 16) return ShowError(store, kNumeratorZeros);
  if (form == SF_LINKS && v[kt::LINKS_K] < 1)
    return RefuseField(store, kQualityFactor, kt::LINKS_K - kt::LINKS);
  if (form == SF_ZEROS_POLES && v[kt::ZP_K] < 1) return RefuseField(store, kQualityFactor, 0);
  if (m.Sign) return RefuseField(store, SignMessage(form), FirstSignField(v, form));
  if (m.BLast > 1 && m.CLast > 1) return ShowError(store, kBOrC);
  int order = TruncateCode(v[kt::ORDER]);
  if (order < 2 || order > 15) return RefuseField(store, kOrderRange, form == SF_MATRICES ? 0 : -1);
  if (m.OverOrder && !Ask(store, kAskOverOrder, kCaptionQuestion)) return 0;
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
  FormLayout layout = LayoutOf(form);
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
