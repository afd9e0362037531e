// Frame windows and client windows of the window layer, on Qt 6 Widgets.
//
// A TFrameWindow is either a top-level frame (caption, menu, icon,
// accelerators; a QMainWindow underneath) or, when it is given to another
// frame as its client, the client area of that frame. Every menu and
// accelerator command of a frame goes to its client first, then to the frame.
// The client paints on a canvas image of its own size (a TDC, see
// canvas_dc.h), which the widget shows; mouse clicks and key presses arrive as
// the window system's messages.
#pragma once

#include <memory>
#include <string>

#include "platform/device_context.h"
#include "platform/message_box.h"

class QImage;
class QWidget;

namespace platform {

struct TPoint {
  int x = 0;
  int y = 0;
};

// Asked for the state of one menu item before its popup opens, and before an
// accelerator of an item of that popup runs.
class TCommandEnabler {
 public:
  explicit TCommandEnabler(int id) : Id(id) {}
  void Enable(bool enable) { Enabled = enable; }
  void SetCheck(bool checked) { Checked = checked; }
  int Id;
  bool Enabled = true;
  bool Checked = false;
};

// Window styles used by the program (values of the window system).
enum : unsigned {
  WS_POPUP = 0x80000000u,
  WS_VISIBLE = 0x10000000u,
  WS_CAPTION = 0x00C00000u,
  WS_BORDER = 0x00800000u,
  WS_DLGFRAME = 0x00400000u,
  WS_SYSMENU = 0x00080000u,
  WS_THICKFRAME = 0x00040000u,
};

// A frame whose parent is another window of the layer (the modeless windows
// a client opens) is owned by that parent: the parent deletes the children
// it still has when it goes. Closing a child destroys its native window
// only; NumChildren of the parent counts the children whose window is open.
class TFrameWindow : public TWindow {
 public:
  // `client` (not owned) becomes the client area; `shrinkToClient` false
  // keeps the frame's own size. A client that is deleted first leaves the
  // frame without one.
  TFrameWindow(TWindow* parent, const std::string& title, TFrameWindow* client = nullptr,
               bool shrinkToClient = false);
  ~TFrameWindow() override;

  // Creation attributes, used by Create.
  struct TAttr {
    unsigned Style = 0;
    int X = 0, Y = 0, W = 0, H = 0;
    int AccelTable = 0;  // accelerator table resource, 0 for none
  } Attr;

  void AssignMenu(int menuId);
  void SetIcon(int iconId);    // the large icon
  void SetIconSm(int iconId);  // the small icon

  // Builds the native window (and that of the client); runs EvCreate of the
  // client before the frame is first shown. Answers false if EvCreate refused.
  bool Create();
  // Shows the frame (and with it the client).
  void Show();
  // Closes the window: asks CanClose, then destroys the native window.
  void CloseWindow();
  bool IsCreated() const;

  // Children of this window that are themselves windows (the modeless
  // windows it owns). The layer keeps the count as they open and close.
  int NumChildren() const;

  // Redraws the client: Paint on the canvas, then the widget shows it.
  void Invalidate();
  // Paints now when a redraw is pending (also while the window is hidden).
  void UpdateWindow();

  void SetCaption(const std::string& utf8);
  std::string GetCaption() const;
  // A note shown before the caption in the frame's title ("note — caption")
  // until an empty note takes it away; GetCaption stays the caption. On a
  // client it goes to the frame the client belongs to.
  void SetCaptionNote(const std::string& utf8);

  unsigned long long WindowId() const override;

  // The scale of the client area's drawing, a whole factor (1 as drawn):
  // Paint and the device contexts draw in units of `scale` pixels, clicks
  // arrive in those units, and a window of its own size (Attr.W, Attr.H)
  // grows by the factor. The windows this one owns follow it, and a window
  // made later starts at its owner's scale.
  void SetScale(int scale);
  int Scale() const;
  TFrameWindow* GetClientWindow() const;
  // The canvas of the client area (of this window when it has no client),
  // as last painted or drawn on.
  const QImage& Canvas() const;

  // --- What a derived window overrides ------------------------------------
  // Creation handler: runs once when the native window is created, before it
  // is first shown. Answer 0 to go on.
  virtual int EvCreate() { return 0; }
  // Painting on the canvas of the client area.
  virtual void Paint(TDC& dc) { (void)dc; }
  // A command from the menu or an accelerator. Answer true when handled.
  virtual bool EvCommand(int id) {
    (void)id;
    return false;
  }
  // The enabling query of one command. Answer true when the window decided it.
  virtual bool CommandEnable(TCommandEnabler& enabler) {
    (void)enabler;
    return false;
  }
  virtual void EvLButtonDown(TPoint point) { (void)point; }
  virtual void EvLButtonDblClk(TPoint point) { (void)point; }
  virtual void EvRButtonDown(TPoint point) { (void)point; }
  virtual void EvKeyDown(int virtualKey) { (void)virtualKey; }
  // The close query (close box, system menu). Answer false to stay open.
  virtual bool CanClose() { return true; }

  QWidget* Widget() const;  // the native widget, once created
  QWidget* NativeWidget() const override { return Widget(); }
  struct Impl;

 private:
  friend class TClientDC;
  friend struct FrameDriver;
  std::unique_ptr<Impl> impl_;
};

// What a test's driver of a frame reaches (tests/support/frame_driver.h):
// the frame's own handling of a command, of an item's state and of an
// opening popup.
struct FrameDriver {
  static bool RunCommand(TFrameWindow& frame, int command);
  static TCommandEnabler CommandState(TFrameWindow& frame, int command);
  static void QueryPopup(TFrameWindow& frame, int popupIndex);
};

// A device context "obtained for the occasion": draws on the canvas of the
// window's client area and shows the result when it goes out of scope.
class TClientDC {
 public:
  explicit TClientDC(TFrameWindow& window);
  ~TClientDC();
  TClientDC(const TClientDC&) = delete;
  TClientDC& operator=(const TClientDC&) = delete;
  TDC& dc();
  operator TDC&() { return dc(); }

 private:
  TFrameWindow& window_;
  std::unique_ptr<TDC> dc_;
};

// The top-level native window of `window` or of the nearest window it
// belongs to (a client's frame); nullptr when none has one.
QWidget* TopLevelWidgetOf(TWindow* window);

// The available geometry of the primary screen: the size of a full-screen
// window's client area.
int FullScreenClientWidth();
int FullScreenClientHeight();

}  // namespace platform
