// The studies over a parameter, the same with a window and without: the
// files of an earlier study of the kind removed, the arguments read, the
// data and the model read as Start reads them; the root locus then computed
// and LOCUS.CSV and LOCUS.JSON written, the series' values laid out for its
// runs. In batch mode the series then runs and writes SWEEP.CSV and
// SWEEP_Y.CSV, the reason of each failed value on the error stream.
#pragma once

#include <string>
#include <vector>

#include "engine/study/locus_study.h"
#include "engine/study/study.h"
#include "engine/study/sweep.h"

namespace engine {

// Up to the locus's files; false with the fault's message. Stored element
// parameters or a form that the dialogs refuse are not studied: `refusal`
// then says why.
bool PrepareLocus(const std::vector<std::string>& arguments, LocusStudy& locus, Study& study,
                  std::string& error, std::string& refusal);

// Up to the series' values, the runs not begun; false with the fault's
// message. `log` is whether the values are spread on a logarithmic scale.
// Stored settings that Start refuses are refused likewise (`refusal`).
bool PrepareSweep(const std::vector<std::string>& arguments, Study& study,
                  std::vector<double>& values, bool& log, std::string& error, std::string& refusal);

// SWEEP.CSV and SWEEP_Y.CSV of a series; false with the reason.
bool WriteSweepResults(const SweepResult& sweep, std::string& error);

}  // namespace engine
