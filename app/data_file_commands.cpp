#include "app/data_file_commands.h"

#include <algorithm>

#include "app/app_texts.h"
#include "data/data_texts.h"
#include "data/nonlinear_store.h"
#include "data/nonlinear_texts.h"
#include "platform/exit.h"

using namespace platform;

namespace {

// Refuses a picked path that names the working file, and one that would be
// its own companion (a save would write the nonlinearities over the data).
bool Accepted(TWindow* owner, const std::string& path) {
  if (NamesWorkingFile(path)) {
    owner->MessageBox(kWorkingFileRefused, kShellCaption, MB_ICONWARNING | MB_OK);
    return false;
  }
  if (CompanionName(path) == path) {
    owner->MessageBox(nl::kNlDataFileRefused, kShellCaption, MB_ICONWARNING | MB_OK);
    return false;
  }
  return true;
}

}  // namespace

bool NamesWorkingFile(const std::string& path) {
  // Only the letters of "TORVIK.MAT" matter, so upper-casing the ASCII bytes
  // is enough; the bytes of other UTF-8 characters stay as they are.
  std::string upper = path;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return upper.find(kWorkingFileName) != std::string::npos;
}

void RestoreDefaultData(TWindow* owner, SS_DATA_DISK& working) {
  if (owner->MessageBox(kRestoreQuestion, kShellCaption, MB_ICONQUESTION | MB_YESNO) != IDYES) {
    return;
  }
  // The default data are a linear drive.
  if (working.RestoreDefaults(kWorkingFileName) == 1)
    RemoveNonlinear(owner, CompanionName(kWorkingFileName));
}

void TakeStartupBackup(TWindow* owner, SS_DATA_DISK& working, SS_DATA_DISK& backup) {
  // The companion follows only a copy that was made, so that the backup's
  // data and nonlinearities always belong together.
  if (working.CopyData(backup, COPY_BACKUP) == 1)
    CarryNonlinear(owner, working.GetFileName(), backup.GetFileName(), kCaptionValidate);
}

bool LoadDataFileFrom(TWindow* owner, const std::string& path, SS_DATA_DISK& user,
                      SS_DATA_DISK& working) {
  if (!Accepted(owner, path)) return false;
  // Linux names are case-sensitive: the store keeps the path as picked.
  user.SetFileName(path);
  if (user.CopyData(working, COPY_LOAD) != 1) return false;
  // A file from before the nonlinear elements has no companion: the drive
  // it holds is linear, and no TORVIK.NL of earlier data stays.
  if (CarryNonlinear(owner, path, working.GetFileName(), kCaptionCopy) == 1)
    owner->MessageBox(kDataFileOpened, kShellCaption, MB_ICONINFORMATION | MB_OK);
  return true;
}

void SaveDataFileTo(TWindow* owner, const std::string& path, SS_DATA_DISK& working,
                    SS_DATA_DISK& user) {
  if (!Accepted(owner, path)) return;
  user.SetFileName(path);
  if (working.CopyData(user, COPY_SAVE) == 1 &&
      CarryNonlinear(owner, working.GetFileName(), path, kCaptionCopy) == 1) {
    owner->MessageBox(kDataSaved, kShellCaption, MB_ICONINFORMATION | MB_OK);
  }
}

void LeaveWithoutKeeping(TWindow* owner, SS_DATA_DISK& backup, SS_DATA_DISK& working) {
  if (owner->MessageBox(kLeaveQuestion, kShellCaption, MB_ICONQUESTION | MB_YESNO) != IDYES) {
    return;
  }
  // 1: the backup is back in place, or it was damaged and the user chose to
  // leave with this run's data. 0: the user stays (or the copy failed and
  // was reported, so the working file is not what the user asked for).
  // The nonlinearities go back with the data, and only with them.
  const bool backupValid = backup.ValidateData(backup.GetFileName(), 0) == VALID_OK;
  if (backup.CopyData(working, COPY_BACKUP) != 1) return;
  if (backupValid) CarryNonlinear(owner, backup.GetFileName(), working.GetFileName(), kCaptionCopy);
  ExitProgram(0);
}

bool ConfirmExit(TWindow* owner) {
  if (owner->MessageBox(kExitQuestion, kShellCaption, MB_ICONQUESTION | MB_YESNO) != IDNO) {
    ExitProgram(0);
  }
  return false;
}
