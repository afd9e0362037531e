// The commands whose module window may hand values back to the workbench,
// on the workbench's side: the synthesis of the series correcting link
// (after the requirements' dialog, the module's task `--synthesis`) and
// live tuning (`--tune`). The Start command's steps with the module's task
// (the workbench waits, busy, until the module's window is closed), then
// the values that the window's «Применить» or «Сохранить» handed back,
// stored through the rules (matlab/hand_back_store.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/message_box.h"

// Runs the Start command's steps with the module's arguments.
using StartWith = std::function<void(const std::vector<std::string>& moduleArgs)>;

// A hand-back left by an earlier module is removed first, so that only this
// run's can be stored; it is stored only when the module ended normally
// (START.FLG 1), and removed otherwise. The same for the run history's
// pending entry, the run of a handed-back setting (live tuning's
// «Сохранить»): it becomes the history's newest entry when the values were
// stored, and is dropped when the rules refused them or the user declined a
// question, so the history holds only settings that were kept. Answers 1
// when values were stored.
int RunWithHandBack(platform::TWindow* owner, SS_DATA_DISK& working,
                    const std::vector<std::string>& moduleArgs, const StartWith& start);
