#include "platform/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/message_box_qt.h"
#include "platform/spawn.h"

namespace platform {
namespace {

// The command line, kept alive for QApplication, which holds on to argc and
// argv for its whole life.
struct CommandLine {
  std::vector<std::string> Args{"torvik"};
  std::vector<char*> Argv;
  int Argc = 0;

  void Rebuild() {
    Argv.clear();
    for (std::string& arg : Args) Argv.push_back(arg.data());
    Argv.push_back(nullptr);
    Argc = static_cast<int>(Args.size());
  }
};

CommandLine& TheCommandLine() {
  static CommandLine line;
  return line;
}

bool NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string& WaitNoticeText() {
  static std::string text;
  return text;
}

// A press that the wait swallows is answered with the notice of the wait,
// beside the mouse: the child's window may cover the status line.
void SayWhyIgnored() {
  if (WaitNoticeText().empty()) return;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QToolTip::showText(QCursor::pos(), QString::fromStdString(WaitNoticeText()));
}

// While a child runs the windows take no input: every input event is
// swallowed (not kept for later), closes are refused; painting goes on.
class InputBlocker : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
        if (watched->isWidgetType()) SayWhyIgnored();
        return true;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::Drop:
        return true;
      case QEvent::Close:
        event->ignore();
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

// The busy cursor stays up while the pump keeps being called; once the wait
// is over the main loop lets the timer run out, which takes it down.
void ShowBusyWhileWaiting() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (gui == nullptr) return;
  static QPointer<QTimer> waitOver;
  if (!waitOver) {
    waitOver = new QTimer(gui);
    waitOver->setSingleShot(true);
    waitOver->setInterval(100);
    QObject::connect(waitOver, &QTimer::timeout, [] { QGuiApplication::restoreOverrideCursor(); });
  }
  if (!waitOver->isActive()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  waitOver->start();
}

void ModalWaitPump() {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  ShowBusyWhileWaiting();
  static InputBlocker blocker;
  app->installEventFilter(&blocker);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  app->removeEventFilter(&blocker);
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
  CommandLine& line = TheCommandLine();
  line.Args.clear();
  for (int i = 0; i < argc; ++i) line.Args.emplace_back(argv[i] != nullptr ? argv[i] : "");
  if (line.Args.empty()) line.Args.emplace_back("torvik");
}

bool DisplayAvailable() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) return true;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') {
    const std::string name(platform);
    if (name.rfind("offscreen", 0) == 0 || name.rfind("minimal", 0) == 0 ||
        name.rfind("vnc", 0) == 0)
      return true;
    if (name.rfind("wayland", 0) == 0) return NonEmptyEnv("WAYLAND_DISPLAY");
    if (name.rfind("xcb", 0) == 0) return NonEmptyEnv("DISPLAY");
  }
  return NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY");
}

void InstallModalWaitPump() { SetWaitPump(&ModalWaitPump); }

void SetWaitNotice(const std::string& text) {
  WaitNoticeText() = text;
  if (text.empty() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    QToolTip::hideText();
}

// The program speaks Russian whatever the desktop's language: the toolkit's
// own texts (the buttons of message boxes, the file dialogs) follow it.
void InstallRussianToolkitTexts() {
  static QPointer<QTranslator> translator;  // goes with the application object
  if (translator || QCoreApplication::instance() == nullptr) return;
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return;
  }
  QCoreApplication::installTranslator(t);
  translator = t;
}

struct TApplication::Impl {
  std::unique_ptr<QApplication> OwnApp;
  TFrameWindow* MainWindow = nullptr;
  bool OwnBoxes = false;
};

TApplication::TApplication() : impl_(std::make_unique<Impl>()) {
  if (QCoreApplication::instance() == nullptr) {
    CommandLine& line = TheCommandLine();
    line.Rebuild();
    impl_->OwnApp = std::make_unique<QApplication>(line.Argc, line.Argv.data());
  }
  InstallRussianToolkitTexts();
  // Message boxes go to the screen, unless someone (a test's script) answers
  // them already.
  MessageBoxHandler previous = SetMessageBoxHandler({});
  if (previous) {
    SetMessageBoxHandler(std::move(previous));
  } else {
    InstallScreenMessageBoxes();
    impl_->OwnBoxes = true;
  }
  InstallModalWaitPump();
}

TApplication::~TApplication() {
  SetWaitPump(nullptr);
  if (impl_->OwnBoxes) SetMessageBoxHandler({});
  delete impl_->MainWindow;
  impl_->MainWindow = nullptr;
  impl_->OwnApp.reset();
}

int TApplication::Run() {
  InitMainWindow();
  TFrameWindow* frame = impl_->MainWindow;
  if (frame == nullptr || !frame->Create()) return 1;
  frame->Show();
  return QApplication::exec();
}

void TApplication::SetMainWindow(TFrameWindow* frame) {
  if (frame == impl_->MainWindow) return;
  delete impl_->MainWindow;
  impl_->MainWindow = frame;
}

TFrameWindow* TApplication::GetMainWindow() const { return impl_->MainWindow; }

}  // namespace platform
