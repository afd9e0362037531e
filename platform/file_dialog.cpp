/*
 * Asks for a file or folder and changes the caller's data only when a name was picked.
 * RunFileDialog passes a copy to the installed handler or, if there is none, to ShowOnScreen,
 * which sets up a Qt dialog from the flags, filter and names and waits for it to close. The
 * handler is shared by the whole process, and setting one gives back the one before it, so that it
 * can be restored.
 */
#include "platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <utility>

#include "platform/message_box.h"

namespace platform {
namespace {

FileDialogHandler& Handler() {
  // Made at the first call, so it can be used even while other global objects are being set up.
  static FileDialogHandler handler;
  return handler;
}

QWidget* OwnerWidget(TWindow* window) {
  for (TWindow* w = window; w != nullptr; w = w->Parent) {
    if (QWidget* widget = w->NativeWidget()) return widget;
  }
  return nullptr;
}

// "Description|pattern|..." as Qt's "Description (pattern);;...". A
// description that already ends with its patterns in brackets stays as it is.
QString NameFilters(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  // Takes the parts in pairs; a last part without a partner, such as the empty one after a closing
  // bar, is dropped. "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(';', ' ');
    QString bracketed = "(" + patterns + ")";
    filters << (description.endsWith(bracketed) ? description : description + " " + bracketed);
  }
  return filters.join(";;");
}

// A name without an extension gets the default one.
void AddDefaultExtension(TOpenSaveDialogData& data) {
  if (data.DefExt.empty() || data.FileName.empty()) return;
  size_t slash = data.FileName.find_last_of('/');
  // Only the part after the last slash is searched for a dot, so a dotted folder does not count:
  // "/a.b/plan" with "mat" becomes "/a.b/plan.mat".
  std::string base = slash == std::string::npos ? data.FileName : data.FileName.substr(slash + 1);
  if (base.find('.') == std::string::npos) data.FileName += "." + data.DefExt;
}

int ShowOnScreen(TWindow* parent, FileDialogKind kind, TOpenSaveDialogData& data) {
  QFileDialog dialog(OwnerWidget(parent));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setDirectory(QDir::current());
  if (kind != FileDialogKind::Folder) dialog.setNameFilter(NameFilters(data.Filter));
  if (!data.DefExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(data.DefExt));
  if (kind == FileDialogKind::Folder) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else if (kind == FileDialogKind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!(data.Flags & OFN_OVERWRITEPROMPT)) {
      dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((data.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
  }
  if (!data.FileName.empty()) dialog.selectFile(QString::fromStdString(data.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  data.FileName = dialog.selectedFiles().first().toStdString();
  return IDOK;
}

}  // namespace

int RunFileDialog(TWindow* parent, FileDialogKind kind, TOpenSaveDialogData& data) {
  TOpenSaveDialogData answer = data;
  int result = Handler() ? Handler()(kind, answer) : ShowOnScreen(parent, kind, answer);
  // An IDOK without a name counts as a cancel, so the caller can rely on a name after IDOK.
  if (result != IDOK || answer.FileName.empty()) return IDCANCEL;
  if (kind != FileDialogKind::Folder) AddDefaultExtension(answer);
  data = std::move(answer);
  return IDOK;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace platform
