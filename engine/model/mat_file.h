// Reading the working data file: a MATLAB Level-4 file of exactly 1727 bytes
// holding one real 1 x 212 double matrix "TransferKT", little-endian.
#pragma once

#include <string>

#include "data/transfer_kt.h"

namespace engine {

// Fills `out` from the file. Answers false with a message that names the file
// and what is wrong when it cannot be read, has another size or another
// header. The values are not checked here.
bool ReadTransferKT(const std::string& path, TransferKT& out, std::string& error);

// Answers false, naming the first index that holds NaN or an infinity, when
// a value the simulation uses is not a finite number. NaN marks an absent
// root in the zeros-and-poles block and is allowed there.
bool CheckFinite(const TransferKT& v, std::string& error);

// " (what the parameter at `index` is)" for a fault message, empty for an
// index that holds no parameter.
std::string ParameterName(int index);

}  // namespace engine
