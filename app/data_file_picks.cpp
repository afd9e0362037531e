// The load and save commands with their file dialogs.
#include "app/app_texts.h"
#include "app/data_file_commands.h"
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

}  // namespace

void LoadDataFile(TWindow* owner, SS_DATA_DISK& user, SS_DATA_DISK& working) {
  std::string path = PickDataFile(owner, FileDialogKind::Open);
  if (!path.empty()) LoadDataFileFrom(owner, path, user, working);
}

void SaveDataFile(TWindow* owner, SS_DATA_DISK& working, SS_DATA_DISK& user) {
  std::string path = PickDataFile(owner, FileDialogKind::Save);
  if (!path.empty()) SaveDataFileTo(owner, path, working, user);
}
