// The Start command on the exchange rules: the stored settings are checked
// with the rules' check mode, which opens no dialog.
#include "matlab/start_command.h"
#include "rules/exchange_rules.h"

void StartCommand(platform::TWindow* owner, SS_DATA_DISK& working, int spawnMode,
                  int32_t& lastResult, const StartDialogs& dialogs,
                  const std::vector<std::string>& moduleArgs) {
  StartChecks checks;
  checks.Signal = [&working](int templateNumber) {
    return ExchangeSignal(working, XFER_CHECK, templateNumber, nullptr);
  };
  checks.Simulation = [&working] { return ExchangeSimulation(working, XFER_CHECK); };
  RunStartCommand(owner, working, spawnMode, lastResult, dialogs, checks, moduleArgs);
}
