// The element blocks of the drive's model file and the element parameters of
// the data file behind them, as the workbench's translator writes them before
// every Start: a gain block holds its gain; a block of zeros and poles holds
// the zero −1/T of each non-zero T of its numerator, the pole −1/T of each of
// its denominator, and the gain K·∏T(numerator)/∏T(denominator) (left to
// right, as the model reader reads it), every value in 15 significant digits.
// So TF03 holds K3 (T1p+1)(T3p+1)(T5p+1)/((T2p+1)(T4p+1)(T6p+1)) as
//   zeros −1/T1 −1/T3 −1/T5, poles −1/T2 −1/T4 −1/T6, gain K3·T1·T3·T5/T2/T4/T6.
#pragma once

#include <string>

#include "data/transfer_kt.h"

namespace engine {

// The leading gain of the correcting links of the feedbacks is written "1".
constexpr int kElementGainOne = -1;

struct ElementBlock {
  int Number;  // nn of the block's name TFnn
  int Gain;    // index of the leading gain, or kElementGainOne
  int ZeroCount;
  int Zeros[3];  // time constants of the numerator's factors
  int PoleCount;
  int Poles[3];  // time constants of the denominator's factors
};

// The last block the translator fills; blocks after it keep their values.
constexpr int kLastFilledBlock = 7;

// The element block of the name TFnn; nullptr for any other name.
const ElementBlock* FindElementBlock(const std::string& name);

// A value as the translator writes it: 15 significant digits, as gcvt.
std::string WrittenValue(double value);

// The value as the model file carries it: written so and read back (beyond
// the double range that is an infinity).
double As15Digits(double value);

// For a block whose section (0 zeros, 1 poles, 2 gain) holds a value that
// reads back as no finite number: the index in `v` of the parameter that puts
// it there (a value whose 15-digit text is beyond the double range, a time
// constant whose −1/T is, the factor with which the gain's product leaves
// it). Answers false when no parameter does: the model file was changed by
// other hands, or the block is no element's.
bool ParameterOutOfRange(const TransferKT& v, const std::string& block, int section, int& index);

}  // namespace engine
