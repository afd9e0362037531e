// The analysis of the loop, the same with a window and without: the files of
// an earlier analysis removed, the data and the model read as Start reads
// them, the drive's model built and analysed; in batch mode then
// ANALYSIS.TXT, FREQ.CSV and ANALYSIS.JSON.
#pragma once

#include <string>

#include "engine/analysis/loop_analysis.h"

namespace engine {

// Up to the analysis's figures; false with the fault's message. `data`,
// when given, gets the data the analysis was made of. Element parameters or
// a form that the workbench's dialogs refuse are not analysed: `refusal`
// then says why (the analysis ends as refused, not as a fault).
bool PrepareAnalysis(LoopAnalysis& analysis, std::string& error, std::string& refusal,
                     TransferKT* data = nullptr);

}  // namespace engine
