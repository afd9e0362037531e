// A data file as an independent reader of MAT files (matio) sees it.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The values of the matrix TransferKT of a Level-4 file that must hold it as
// one real 1 x 212 double matrix; each departure from that is a test
// failure, and the answer is then empty.
std::vector<double> TransferKtByMatio(const std::string& path);

}  // namespace testing_support
