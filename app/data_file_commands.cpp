#include "app/data_file_commands.h"

#include <algorithm>

#include "app/app_texts.h"
#include "platform/exit.h"

using namespace platform;

namespace {

// Refuses a picked path that names the working file.
bool Accepted(TWindow* owner, const std::string& path) {
  if (!NamesWorkingFile(path)) return true;
  owner->MessageBox(kWorkingFileRefused, kShellCaption, MB_ICONWARNING | MB_OK);
  return false;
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
  working.RestoreDefaults(kWorkingFileName);
}

bool LoadDataFileFrom(TWindow* owner, const std::string& path, SS_DATA_DISK& user,
                      SS_DATA_DISK& working) {
  if (!Accepted(owner, path)) return false;
  // Linux names are case-sensitive: the store keeps the path as picked.
  user.SetFileName(path);
  if (user.CopyData(working, COPY_LOAD) != 1) return false;
  owner->MessageBox(kDataFileOpened, kShellCaption, MB_ICONINFORMATION | MB_OK);
  return true;
}

void SaveDataFileTo(TWindow* owner, const std::string& path, SS_DATA_DISK& working,
                    SS_DATA_DISK& user) {
  if (!Accepted(owner, path)) return;
  user.SetFileName(path);
  if (working.CopyData(user, COPY_SAVE) == 1) {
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
  if (backup.CopyData(working, COPY_BACKUP) == 1) ExitProgram(0);
}

bool ConfirmExit(TWindow* owner) {
  if (owner->MessageBox(kExitQuestion, kShellCaption, MB_ICONQUESTION | MB_YESNO) != IDNO) {
    ExitProgram(0);
  }
  return false;
}
