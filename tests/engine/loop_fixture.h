// The loop analysis of data and a model, as the analysis windows' tests
// make it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/transfer_kt.h"
#include "engine/analysis/loop_analysis.h"
#include "engine/model/drive_model.h"
#include "engine/model/model_file.h"

namespace engine {

inline LoopAnalysis AnalyseData(const TransferKT& v, const Model* model) {
  DriveModel drive;
  LoopAnalysis a;
  std::string error;
  EXPECT_TRUE(BuildDriveModel(v, model, drive, error)) << error;
  EXPECT_TRUE(AnalyseLoop(v, drive, a, error)) << error;
  return a;
}

}  // namespace engine
