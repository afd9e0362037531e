// The refusal of stored settings that the workbench's rules refuse too (a
// cancelled dialog may leave them in the data file): the module runs
// nothing on them and says which value breaks which limit, and in which
// window of the workbench it is set.
#pragma once

#include <string>

#include "data/transfer_kt.h"

namespace engine {

// The refusal's lines, empty when the control signal, the disturbance and
// the simulation settings all pass the checks the workbench makes before
// Start.
std::string RefusalOf(const TransferKT& data);

}  // namespace engine
