// The model file that ships with the workbench, as the engine's tests read it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/model/model_file.h"

namespace engine {

inline Model ShippedModel() {
  Model m;
  std::string error;
  EXPECT_TRUE(ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", m, error))
      << error;
  return m;
}

}  // namespace engine
