// Modal dialogs built from templates (resource.h), with control objects and
// the transfer record.
//
// A dialog class constructs its TDialog base with the template number, then
// creates its control objects: bound to template controls by id, or new ones
// at run time. The order of creation is the order of the transfer record:
// each edit owns 35 bytes (a zero-terminated code page 1251 text, at most 34
// characters), each radio button and check box a 16-bit state (1 checked);
// other controls own nothing. When the dialog is shown, SetupWindow fills the
// controls from the record; OK (or Enter, OK being the default button) copies
// every control back and ends with 1; Cancel, Esc and the close box end with
// 2 and copy nothing.
//
// The window is built anew at every Execute: from the template (controls at
// their dialog units, in the template's order), then the run-time controls in
// the order they were made. A text or button whose words need more room in
// the desktop's font than its place gives grows to the right and downwards
// (its top-left corner stays), so no text is cut; static texts, pictures,
// frames and group boxes let mouse clicks through to what lies beneath. The
// keyboard starts in the control given by SetStartFocus, or else in the first
// visible, enabled edit, with its text selected (in a dialog without one, at
// the first control that takes focus); Tab
// enters a group of radio buttons at its checked button and the arrow keys
// choose within the group; Enter presses the default button, or OK in a
// dialog that has none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/check_state.h"
#include "platform/message_box.h"

class QFont;
class QRect;
class QWidget;

namespace platform {

class TDialog;
class TGroupBox;
struct DialogTemplate;

// Dialog units of a template's font: x units are a quarter of the average
// character width, y units an eighth of the character height.
struct TDialogUnits {
  int CharWidth = 0;
  int CharHeight = 0;
  int X(int units) const;  // pixels, rounded to the nearest
  int Y(int units) const;
};

// The desktop's sans-serif font at the template's size, never below 8 points.
QFont DialogFont(const DialogTemplate& dialog);
TDialogUnits DialogUnitsOf(const DialogTemplate& dialog);
// A place x, y, w x h in dialog units of template `resId`, in pixels of its
// dialog: where a control made at run time stands on the template's grid.
// An empty rectangle when the template is not registered.
QRect MapDialogRect(int resId, int x, int y, int w, int h);

constexpr int kEditTransferSize = 35;  // 34 characters and the terminating zero

// A control of a dialog: bound to a template control, or made at run time.
class TControl : public TWindow {
 public:
  ~TControl() override;
  int GetId() const { return Id; }
  // While the dialog is shown these act on its window; before (or between)
  // showings they set how the control starts at the next one.
  void Show(bool visible);
  void Enable(bool enabled);
  bool IsVisible() const;  // as set (true also while the dialog is not shown)
  bool IsEnabled() const;
  QWidget* Widget() const;

  int Id;

 protected:
  // Bound to the template control `resId` of `parent`.
  TControl(TDialog* parent, int resId);
  // A new control at (x, y), w x h, in pixels of the dialog's client area.
  // To stand on the template's grid, a place in dialog units is turned into
  // pixels with DialogUnitsOf(template).X and .Y, as the template's own are.
  TControl(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h);
  // Bytes this control owns in the transfer record, and the copy each way.
  virtual size_t TransferSize() const { return 0; }
  virtual void TransferIn(const unsigned char* slot) { (void)slot; }
  virtual void TransferOut(unsigned char* slot) const { (void)slot; }

  TDialog* Dialog;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend class TDialog;
  friend struct DialogBuilder;
};

class TEdit : public TControl {
 public:
  // textLimit counts the terminating zero, as the transfer field does.
  TEdit(TDialog* parent, int resId, unsigned textLimit = kEditTransferSize);
  std::string GetText() const;  // UTF-8
  void SetText(const std::string& utf8);

 protected:
  size_t TransferSize() const override { return textLimit_; }
  void TransferIn(const unsigned char* slot) override;
  void TransferOut(unsigned char* slot) const override;

 private:
  unsigned textLimit_;
};

class TStatic : public TControl {
 public:
  TStatic(TDialog* parent, int resId, unsigned textLimit = 0);
  TStatic(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
          unsigned textLimit = 0);
  std::string GetText() const;
  void SetText(const std::string& utf8);
};

// A group box. When a radio button of its group is clicked it posts the
// command (its own id, notification code = the button's id) to the dialog.
class TGroupBox : public TControl {
 public:
  TGroupBox(TDialog* parent, int resId);
  TGroupBox(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h);
};

// Check boxes and radio buttons check themselves when clicked. Buttons with
// the same group object (or, for template buttons, within one template
// group) exclude one another; groups are independent.
class TCheckBox : public TControl, public TCheckable {
 public:
  TCheckBox(TDialog* parent, int resId, TGroupBox* group = nullptr);
  TCheckBox(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
            TGroupBox* group = nullptr);
  uint16_t GetCheck() const override;
  void SetCheck(uint16_t state) override;
  // Clicks the button as the user would (checks it, notifies its group).
  void Click();

 protected:
  size_t TransferSize() const override { return 2; }
  void TransferIn(const unsigned char* slot) override;
  void TransferOut(unsigned char* slot) const override;
  // A new check box, or with `radio` a new radio button.
  TCheckBox(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
            TGroupBox* group, bool radio);
  TGroupBox* Group;
};

// A radio button made at run time is no tab stop.
class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TDialog* parent, int resId, TGroupBox* group = nullptr);
  TRadioButton(TDialog* parent, int id, const std::string& text, int x, int y, int w, int h,
               TGroupBox* group = nullptr);
};

// The note tab: a row of tabs; a selection by the user notifies the dialog
// (EvTabSelChange); one made by SetSel does not.
class TNoteTab : public TControl {
 public:
  TNoteTab(TDialog* parent, int resId, TWindow* buddy = nullptr);
  void Add(const std::string& label);
  int GetCount() const;
  int GetSel() const;
  void SetSel(int index);
  // The selected tab filled with the window colour, not the face colour.
  void SetWindowFace(bool windowFace);
  // Selects the tab as the user would (the dialog is notified).
  void UserSelect(int index);
};

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, int resId);
  ~TDialog() override;

  // Shows the dialog modally; answers IDOK (1) or IDCANCEL (2). A record
  // shorter than its controls' slots is a fault of the program: the dialog is
  // not shown, the fault is written to the error stream, and the answer is
  // IDCANCEL with nothing copied either way.
  int Execute();
  // Ends a running dialog with `result` (OK transfers the controls out).
  void CloseWindow(int result);

  // The transfer record, `size` bytes. The controls' slots take its first
  // bytes; a record shared by several dialogs may be longer than one
  // dialog's controls need, never shorter.
  void SetTransferBuffer(void* buffer, size_t size) {
    TransferBuffer = buffer;
    TransferBufferSize = size;
  }
  void SetCaption(const std::string& utf8);
  std::string GetCaption() const;
  int GetResId() const { return ResId; }

  // Any control of the template or made at run time, by id; the first one
  // made with that id. nullptr when there is none (or no window yet).
  QWidget* GetItem(int id) const;
  void ShowItem(int id, bool visible);
  void EnableItem(int id, bool enabled);
  bool IsItemVisible(int id) const;
  bool IsItemEnabled(int id) const;

  // The control that takes the keyboard, its text selected, when the dialog
  // is next shown (also when set by SetupWindow), in place of the first edit;
  // for that one showing, and not when it is hidden or disabled then.
  void SetStartFocus(TControl* control) { startFocus_ = control; }
  TControl* StartFocus() const { return startFocus_; }

  // Runs when the dialog window is created, every time it is executed. The
  // base transfers the record into the controls; an override calls it first.
  virtual void SetupWindow();
  // Copies the controls into the record (out) or the record into them (in);
  // nothing when there is no record or it is too short for the controls.
  void TransferData(bool out);
  // The bytes the controls own in the record, together.
  size_t ControlsTransferSize() const;

  // A command from a child control: a group box's notification (id = the
  // group, code = the clicked button), or a push button (code 0).
  virtual void EvCommand(int id, int notifyCode) {
    (void)id;
    (void)notifyCode;
  }
  // The note tab `id` changed its selection by the user's hand.
  virtual void EvTabSelChange(int id) { (void)id; }

  QWidget* Widget() const;
  // Boxes of a shown dialog are owned by it; otherwise by its parent.
  QWidget* NativeWidget() const override { return Widget(); }
  const std::vector<TControl*>& Controls() const { return controls_; }

  // Test seam: while a driver is installed, Execute builds and sets up the
  // dialog as usual, then calls the driver instead of a modal loop; the
  // driver may type, click and select, and answers IDOK or IDCANCEL, which
  // then ends the dialog as the button would.
  using Driver = std::function<int(TDialog& dialog)>;
  static Driver SetDriver(Driver driver);

  int ResId;
  void* TransferBuffer = nullptr;
  size_t TransferBufferSize = 0;

 private:
  friend class TControl;
  friend struct DialogBuilder;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<TControl*> controls_;  // in creation order, owned
  TControl* startFocus_ = nullptr;
};

}  // namespace platform
