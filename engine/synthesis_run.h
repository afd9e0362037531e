// The synthesis of the series correcting link, the same with a window and
// without: the files of an earlier synthesis removed, the arguments read,
// the data and the model read as Start reads them, the link designed and
// refined; in batch mode then SYNTHESIS.TXT and SYNTHESIS.JSON.
#pragma once

#include <string>
#include <vector>

#include "engine/design/synthesis.h"

namespace engine {

// Up to the result, `args` those after --synthesis; false with the fault's
// message. (The batch function, SynthesisBatch, is in module_tasks.h.)
bool PrepareSynthesis(const std::vector<std::string>& args, SynthesisResult& result,
                      std::string& error);

}  // namespace engine
