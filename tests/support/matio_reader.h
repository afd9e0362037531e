// A data file as an independent reader of MAT files (matio) sees it.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The values, column after column, of the matrix `name` of a Level-4 file
// that must hold it as one real rows x columns double matrix; each departure
// from that is a test failure, and the answer is then empty.
std::vector<double> MatrixByMatio(const std::string& path, const std::string& name, size_t rows,
                                  size_t columns);

// The values of the matrix TransferKT of a data file (1 x 212).
std::vector<double> TransferKtByMatio(const std::string& path);

}  // namespace testing_support
