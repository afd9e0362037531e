// The refusal of stored settings that the workbench's rules refuse too (a
// cancelled dialog may leave them in the data file): the module runs
// nothing on them and says which value breaks which limit, and in which
// window of the workbench it is set.
#pragma once

#include <string>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"

namespace engine {

// The refusal's lines, empty when the control signal, the disturbance and
// the simulation settings all pass the checks the workbench makes before
// Start.
std::string RefusalOf(const TransferKT& data);

// The same with the drive's nonlinear elements: LinSim, exact for a linear
// system only, is refused where they stand on places the form has, naming
// them and the methods that apply.
std::string RefusalOf(const TransferKT& data, const NonlinearTable& table);

// The elements of the table on the form's places, as the report names them:
// "насыщение: выход усилителя мощности (4), люфт: редуктор (7)".
std::string NonlinearElementsLine(const NonlinearTable& table, int form);

}  // namespace engine
