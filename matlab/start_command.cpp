#include "matlab/start_command.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "data/file_io.h"
#include "data/module_hand_off.h"
#include "data/program_lock.h"
#include "matlab/matlab_texts.h"
#include "matlab/model_translator.h"
#include "platform/spawn.h"

namespace {

using namespace matlab_texts;

constexpr int kControlSignal = 15;
constexpr int kDisturbanceSignal = 16;
// The start reason of an error number that has no text.
constexpr int kUnnamedStartError = 100;

int StartReason(int errNo) {
  switch (errNo) {
    case E2BIG:
      return 0;
    case EINVAL:
      return 1;
    case ENOENT:
      return 2;
    case ENOEXEC:
      return 3;
    case ENOMEM:
      return 4;
    default:
      return kUnnamedStartError;
  }
}

// What the main window says while it waits: the window of the module's
// task is the one to close.
const std::string& WaitNotice(const std::vector<std::string>& moduleArgs) {
  if (!moduleArgs.empty())
    for (const ModuleTaskNotice& task : kModuleTaskNotices)
      if (moduleArgs.front() == task.Argument) return task.Notice;
  return kModuleRunning;
}

// This process's session: its id and the time it asked first, which no
// later workbench with the same id (the ids are reused) shares.
const std::string& SessionId() {
  static const std::string id =
      std::to_string(getpid()) + "-" +
      std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  return id;
}

}  // namespace

unsigned char FlagByte() {
  unsigned char flag = 0;
  file_io::File f = file_io::OpenForReading(kFlagFile);
  if (!f || !file_io::ReadAt(f, 0, &flag, 1)) return 0;
  return flag;
}

void RunStartCommand(platform::TWindow* owner, SS_DATA_DISK& working, int spawnMode,
                     int32_t& lastResult, const StartDialogs& dialogs, const StartChecks& checks,
                     const std::vector<std::string>& moduleArgs) {
  working.FormSlot(XFER_LOAD, SpecForm, 0);
  lastResult = platform::IDOK;
  if (!checks.Signal(kControlSignal)) lastResult = dialogs.Signal(kControlSignal);
  if (!checks.Signal(kDisturbanceSignal)) lastResult = dialogs.Signal(kDisturbanceSignal);
  if (!checks.Simulation()) lastResult = dialogs.Simulation();
  // Only the last dialog opened decides.
  if (lastResult == platform::IDCANCEL) return;

  if (TranslateModel(owner) != 0) return;

  int errNo = 0;
  std::vector<std::string> args{kCalculationModule};
  args.insert(args.end(), moduleArgs.begin(), moduleArgs.end());
  // The module keeps its windows above the owner's while the owner waits,
  // and the owner says what it waits for.
  std::vector<std::string> environment;
  if (const unsigned long long id = owner->WindowId(); id != 0)
    environment.push_back(std::string(kParentWindowVariable) + "=" + std::to_string(id));
  // The module shares the program folder's lock while it runs, so that it
  // keeps a second workbench out even when this one is killed meanwhile.
  std::vector<int> inherited;
  if (const file_io::FileLock& lock = program_lock::Lock(); lock.Held()) {
    inherited.push_back(lock.Descriptor());
    environment.push_back(std::string(kLockVariable) + "=" + std::to_string(lock.Descriptor()));
  }
  environment.push_back(std::string(kSessionVariable) + "=" + SessionId());
  owner->ShowWaitNotice(WaitNotice(moduleArgs));
  lastResult = platform::Spawn(spawnMode, kCalculationModule, args, &errNo, environment, inherited);
  owner->ShowWaitNotice("");
  if (lastResult < 0) {
    lastResult = StartReason(errNo);
    if (lastResult != kUnnamedStartError)
      owner->MessageBox(kCannotStart + kStartReasons[static_cast<size_t>(lastResult)],
                        kCaptionSpawn, platform::MB_ICONERROR | platform::MB_OK);
  }
  if (FlagByte() != 1)
    owner->MessageBox(kCalculationCrashed, kCaptionCrash, platform::MB_ICONERROR | platform::MB_OK);
}
