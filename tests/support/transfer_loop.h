// The data of the transfer-function form with the open loop
// W(s) = b0 / (a2 s² + a1 s + a0), every other coefficient cleared: the
// loops the nonlinear elements' checks close around a relay or a
// saturation in the error channel.
#pragma once

#include <vector>

#include "data/transfer_kt.h"

namespace testing_support {

inline TransferKT TransferLoop(double b0, double a2, double a1, double a0) {
  TransferKT v = DefaultTransferKT();
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  v[kt::NUMERATOR + 15] = b0;
  v[kt::DENOMINATOR + 13] = a2;
  v[kt::DENOMINATOR + 14] = a1;
  v[kt::DENOMINATOR + 15] = a0;
  v[kt::SPEC_FORM] = SF_TRANSFER;
  return v;
}

// The transfer-function form with W(s) = N(s)/D(s), the coefficients highest
// first (at most 16 of each), every other coefficient cleared.
inline TransferKT TransferForm(const std::vector<double>& numerator,
                               const std::vector<double>& denominator) {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_TRANSFER;
  for (int i = 0; i < 16; ++i) v[kt::NUMERATOR + i] = v[kt::DENOMINATOR + i] = 0;
  for (size_t i = 0; i < numerator.size(); ++i)
    v[kt::NUMERATOR + 16 - numerator.size() + i] = numerator[i];
  for (size_t i = 0; i < denominator.size(); ++i)
    v[kt::DENOMINATOR + 16 - denominator.size() + i] = denominator[i];
  return v;
}

}  // namespace testing_support
