/*
 * Exercises RunFileDialog along two routes: an installed handler that answers without any window,
 * and a real QFileDialog driven from inside its modal loop. The TOpenSaveDialogData record carries
 * the request in and the chosen name out, so most checks look at what it holds afterwards. The
 * handler is shared by the whole process; tests that set one do it through HandlerScope, and the
 * screen test counts on none being installed.
 */
#include "platform/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>

#include "platform/message_box.h"
#include "tests/platform/dialogs/modal_watch.h"
#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

// Installs a handler for one scope. SetFileDialogHandler hands back the handler it replaces, and
// the destructor puts that one back even when a failed ASSERT leaves the test early.
class HandlerScope {
 public:
  explicit HandlerScope(FileDialogHandler handler)
      : previous_(SetFileDialogHandler(std::move(handler))) {}
  ~HandlerScope() { SetFileDialogHandler(std::move(previous_)); }

 private:
  FileDialogHandler previous_;
};

TEST(FileDialog, HandlerAnswersAndTheDefaultExtensionIsAdded) {
  struct Case {
    const char* picked;
    const char* expected;
  };
  // The extension is judged on the last path component: the dot in "dir.v2" does not count, so
  // "data" still gets ".mat". A name that already has the extension in another case stays as
  // typed.
  const Case cases[] = {
      {"/tmp/data", "/tmp/data.mat"},
      {"/tmp/data.MAT", "/tmp/data.MAT"},
      {"/tmp/dir.v2/data", "/tmp/dir.v2/data.mat"},
      {"rel", "rel.mat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    // Starts as the opposite of the expected Save, so a handler that never ran fails the check.
    FileDialogKind seenKind = FileDialogKind::Open;
    std::string seenFilter;
    HandlerScope handler([&](FileDialogKind kind, TOpenSaveDialogData& data) {
      seenKind = kind;
      seenFilter = data.Filter;
      data.FileName = c.picked;
      return IDOK;
    });
    TOpenSaveDialogData data;
    data.Filter = "TORVIK MAT Files (*.mat)|*.mat";
    data.DefExt = "mat";
    EXPECT_EQ(RunFileDialog(nullptr, FileDialogKind::Save, data), IDOK);
    EXPECT_EQ(data.FileName, c.expected);
    EXPECT_EQ(seenKind, FileDialogKind::Save);
    EXPECT_EQ(seenFilter, data.Filter);
  }
}

TEST(FileDialog, CancelLeavesTheDataAsItWas) {
  for (int answer : {IDCANCEL, IDOK}) {  // OK with no name counts as Cancel
    HandlerScope handler([&](FileDialogKind, TOpenSaveDialogData& data) {
      // The handler writes a name in both rounds, so "before" survives only if RunFileDialog drops
      // what a cancelled handler wrote.
      data.FileName = answer == IDOK ? "" : "/tmp/other";
      return answer;
    });
    TOpenSaveDialogData data;
    data.FileName = "before";
    EXPECT_EQ(RunFileDialog(nullptr, FileDialogKind::Open, data), IDCANCEL);
    EXPECT_EQ(data.FileName, "before");
  }
}

TEST(FileDialog, ScreenDialogTakesFilterExtensionAndFlags) {
  testing_support::ScratchDir dir;
  struct Case {
    FileDialogKind kind;
    unsigned flags;
    QFileDialog::AcceptMode mode;
    QFileDialog::FileMode fileMode;
    bool confirmOverwrite;
  };
  // Only a Save without OFN_OVERWRITEPROMPT is expected to turn the overwrite question off; the
  // Open row lacks that flag too and still expects Qt's default.
  const Case cases[] = {
      {FileDialogKind::Save, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, QFileDialog::AcceptSave,
       QFileDialog::AnyFile, true},
      {FileDialogKind::Save, OFN_PATHMUSTEXIST, QFileDialog::AcceptSave, QFileDialog::AnyFile,
       false},
      {FileDialogKind::Open, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, QFileDialog::AcceptOpen,
       QFileDialog::ExistingFile, true},
  };
  for (const Case& c : cases) {
    bool seen = false;
    QStringList filters;
    QFileDialog::AcceptMode mode{};
    QFileDialog::FileMode fileMode{};
    bool confirm = false;
    QString suffix;
    WhenModalShows([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      // Some other modal window leaves `seen` false; the watch then closes it and the test fails
      // instead of hanging.
      if (dialog == nullptr) return;
      seen = true;
      filters = dialog->nameFilters();
      mode = dialog->acceptMode();
      fileMode = dialog->fileMode();
      confirm = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      suffix = dialog->defaultSuffix();
      // Ends the modal loop, which RunFileDialog reports as IDCANCEL. The values are copied out
      // before this, while the dialog surely exists.
      dialog->reject();
    });
    TOpenSaveDialogData data;
    data.Filter = "TORVIK MAT Files (*.mat)|*.mat|All|*.*;*.txt";
    data.DefExt = "mat";
    data.Flags = c.flags;
    data.FileName = "kept";
    EXPECT_EQ(RunFileDialog(nullptr, c.kind, data), IDCANCEL);
    ASSERT_TRUE(seen);
    EXPECT_EQ(data.FileName, "kept");
    // The filter string alternates description and patterns. "All" gets its patterns appended,
    // with the semicolon turned into a space, while a description that already ends in "(*.mat)"
    // is not given them twice.
    EXPECT_EQ(filters, (QStringList{"TORVIK MAT Files (*.mat)", "All (*.* *.txt)"}));
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(fileMode, c.fileMode);
    EXPECT_EQ(confirm, c.confirmOverwrite);
    EXPECT_EQ(suffix, "mat");
  }
}

}  // namespace
}  // namespace platform
