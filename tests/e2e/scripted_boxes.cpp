#include "tests/e2e/scripted_boxes.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/frame_window.h"
#include "platform/message_box.h"

namespace {

struct Hooks {
  std::string logPath;
  std::string answers;
  size_t nextAnswer = 0;
  platform::TFrameWindow* frame = nullptr;
};

Hooks& State() {
  static Hooks hooks;
  return hooks;
}

// The self-pipe through which SIGTERM reaches the message loop.
int closePipe[2] = {-1, -1};

std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      line += c;
    }
  }
  return line;
}

int LogBox(platform::TWindow*, const std::string& text, const std::string& caption, unsigned type) {
  Hooks& hooks = State();
  // Opened and closed for each box, so the log is complete even when the
  // program ends right after the box.
  if (std::FILE* f = std::fopen(hooks.logPath.c_str(), "ab")) {
    std::fprintf(f, "%s\t%X\t%s\n", OneLine(caption).c_str(), type, OneLine(text).c_str());
    std::fclose(f);
  }
  if ((type & platform::MB_BUTTONMASK) != platform::MB_YESNO) return platform::IDOK;
  bool yes = hooks.nextAnswer < hooks.answers.size() && hooks.answers[hooks.nextAnswer] == 'Y';
  ++hooks.nextAnswer;
  return yes ? platform::IDYES : platform::IDNO;
}

void OnTerminate(int) {
  char byte = 1;
  // Nothing else is safe in a signal handler; a full pipe loses a request
  // that is already pending anyway.
  ssize_t written = write(closePipe[1], &byte, 1);
  (void)written;
}

// A request that arrives while the frame is still being built (the start-up
// step waits for the launcher with the message loop running) is kept until
// the frame is shown.
void CloseWhenShown() {
  platform::TFrameWindow* frame = State().frame;
  if (frame == nullptr) return;
  QWidget* widget = frame->IsCreated() ? frame->Widget() : nullptr;
  if (widget == nullptr || !widget->window()->isVisible()) {
    QTimer::singleShot(20, [] { CloseWhenShown(); });
    return;
  }
  frame->CloseWindow();
}

void ListenForTerminate() {
  if (pipe2(closePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // Owned by the application's event loop for the rest of the run.
  auto* notifier = new QSocketNotifier(closePipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte;
    while (read(closePipe[0], &byte, 1) == 1) {
    }
    CloseWhenShown();
  });
  struct sigaction action = {};
  action.sa_handler = &OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void InstallScriptedBoxes(platform::TFrameWindow* frame, const std::string& logPath,
                          const std::string& answers) {
  Hooks& hooks = State();
  hooks.logPath = logPath;
  hooks.answers = answers;
  hooks.frame = frame;
  platform::SetMessageBoxHandler(&LogBox);
  ListenForTerminate();
}
