#include "matlab/hand_back_command.h"

#include <cstdio>

#include "data/hand_back.h"
#include "matlab/hand_back_store.h"
#include "matlab/start_command.h"

int RunWithHandBack(platform::TWindow* owner, SS_DATA_DISK& working,
                    const std::vector<std::string>& moduleArgs, const StartWith& start) {
  std::remove(hand_back::kFileName);
  start(moduleArgs);
  // A module that crashed after it wrote the file proposes nothing.
  if (FlagByte() != 1) {
    std::remove(hand_back::kFileName);
    return 0;
  }
  return StoreHandBack(owner, working);
}
