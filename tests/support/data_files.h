// Data files for fixtures: a valid working file whose vector differs from the
// defaults in entry 0 and in the form of description, so that copies of it can
// be told apart byte for byte.
#pragma once

#include <vector>

namespace testing_support {

std::vector<unsigned char> DataFile(double form, double entry0);

// The form of description a data file holds; 0 for a file of the wrong size.
double FormIn(const std::vector<unsigned char>& file);

}  // namespace testing_support
