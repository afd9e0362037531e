// The element parameters of the data file behind the blocks of the model
// file, as the workbench's translator writes them before every Start: a gain
// block holds its gain; a block of zeros and poles holds the zero −1/T of
// each non-zero T of its numerator, the pole −1/T of each of its
// denominator, and the gain K·∏T(numerator)/∏T(denominator), every value in
// 15 significant digits.
#pragma once

#include <string>

#include "data/transfer_kt.h"
#include "engine/model/model_file.h"

namespace engine {

// A value as the translator writes it: 15 significant digits, as gcvt.
std::string WrittenValue(double value);

// For a block whose section (0 zeros, 1 poles, 2 gain) holds a value that
// reads back as no finite number: the index in `v` of the parameter that puts
// it there (a value whose 15-digit text is beyond the double range, a time
// constant whose −1/T is, the factor with which the gain's product leaves
// it). Answers false when no parameter does: the model file was changed by
// other hands, or the block is no element's.
bool ParameterOutOfRange(const TransferKT& v, const std::string& block, int section, int& index);

// Sets the zeros, poles and gain of the element blocks of `model` from the
// element parameters of `v`, to the last bit as a model translated for them
// reads back; with `parameter` (a vector index) only the blocks that
// parameter enters. A study that changes a parameter between runs sets the
// blocks this way. The blocks are taken in the order of the model up to and
// including TF07, the last one the translator fills; blocks after it and
// statements that are no element block are left as they are.
void SetElementBlocks(const TransferKT& v, Model& model, int parameter = -1);

}  // namespace engine
