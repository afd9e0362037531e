#include "app/torvik_app.h"

#include <QGuiApplication>

#include "app/app_texts.h"

namespace {

constexpr int kMainMenu = 1;
constexpr int kMainIcon = 1001;
constexpr int kMainAccelerators = 1;
// The frame is that much taller than a full-screen client area.
constexpr int kExtraHeight = 20;

}  // namespace

TTorvikApp::TTorvikApp(FrameHook hook) : hook_(hook) {}

TTorvikApp::~TTorvikApp() {
  // The frame goes before its client.
  SetMainWindow(nullptr);
}

void TTorvikApp::InitMainWindow() {
  // The desktop finds the workbench's entry and icon by this name (on
  // Wayland it is the windows' application id).
  QGuiApplication::setDesktopFileName(QStringLiteral(TORVIK_APP_ID));
  client_ = std::make_unique<TUMainWindow>();
  Client = client_.get();
  auto frame = MakeMainFrame(Client);
  if (hook_ != nullptr) hook_(frame.get());
  SetMainWindow(frame.release());
}

std::unique_ptr<platform::TFrameWindow> MakeMainFrame(TUMainWindow* client) {
  auto frame = std::make_unique<platform::TFrameWindow>(nullptr, kMainCaption, client, false);
  frame->AssignMenu(kMainMenu);
  frame->SetIcon(kMainIcon);
  frame->SetIconSm(kMainIcon);
  frame->Attr.AccelTable = kMainAccelerators;
  frame->Attr.X = 0;
  frame->Attr.Y = 0;
  frame->Attr.W = platform::FullScreenClientWidth();
  frame->Attr.H = platform::FullScreenClientHeight() + kExtraHeight;
  return frame;
}
