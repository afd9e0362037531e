// The element blocks of the drive's model file (data/element_blocks.h) and
// the element parameters of the data file behind them, as the workbench's
// translator writes them before every Start: a gain block holds its gain; a
// block of zeros and poles holds the zero −1/T of each non-zero T of its
// numerator, the pole −1/T of each of its denominator, and the gain
// K·∏T(numerator)/∏T(denominator) (left to right, as the model reader reads
// it), every value in 15 significant digits.
#pragma once

#include <string>

#include "data/element_blocks.h"
#include "data/transfer_kt.h"

namespace engine {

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
