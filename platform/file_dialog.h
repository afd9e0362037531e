// The common open-file and save-file dialogs.
#pragma once

#include <functional>
#include <string>

namespace platform {

class TWindow;

enum : unsigned {
  OFN_READONLY = 0x00000001u,
  OFN_OVERWRITEPROMPT = 0x00000002u,
  OFN_HIDEREADONLY = 0x00000004u,
  OFN_NOCHANGEDIR = 0x00000008u,
  OFN_PATHMUSTEXIST = 0x00000800u,
  OFN_FILEMUSTEXIST = 0x00001000u,
};

struct TOpenSaveDialogData {
  unsigned Flags = 0;
  // "Description|pattern|Description|pattern", as "TORVIK MAT Files (*.mat)|*.mat".
  std::string Filter;
  std::string DefExt;    // appended (with a dot) to a name without extension
  std::string FileName;  // out: the full path picked
};

// Folder picks an existing folder (FileName is its path; no filter, no
// extension).
enum class FileDialogKind { Open, Save, Folder };

// Runs the dialog modally, owned by `parent`; answers IDOK with
// data.FileName set, or IDCANCEL.
int RunFileDialog(TWindow* parent, FileDialogKind kind, TOpenSaveDialogData& data);

// Test seam: answers file dialogs instead of showing them.
using FileDialogHandler = std::function<int(FileDialogKind kind, TOpenSaveDialogData& data)>;
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

}  // namespace platform
