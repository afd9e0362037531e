#include "matlab/hand_back_command.h"

#include <cstdio>

#include "data/hand_back.h"
#include "data/run_entries.h"
#include "matlab/hand_back_store.h"
#include "matlab/hand_back_store_texts.h"
#include "matlab/start_command.h"

namespace {

// Nothing of an earlier module is taken for this run's.
void Forget() {
  std::remove(hand_back::kFileName);
  run_entries::DropPending(run_entries::kFolder);
}

}  // namespace

int RunWithHandBack(platform::TWindow* owner, SS_DATA_DISK& working,
                    const std::vector<std::string>& moduleArgs, const StartWith& start) {
  Forget();
  start(moduleArgs);
  // A module that crashed after it wrote the file proposes nothing.
  if (FlagByte() != 1) {
    Forget();
    return 0;
  }
  const int stored = StoreHandBack(owner, working);
  // The run of the handed-back setting is kept in the history only when its
  // values were stored: a refused or declined store leaves no entry.
  if (stored == 0) {
    run_entries::DropPending(run_entries::kFolder);
    return 0;
  }
  long long number = 0;
  std::string error;
  if (!run_entries::AdoptPending(run_entries::kFolder, number, error)) {
    std::fprintf(stderr, "%s%s\n", hand_back_store_texts::kHistoryNotKept.c_str(), error.c_str());
    run_entries::DropPending(run_entries::kFolder);
  }
  return stored;
}
