// The Start command: re-reads the form of description, re-checks the stored
// signal and simulation settings (opening their dialogs when they fail),
// translates the model, runs the calculation module "matlab-s.exe" and reads
// "START.FLG" to tell a normal end from a crash.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/ss_data_disk.h"
#include "platform/message_box.h"

// The settings dialogs the command may open; each runs its dialog until the
// values pass or the user cancels and answers the last modal result (1 OK,
// 2 Cancel).
struct StartDialogs {
  std::function<int(int templateNumber)> Signal;  // 15 control, 16 disturbance
  std::function<int()> Simulation;                // template 18
};

// `spawnMode` is the drawing settings' spawnpwait; `lastResult` is the main
// window's LastResult, which the command sets as it goes. `moduleArgs` follow
// the module's own name on its command line (none for Start; the analysis
// and the studies name what the module is to do).
void StartCommand(platform::TWindow* owner, SS_DATA_DISK& working, int spawnMode,
                  int32_t& lastResult, const StartDialogs& dialogs,
                  const std::vector<std::string>& moduleArgs = {});

// The first byte of "START.FLG": the calculation module writes 1 there at a
// normal end; a missing or empty file reads as 0.
unsigned char FlagByte();

// The checks of the stored settings, made without a dialog: each answers 1
// when the stored values pass and 0 after the rule has said why they do not.
struct StartChecks {
  std::function<int(int templateNumber)> Signal;  // 15 control, 16 disturbance
  std::function<int()> Simulation;
};

// The command's steps with the given checks. StartCommand runs it with the
// check mode of the signal and simulation rules on `working`.
void RunStartCommand(platform::TWindow* owner, SS_DATA_DISK& working, int spawnMode,
                     int32_t& lastResult, const StartDialogs& dialogs, const StartChecks& checks,
                     const std::vector<std::string>& moduleArgs = {});
