/*
 * Reads one matrix through matio and turns what it finds wrong into gtest failures instead of
 * exceptions. A caller therefore runs on after a missing file or matrix or a wrong shape, with an
 * empty vector in hand, and must check the size before indexing.
 */
#include "tests/support/matio_reader.h"

#include <gtest/gtest.h>
#include <matio.h>

namespace testing_support {

std::vector<double> MatrixByMatio(const std::string& path, const std::string& name, size_t rows,
                                  size_t columns) {
  std::vector<double> values;
  mat_t* mat = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
  if (mat == nullptr) {
    ADD_FAILURE() << path << ": not a MAT file";
    return values;
  }
  EXPECT_EQ(Mat_GetVersion(mat), MAT_FT_MAT4) << path;
  matvar_t* var = Mat_VarRead(mat, name.c_str());
  if (var == nullptr) {
    ADD_FAILURE() << path << ": no matrix " << name;
  } else {
    EXPECT_EQ(var->rank, 2) << path;
    EXPECT_EQ(var->dims[0], rows) << path;
    EXPECT_EQ(var->dims[1], columns) << path;
    EXPECT_EQ(var->class_type, MAT_C_DOUBLE) << path;
    EXPECT_EQ(var->isComplex, 0) << path;
    // The expectations above record a failure but do not return, so the shape and type are tested
    // again: the copy reads rows * columns doubles and would overrun a smaller matrix.
    if (var->rank == 2 && var->dims[0] == rows && var->dims[1] == columns &&
        var->class_type == MAT_C_DOUBLE && var->isComplex == 0) {
      const auto* data = static_cast<const double*>(var->data);
      values.assign(data, data + rows * columns);
    }
    Mat_VarFree(var);
  }
  Mat_Close(mat);
  return values;
}

std::vector<double> TransferKtByMatio(const std::string& path) {
  return MatrixByMatio(path, "TransferKT", 1, 212);
}

}  // namespace testing_support
