// Data files for fixtures: the file of a given vector, and a valid working
// file whose vector differs from the defaults in entry 0 and in the form of
// description, so that copies of it can be told apart byte for byte.
#pragma once

#include <vector>

#include "data/transfer_kt.h"

namespace testing_support {

// The data file that holds `v`, header and all.
std::vector<unsigned char> DataFileOf(const TransferKT& v);

// The default vector with the form of description `form` and entry 0 `entry0`.
std::vector<unsigned char> DataFile(double form, double entry0);

// The default vector in the zeros-and-poles form with the gain, the zeros
// and the poles given (the other roots absent).
TransferKT ZerosPolesVector(double gain, const std::vector<double>& zeros,
                            const std::vector<double>& poles);

// The form of description a data file holds; 0 for a file of the wrong size.
double FormIn(const std::vector<unsigned char>& file);

}  // namespace testing_support
