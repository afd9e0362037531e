// The analysis of the loop, the same with a window and without: the files of
// an earlier analysis removed, the data and the model read as Start reads
// them, the drive's model built and analysed; with the companion's nonlinear
// element the harmonic linearisation beside it; in batch mode then
// ANALYSIS.TXT, FREQ.CSV and ANALYSIS.JSON (and DF.CSV).
#pragma once

#include <string>

#include "engine/analysis/loop_analysis.h"
#include "engine/nonlinear/harmonic_linearisation.h"

namespace engine {

// Up to the analysis's figures; false with the fault's message. `data`,
// when given, gets the data the analysis was made of. Element parameters or
// a form that the workbench's dialogs refuse are not analysed: `refusal`
// then says why (the analysis ends as refused, not as a fault). `harmonic`,
// when given, gets the harmonic linearisation of the companion's element
// (TORVIK.NL; a damaged one is taken for none, as Start takes it).
bool PrepareAnalysis(LoopAnalysis& analysis, std::string& error, std::string& refusal,
                     TransferKT* data = nullptr, HarmonicLinearisation* harmonic = nullptr);

}  // namespace engine
