// The element blocks of the drive's model file computed from the element
// parameters, as the workbench's translator writes them before every Start:
// a study that changes a parameter between runs sets the blocks itself.
//
// A factor (T p + 1) of a numerator gives the zero −1/T and multiplies the
// gain by T; a factor 1/(T p + 1) of a denominator gives the pole −1/T and
// divides the gain by T; a time constant of 0 gives nothing. So the block
// TF03 holds K3 (T1p+1)(T3p+1)(T5p+1)/((T2p+1)(T4p+1)(T6p+1)) as
//   zeros −1/T1 −1/T3 −1/T5, poles −1/T2 −1/T4 −1/T6,
//   gain K3·T1·T3·T5/T2/T4/T6 (left to right, as the model reader reads it).
#pragma once

#include "data/transfer_kt.h"
#include "engine/model/element_parameters.h"
#include "engine/model/model_file.h"

namespace engine {

// Every value is set as the model file carries it (As15Digits), so a block
// set here equals the one read from a model translated for the same
// parameters, to the last bit.
// Sets the zeros, poles and gain of the element blocks TF01..TF14 and TF71
// of `model` from the element parameters of `v`; with `parameter` (a vector
// index) only the blocks that parameter enters. The blocks are taken in the
// order of the model, up to and including TF07, the last one the translator
// fills; blocks after it and statements that are no element block are left
// as they are.
void SetElementBlocks(const TransferKT& v, Model& model, int parameter = -1);

}  // namespace engine
