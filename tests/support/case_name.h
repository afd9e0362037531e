// The name of a case of a parameterised test: the Name field of its
// parameter, for INSTANTIATE_TEST_SUITE_P(..., testing_support::CaseName()).
#pragma once

#include <string>

namespace testing_support {

struct CaseName {
  template <typename TestInfo>
  std::string operator()(const TestInfo& test) const {
    return std::string(test.param.Name);
  }
};

}  // namespace testing_support
