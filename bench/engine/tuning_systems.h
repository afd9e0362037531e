// The two systems live tuning is timed on: the default drive with its main
// feedback closed (K11 = 1), and K (s+z1)…(s+z6) / ((s+p1)…(s+p15)) of
// fifteen real poles and six zeros in the zeros-and-poles form.
#pragma once

#include <cmath>
#include <string>

#include "data/transfer_kt.h"
#include "engine/model/model_file.h"
#include "engine/study/element_blocks.h"

namespace engine::tuning_systems {

// The drive's vector and its model translated for it.
inline bool ClosedDrive(TransferKT& v, Model& model, std::string& error) {
  if (!ReadModelFile(std::string(TORVIK_SOURCE_DIR) + "/runtime/ADD/TOR_STR.M", model, error))
    return false;
  v = DefaultTransferKT();
  v[kt::K11] = 1;
  SetElementBlocks(v, model);
  return true;
}

inline TransferKT Order15() {
  TransferKT v = DefaultTransferKT();
  v[kt::SPEC_FORM] = SF_ZEROS_POLES;
  v[kt::ZP_K] = 20;
  const double zeros[6] = {-1.5, -2.5, -4.5, -6.5, -8.5, -20};
  for (int i = 0; i < 15; ++i) {
    v[static_cast<size_t>(kt::POLES + i)] = -(i + 1);
    v[static_cast<size_t>(kt::ZEROS + i)] = i < 6 ? zeros[i] : NAN;
  }
  return v;
}

}  // namespace engine::tuning_systems
