// Message boxes owned by a window, and the seam through which tests answer them.
//
// Every message box of the program goes through TWindow::MessageBox. In the
// running program the window layer installs a handler that shows a modal box
// on the screen; tests install their own handler (see message_box_script.h)
// that answers from a script and records what was said.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace platform {

// Buttons and icons, combined with |.
enum : unsigned {
  MB_OK = 0x00000000u,
  MB_YESNO = 0x00000004u,
  MB_ICONERROR = 0x00000010u,  // also called the hand or stop icon
  MB_ICONQUESTION = 0x00000020u,
  MB_ICONWARNING = 0x00000030u,  // exclamation
  MB_ICONINFORMATION = 0x00000040u,
  MB_BUTTONMASK = 0x0000000Fu,
  MB_ICONMASK = 0x000000F0u,
};

// Answers of message boxes and results of modal dialogs.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The window a core object owns its message boxes through. The window layer
// derives its real windows from it; core code only ever calls MessageBox.
class TWindow {
 public:
  explicit TWindow(TWindow* parent = nullptr) : Parent(parent) {}
  virtual ~TWindow() = default;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Shows a modal box with the text (UTF-8, "\n" breaks lines, "\t" tabs),
  // caption, icon and buttons of `type`; answers IDOK, IDYES or IDNO.
  int MessageBox(const std::string& text, const std::string& caption, unsigned type);

  // The native widget of a window of the window layer (frames, clients,
  // dialogs), which owns the boxes shown on the screen; core objects have
  // none.
  virtual QWidget* NativeWidget() const { return nullptr; }

  // The window system's id of the window's top-level window, which a child
  // program can keep its own windows above; 0 for none.
  virtual unsigned long long WindowId() const { return 0; }
  // While the window waits for a child program it shows `text` in place of
  // its status line; an empty text ends that. Core objects show nothing.
  virtual void ShowWaitNotice(const std::string& text) { (void)text; }

  TWindow* Parent;
};

using MessageBoxHandler = std::function<int(TWindow* owner, const std::string& text,
                                            const std::string& caption, unsigned type)>;

// Installs the handler every message box goes through and returns the one it
// replaces. Without any handler a box answers IDOK for MB_OK and IDNO for
// MB_YESNO and shows nothing.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
