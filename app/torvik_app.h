// TTorvikApp: the application. Its one override builds the main frame: the
// caption, menu 1, icon 1001, accelerator table 1 and the placement at the
// top left corner, as wide as a full-screen client area and 20 pixels taller,
// around the client TUMainWindow.
#pragma once

#include <memory>

#include "app/torvik_main.h"
#include "app/u_main_window.h"
#include "platform/application.h"
#include "platform/frame_window.h"

class TTorvikApp : public platform::TApplication {
 public:
  // `hook`, when given, sees the main frame before it is created.
  explicit TTorvikApp(FrameHook hook = nullptr);
  ~TTorvikApp() override;

  void InitMainWindow() override;

  // The main window's client, once built.
  TUMainWindow* Client = nullptr;

 private:
  FrameHook hook_;
  std::unique_ptr<TUMainWindow> client_;
};

// The main frame around `client` (not owned), with its menu, icons and
// creation attributes set; Create() builds it and runs the client's creation
// handler.
std::unique_ptr<platform::TFrameWindow> MakeMainFrame(TUMainWindow* client);
