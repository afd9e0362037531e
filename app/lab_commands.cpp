/*
 * Builds the module's argument lists and passes them to StartCommand, which does the run itself
 * for both commands.
 */
#include "app/lab_commands.h"

#include <filesystem>
#include <system_error>

#include "data/module_hand_off.h"
#include "platform/file_dialog.h"

std::vector<std::string> ExportArguments(const std::string& folder) {
  return {kExportArgument, folder};
}

std::vector<std::string> ReportArguments(const std::string& userFile) {
  std::vector<std::string> args{kReportArgument};
  // The user store is named "?" until a file is picked; up to then the list is kReportArgument
  // alone.
  if (!userFile.empty() && userFile != "?") {
    args.push_back(kReportDataFileArgument);
    args.push_back(userFile);
  }
  return args;
}

void ExportModelCommand(platform::TWindow* owner, SS_DATA_DISK& working, int spawnMode,
                        int32_t& lastResult, const StartDialogs& dialogs) {
  platform::TOpenSaveDialogData data;
  std::error_code error;
  // The dialog is given the current directory, or an empty name if that cannot be read. A cancel
  // leaves lastResult as it was.
  data.FileName = std::filesystem::current_path(error).string();
  if (platform::RunFileDialog(owner, platform::FileDialogKind::Folder, data) != platform::IDOK)
    return;
  StartCommand(owner, working, spawnMode, lastResult, dialogs, ExportArguments(data.FileName));
}

void ReportCommand(platform::TWindow* owner, SS_DATA_DISK& working, const SS_DATA_DISK& user,
                   int spawnMode, int32_t& lastResult, const StartDialogs& dialogs) {
  StartCommand(owner, working, spawnMode, lastResult, dialogs, ReportArguments(user.GetFileName()));
}
