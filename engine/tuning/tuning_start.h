// The start of a live tuning, the same with a window and without: the data
// and the model read as Start reads them, the values the command line names
// (--tune [NAME=VALUE ...], at most four, each within its rules' limits),
// the step's horizon and amplitude from the stored settings, and the frame
// of the stored setting, which the window draws thin beside the tuned one.
// A description that the workbench's dialogs refuse is not tuned (Refusal
// says why). Nonlinear elements are left out: the tuning is of the drive's
// linear part, and says so.
//
// The setting kept («Сохранить»): run as Start would run it (the stored
// signals, grid and method, the nonlinear elements too) and recorded in the
// run history, so that the results window lays it over later runs.
#pragma once

#include <string>
#include <vector>

#include "data/nonlinear_table.h"
#include "engine/tuning/tuning_frame.h"

namespace engine {

struct TuningStart {
  TuningSetting Setting;
  std::vector<TunedValue> Values;  // from the command line
  TuningOptions Options;
  TuningFrame Stored;  // the stored setting's frame, under Options
  NonlinearTable Table;
  bool NonlinearLeftOut = false;
  std::string Refusal;  // not empty: the stored description is refused
};

// `args` those after --tune. Answers false with the fault's message (files
// that cannot be read, arguments that say something else).
bool PrepareTuning(const std::vector<std::string>& args, TuningStart& out, std::string& error);
// The same from a description and its model (null outside the scheme)
// already read, with the companion's table.
bool BuildTuningStart(const TransferKT& data, const Model* model, NonlinearTable table,
                      const std::vector<std::string>& args, TuningStart& out, std::string& error);

// Reads NAME=VALUE arguments for the setting; false with the reason.
bool ParseTuningArguments(const std::vector<std::string>& args, const TuningSetting& setting,
                          std::vector<TunedValue>& values, std::string& error);

// The values that differ from the stored ones, as the hand-back names them.
std::vector<TunedValue> ChangedValues(const TuningSetting& setting,
                                      const std::vector<TunedValue>& values);

// Runs the kept setting as Start would and records it as the run history's
// pending entry, which the workbench makes an entry when it has stored the
// handed-back values; false with the reason when Start's rules refuse the
// stored settings or the run or its record fails.
bool KeepTunedRun(const TuningStart& start, const std::vector<TunedValue>& values,
                  std::string& error);

}  // namespace engine
