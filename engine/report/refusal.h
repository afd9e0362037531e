// The refusal of stored settings that the workbench's rules refuse too (a
// cancelled dialog may leave them in the data file): the module runs
// nothing on them and says which value breaks which limit, and in which
// window of the workbench it is set.
#pragma once

#include <string>

#include "data/nonlinear_table.h"
#include "data/transfer_kt.h"

namespace engine {

// The refusal's lines, empty when the element parameters (for the
// structural scheme) or the form's description (the other forms) pass the
// checks of their dialogs (data/value_checks.h), and the control signal, the
// disturbance and the simulation settings those the workbench makes before
// Start (data/setting_checks.h).
std::string RefusalOf(const TransferKT& data);

// The same for the element parameters or the form's description alone: what
// the analysis and the root locus use.
std::string DescriptionRefusalOf(const TransferKT& data);

// The line of that refusal alone ("k3 = 0.05, допустимо не меньше 0.1"),
// and in `window` (may be nullptr) the window of the workbench where the
// value is set; empty when the values pass.
std::string DescriptionFaultOf(const TransferKT& data, std::string* window = nullptr);

// The same with the drive's nonlinear elements: LinSim, exact for a linear
// system only, is refused where they stand on places the form has, naming
// them and the methods that apply.
std::string RefusalOf(const TransferKT& data, const NonlinearTable& table);

// The elements of the table on the form's places, as the report names them:
// "насыщение: выход усилителя мощности (4), люфт: редуктор (7)".
std::string NonlinearElementsLine(const NonlinearTable& table, int form);

}  // namespace engine
