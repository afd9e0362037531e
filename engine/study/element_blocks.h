// The element blocks of the drive's model file computed from the element
// parameters, as the workbench's translator writes them before every Start
// (by the one block table, data/element_blocks.h): a study that changes a
// parameter between runs sets the blocks itself. The gain's product is taken
// left to right, as the model reader reads it.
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
