// The synthesis of the series correcting link, the same with a window and
// without: the files of an earlier synthesis removed, the arguments read,
// the data and the model read as Start reads them, the link designed and
// refined; in batch mode then SYNTHESIS.TXT and SYNTHESIS.JSON.
#pragma once

#include <string>
#include <vector>

#include "engine/design/synthesis.h"

namespace engine {

// Up to the result; false with the fault's message.
bool PrepareSynthesis(const std::vector<std::string>& args, SynthesisResult& result,
                      std::string& error);

// The whole batch synthesis as matlab-s.exe does it, flags included;
// `args` follow --synthesis. Answers the exit status.
int BatchSynthesisMain(const std::vector<std::string>& args);

}  // namespace engine
