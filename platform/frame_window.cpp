#include "platform/frame_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/canvas_dc.h"
#include "platform/keys.h"
#include "platform/resource.h"

namespace platform {
namespace {

// Where a key sits on the Russian layout, as the Latin letter of the same key.
constexpr struct {
  char32_t Cyrillic;
  char Latin;
} kCyrillicKeys[] = {
    {U'Й', 'Q'}, {U'Ц', 'W'}, {U'У', 'E'}, {U'К', 'R'}, {U'Е', 'T'}, {U'Н', 'Y'}, {U'Г', 'U'},
    {U'Ш', 'I'}, {U'Щ', 'O'}, {U'З', 'P'}, {U'Ф', 'A'}, {U'Ы', 'S'}, {U'В', 'D'}, {U'А', 'F'},
    {U'П', 'G'}, {U'Р', 'H'}, {U'О', 'J'}, {U'Л', 'K'}, {U'Д', 'L'}, {U'Я', 'Z'}, {U'Ч', 'X'},
    {U'С', 'C'}, {U'М', 'V'}, {U'И', 'B'}, {U'Т', 'N'}, {U'Ь', 'M'},
};

unsigned ModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned result = 0;
  if (modifiers & Qt::AltModifier) result |= ACC_ALT;
  if (modifiers & Qt::ControlModifier) result |= ACC_CONTROL;
  if (modifiers & Qt::ShiftModifier) result |= ACC_SHIFT;
  return result;
}

int VirtualKeyOf(const QKeyEvent& event) {
  return VirtualKeyFromQt(event.key(), event.modifiers() & Qt::KeypadModifier);
}

}  // namespace

int VirtualKeyFromQt(int qtKey, bool keypad) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return keypad ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  for (const auto& key : kCyrillicKeys)
    if (static_cast<char32_t>(qtKey) == key.Cyrillic) return key.Latin;
  switch (qtKey) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
      return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    default:
      return 0;
  }
}

class FrameCanvasWidget;
class FrameWindowWidget;

namespace {
QRect AvailableGeometry();
}  // namespace

struct FrameMenuItem {
  int Command;
  int Popup;
  bool Enabled = true;
  bool Checked = false;
  QPointer<QAction> Action;
};

struct TFrameWindow::Impl {
  TFrameWindow* Self;
  std::string Title;
  std::string Note;                     // shown before the title while not empty
  TFrameWindow* Client = nullptr;       // the client area of this frame
  TFrameWindow* Host = nullptr;         // the frame this window is the client of
  TFrameWindow* ParentFrame = nullptr;  // the window that owns this one
  std::vector<TFrameWindow*> Children;  // owned
  bool Shrink = false;
  std::optional<MenuResource> Menu;
  std::vector<FrameMenuItem> Items;
  QImage Icon, IconSm;
  QPointer<FrameWindowWidget> Frame;   // the top-level native window
  QPointer<FrameCanvasWidget> Canvas;  // the client area this window paints
  QImage CanvasImage;
  bool Dirty = true;
  int Scale = 1;  // of the client area's drawing (the painter's)

  explicit Impl(TFrameWindow* self) : Self(self) {}

  // The window whose Paint, mouse and key handlers serve the client area.
  Impl& PaintOwner() { return Client != nullptr ? *Client->impl_ : *this; }
  // The frame whose menu and accelerators a key in this window meets.
  Impl& TopFrame() { return Host != nullptr ? *Host->impl_ : *this; }

  void EnsureCanvas();
  void EnsurePainted();
  void ApplyTitle();
  void ApplySize();
  void FitOnScreen();
  void BuildMenuBar();
  void ApplyIcon();
  bool AskCanClose();
  void OnClose(QCloseEvent* event);
  void DestroyNative();
  FrameMenuItem* FindItem(int command);
  bool AskEnable(TCommandEnabler& enabler);
  void QueryItem(FrameMenuItem& item);
  void QueryPopup(int popup);
  bool Route(int command);
  void RepaintChildren();
  bool RunCommand(int command);
  const Accelerator* MatchAccelerator(int virtualKey, unsigned modifiers) const;
  std::pair<Impl*, const Accelerator*> FindAccelerator(int virtualKey, unsigned modifiers);
  void HandleKey(QKeyEvent* event);
  bool ClaimAccelerator(QEvent* event);
};

// The widgets behind a window. Each keeps a pointer to its window's innards
// until the window goes (Detach), so an event that arrives later reaches
// nobody.
class FrameCanvasWidget : public QWidget {
 public:
  FrameCanvasWidget(TFrameWindow::Impl* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void Detach() { owner_ = nullptr; }

  // The window's Paint runs from the event loop, never inside a paint event
  // of the widget: a Paint may show a message box, whose modal loop must not
  // run in the middle of a repaint. Requests before it runs are merged.
  void PostPaint() {
    if (paintPosted_) return;
    paintPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          paintPosted_ = false;
          if (owner_ == nullptr) return;
          owner_->EnsurePainted();
          update();
        },
        Qt::QueuedConnection);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (owner_ == nullptr) return;
    if (owner_->Dirty || owner_->CanvasImage.size() != size()) PostPaint();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, owner_->CanvasImage);
  }
  void resizeEvent(QResizeEvent*) override {
    if (owner_ != nullptr) PostPaint();
  }
  // A click arrives in the units the window draws in.
  void mousePressEvent(QMouseEvent* event) override {
    if (owner_ == nullptr) return;
    const QPoint p = event->position().toPoint();
    const TPoint at{p.x() / owner_->Scale, p.y() / owner_->Scale};
    if (event->button() == Qt::LeftButton) owner_->Self->EvLButtonDown(at);
    if (event->button() == Qt::RightButton) {
      owner_->Self->EvRButtonDown(at);
      // The right button may open a dialog that changes what the children show.
      if (owner_ != nullptr) owner_->RepaintChildren();
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (owner_ == nullptr || event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    owner_->Self->EvLButtonDblClk({p.x() / owner_->Scale, p.y() / owner_->Scale});
    if (owner_ != nullptr) owner_->RepaintChildren();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (owner_ != nullptr) owner_->HandleKey(event);
  }
  bool event(QEvent* event) override {
    if (owner_ != nullptr && owner_->ClaimAccelerator(event)) return true;
    return QWidget::event(event);
  }

 private:
  TFrameWindow::Impl* owner_;
  bool paintPosted_ = false;
};

class FrameWindowWidget : public QMainWindow {
 public:
  FrameWindowWidget(TFrameWindow::Impl* window, QWidget* parent, Qt::WindowFlags flags)
      : QMainWindow(parent, flags), window_(window) {}
  void Detach() { window_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (window_ != nullptr) window_->OnClose(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (window_ != nullptr) window_->HandleKey(event);
  }
  bool event(QEvent* event) override {
    if (window_ != nullptr) {
      if (window_->ClaimAccelerator(event)) return true;
      // A window that comes to the front is painted afresh, as one that the
      // window system uncovers, and so are its child windows, which the
      // dialog or box that had the front may have covered.
      if (event->type() == QEvent::WindowDeactivate) wasDeactivated_ = true;
      if (event->type() == QEvent::WindowActivate && wasDeactivated_) {
        wasDeactivated_ = false;
        window_->Self->Invalidate();
        window_->RepaintChildren();
      }
    }
    return QMainWindow::event(event);
  }

 private:
  TFrameWindow::Impl* window_;
  bool wasDeactivated_ = false;
};

// --- The canvas -------------------------------------------------------------

void TFrameWindow::Impl::EnsureCanvas() {
  QSize size = Canvas ? Canvas->size() : QSize(Self->Attr.W, Self->Attr.H) * Scale;
  size = size.expandedTo(QSize(1, 1));
  if (CanvasImage.size() == size) return;
  CanvasImage = QImage(size, QImage::Format_RGB32);
  CanvasImage.fill(Qt::white);
  Dirty = true;
}

// The client area is erased to white and painted afresh, as the window
// system does for an invalid window.
void TFrameWindow::Impl::EnsurePainted() {
  EnsureCanvas();
  if (!Dirty) return;
  Dirty = false;  // a Paint that invalidates again asks for another round
  CanvasImage.fill(Qt::white);
  TCanvasDC dc(CanvasImage, Scale);
  Self->Paint(dc);
}

// A window of a fixed size of its own (a dialog frame) grows with its scale;
// the others keep the size they were given.
void TFrameWindow::Impl::ApplySize() {
  if (!Frame || Self->Attr.W <= 0 || Self->Attr.H <= 0) return;
  const bool fixedFrame =
      (Self->Attr.Style & WS_DLGFRAME) != 0 && (Self->Attr.Style & WS_THICKFRAME) == 0;
  const int scale = PaintOwner().Scale;
  if (!fixedFrame) return;
  Frame->setFixedSize(Self->Attr.W * scale, Self->Attr.H * scale);
  // Grown, it moves back as far as it must to stay on the screen.
  if (Frame->isVisible()) {
    const QRect area = AvailableGeometry();
    const int x = std::max(area.left(), std::min(Frame->x(), area.right() + 1 - Frame->width()));
    const int y = std::max(area.top(), std::min(Frame->y(), area.bottom() + 1 - Frame->height()));
    Frame->move(x, y);
  }
}

// A resizable frame asked for more than the screen's working area (the main
// window is a full-screen client area and 20 pixels taller) is made as
// large as fits it, the window system's frame included: what the window
// system's own placement of such a frame does. The frame's margins are
// known once the window system has framed it, so this runs again later.
void TFrameWindow::Impl::FitOnScreen() {
  if (!Frame || !Frame->isVisible() || Frame->isMaximized() || Frame->isFullScreen()) return;
  const bool fixedFrame =
      (Self->Attr.Style & WS_DLGFRAME) != 0 && (Self->Attr.Style & WS_THICKFRAME) == 0;
  if (fixedFrame) return;
  const QRect area = AvailableGeometry();
  const QSize margins = Frame->frameGeometry().size() - Frame->geometry().size();
  const QSize room = area.size() - margins;
  const QSize size = Frame->size().boundedTo(room);
  if (size != Frame->size()) Frame->resize(size.expandedTo(Frame->minimumSize()));
  const QRect placed = Frame->frameGeometry();
  const int x = std::max(area.left(), std::min(placed.x(), area.right() + 1 - placed.width()));
  const int y = std::max(area.top(), std::min(placed.y(), area.bottom() + 1 - placed.height()));
  if (x != placed.x() || y != placed.y()) Frame->move(x, y);
}

// --- Menu and commands ------------------------------------------------------

void TFrameWindow::Impl::BuildMenuBar() {
  if (!Frame) return;
  QMenuBar* bar = Frame->menuBar();
  bar->clear();
  if (!Menu) {
    bar->hide();
    return;
  }
  bar->show();
  size_t next = 0;
  for (size_t p = 0; p < Menu->Popups.size(); ++p) {
    const MenuPopup& popup = Menu->Popups[p];
    QMenu* menu = bar->addMenu(QString::fromUtf8(popup.Text));
    const int index = static_cast<int>(p);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, index] { QueryPopup(index); });
    for (const MenuItem& item : popup.Items) {
      if (item.Command == 0) {
        menu->addSeparator();
        continue;
      }
      FrameMenuItem& state = Items[next++];
      QAction* action = menu->addAction(QString::fromUtf8(item.Text));
      // Only a checked item is checkable, so unchecked ones show no box.
      action->setCheckable(state.Checked);
      action->setChecked(state.Checked);
      action->setEnabled(state.Enabled);
      action->setData(state.Command);
      const int command = state.Command;
      QObject::connect(action, &QAction::triggered, action, [this, command] {
        // A pick toggles a checkable action; the check mark is the window's
        // to set, so it is put back before the command runs.
        if (FrameMenuItem* picked = FindItem(command); picked && picked->Action)
          picked->Action->setChecked(picked->Checked);
        Route(command);
      });
      state.Action = action;
    }
  }
}

FrameMenuItem* TFrameWindow::Impl::FindItem(int command) {
  for (FrameMenuItem& item : Items)
    if (item.Command == command) return &item;
  return nullptr;
}

// The client decides first; what it leaves open the frame may decide.
bool TFrameWindow::Impl::AskEnable(TCommandEnabler& enabler) {
  if (Client != nullptr && Client->CommandEnable(enabler)) return true;
  return Self->CommandEnable(enabler);
}

void TFrameWindow::Impl::QueryItem(FrameMenuItem& item) {
  TCommandEnabler enabler(item.Command);
  enabler.Enabled = item.Enabled;
  enabler.Checked = item.Checked;
  if (!AskEnable(enabler)) return;
  item.Enabled = enabler.Enabled;
  item.Checked = enabler.Checked;
  if (item.Action) {
    item.Action->setCheckable(item.Checked);
    item.Action->setChecked(item.Checked);
    item.Action->setEnabled(item.Enabled);
  }
}

void TFrameWindow::Impl::QueryPopup(int popup) {
  for (FrameMenuItem& item : Items)
    if (item.Popup == popup) QueryItem(item);
}

bool TFrameWindow::Impl::Route(int command) {
  const bool done = (Client != nullptr && Client->EvCommand(command)) || Self->EvCommand(command);
  RepaintChildren();
  return done;
}

// A command, click or key of this window may have changed what its child
// windows show (the actual-scheme window draws the working data anew on every
// paint), and no window system uncovers them here to tell them so.
void TFrameWindow::Impl::RepaintChildren() {
  auto repaint = [](const Impl& owner) {
    for (TFrameWindow* child : owner.Children) {
      if (child->IsCreated()) child->Invalidate();
    }
  };
  repaint(*this);
  if (&PaintOwner() != this) repaint(PaintOwner());
}

// A command from an accelerator, or sent by hand: a command of the menu is
// carried out only if its item is enabled once its popup has been asked.
bool TFrameWindow::Impl::RunCommand(int command) {
  if (FrameMenuItem* item = FindItem(command)) {
    QueryPopup(item->Popup);
    if (!item->Enabled) return false;
  }
  return Route(command);
}

const Accelerator* TFrameWindow::Impl::MatchAccelerator(int virtualKey, unsigned modifiers) const {
  if (virtualKey == 0 || Self->Attr.AccelTable == 0) return nullptr;
  const AcceleratorTable* table = FindAccelerators(Self->Attr.AccelTable);
  if (table == nullptr) return nullptr;
  for (const Accelerator& entry : table->Entries)
    if (entry.Key == virtualKey && entry.Modifiers == modifiers) return &entry;
  return nullptr;
}

// The frame whose accelerator takes a key: this window's frame first, then
// the frames of the windows that own it (a key in the actual-scheme window
// may be one of the main window's), as the window system's message loop
// asks each window up the chain.
std::pair<TFrameWindow::Impl*, const Accelerator*> TFrameWindow::Impl::FindAccelerator(
    int virtualKey, unsigned modifiers) {
  Impl* frame = &TopFrame();
  for (int depth = 0; frame != nullptr && depth < 16; ++depth) {
    if (const Accelerator* entry = frame->MatchAccelerator(virtualKey, modifiers))
      return {frame, entry};
    TFrameWindow* owner = frame->ParentFrame;
    frame = owner != nullptr ? &owner->impl_->TopFrame() : nullptr;
  }
  return {nullptr, nullptr};
}

// A key goes through the accelerators first; what none of them takes reaches
// the client area as a key-down.
void TFrameWindow::Impl::HandleKey(QKeyEvent* event) {
  const int virtualKey = VirtualKeyOf(*event);
  auto [frame, entry] = FindAccelerator(virtualKey, ModifiersOf(event->modifiers()));
  if (entry != nullptr) {
    event->accept();
    frame->RunCommand(entry->Command);
    return;
  }
  if (virtualKey == 0) {
    event->ignore();
    return;
  }
  event->accept();
  TopFrame().PaintOwner().Self->EvKeyDown(virtualKey);
  TopFrame().RepaintChildren();
}

// An accelerator must win over the menu bar's mnemonics (Alt+С under the
// Russian layout is also the mnemonic of a popup): claim the key as an
// override, and it then arrives as a key press.
bool TFrameWindow::Impl::ClaimAccelerator(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (FindAccelerator(VirtualKeyOf(*key), ModifiersOf(key->modifiers())).second == nullptr)
    return false;
  event->accept();
  return true;
}

// --- Native window ----------------------------------------------------------

void TFrameWindow::Impl::ApplyIcon() {
  if (!Frame) return;
  QIcon icon;
  if (!Icon.isNull()) icon.addPixmap(QPixmap::fromImage(Icon));
  if (!IconSm.isNull()) icon.addPixmap(QPixmap::fromImage(IconSm));
  Frame->setWindowIcon(icon);
}

bool TFrameWindow::Impl::AskCanClose() {
  if (Client != nullptr && !Client->CanClose()) return false;
  return Self->CanClose();
}

void TFrameWindow::Impl::OnClose(QCloseEvent* event) {
  if (!AskCanClose()) {
    event->ignore();
    return;
  }
  event->accept();
  DestroyNative();
}

// The widgets are detached at once (the window counts as closed from here)
// and deleted when control returns to the event loop, since a close usually
// comes from inside one of their own handlers.
void TFrameWindow::Impl::DestroyNative() {
  Impl& owner = PaintOwner();
  if (owner.Canvas) {
    owner.Canvas->Detach();
    if (!Frame) owner.Canvas->deleteLater();
    owner.Canvas = nullptr;
  }
  if (Frame) {
    Frame->Detach();
    Frame->hide();
    Frame->deleteLater();
    Frame = nullptr;
  }
  for (FrameMenuItem& item : Items) item.Action = nullptr;
}

namespace {

// A widget of a window that goes with it: cut off from the window's innards
// first, so that no event its deletion sends reaches them, then deleted.
template <typename Widget>
void DetachAndDelete(QPointer<Widget>& widget) {
  if (!widget) return;
  widget->Detach();
  delete widget.data();
  widget = nullptr;
}

}  // namespace

// --- TFrameWindow -----------------------------------------------------------

TFrameWindow::TFrameWindow(TWindow* parent, const std::string& title, TFrameWindow* client,
                           bool shrinkToClient)
    : TWindow(parent), impl_(std::make_unique<Impl>(this)) {
  impl_->Title = title;
  impl_->Shrink = shrinkToClient;
  if (client != nullptr && client != this) {
    impl_->Client = client;
    client->impl_->Host = this;
  }
  if (auto* owner = dynamic_cast<TFrameWindow*>(parent)) {
    impl_->ParentFrame = owner;
    owner->impl_->Children.push_back(this);
  }
}

TFrameWindow::~TFrameWindow() {
  std::vector<TFrameWindow*> children = std::move(impl_->Children);
  for (TFrameWindow* child : children) {
    child->impl_->ParentFrame = nullptr;
    delete child;
  }
  if (impl_->ParentFrame != nullptr) {
    auto& siblings = impl_->ParentFrame->impl_->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (impl_->Host != nullptr) {
    // A client that goes before its frame takes its client area along.
    DetachAndDelete(impl_->Canvas);
    impl_->Host->impl_->Client = nullptr;
  }
  if (impl_->Client != nullptr) {
    if (impl_->Client->impl_->Canvas) impl_->Client->impl_->Canvas->Detach();
    impl_->Client->impl_->Host = nullptr;
  }
  if (impl_->Canvas) impl_->Canvas->Detach();
  DetachAndDelete(impl_->Frame);
}

void TFrameWindow::AssignMenu(int menuId) {
  impl_->Menu.reset();
  impl_->Items.clear();
  if (const MenuResource* menu = FindMenu(menuId)) {
    impl_->Menu = *menu;
    for (size_t p = 0; p < menu->Popups.size(); ++p)
      for (const MenuItem& item : menu->Popups[p].Items)
        if (item.Command != 0)
          impl_->Items.push_back({item.Command, static_cast<int>(p), true, item.Checked, {}});
  }
  impl_->BuildMenuBar();
}

void TFrameWindow::SetIcon(int iconId) {
  impl_->Icon = FindIcon(iconId);
  impl_->ApplyIcon();
}

void TFrameWindow::SetIconSm(int iconId) {
  impl_->IconSm = FindIcon(iconId);
  impl_->ApplyIcon();
}

void TFrameWindow::Impl::ApplyTitle() {
  if (!Frame) return;
  const std::string shown = Note.empty() ? Title : Note + " — " + Title;
  Frame->setWindowTitle(QString::fromUtf8(shown));
}

void TFrameWindow::SetCaption(const std::string& utf8) {
  impl_->Title = utf8;
  impl_->ApplyTitle();
}

void TFrameWindow::SetCaptionNote(const std::string& utf8) {
  if (impl_->Host != nullptr) {
    impl_->Host->SetCaptionNote(utf8);
    return;
  }
  impl_->Note = utf8;
  impl_->ApplyTitle();
}

std::string TFrameWindow::GetCaption() const { return impl_->Title; }

TFrameWindow* TFrameWindow::GetClientWindow() const { return impl_->Client; }

bool TFrameWindow::Create() {
  if (impl_->Host != nullptr) return impl_->Host->Create();
  if (IsCreated()) return true;

  QWidget* owner = nullptr;
  if (impl_->ParentFrame != nullptr && impl_->ParentFrame->Widget() != nullptr)
    owner = impl_->ParentFrame->Widget()->window();
  Qt::WindowFlags flags = Qt::Window;
  // A style of its own (the popups a client opens): a caption, and a dialog
  // frame that the user cannot resize. Style 0 is an ordinary main window.
  const bool fixedFrame = (Attr.Style & WS_DLGFRAME) != 0 && (Attr.Style & WS_THICKFRAME) == 0;
  if ((Attr.Style & WS_CAPTION) == WS_CAPTION) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Attr.Style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  auto* frame = new FrameWindowWidget(impl_.get(), owner, flags);
  impl_->Frame = frame;
  impl_->ApplyTitle();
  impl_->ApplyIcon();
  impl_->BuildMenuBar();

  Impl& painter = impl_->PaintOwner();
  auto* canvas = new FrameCanvasWidget(&painter, frame);
  painter.Canvas = canvas;
  painter.Dirty = true;
  frame->setCentralWidget(canvas);

  // A window made later starts at its owner's scale.
  if (impl_->ParentFrame != nullptr) painter.Scale = impl_->ParentFrame->Scale();
  if (fixedFrame) {
    impl_->ApplySize();
  } else if (Attr.W > 0 && Attr.H > 0) {
    frame->resize(Attr.W, Attr.H);
  }
  TFrameWindow* client = impl_->Client;
  if (impl_->Shrink && client != nullptr && client->Attr.W > 0 && client->Attr.H > 0) {
    canvas->setFixedSize(client->Attr.W, client->Attr.H);
    frame->adjustSize();
  }
  // A window larger than the screen (the actual-scheme window on a very
  // small one) keeps its caption on the screen.
  frame->move(std::max(Attr.X, 0), std::max(Attr.Y, 0));

  if (EvCreate() != 0 || (client != nullptr && client->EvCreate() != 0)) {
    impl_->DestroyNative();
    return false;
  }
  if (Attr.Style & WS_VISIBLE) Show();
  return true;
}

void TFrameWindow::Show() {
  if (impl_->Host != nullptr) {
    impl_->Host->Show();
    return;
  }
  if (!impl_->Frame) return;
  impl_->Frame->show();
  impl_->FitOnScreen();
  for (int ms : {0, 250}) {
    QTimer::singleShot(ms, impl_->Frame.data(), [impl = impl_.get()] { impl->FitOnScreen(); });
  }
  impl_->Frame->raise();
  impl_->Frame->activateWindow();
  if (impl_->PaintOwner().Canvas) impl_->PaintOwner().Canvas->setFocus();
}

void TFrameWindow::CloseWindow() {
  if (impl_->Host != nullptr) {
    impl_->Host->CloseWindow();
    return;
  }
  if (impl_->Frame) impl_->Frame->close();
}

bool TFrameWindow::IsCreated() const {
  if (impl_->Host != nullptr) return static_cast<bool>(impl_->Canvas);
  return static_cast<bool>(impl_->Frame);
}

int TFrameWindow::NumChildren() const {
  return static_cast<int>(std::count_if(impl_->Children.begin(), impl_->Children.end(),
                                        [](TFrameWindow* child) { return child->IsCreated(); }));
}

void TFrameWindow::Invalidate() {
  Impl& owner = impl_->PaintOwner();
  owner.Dirty = true;
  if (owner.Canvas) owner.Canvas->PostPaint();
}

void TFrameWindow::UpdateWindow() {
  Impl& owner = impl_->PaintOwner();
  owner.EnsurePainted();
  if (owner.Canvas && owner.Canvas->isVisible()) owner.Canvas->repaint();
}

const QImage& TFrameWindow::Canvas() const { return impl_->PaintOwner().CanvasImage; }

unsigned long long TFrameWindow::WindowId() const {
  QWidget* widget = Widget();
  if (widget == nullptr) return 0;
  return static_cast<unsigned long long>(widget->window()->winId());
}

void TFrameWindow::SetScale(int scale) {
  scale = std::max(1, scale);
  Impl& owner = impl_->PaintOwner();
  if (owner.Scale != scale) {
    owner.Scale = scale;
    impl_->TopFrame().ApplySize();
    Invalidate();
  }
  for (TFrameWindow* child : owner.Children) child->SetScale(scale);
  if (&owner != impl_.get())
    for (TFrameWindow* child : impl_->Children) child->SetScale(scale);
}

int TFrameWindow::Scale() const { return impl_->PaintOwner().Scale; }

QWidget* TFrameWindow::Widget() const {
  if (impl_->Frame) return impl_->Frame.data();
  return impl_->Canvas.data();
}

// --- TClientDC --------------------------------------------------------------

TClientDC::TClientDC(TFrameWindow& window) : window_(window) {
  TFrameWindow::Impl& owner = window_.impl_->PaintOwner();
  owner.EnsureCanvas();
  dc_ = std::make_unique<TCanvasDC>(owner.CanvasImage, owner.Scale);
}

TClientDC::~TClientDC() {
  dc_.reset();
  TFrameWindow::Impl& owner = window_.impl_->PaintOwner();
  if (owner.Canvas) owner.Canvas->update();
}

TDC& TClientDC::dc() { return *dc_; }

// --- Screen metrics ------------------------------------------------------------

namespace {

QRect AvailableGeometry() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, 800, 600);  // no display: a screen of the smallest usual size
}

}  // namespace

QWidget* TopLevelWidgetOf(TWindow* window) {
  for (TWindow* w = window; w != nullptr; w = w->Parent)
    if (QWidget* widget = w->NativeWidget()) return widget->window();
  return nullptr;
}

int FullScreenClientWidth() { return AvailableGeometry().width(); }
int FullScreenClientHeight() { return AvailableGeometry().height(); }

// --- What a test's driver reaches (FrameDriver) ------------------------------

bool FrameDriver::RunCommand(TFrameWindow& frame, int command) {
  return frame.impl_->RunCommand(command);
}

TCommandEnabler FrameDriver::CommandState(TFrameWindow& frame, int command) {
  TFrameWindow::Impl& impl = *frame.impl_;
  if (FrameMenuItem* item = impl.FindItem(command)) {
    impl.QueryItem(*item);
    TCommandEnabler state(command);
    state.Enabled = item->Enabled;
    state.Checked = item->Checked;
    return state;
  }
  TCommandEnabler state(command);
  impl.AskEnable(state);
  return state;
}

void FrameDriver::QueryPopup(TFrameWindow& frame, int popupIndex) {
  frame.impl_->QueryPopup(popupIndex);
}

}  // namespace platform
