// The checks of the stored element parameters, of the four non-scheme forms
// of description and of a study's values, with their limits: the element,
// form and study rules refuse what they find when a dialog stores it, and
// the calculation module refuses to run on it (a data file made elsewhere,
// or a dialog cancelled after a refusal, may hold it all the same), so both
// read the same table from here. Where a dialog asks a question instead of
// refusing (K3 = 1 with T1…T6, T8 without T9, T10 without T11), what is
// stored without the question's answer counts as refused.
//
// Header only, like setting_checks.h: the module includes it without linking
// the data library.
#pragma once

#include <cmath>
#include <string>

#include "data/setting_checks.h"
#include "data/transfer_kt.h"

namespace value_checks {

using setting_checks::At;
using setting_checks::CodeOf;

// ---------------------------------------------------------------------------
// Element parameters of the structural scheme: K1..K11, T1..T11, f6.

constexpr int kElementFields = 7;

// The vector index behind each field of an element's dialog (element index
// 0..13), -1 past the element's last field.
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

// The element whose dialog shows vector index `index`; -1 for none.
constexpr int ElementOf(int index) {
  for (int e = 0; e < 14; ++e)
    for (int k = 0; k < kElementFields; ++k)
      if (kElementFieldIndex[e][k] == index) return e;
  return -1;
}

// The gains that no element may have at 0.
constexpr int kNonZeroGains[] = {kt::K1, kt::K2, kt::K3, kt::K4, kt::K5, kt::K6, kt::K8};
// K3 not below 0.1; with a correcting link (any of T1…T6) not above 0.9.
constexpr double kK3Least = 0.1;
constexpr double kK3MostWithLink = 0.9;
// K10 within [0.1, 0.5]·K9 where both are not 0.
constexpr double kK10LeastOfK9 = 0.1;
constexpr double kK10MostOfK9 = 0.5;

enum class ElementFault {
  None,
  DifferentiatingLink,  // more of T1, T3, T5 than of T2, T4, T6 are not 0
  GainZero,             // one of K1..K6, K8 is 0 (Index)
  K3Range,              // K3 below 0.1, or above 0.9 with a correcting link
  K10Band,              // K10 outside [0.1, 0.5]·K9
  T8WithoutT9,          // T8 not 0 while T9 is
  T10WithoutT11,        // T10 not 0 while T11 is
  Negative,             // one of K1..T11 below 0 (Index); f6 may be
};

struct ElementCheck {
  ElementFault Fault = ElementFault::None;
  int Index = -1;  // the vector index of the refused value
};

inline bool AnyT1toT6(const TransferKT& v) {
  for (int i = kt::T1; i <= kt::T6; ++i)
    if (At(v, i) != 0) return true;
  return false;
}

// The series correcting link K3 (T1p+1)(T3p+1)(T5p+1)/((T2p+1)(T4p+1)(T6p+1))
// must not differentiate: no more forcing factors than lags.
inline bool DifferentiatingLink(const TransferKT& v) {
  const int forcing = (At(v, kt::T1) != 0) + (At(v, kt::T3) != 0) + (At(v, kt::T5) != 0);
  const int lags = (At(v, kt::T2) != 0) + (At(v, kt::T4) != 0) + (At(v, kt::T6) != 0);
  return forcing > lags;
}

inline bool K3OutOfRange(const TransferKT& v) {
  const double k3 = At(v, kt::K3);
  return k3 < kK3Least || (k3 > kK3MostWithLink && AnyT1toT6(v));
}

inline bool K10OutOfBand(const TransferKT& v) {
  const double k9 = At(v, kt::K9), k10 = At(v, kt::K10);
  return k9 != 0 && k10 != 0 && (k10 < kK10LeastOfK9 * k9 || k10 > kK10MostOfK9 * k9);
}

// The checks an element's dialog makes before it asks about T8 and T10, in
// its order; `band` checks the band of K10 too, which the accelerometer's
// and the tachogenerator's dialogs do.
inline ElementCheck CheckElementValues(const TransferKT& v, bool band) {
  if (DifferentiatingLink(v)) return {ElementFault::DifferentiatingLink, -1};
  for (int i : kNonZeroGains)
    if (At(v, i) == 0) return {ElementFault::GainZero, i};
  if (K3OutOfRange(v)) return {ElementFault::K3Range, kt::K3};
  if (band && K10OutOfBand(v)) return {ElementFault::K10Band, kt::K10};
  return {};
}

// The last check of an element's dialog, after its questions.
inline ElementCheck CheckElementSigns(const TransferKT& v) {
  for (int i = kt::K1; i <= kt::T11; ++i)
    if (At(v, i) < 0) return {ElementFault::Negative, i};
  return {};
}

// Every check of the element parameters in the dialogs' order, for values
// that no question can change any more.
inline ElementCheck CheckElements(const TransferKT& v) {
  if (ElementCheck c = CheckElementValues(v, true); c.Fault != ElementFault::None) return c;
  if (At(v, kt::T8) != 0 && At(v, kt::T9) == 0) return {ElementFault::T8WithoutT9, kt::T8};
  if (At(v, kt::T10) != 0 && At(v, kt::T11) == 0) return {ElementFault::T10WithoutT11, kt::T10};
  return CheckElementSigns(v);
}

// ---------------------------------------------------------------------------
// The forms of description 2..5: their fields and what their rules require.

struct FormLayout {
  int Fields;  // fields of the form, slot i holding index First + i
  int First;
};

inline FormLayout LayoutOf(int form) {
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

// The order of the state matrices, of which every form's rules require 2..15.
constexpr int kLeastOrder = 2;
constexpr int kMostOrder = 15;
// The quality factor K of the links and zeros-and-poles forms.
constexpr double kLeastQualityFactor = 1;

struct Measures {
  int Numerator = 0;       // the numerator's degree
  int Denominator = 0;     // the denominator's degree
  int NumeratorZeros = 0;  // zero coefficients of the numerator
  int BLast = 0;           // the position of B's last non-zero entry
  int CLast = 0;           // C's
  bool OverOrder = false;  // A, B or C reaches beyond the order
  bool Sign = false;       // a value of the sign the form does not allow
};

// The degree of a polynomial from its coefficients, highest first.
inline int Degree(const double* coefficients, int count) {
  for (int p = 0; p < count; ++p)
    if (coefficients[p] != 0) return count - 1 - p;
  return 0;
}

// The position (1..count) of the last non-zero entry, 0 when none.
inline int LastNonZero(const double* entries, int count) {
  int last = 0;
  for (int p = 0; p < count; ++p)
    if (entries[p] != 0) last = p + 1;
  return last;
}

inline Measures Measure(const TransferKT& v, int form) {
  Measures m;
  const double* x = v.data();
  switch (form) {
    case SF_MATRICES: {
      const int n = CodeOf(x[kt::ORDER]);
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
        const double value = x[kt::LINKS + f];
        if (value < 0 && f != kL) m.Sign = true;
        if (!(value > 0)) continue;
        if (f == 0 || f == 2) numerator += 2;      // forcing links of 2nd order
        if (f >= 6 && f <= 16) numerator += 1;     // forcing links of 1st order
        if (f == 17 || f == 19) denominator += 2;  // oscillatory links
        if (f >= 21 && f <= 31) denominator += 1;  // aperiodic links
      }
      m.Numerator = static_cast<int>(numerator);
      m.Denominator = CodeOf(denominator + x[kt::LINKS_L]);
      break;
    }
    case SF_ZEROS_POLES:
      for (int f = 1; f <= 30; ++f) {
        const double value = x[kt::ZP_K + f];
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

// The first field of the form whose value has the sign the form does not
// allow; -1 for none.
inline int FirstSignField(const TransferKT& v, int form) {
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

enum class FormFault {
  None,
  DegreeOrder,     // the numerator's degree above the denominator's
  NumeratorZeros,  // the transfer function's numerator all zeros
  QualityFactor,   // K of the links or zeros-and-poles form below 1
  Sign,            // a value of the sign the form does not allow (Field)
  BOrC,            // neither B nor C of the form [1, 0, 0, …]
  OrderRange,      // the order (index 47) outside 2..15
};

struct FormCheck {
  FormFault Fault = FormFault::None;
  int Field = -1;  // the form's field (its slot) of the refused value; -1 for none
};

// The checks of a form's values in its dialog's order. A form whose
// matrices reach beyond the order is not refused: the dialog asks, and the
// answer Yes keeps it.
inline FormCheck CheckForm(const TransferKT& v, int form) {
  if (LayoutOf(form).Fields == 0) return {};
  const Measures m = Measure(v, form);
  if (m.Numerator > m.Denominator) return {FormFault::DegreeOrder, -1};
  if (form == SF_TRANSFER && m.NumeratorZeros == 16) return {FormFault::NumeratorZeros, -1};
  if (form == SF_LINKS && !(At(v, kt::LINKS_K) >= kLeastQualityFactor))
    return {FormFault::QualityFactor, kt::LINKS_K - kt::LINKS};
  if (form == SF_ZEROS_POLES && !(At(v, kt::ZP_K) >= kLeastQualityFactor))
    return {FormFault::QualityFactor, 0};
  if (m.Sign) return {FormFault::Sign, FirstSignField(v, form)};
  if (m.BLast > 1 && m.CLast > 1) return {FormFault::BOrC, -1};
  const int order = CodeOf(At(v, kt::ORDER));
  if (order < kLeastOrder || order > kMostOrder)
    return {FormFault::OrderRange, form == SF_MATRICES ? 0 : -1};
  return {};
}

// ---------------------------------------------------------------------------
// A study's values: the range FROM..TO of N values of a parameter.

enum class StudyFault {
  None,
  Count,           // N not whole, or outside 2..the study's most
  Order,           // FROM not below TO
  LogPositive,     // a logarithmic scale from a value not above 0
  Negative,        // FROM below 0 for a gain or a time constant
  ZerosPolesGain,  // a series over K of the zeros-and-poles form from below 1
};

// Gains and time constants of the drive, and the links' time constants, are
// not negative; f6 and K may be.
inline bool Signless(const std::string& parameter) { return parameter != "K" && parameter != "f6"; }

// The checks of the studies' dialog, in its order: `parameter` as shown
// ("k11", "T3", "f6", "K"), `series` for a series of runs (which runs every
// value as if typed in the form's dialog; a locus only draws the roots).
inline StudyFault CheckStudyValues(const std::string& parameter, int form, bool series, double from,
                                   double to, double count, bool log, int mostCount) {
  if (!(count >= 2 && count <= mostCount && count == std::floor(count))) return StudyFault::Count;
  if (!(from < to)) return StudyFault::Order;
  if (log && !(from > 0)) return StudyFault::LogPositive;
  if (Signless(parameter) && from < 0) return StudyFault::Negative;
  if (series && form == SF_ZEROS_POLES && parameter == "K" && from < kLeastQualityFactor)
    return StudyFault::ZerosPolesGain;
  return StudyFault::None;
}

}  // namespace value_checks
