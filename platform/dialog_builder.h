// The inner parts of a dialog (dialog.h) that its three files share: the
// state of its controls and of its shown window, the native window, and the
// builder of that window from the template and the control objects
// (dialog_builder.cpp), which the controls (dialog_controls.cpp) and the
// dialog (dialog.cpp) call.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/resource.h"

class QAbstractButton;

namespace platform {

// The dialogs' texts are UTF-8; the toolkit's are its own.
inline QString ToQt(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

// Control state. While the dialog window exists the widget holds the live
// state; otherwise (before the first showing and between showings) the fields
// here do. Show and Enable before a showing are creation attributes that
// override the template's styles.
struct TControl::Impl {
  bool Bound = false;
  ControlKind Kind = ControlKind::Text;
  std::string Text;
  int X = 0, Y = 0, W = 0, H = 0;  // pixels, run-time controls
  std::optional<bool> Visible, Enabled;
  uint16_t Check = BF_UNCHECKED;
  TGroupBox* Group = nullptr;
  unsigned TextLimit = 0;  // with the terminating zero; 0 for none
  QPointer<QWidget> Widget;
  // Note tabs: the tabs are state of the window and begin empty at each showing.
  std::vector<std::string> Tabs;
  int Sel = -1;
  bool WindowFace = false;
  bool QuietSelection = false;
};

class DialogWindow;

struct TDialog::Impl {
  std::string Caption;
  bool CaptionSet = false;
  QPointer<DialogWindow> Window;
  // Every native control in the order it was made: the template's, then the
  // run-time ones.
  std::vector<std::pair<int, QPointer<QWidget>>> Items;
  // Radio buttons that exclude one another.
  std::vector<std::vector<QPointer<QRadioButton>>> Groups;
  std::map<const TGroupBox*, size_t> RunTimeGroups;
  std::optional<size_t> UngroupedRunTimeGroup;
  TDialogUnits Units;
  bool Running = false;
  bool Closed = false;
  int Result = IDCANCEL;
};

// The native dialog: Esc and the close box end it with Cancel.
class DialogWindow : public QDialog {
 public:
  DialogWindow(QWidget* owner, TDialog* dialog) : QDialog(owner), dialog_(dialog) {}
  void reject() override { dialog_->CloseWindow(IDCANCEL); }
  void EndWith(int result) { QDialog::done(result); }

 private:
  TDialog* dialog_;
};

// The building of the native window, with access to the private parts of the
// dialog and its controls.
struct DialogBuilder {
  // The widget of a control, its focus policy and, for a button, its click.
  static QWidget* MakeWidget(TDialog& dialog, ControlKind kind, const std::string& text,
                             unsigned style, int resource, TControl* control, int id);
  // The widget of a control of `kind` as it looks: text, frame, picture.
  static QWidget* NewWidget(TDialog& dialog, ControlKind kind, const std::string& text,
                            unsigned style, int resource);
  static void Attach(TDialog& dialog, TControl* control, QWidget* widget);
  static void OnButtonClicked(TDialog& dialog, QAbstractButton* button, int id, TControl* control);
  static void AddToGroup(TDialog& dialog, QRadioButton* button, size_t group);
  static size_t RunTimeGroupOf(TDialog& dialog, const TGroupBox* group);
  static void MakeRunTimeWidget(TDialog& dialog, TControl* control);
  // A control made while its dialog is shown gets its widget at once.
  static void MadeAtRunTime(TControl* control) {
    if (control->Dialog->impl_->Window) MakeRunTimeWidget(*control->Dialog, control);
  }
  static void Build(TDialog& dialog);
  static void TearDown(TDialog& dialog);
  // The arrow keys move to the next usable button of the group and click it.
  static bool ArrowKey(TDialog& dialog, QRadioButton* radio, int key);
  // The keyboard starts in the control asked for, or else in the first edit
  // the user can type into, its text selected so that typing replaces it.
  static void FocusFirstEdit(TDialog& dialog);
  static void FocusStartControl(TDialog& dialog);
  static void UpdateTabStops(TDialog& dialog);
};

}  // namespace platform
