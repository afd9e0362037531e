#include "engine/ui/parent_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "data/module_hand_off.h"

namespace engine {

namespace {

// A window kept above the workbench is a transient window of the
// workbench's, and the toolkit leaves transient windows out when it asks
// whether the last window has closed: the module would run on without a
// window, and the workbench would wait for it for ever. The module's own
// window ends the module's event loop when it has closed.
class EndsTheModuleWhenClosed : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      auto* widget = static_cast<QWidget*>(watched);
      // Once the close is handled: a window that refused it stays open.
      QMetaObject::invokeMethod(
          this,
          [widget] {
            if (!widget->isVisible()) QCoreApplication::quit();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

// The id in the environment; 0 when it is absent or not a number.
WId IdFromEnvironment() {
  const char* text = std::getenv(kParentWindowVariable);
  if (text == nullptr || *text == 0) return 0;
  char* end = nullptr;
  const unsigned long long id = std::strtoull(text, &end, 10);
  return *end == 0 ? static_cast<WId>(id) : 0;
}

}  // namespace

QWindow* WorkbenchWindow(const ForeignWindowFinder& find) {
  const WId id = IdFromEnvironment();
  if (id == 0) return nullptr;
  if (find) return find(id);
  // Foreign windows are the X server's: elsewhere (offscreen, Wayland) an id
  // of the workbench's names nothing the module could stay above.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  static QWindow* window = QWindow::fromWinId(id);
  return window;
}

void KeepAboveWorkbench(QWidget* widget, const ForeignWindowFinder& find) {
  QWindow* parent = WorkbenchWindow(find);
  if (parent == nullptr || widget == nullptr) return;
  // The window system keeps a transient window above its parent only for
  // dialog-like windows: a plain one becomes a dialog that keeps the
  // buttons of a window.
  if (widget->windowType() == Qt::Window) {
    widget->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    widget->installEventFilter(new EndsTheModuleWhenClosed(widget));
  }
  widget->winId();  // the native window, so that it has a handle
  if (QWindow* own = widget->windowHandle()) own->setTransientParent(parent);
}

}  // namespace engine
