#include "app/data_file_commands.h"

#include <algorithm>

#include "app/app_texts.h"
#include "platform/exit.h"
#include "platform/file_dialog.h"

namespace {

using namespace platform;

// Runs the load or save dialog; answers the picked path, or "" when the
// dialog was not left with OK.
std::string PickDataFile(TWindow* owner, FileDialogKind kind) {
  TOpenSaveDialogData data;
  data.Filter = kDataFileFilter;
  data.DefExt = kDataFileExtension;
  // The current directory is never changed: every other file of the program
  // is addressed relative to it.
  data.Flags = OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (kind == FileDialogKind::Open) {
    data.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  } else {
    data.Flags |= OFN_OVERWRITEPROMPT;
  }
  if (RunFileDialog(owner, kind, data) != IDOK) return {};
  return data.FileName;
}

// The picked path, or "" after refusing a path that names the working file.
std::string PickAcceptedDataFile(TWindow* owner, FileDialogKind kind) {
  std::string path = PickDataFile(owner, kind);
  if (path.empty()) return {};
  if (NamesWorkingFile(path)) {
    owner->MessageBox(kWorkingFileRefused, kShellCaption, MB_ICONWARNING | MB_OK);
    return {};
  }
  return path;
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

void LoadDataFile(TWindow* owner, SS_DATA_DISK& user, SS_DATA_DISK& working) {
  std::string path = PickAcceptedDataFile(owner, FileDialogKind::Open);
  if (path.empty()) return;
  // Linux names are case-sensitive: the store keeps the path as picked.
  user.SetFileName(path);
  if (user.CopyData(working, COPY_LOAD) == 1) {
    owner->MessageBox(kDataFileOpened, kShellCaption, MB_ICONINFORMATION | MB_OK);
  }
}

void SaveDataFile(TWindow* owner, SS_DATA_DISK& working, SS_DATA_DISK& user) {
  std::string path = PickAcceptedDataFile(owner, FileDialogKind::Save);
  if (path.empty()) return;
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
