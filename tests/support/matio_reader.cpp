/*
 * Reads one matrix through matio and reports each mismatch as a non-fatal gtest failure, so
 * control still reaches the calls that free the variable and close the file.
 */
#include "tests/support/matio_reader.h"

#include <gtest/gtest.h>
#include <matio.h>

namespace testing_support {

std::vector<double> TransferKtByMatio(const std::string& path) {
  std::vector<double> values;
  mat_t* mat = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
  if (mat == nullptr) {
    ADD_FAILURE() << path << ": not a MAT file";
    return values;
  }
  EXPECT_EQ(Mat_GetVersion(mat), MAT_FT_MAT4) << path;
  matvar_t* var = Mat_VarRead(mat, "TransferKT");
  if (var == nullptr) {
    ADD_FAILURE() << path << ": no matrix TransferKT";
  } else {
    EXPECT_EQ(var->rank, 2) << path;
    EXPECT_EQ(var->dims[0], 1u) << path;
    EXPECT_EQ(var->dims[1], 212u) << path;
    EXPECT_EQ(var->class_type, MAT_C_DOUBLE) << path;
    EXPECT_EQ(var->isComplex, 0) << path;
    // The expectations above don't stop the function, so the type and count are tested again
    // before the data is read as 212 doubles.
    if (var->rank == 2 && var->dims[0] * var->dims[1] == 212u && var->class_type == MAT_C_DOUBLE &&
        var->isComplex == 0) {
      const auto* data = static_cast<const double*>(var->data);
      // Copied out here because Mat_VarFree releases the buffer.
      values.assign(data, data + 212);
    }
    Mat_VarFree(var);
  }
  Mat_Close(mat);
  return values;
}

}  // namespace testing_support
